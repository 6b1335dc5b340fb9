#!/usr/bin/env bash
# laketext as a sysop uses it: every sample lake and many random files shown as text and made
# back byte for byte; a lake drawn by hand made into a map that nightmaint stocks and lakeedit
# opens; faulty texts named by line and column with nothing written; broken maps reported.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"
laketext=$BIN_DIR/laketext
work=$(new_game_dir)

# round_trip MAP: show, then make, gives back the map's first 2430 bytes.
round_trip() {
  "$laketext" show "$1" >"$work/text" && "$laketext" make "$work/text" "$work/LAKEMAP.OUT" 2>/dev/null &&
    cmp -s "$work/LAKEMAP.OUT" <(head -c 2430 "$1")
}
for map in "$SOURCE_DIR"/examples/game/LAKEMAP.*; do
  check "$(basename "$map"): show then make gives the same bytes" round_trip "$map"
  check "$(basename "$map"): an ordinary lake shows no ratings nor listed cells" \
    bash -c "! '$laketext' show '$map' | grep -Eq '^(rating|cell|name tail):'"
done

random_round_trips() {
  python3 - "$work/random" <<'PY'
import os, random, sys
random.seed(1213)
os.makedirs(sys.argv[1], exist_ok=True)
for i in range(100):
    size = 2430 + (40 if i % 10 == 0 else 0)  # now and then a longer file: its first 2430 bytes count
    open(os.path.join(sys.argv[1], f"LAKEMAP.{i:03d}"), "wb").write(bytes(random.randrange(256) for _ in range(size)))
PY
  local map
  for map in "$work"/random/LAKEMAP.*; do
    round_trip "$map" || { echo "  $map does not come back" >&2; return 1; }
  done
}
check "100 random files: show then make gives the same 2430 bytes" random_round_trips
check "show | make - reads the text from standard input" \
  bash -c "'$laketext' show '$SOURCE_DIR/examples/game/LAKEMAP.MUD' | '$laketext' make - '$work/LAKEMAP.IN' &&
           cmp -s '$work/LAKEMAP.IN' '$SOURCE_DIR/examples/game/LAKEMAP.MUD'"

# A small pond drawn by hand: an island, weeds along the shore, a deep hole.
game=$(new_game_dir)
repeat() { printf "%${2}s" "" | tr ' ' "$1"; }
# pond_grid WEST EAST OPEN ISLAND-WEST ISLAND-EAST WEST-OF-ISLAND EAST-OF-ISLAND: 28 rows of
# 38 cells; rows 12..14 have shores of their own and a land island of 8 cells in the middle.
pond_grid() {
  for row in $(seq 28); do
    if [ "$row" -ge 12 ] && [ "$row" -le 14 ]; then
      echo "$4$(repeat "$6" 11)########$(repeat "$7" 11)$5"
    else
      echo "$1$(repeat "$3" 30)$2"
    fi
  done
}
{
  printf '# Mill Pond, drawn by hand\nname: Mill Pond\ntype: 2\nboat: 3 3\n'
  echo "depth:"
  pond_grid 1234 4321 8 1234 4321 5 5
  echo "cover:"
  pond_grid LLlt BBwW . WWwr TDpo . b
} >"$game/mill.lake"
check "a hand-drawn lake is made into a map" "$laketext" make "$game/mill.lake" "$game/LAKEMAP.MIL"
check "the map is 2430 bytes" test "$(stat -c %s "$game/LAKEMAP.MIL")" = 2430
check "the map's text is the drawing again" \
  bash -c "diff <('$laketext' show '$game/LAKEMAP.MIL' | grep -v '^#') <(grep -v '^#' '$game/mill.lake')"
check "nightmaint stocks the drawn lake" bash -c "cd '$game' && '$BIN_DIR/nightmaint' >/dev/null"
check "every fish of the drawn lake stands where the rules put it" python3 "$SOURCE_DIR/tests/e2e/check_fish_files.py" "$game"

write_runner "$game" "$BIN_DIR/lakeedit"
opens_in_lakeedit() {  # the lake list names the pond, and Enter opens it
  start_in_tmux "$game" "sh '$game/run.sh'"
  wait_for_text "Hit any key to continue..." >/dev/null && wait_until_reading && tmux_cmd send-keys Space &&
    wait_for_text "Mill Pond" >/dev/null && wait_until_reading && tmux_cmd send-keys Enter &&
    wait_for_text "Lake Name  : Mill Pond" >/dev/null
}
check "lakeedit opens the drawn lake" opens_in_lakeedit
tmux_cmd kill-server 2>/dev/null || true

# Written as given, with a warning: a boat start on land, a lake type the game does not know.
warned() {
  sed 's/^boat: .*/boat: 13 17/; s/^type: .*/type: 12/' "$game/mill.lake" >"$work/odd.lake"
  local said
  said=$("$laketext" make "$work/odd.lake" "$work/LAKEMAP.ODD" 2>&1) &&
    grep -q "^laketext: warning: .*LAKEMAP.ODD: the boat starts on land (row 13, column 17)" <<<"$said" &&
    grep -q "^laketext: warning: .*LAKEMAP.ODD: lake type 12 is not one of 1..11" <<<"$said" &&
    "$laketext" show "$work/LAKEMAP.ODD" | grep -q '^boat: 13 17$'
}
check "a boat on land and lake type 12 are written with a warning" warned

# Faulty texts: the fault's place, exit code 1, and the map as it was.
cp "$SOURCE_DIR/examples/game/LAKEMAP.CLR" "$work/LAKEMAP.CLR"
"$laketext" show "$work/LAKEMAP.CLR" >"$work/clr.lake"
faulty() {  # faulty SED-SCRIPT EXPECTED-PLACE: the edited text is refused at that place
  sed "$1" "$work/clr.lake" >"$work/bad.lake"
  local said status=0
  said=$("$laketext" make "$work/bad.lake" "$work/LAKEMAP.CLR" 2>&1) || status=$?
  [ "$status" = 1 ] && grep -q "^laketext: $work/bad.lake:$2: " <<<"$said" &&
    grep -q "LAKEMAP.CLR was not written" <<<"$said" &&
    cmp -s "$work/LAKEMAP.CLR" "$SOURCE_DIR/examples/game/LAKEMAP.CLR" &&
    [ -z "$(find "$work" -maxdepth 1 -name '.*' -newer "$work/bad.lake")" ]
}
check "a depth of 9 is refused at its line and column" faulty '20s/^\(.....\)./\19/' "20:6"
check "an unknown key is refused at its line" faulty 's/^type:/kind:/' "7:1"
check "a grid cut short is refused" faulty '60,$d' "60:1"

# Broken maps end in the standard error report.
report() {  # report MAP CODE SECOND-LINE-PATTERN
  local said status=0
  said=$("$laketext" show "$1" 2>&1 >/dev/null) || status=$?
  [ "$status" = "$2" ] && [ "$(sed -n 1p <<<"$said")" = "Runtime error $2" ] && sed -n 2p <<<"$said" | grep -q "$3"
}
head -c 2000 "$SOURCE_DIR/examples/game/LAKEMAP.CLR" >"$work/LAKEMAP.SHT"
mkdir "$work/LAKEMAP.DIR"
check "a short map: error 100" report "$work/LAKEMAP.SHT" 100 "LAKEMAP.SHT"
check "a missing map: error 2" report "$work/LAKEMAP.NON" 2 "LAKEMAP.NON"
check "a directory: error 21" report "$work/LAKEMAP.DIR" 21 "LAKEMAP.DIR"
chmod a-w "$work/LAKEMAP.CLR"
write_protected() {
  local said status=0
  said=$("$laketext" make "$work/clr.lake" "$work/LAKEMAP.CLR" 2>&1) || status=$?
  [ "$status" = 13 ] && [ "$(sed -n 1p <<<"$said")" = "Runtime error 13" ] &&
    cmp -s "$work/LAKEMAP.CLR" "$SOURCE_DIR/examples/game/LAKEMAP.CLR"
}
check "a write-protected map is not replaced: error 13" write_protected

finish
