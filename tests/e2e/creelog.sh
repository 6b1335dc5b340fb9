#!/usr/bin/env bash
# creelog as a whole program: both bulletins byte for byte against the golden files made
# from the fixture of creelog/make_fixture.py, the command-line cases, and data files
# that are missing, short or read-only.
source "$(dirname "$0")/lib.bash"

creelog=$BIN_DIR/creelog
fixture=$SOURCE_DIR/tests/e2e/creelog
golden_plain=$fixture/golden.asc
golden_colour=$fixture/golden.ans

# A game directory holding the fixture's data files.
fixture_dir() {
  local dir
  dir=$(new_game_dir)
  python3 "$fixture/make_fixture.py" "$dir"
  echo "$dir"
}

# run DIR ARGS...: runs creelog in DIR; sets status, out and err.
run() {
  local dir=$1
  shift
  status=0
  (cd "$dir" && "$creelog" "$@" >"$dir.out" 2>"$dir.err") || status=$?
  out=$(cat "$dir.out")
  err=$(cat "$dir.err")
  rm -f "$dir.out" "$dir.err"
}

listing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }

# --- No argument: CREELOG.ASC and CREELOG.ANS in the game directory. ---
dir=$(fixture_dir)
run "$dir"
check "no argument: exit code 0" test "$status" -eq 0
check "no argument: plain bulletin equals the golden file" cmp -s "$dir/CREELOG.ASC" "$golden_plain"
check "no argument: colour bulletin equals the golden file" cmp -s "$dir/CREELOG.ANS" "$golden_colour"
check "console names the plain bulletin" grep -qxF $'Creating CREELOG.ASC - MRL report file' <<<"$out"
check "console names the colour bulletin" grep -qxF $'Creating CREELOG.ANS - MRL Color Report File' <<<"$out"
check "console ends with the closing line" \
  test "$(tail -n 1 <<<"$out")" = $'        ---====(Thanks for Using Mirelund)====---'
check "console off a terminal: no colour sequences, no bell" test "$(tr -d '\033\a' <<<"$out")" = "$out"
check "nothing on standard error" test -z "$err"
check "no scratch file left, only the writers' lock file" test "$(listing "$dir")" = $'./.mirelund-lock\n./CREELOG.ANS\n./CREELOG.ASC\n./score.dat\n./tourment.dat'

# --- Two arguments: one in a subfolder, one absolute; upper-case data file names. ---
dir=$(fixture_dir)
mv "$dir/tourment.dat" "$dir/TOURMENT.DAT"
mv "$dir/score.dat" "$dir/SCORE.DAT"
mkdir "$dir/txt"
run "$dir" txt/HIGHFISH.ASC "$dir/HIGHFISH.ANS"
check "two arguments: exit code 0" test "$status" -eq 0
check "two arguments: plain bulletin in the subfolder" cmp -s "$dir/txt/HIGHFISH.ASC" "$golden_plain"
check "two arguments: colour bulletin at the absolute path" cmp -s "$dir/HIGHFISH.ANS" "$golden_colour"
check "two arguments: the default names are not written" test ! -e "$dir/CREELOG.ASC" -a ! -e "$dir/CREELOG.ANS"
check "two arguments: console names the paths" grep -qxF $'Creating txt/HIGHFISH.ASC - MRL report file' <<<"$out"

# A path longer than 80 characters is used whole.
long=txt/$(printf 'b%.0s' {1..90}).asc
run "$dir" "$long" short.ans
check "a long path is used whole" cmp -s "$dir/$long" "$golden_plain"

# A bulletin replaced in place keeps its permission bits.
chmod 640 "$dir/short.ans"
run "$dir" "$long" short.ans
check "a replaced bulletin keeps its permission bits" test "$(stat -c %a "$dir/short.ans")" = 640

# --- One or three arguments: the usage screen; nothing read or written. ---
for arguments in "one" "one two three"; do
  dir=$(new_game_dir)
  # shellcheck disable=SC2086
  run "$dir" $arguments
  check "usage ($arguments): exit code 64" test "$status" -eq 64
  check "usage ($arguments): standard error says why" \
    test "$err" = "creelog: takes no argument or two bulletin paths, not $(wc -w <<<"$arguments")"
  check "usage ($arguments): syntax shown" grep -qxF 'Correct Syntax is:' <<<"$out"
  check "usage ($arguments): closing line" \
    test "$(tail -n 1 <<<"$out")" = $'        ---====(Thanks for Using Mirelund)====---'
  check "usage ($arguments): no data file needed, no file written" test -z "$(listing "$dir")"
done

# --- Missing, short and read-only data files. ---
dir=$(fixture_dir)
rm "$dir/score.dat"
printf 'yesterday' >"$dir/CREELOG.ASC"
run "$dir"
check "missing score.dat: exit code 2" test "$status" -eq 2
check "missing score.dat: the error report" test "$(head -n 1 <<<"$err")" = "Runtime error 2"
check "missing score.dat: the report names the file" grep -qF "score.dat" <<<"$err"
check "missing score.dat: after the plain bulletin's line" grep -qF "Creating CREELOG.ASC" <<<"$out"
check "missing score.dat: the old bulletin is untouched" test "$(cat "$dir/CREELOG.ASC")" = yesterday
check "missing score.dat: no colour bulletin" test ! -e "$dir/CREELOG.ANS"

dir=$(fixture_dir)
truncate -s 12959 "$dir/score.dat"
run "$dir"
check "short score.dat: exit code 100" test "$status" -eq 100
check "short score.dat: the error report" test "$(head -n 1 <<<"$err")" = "Runtime error 100"
check "short score.dat: no bulletin" test ! -e "$dir/CREELOG.ASC" -a ! -e "$dir/CREELOG.ANS"

dir=$(fixture_dir)
truncate -s 179 "$dir/tourment.dat"
run "$dir"
check "short tourment.dat: exit code 100" test "$status" -eq 100

dir=$(fixture_dir)
rm "$dir/tourment.dat"
run "$dir"
check "missing tourment.dat: exit code 2" test "$status" -eq 2

dir=$(fixture_dir)
chmod 444 "$dir/tourment.dat" "$dir/score.dat"
chmod 555 "$dir"
mkdir_out=$(new_game_dir)
run "$dir" "$mkdir_out/a.asc" "$mkdir_out/a.ans"
chmod 755 "$dir"
check "read-only data files in a read-only folder: exit code 0" test "$status" -eq 0
check "read-only data files: bulletin written" cmp -s "$mkdir_out/a.asc" "$golden_plain"

# --- The colour bulletin cannot be created: the plain one stays whole. ---
dir=$(fixture_dir)
run "$dir" plain.asc no/such/folder/colour.ans
check "colour bulletin fails: exit code 2" test "$status" -eq 2
check "colour bulletin fails: plain bulletin whole" cmp -s "$dir/plain.asc" "$golden_plain"

finish
