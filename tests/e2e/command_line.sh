#!/usr/bin/env bash
# The command line of every program: --help and --version answer on standard output, an
# argument a program does not take gets the usage on standard error; none of them touches
# a file of the game directory they are given in.
source "$(dirname "$0")/lib.bash"

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"

# Names, sizes, modes, owners, times and contents of everything in the game directory.
fingerprint() {
  (cd "$game" && find . -printf '%p %s %m %u %g %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

version_pattern='\(Mirelund support programs\) [0-9]+\.[0-9]+\.[0-9]+$'

# Exit codes, the same in every program: 0 done, 64 (EX_USAGE) a wrong command line or no
# terminal for a full-screen program, 75 (EX_TEMPFAIL) another writer holds the game directory,
# 77 (EX_NOPERM) a refused root run, else the error number of the report.
# program | arguments | exit code | stream that answers | what its first line matches
cases=(
  "nightmaint|--help|0|out|^Usage: nightmaint$"
  "nightmaint|--version|0|out|^nightmaint $version_pattern"
  "nightmaint|extra --help|0|out|^Usage: nightmaint$"
  "nightmaint|--bogus --version|0|out|^nightmaint $version_pattern"
  "nightmaint|--bogus|64|err|^nightmaint: unknown argument: --bogus$"
  "nightmaint|LAKEMAP.MUD|64|err|^nightmaint: unknown argument: LAKEMAP.MUD$"
  "nightmaint|-h|64|err|^nightmaint: unknown argument: -h$"
  "creelog|--help|0|out|Creelog High Score Bulletin"
  "creelog|a b --help|0|out|Creelog High Score Bulletin"
  "creelog|--version|0|out|^creelog $version_pattern"
  "doorcfg|--help|0|out|^Usage: doorcfg \[--cp437\]$"
  "doorcfg|--version|0|out|^doorcfg $version_pattern"
  "doorcfg|--bogus|64|err|^doorcfg: unknown argument: --bogus$"
  "doorcfg|--cp437 extra|64|err|^doorcfg: unknown argument: extra$"
  "doorcfg|--cp437=yes|64|err|^doorcfg: unknown argument: --cp437=yes$"
  "doorcfg||64|err|^doorcfg: This program needs a terminal"
  "lakeedit|--help|0|out|^Usage: lakeedit \[--cp437\]$"
  "lakeedit|--version|0|out|^lakeedit $version_pattern"
  "lakeedit|--bogus|64|err|^lakeedit: unknown argument: --bogus$"
  "lakeedit|--cp437|64|err|^lakeedit: This program needs a terminal"
  "keytest|--help|0|out|^Usage: keytest \[--cp437\]$"
  "keytest|--version|0|out|^keytest $version_pattern"
  "keytest|--bogus|64|err|^keytest: unknown argument: --bogus$"
  "keytest||64|err|^keytest: This program needs a terminal"
  "lakeview|--help|0|out|^Usage: lakeview LAKEMAP.TAG"
  "lakeview|--version|0|out|^lakeview $version_pattern"
  "lakeview|LAKEMAP.CLR --bogus -o x.png|64|err|^lakeview: unknown argument: --bogus$"
  "lakeview|LAKEMAP.CLR|64|err|^lakeview: no picture asked for"
  "lakeview|LAKEMAP.CLR --ans|64|err|^lakeview: an option needs a file name: --ans$"
  "laketext|--help|0|out|^Usage: laketext show LAKEMAP.ABC$"
  "laketext|--version|0|out|^laketext $version_pattern"
  "laketext|show LAKEMAP.CLR --help|0|out|^Usage: laketext show LAKEMAP.ABC$"
  "laketext|--bogus|64|err|^laketext: unknown argument: --bogus$"
  "laketext||64|err|^laketext: say show or make$"
  "laketext|show|64|err|^laketext: show takes one lake map$"
  "laketext|make LAKEMAP.CLR|64|err|^laketext: make takes a text and a lake map$"
)

before=$(fingerprint)
for case in "${cases[@]}"; do
  IFS='|' read -r program arguments code stream first <<<"$case"
  status=0
  # shellcheck disable=SC2086
  (cd "$game" && "$BIN_DIR/$program" $arguments </dev/null >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
  other=err
  [ "$stream" = err ] && other=out
  check "$program $arguments: exit code $code" test "$status" -eq "$code"
  check "  ... answers on standard $stream" grep -qE -- "$first" "$e2e_root/$stream"
  check "  ... and nothing on standard $other" test ! -s "$e2e_root/$other"
  check "  ... the game directory untouched" test "$(fingerprint)" = "$before"
done

# creelog: a wrong command line gets the game's usage screen on standard output, a line on
# standard error saying why, and exit code 64; nothing is read or written.
for arguments in "--bogus" "CREELOG.ASC" "a b c"; do
  status=0
  # shellcheck disable=SC2086
  (cd "$game" && "$BIN_DIR/creelog" $arguments </dev/null >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
  check "creelog $arguments: exit code 64" test "$status" -eq 64
  check "  ... the usage screen on standard output" grep -qx "Correct Syntax is:" "$e2e_root/out"
  check "  ... one line on standard error" test "$(wc -l <"$e2e_root/err")" -eq 1
  check "  ... the game directory untouched" test "$(fingerprint)" = "$before"
done

# --version in GNU's form; every --help ends with where to report bugs.
for program in nightmaint creelog doorcfg lakeedit keytest lakeview laketext; do
  check "$program --version: copyright, licence and warranty" \
    bash -c '"$1" --version | sed -n "2p;5p" | tr "\n" "|" | grep -qx "Copyright (C) .*|There is NO WARRANTY, to the extent permitted by law.|"' _ "$BIN_DIR/$program"
  check "$program --help ends with where to report bugs and the home page" \
    bash -c '"$1" --help | tail -n 2 | head -n 1 | grep -q "^Report bugs to: <.*>$"' _ "$BIN_DIR/$program"
done

# The forms every Linux tool takes: --opt=VALUE, -oVALUE, -- and - as arguments.
work=$(new_game_dir)
cp "$game/LAKEMAP.CLR" "$work/"
check "lakeview MAP --ans=FILE -oFILE writes both pictures" \
  bash -c 'cd "$1" && "$2" LAKEMAP.CLR --ans=clr.ans -oclr.png >/dev/null && test -s clr.ans -a -s clr.png' _ "$work" "$BIN_DIR/lakeview"
check "laketext show -- MAP, then make - MAP from standard input" \
  bash -c 'cd "$1" && "$2" show -- LAKEMAP.CLR >clr.lake && "$2" make - LAKEMAP.NEW <clr.lake && cmp -s LAKEMAP.CLR LAKEMAP.NEW' \
  _ "$work" "$BIN_DIR/laketext"

# Another writer holds the game directory: exit code 75, nothing written. (nightmaint ends at
# once while another maintenance run holds the directory; the others wait 5 seconds.)
busy=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$busy/"
cp "$busy/LAKEMAP.CLR" "$e2e_root/map"
(cd "$busy" && "$BIN_DIR/laketext" show LAKEMAP.CLR >"$e2e_root/clr.lake")
exec 5<"$busy" 6>>"$busy/.mirelund-lock"
flock 5
flock 6
busy_before=$(cd "$busy" && find . -type f ! -name .mirelund-lock -exec sha256sum {} + | LC_ALL=C sort)
for command in "nightmaint" "creelog" "laketext make $e2e_root/clr.lake LAKEMAP.CLR"; do
  status=0
  # shellcheck disable=SC2086
  (cd "$busy" && "$BIN_DIR"/$command </dev/null >/dev/null 2>"$e2e_root/err" 5<&- 6>&-) || status=$?
  check "$command while another program writes: exit code 75" test "$status" -eq 75
  check "  ... nothing written" \
    test "$(cd "$busy" && find . -type f ! -name .mirelund-lock -exec sha256sum {} + | LC_ALL=C sort)" = "$busy_before"
done
exec 5<&- 6>&-

# Through a pipe (cron mail, the journal) the console has no carriage return at all.
for program in nightmaint creelog; do
  piped=$(new_game_dir)
  cp -r "$SOURCE_DIR/examples/game/." "$piped/"
  (cd "$piped" && "$BIN_DIR/$program" >"$e2e_root/piped.out")
  check "$program through a pipe: no carriage return at all" test "$(tr -cd '\r' <"$e2e_root/piped.out" | wc -c)" -eq 0
done
check "  ... and each lake's row once, as a terminal shows it at the end" \
  test "$(cd "$piped" && "$BIN_DIR/nightmaint" | grep -c '^    Finished  ')" -eq 7

# --help and a wrong argument show the same usage text.
for program in nightmaint doorcfg lakeedit keytest lakeview laketext; do
  check "$program: the usage of --help is the one a wrong argument gets" \
    bash -c '[ "$("$1" --help)" = "$("$1" --bogus 2>&1 | tail -n +3)" ]' _ "$BIN_DIR/$program"
done

finish
