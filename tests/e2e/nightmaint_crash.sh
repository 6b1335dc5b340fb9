#!/usr/bin/env bash
# The maintenance run killed at random moments, many times: afterwards every data file
# exists and is whole, as before the run or as the run makes it.
source "$(dirname "$0")/lib.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

work=$(new_game_dir)
check "every data file is whole after every kill" \
  python3 "$SOURCE_DIR/tests/e2e/crash_check.py" "$BIN_DIR/nightmaint" "$SOURCE_DIR" "$work" "${CRASH_KILLS:-100}"

finish
