#!/usr/bin/env bash
# The sample record fish file in examples/game is exactly what its generator writes, and
# creelog turns a copy of the sample game directory into bulletins.
source "$(dirname "$0")/lib.bash"

dir=$(new_game_dir)
"$BIN_DIR/make_sample_scores" "$dir/score.dat"
check "examples/game/score.dat equals a fresh generation" cmp -s "$dir/score.dat" "$SOURCE_DIR/examples/game/score.dat"
"$BIN_DIR/make_sample_scores" "$dir/again.dat"
check "the generator writes the same bytes every run" cmp -s "$dir/score.dat" "$dir/again.dat"

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"
# The sample's tournament file, or an empty week where the sample has none.
if ! ls "$game" | grep -qix 'tourment.dat'; then head -c 180 /dev/zero >"$game/TOURMENT.DAT"; fi
status=0
(cd "$game" && "$BIN_DIR/creelog" >/dev/null) || status=$?
check "creelog runs on the sample game directory" test "$status" -eq 0
check "the sample's first Largemouth Bass record is in the plain bulletin" \
  grep -qE '^ {13}Kari Brook {10}11 lbs  4 ozs {7}Muddy Bottom Pond'$'\r''$' "$game/CREELOG.ASC"
check "the sample's open slots show as open records" grep -qF "record open" "$game/CREELOG.ANS"

finish
