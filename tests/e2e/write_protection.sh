#!/usr/bin/env bash
# A data file with no write bit (the DOS read-only attribute, as DOS emulators map it) is
# never replaced nor removed, for root as well: the program ends where the game would fail to
# open the file for writing, with error 13 and the report naming the file.
source "$(dirname "$0")/lib.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

sample_game() {
  local dir
  dir=$(new_game_dir)
  cp -r "$SOURCE_DIR/examples/game/." "$dir/"
  # A fish file for the second lake, as a run of the day before left it.
  head -c 9000 /dev/zero >"$dir/FISHDAT.MUD"
  echo "$dir"
}

# program | arguments | file made read-only | what the run must not have reached
# The maintenance runs on a Saturday with the tournament's roll-over due.
cases=(
  "nightmaint||PLAYER.DAT|FISHDAT.CLR"
  "nightmaint||player.dat|FISHDAT.CLR"
  "nightmaint||TOURMENT.DAT|FISHDAT.CLR"
  "nightmaint||FISHNEWS.DAT|FISHDAT.CLR"
  "nightmaint||FISHDAT.MUD|FISHDAT.NOR"
  "creelog||CREELOG.ASC|CREELOG.ANS"
  "creelog|plain.asc colour.ans|colour.ans|"
)

for case in "${cases[@]}"; do
  IFS='|' read -r program arguments protected unreached <<<"$case"
  game=$(sample_game)
  if [ "$protected" = player.dat ]; then mv "$game/PLAYER.DAT" "$game/player.dat"; fi
  [ -e "$game/$protected" ] || printf 'made by the sysop\r\n' >"$game/$protected"
  chmod a-w "$game/$protected"
  before=$(sha256sum "$game/$protected")
  status=0
  # shellcheck disable=SC2086
  (cd "$game" && faketime "2024-06-08 04:15:00" "$BIN_DIR/$program" $arguments >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
  what="$program${arguments:+ $arguments}, $protected read-only"
  check "$what: exit code 13" test "$status" -eq 13
  check "  ... the standard error report names the file" \
    test "$(cat "$e2e_root/err")" = "Runtime error 13
$protected: cannot open for writing: Permission denied"
  check "  ... the file is untouched" test "$(sha256sum "$game/$protected")" = "$before"
  check "  ... and still read-only" test "$(stat -c %a "$game/$protected")" = 444
  if [ -n "$unreached" ]; then
    check "  ... the run ended there: no $unreached" test ! -e "$game/$unreached"
  fi
  check "  ... no scratch file is left" test -z "$(find "$game" -name '.*' ! -name . ! -name .mirelund-lock)"
done

finish
