#!/usr/bin/env bash
# scripts/new-game (mirelund-new-game) makes a clean game directory that the programs work in:
# the standings as a roll-over leaves them, the news paper nightmaint would start, no record
# fish, the BBS name in PLINE.CFG; and it refuses a directory that is not empty.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
new_game=$SOURCE_DIR/scripts/new-game

game=$e2e_root/new/mirelund
check "new-game makes the directory" bash -c '"$1" "$2" "Pike & Perch BBS" >/dev/null' _ "$new_game" "$game"
check "  ... with the seven sample lakes" \
  test "$(cd "$game" && ls LAKEMAP.* | paste -sd ' ')" = "$(cd "$SOURCE_DIR/examples/game" && ls LAKEMAP.* | paste -sd ' ')"
check "  ... PLAYER.DAT holds the header record alone, all zeros" cmp -s "$game/PLAYER.DAT" <(head -c 78 /dev/zero)
check "  ... score.dat holds 16 x 15 open record slots" cmp -s "$game/score.dat" <(head -c 12960 /dev/zero)
check "  ... the BBS name is PLINE.CFG's first value" \
  test "$(grep -v '^;' "$game/PLINE.CFG" | head -n 1)" = $'Pike & Perch BBS\r'
check "  ... the rest of PLINE.CFG is the sample's" \
  cmp -s <(grep -v 'Perch' "$game/PLINE.CFG") <(grep -v 'Lakeside' "$SOURCE_DIR/examples/game/PLINE.CFG")

default=$e2e_root/default
"$new_game" "$default" >/dev/null
check "without a name PLINE.CFG names \"BBS Name\", as doorcfg's own default" \
  test "$(grep -v '^;' "$default/PLINE.CFG" | head -n 1)" = $'BBS Name\r'

before=$(ls -l --time-style=+%s.%N "$game" | md5sum)
status=0
"$new_game" "$game" >/dev/null 2>&1 || status=$?
check "a directory that is not empty is refused with 73" test "$status" -eq 73
check "  ... and left as it was" test "$(ls -l --time-style=+%s.%N "$game" | md5sum)" = "$before"
status=0
"$new_game" >/dev/null 2>&1 || status=$?
check "no directory: the usage, exit code 64" test "$status" -eq 64

# A Saturday's run, frozen in time so that the same weather and fish are drawn: the roll-over
# leaves the empty standings byte for byte as they were, and a game whose news file is
# missing ends with the same news file as the new game.
run_on_saturday() { (cd "$1" && faketime -f "2026-03-07 04:15:00" "$BIN_DIR/$2" >/dev/null); }
cp "$game/TOURMENT.DAT" "$e2e_root/standings"
missing_news=$(new_game_dir)
cp -r "$game/." "$missing_news/"
rm "$missing_news/FISHNEWS.DAT"
check "nightmaint runs in the new game" run_on_saturday "$game" nightmaint
check "  ... stocking every lake" test "$(ls "$game" | grep -c '^FISHDAT\.')" -eq 7
check "  ... its roll-over leaves the empty standings as they were" cmp "$e2e_root/standings" "$game/TOURMENT.DAT"
run_on_saturday "$missing_news" nightmaint
check "  ... its news file is the one nightmaint starts" cmp "$missing_news/FISHNEWS.DAT" "$game/FISHNEWS.DAT"
check "creelog runs in the new game" run_on_saturday "$game" creelog
check "  ... its bulletin: nobody in either week's standings, every record open" \
  test "$(grep -c ' no one ' "$game/CREELOG.ASC")-$(grep -c 'record open' "$game/CREELOG.ASC")" = "6-48"

# doorcfg shows the new game's BBS name.
state=$(new_game_dir)
write_runner "$state" "$BIN_DIR/doorcfg"
start_in_tmux "$game" "sh '$state/run.sh'"
check "doorcfg starts in the new game, showing its BBS name" wait_for_text "Pike & Perch BBS"
stop_tmux

finish
