#!/usr/bin/env bash
# The sample record fish file in examples/game is exactly what its generator writes, and
# creelog turns it into bulletins.
source "$(dirname "$0")/lib.bash"

dir=$(new_game_dir)
"$BIN_DIR/make_sample_scores" "$dir/score.dat"
check "examples/game/score.dat equals a fresh generation" cmp -s "$dir/score.dat" "$SOURCE_DIR/examples/game/score.dat"
"$BIN_DIR/make_sample_scores" "$dir/again.dat"
check "the generator writes the same bytes every run" cmp -s "$dir/score.dat" "$dir/again.dat"

head -c 180 /dev/zero >"$dir/tourment.dat"
(cd "$dir" && "$BIN_DIR/creelog" >/dev/null)
check "the sample's first Largemouth Bass record is in the plain bulletin" \
  grep -qF "Dora Whitfield" "$dir/CREELOG.ASC"
check "the sample's open slots show as open records" grep -qF "record open" "$dir/CREELOG.ASC"

finish
