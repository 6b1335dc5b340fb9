#!/usr/bin/env bash
# Names in the game directory may be planted by whoever owns it: a journal naming a scratch
# file whose name is a terminal escape (a window title, a bell, a screen clearing), lake maps
# named with an escape byte, bulletin paths of the same bytes. nightmaint and creelog show
# every such name as its code page 437 glyphs: nothing they write holds a control byte but
# the line ends.
source "$(dirname "$0")/lib.bash"

hostile=$'\e]2;PWNED\a\e[2J'
# Its glyphs: arrow, the text, bullet, arrow, the text.
glyphs='←]2;PWNED•←[2J'
scratch=".$hostile.Ab12Cd"

# A copy of the sample game with a journal naming the scratch file of an update of the
# file "$hostile"; the scratch file stays (the update can be finished) or goes (it is dropped).
game_with_journal() {  # game_with_journal keep|drop
  local dir
  dir=$(new_game_dir)
  cp "$SOURCE_DIR"/examples/game/* "$dir"
  printf 'new bytes' >"$dir/$scratch"
  python3 - "$dir" "$scratch" <<'EOF'
import os, sys
sys.path.insert(0, os.path.join(os.environ["SOURCE_DIR"], "tests/e2e"))
from journal_kill_points import journal_text, write
directory, scratch = sys.argv[1], sys.argv[2]
write(directory, ".mirelund-journal", journal_text(directory, [scratch]))
EOF
  [ "$1" = keep ] || rm "$dir/$scratch"
  echo "$dir"
}

# Succeeds when the file holds no C0 byte but CR, LF and TAB, no DEL and no C1 code point.
shows_no_control() {
  python3 - "$1" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
bad = [b for b in data if (b < 32 and b not in (9, 10, 13)) or b == 127]
bad += [c for c in data.decode("utf-8", "replace") if 0x80 <= ord(c) <= 0x9F]
if bad:
    print("control codes in the output:", bad[:10], file=sys.stderr)
sys.exit(1 if bad else 0)
EOF
}

# --- nightmaint: a finished update, a short lake map and its twin, named by escapes. ---
dir=$(game_with_journal keep)
printf 'short' >"$dir/LAKEMAP."$'\e[2'
printf 'short' >"$dir/lakemap."$'\e[2'
status=0
(cd "$dir" && timeout 60 "$BIN_DIR/nightmaint" >"$dir.out" 2>&1) || status=$?
check "nightmaint: exit code 0" test "$status" -eq 0
check "nightmaint: the update is finished" test -e "$dir/$hostile" -a ! -e "$dir/.mirelund-journal"
check "nightmaint: the finished update is named in glyphs" \
  grep -qxF "Finished an interrupted update: $glyphs" "$dir.out"
check "nightmaint: the short lake map is named in glyphs" \
  grep -qF "Skipped: LAKEMAP.←[2 is not a whole lake map" "$dir.out"
check "nightmaint: the twins' warning names them in glyphs" \
  grep -qF "nightmaint: warning: LAKEMAP.←[2 and lakemap.←[2 differ only in case" "$dir.out"
check "nightmaint: no control code on standard output or error" shows_no_control "$dir.out"

# --- creelog: a dropped update and bulletin paths named by escapes. ---
dir=$(game_with_journal drop)
status=0
(cd "$dir" && "$BIN_DIR/creelog" "$hostile.asc" "$hostile.ans" >"$dir.out" 2>&1) || status=$?
check "creelog: exit code 0" test "$status" -eq 0
check "creelog: the bulletins are written" test -s "$dir/$hostile.asc" -a -s "$dir/$hostile.ans"
check "creelog: the dropped update is named in glyphs" \
  grep -qF "creelog: warning: Dropped an interrupted update of $glyphs: the new $glyphs" "$dir.out"
check "creelog: the bulletin paths are named in glyphs" \
  grep -qxF "Creating $glyphs.asc - MRL report file" "$dir.out"
check "creelog: no control code on standard output or error" shows_no_control "$dir.out"

finish
