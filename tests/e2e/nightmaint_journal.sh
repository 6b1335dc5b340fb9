#!/usr/bin/env bash
# A Saturday run killed after each file step of the player check and the roll-over, rename by
# rename, then run again the same day: every file whole, the roll-over done exactly once,
# last week's winners kept, and no scratch file older than an hour left after a later run.
source "$(dirname "$0")/lib.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

work=$(new_game_dir)
check "every kill point of a Saturday run ends in one whole roll-over" \
  python3 "$SOURCE_DIR/tests/e2e/journal_kill_points.py" "$BIN_DIR/nightmaint" "$SOURCE_DIR" "$work"

finish
