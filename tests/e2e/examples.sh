#!/usr/bin/env bash
# The sample game directory's binary files are exactly what their generators make of the
# texts beside them, so a change to a drawing or a generator is never forgotten.
source "$(dirname "$0")/lib.bash"

dir=$(new_game_dir)
for drawing in "$SOURCE_DIR"/examples/lakes/*.lake; do
  tag=$(basename "$drawing" .lake)
  check "LAKEMAP.$tag: the drawing converts" "$BIN_DIR/laketext" make "$drawing" "$dir/LAKEMAP.$tag"
  check "LAKEMAP.$tag matches its drawing" cmp -s "$dir/LAKEMAP.$tag" "$SOURCE_DIR/examples/game/LAKEMAP.$tag"
done
check "at least six sample lakes" test "$(ls "$SOURCE_DIR"/examples/lakes/*.lake | wc -l)" -ge 6

finish
