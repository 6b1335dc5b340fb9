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

# program | arguments | exit code | stream that answers | what its first line matches
cases=(
  "nightmaint|--help|0|out|^Usage: nightmaint$"
  "nightmaint|--version|0|out|^nightmaint $version_pattern"
  "nightmaint|--bogus|2|err|^nightmaint: unknown argument: --bogus$"
  "nightmaint|LAKEMAP.MUD|2|err|^nightmaint: unknown argument: LAKEMAP.MUD$"
  "nightmaint|-h|2|err|^nightmaint: unknown argument: -h$"
  "creelog|--help|0|out|Creelog High Score Bulletin"
  "creelog|--version|0|out|^creelog $version_pattern"
  "creelog|--bogus|0|out|Creelog High Score Bulletin"
  "doorcfg|--help|0|out|^Usage: doorcfg \[--cp437\]$"
  "doorcfg|--version|0|out|^doorcfg $version_pattern"
  "doorcfg|--bogus|2|err|^doorcfg: unknown argument: --bogus$"
  "doorcfg|--cp437 extra|2|err|^doorcfg: unknown argument: extra$"
  "lakeedit|--help|0|out|^Usage: lakeedit \[--cp437\]$"
  "lakeedit|--version|0|out|^lakeedit $version_pattern"
  "lakeedit|--bogus|2|err|^lakeedit: unknown argument: --bogus$"
  "keytest|--help|0|out|^Usage: keytest \[--cp437\]$"
  "keytest|--version|0|out|^keytest $version_pattern"
  "keytest|--bogus|2|err|^keytest: unknown argument: --bogus$"
  "lakeview|--help|0|out|^Usage: lakeview LAKEMAP.TAG"
  "lakeview|--version|0|out|^lakeview $version_pattern"
  "lakeview|--bogus|2|err|^lakeview: unknown argument: --bogus$"
  "lakeview|LAKEMAP.CLR|2|err|^lakeview: no picture asked for"
  "laketext|--help|0|out|^Usage: laketext show LAKEMAP.ABC$"
  "laketext|--version|0|out|^laketext $version_pattern"
  "laketext|--bogus|2|err|^laketext: unknown argument: --bogus$"
  "laketext||2|err|^laketext: say show or make$"
  "laketext|show|2|err|^laketext: show takes one lake map$"
  "laketext|make LAKEMAP.CLR|2|err|^laketext: make takes a text and a lake map$"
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

# --help and a wrong argument show the same usage text.
for program in nightmaint doorcfg lakeedit keytest lakeview laketext; do
  check "$program: the usage of --help is the one a wrong argument gets" \
    bash -c '[ "$("$1" --help)" = "$("$1" --bogus 2>&1 | tail -n +3)" ]' _ "$BIN_DIR/$program"
done

finish
