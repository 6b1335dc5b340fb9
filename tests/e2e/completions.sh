#!/usr/bin/env bash
# The bash completions: one file per program, each valid bash that completes the program's
# options, laketext's commands and lake maps where a map goes.
source "$(dirname "$0")/lib.bash"
dir=$SOURCE_DIR/completions
programs=(nightmaint creelog doorcfg lakeedit keytest lakeview laketext)

# completes PROGRAM WORDS...: what the program's completion offers for the last word, sorted.
completes() {
  local program=$1
  shift
  # shellcheck disable=SC1090
  source "$dir/$program"
  COMP_WORDS=("$program" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  "_mirelund_$program"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' '
}

for program in "${programs[@]}"; do
  check "$program: a completion file that bash reads" bash -n "$dir/$program"
  for option in $("$BIN_DIR/$program" --help | grep -oE -- '--[a-z0-9]+' | sort -u); do
    check "  ... completes $option" bash -c '[[ " $1 " == *" $2 "* ]]' _ "$(completes "$program" --)" "$option"
  done
done

maps=$(new_game_dir)
touch "$maps/LAKEMAP.CLR" "$maps/lakemap.mud" "$maps/notes.txt"
cd "$maps"
# words | offered
cases=(
  "laketext |make show"
  "laketext s|show"
  "laketext show |LAKEMAP.CLR lakemap.mud"
  "laketext make notes.txt |LAKEMAP.CLR lakemap.mud"
  "lakeview |LAKEMAP.CLR lakemap.mud"
  "lakeview LAKEMAP.CLR -o no|notes.txt"
)
for case in "${cases[@]}"; do
  IFS='|' read -r words offered <<<"$case"
  read -ra list <<<"$words"
  [[ $words == *" " ]] && list+=("")
  check "$words<TAB> offers $offered" test "$(completes "${list[@]}")" = "$offered"
done

finish
