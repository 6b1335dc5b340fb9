#!/usr/bin/env bash
# The sample record fish and tournament files in examples/game are exactly what their
# generators write, and creelog turns a copy of the sample game directory into bulletins.
source "$(dirname "$0")/lib.bash"

dir=$(new_game_dir)
"$BIN_DIR/make_sample_scores" "$dir/score.dat"
check "examples/game/score.dat equals a fresh generation" cmp -s "$dir/score.dat" "$SOURCE_DIR/examples/game/score.dat"
"$BIN_DIR/make_sample_scores" "$dir/again.dat"
check "the record fish generator writes the same bytes every run" cmp -s "$dir/score.dat" "$dir/again.dat"
"$BIN_DIR/make_sample_tournament" "$dir/TOURMENT.DAT"
check "examples/game/TOURMENT.DAT equals a fresh generation" \
  cmp -s "$dir/TOURMENT.DAT" "$SOURCE_DIR/examples/game/TOURMENT.DAT"

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"
(cd "$game" && "$BIN_DIR/creelog" >/dev/null)
check "the sample's tournament leader is in the plain bulletin" \
  grep -qE '^ {15}1st   Marta Keel {15}  412   63 lbs  9 ozs'$'\r''$' "$game/CREELOG.ASC"
check "the sample's first Largemouth Bass record is in the plain bulletin" \
  grep -qF "Dora Whitfield" "$game/CREELOG.ASC"
check "the sample's open slots show as open records" grep -qF "record open" "$game/CREELOG.ANS"

finish
