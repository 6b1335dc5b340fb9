#!/usr/bin/env bash
# The sample game's player, tournament and news files are exactly what the generator makes
# of examples/daily/sample.txt.
source "$(dirname "$0")/lib.bash"

dir=$(new_game_dir)
check "the sample text converts" "$BIN_DIR/dailyfiles" "$SOURCE_DIR/examples/daily/sample.txt" "$dir"
for file in PLAYER.DAT TOURMENT.DAT FISHNEWS.DAT; do
  check "$file matches the sample text" cmp -s "$dir/$file" "$SOURCE_DIR/examples/game/$file"
done
other=$(new_game_dir)
"$BIN_DIR/dailyfiles" "$SOURCE_DIR/examples/daily/sample.txt" "$other"
check "a second generation is identical" diff -r "$dir" "$other"

finish
