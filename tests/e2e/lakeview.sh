#!/usr/bin/env bash
# lakeview as a whole program on the sample game after a maintenance run: a PNG and an ANSI
# picture of every lake, the PNG decoded (its counts against the fish file, land, depth and
# the boat start where they are), the ANSI picture drawn by ansilove; a lake without a fish
# file; broken files and outputs ending in the error report with no picture left behind.
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
source "$(dirname "$0")/lib.bash"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

lakeview=$BIN_DIR/lakeview
png_tool=$SOURCE_DIR/tests/e2e/lakeview_png.py

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"
(cd "$game" && timeout 60 faketime "2026-03-04 12:00:00" "$BIN_DIR/nightmaint" >/dev/null)

# run DIR ARGS...: runs lakeview in DIR; sets status, out and err.
run() {
  local dir=$1
  shift
  status=0
  (cd "$dir" && timeout 60 "$lakeview" "$@" >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
  out=$(cat "$e2e_root/out")
  err=$(cat "$e2e_root/err")
}

fingerprint() { (cd "$1" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
hidden_files() { find "$1" -maxdepth 1 -name '.*' -type f ! -name .mirelund-lock | wc -l; }

# --- Every sample lake, both pictures in one run; the game's files stay as they were. ---
pictures=$(new_game_dir)
before=$(fingerprint "$game")
for map in "$game"/LAKEMAP.*; do
  tag=${map##*.}
  run "$game" "$(basename "$map")" -o "$pictures/$tag.png" --ans "$pictures/$tag.ans"
  check "$tag: exit code 0, nothing on standard error" test "$status" -eq 0 -a -z "$err"
  check "$tag: a summary line for each picture" \
    test "$(grep -cE "^$pictures/$tag\.(png|ans): .+, type [0-9]+, 1500 fish: " <<<"$out")" -eq 2
  failures_of_png=$(python3 "$png_tool" check "$pictures/$tag.png" "$map" "$game/FISHDAT.$tag")
  check "$tag: the PNG shows the lake's counts, land, depths and boat start${failures_of_png:+: $failures_of_png}" \
    test -z "$failures_of_png"
  check "$tag: the ANSI picture ends in CR LF lines and a reset" \
    python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); lines = d.split(b"\r\n")
sys.exit(not (d.endswith(b"\r\n\x1b[0m") and b"\n" not in d.replace(b"\r\n", b"") and len(lines) == 64))' "$pictures/$tag.ans"
  if command -v ansilove >/dev/null; then
    # 63 lines of 16 pixels: no line is wider than the 80 columns.
    check "$tag: ansilove draws the ANSI picture, 63 rows of text" \
      bash -c 'ansilove -o "$1.png" "$1" >/dev/null 2>"$1.err" && [ ! -s "$1.err" ] &&
               python3 -c "import struct, sys; print(struct.unpack(\">II\", open(sys.argv[1], \"rb\").read()[16:24]))" "$1.png" |
               grep -qx "(640, 1008)"' _ "$pictures/$tag.ans"
  fi
done
check "the game directory is only read" test "$(fingerprint "$game")" = "$before"
check "no scratch file left beside the pictures" test "$(hidden_files "$pictures")" -eq 0
size=$(stat -c %s "$pictures/CLR.png")
echo "     (CLR.png is $size bytes)"

# --- A lake without a fish file, named in lower case; the PNG alone. ---
dir=$(new_game_dir)
cp "$game/LAKEMAP.MUD" "$dir/lakemap.mud"
run "$dir" LAKEMAP.MUD -o mud.png
check "no fish file: exit code 0" test "$status" -eq 0
check "no fish file: the summary says so" test "$out" = "mud.png: Muddy Bottom Pond, type 1, no fish file (FISHDAT.MUD)"
check "no fish file: the PNG says so" grep -qx "Fish file=none" <(python3 "$png_tool" facts "$dir/mud.png")

# --- A fish file in another case, a map longer than its record. ---
cp "$game/FISHDAT.MUD" "$dir/fishdat.Mud"
printf 'extra bytes after the record' >>"$dir/lakemap.mud"
run "$dir" lakemap.mud -o mud.png
check "fish file in any case, long map: its fish are drawn" grep -q "^mud.png: Muddy Bottom Pond, type 1, 1500 fish: " <<<"$out"

# --- Broken files and outputs: the error report, its number as the exit code, no picture. ---
# what | set-up in DIR | arguments | exit code | the report's second line
cases=(
  "short map|head -c 2429 $game/LAKEMAP.CLR >LAKEMAP.CLR|LAKEMAP.CLR -o x.png|100|^LAKEMAP.CLR: file is too short: 2429 bytes"
  "short fish file|cp $game/LAKEMAP.CLR .; head -c 8999 $game/FISHDAT.CLR >FISHDAT.CLR|LAKEMAP.CLR -o x.png --ans x.ans|100|^FISHDAT.CLR: file is too short: 8999 bytes"
  "folder in place of the map|mkdir LAKEMAP.CLR|LAKEMAP.CLR -o x.png|21|^LAKEMAP.CLR: .*[Ii]s a directory"
  "missing map|true|maps/LAKEMAP.CLR --ans x.ans|2|^maps/LAKEMAP.CLR: .*No such file"
  "picture over the map, in another case|cp $game/LAKEMAP.CLR .|LAKEMAP.CLR -o x.png --ans lakemap.clr|22|^lakemap.clr: cannot write a picture over the lake's own data file"
  "picture over the fish file|cp $game/LAKEMAP.CLR $game/FISHDAT.CLR .|LAKEMAP.CLR --ans ./FISHDAT.CLR -o x.png|22|FISHDAT.CLR: cannot write a picture over"
  "output folder missing|cp $game/LAKEMAP.CLR .|LAKEMAP.CLR -o no/x.png|2|^no/x.png: .*No such file"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what setup arguments code second <<<"$case"
  dir=$(new_game_dir)
  (cd "$dir" && eval "$setup")
  # shellcheck disable=SC2086
  run "$dir" $arguments
  check "$what: exit code $code" test "$status" -eq "$code"
  check "  ... the report's first line" test "$(head -n 1 <<<"$err")" = "Runtime error $code"
  check "  ... and its second names the file" grep -qE "$second" <(sed -n 2p <<<"$err")
  check "  ... no picture, no scratch file" test -z "$(cd "$dir" && find . -name 'x.*' -o -name '.x.*' -o -name '.[LF]*')"
  if [ -f "$dir/LAKEMAP.CLR" ] && [ ! -d "$dir/LAKEMAP.CLR" ] && [ "$what" != "short map" ]; then
    check "  ... the lake map is as it was" cmp -s "$dir/LAKEMAP.CLR" "$game/LAKEMAP.CLR"
  fi
done

# --- No font at all: the picture is drawn all the same. ---
fonts=$(new_game_dir)
echo '<?xml version="1.0"?><fontconfig></fontconfig>' >"$fonts/fonts.conf"
status=0
(cd "$game" && FONTCONFIG_FILE=$fonts/fonts.conf "$lakeview" LAKEMAP.CLR -o "$fonts/clr.png" >/dev/null 2>&1) || status=$?
check "no fonts: exit code 0 and a picture" test "$status" -eq 0 -a -s "$fonts/clr.png"
check "no fonts: the picture decodes and holds its counts" grep -qx "Fish=1500" <(python3 "$png_tool" facts "$fonts/clr.png")

finish
