#!/usr/bin/env bash
# A data file that cannot be looked at ends nightmaint with the report of that error, its own
# number on the first line and the file and the reason on the second, and leaves every file
# as it was: never a record read as zeros from a status it did not get, never a file put in
# place with an owner or mode made up for it. Failures no machine can make on demand
# (EOVERFLOW: a file system whose sizes or inode numbers do not fit; EACCES: a folder on the
# way the user may not search, which root always may) come from the test's stand-in for the
# status calls (tests/support/stat_failure.cpp), for the call named. File errors numbered as a
# sysexits code end with 74 (EX_IOERR): 75 would say another run holds the lock.
source "$(dirname "$0")/lib.bash"
# The stand-in is preloaded ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
shim=$BUILD_DIR/tests/stat_failure.so

# errno | exit code | how: "loop" (PLAYER.DAT a link to itself) or the STAT_FAILURE of the
# stand-in | the report's second line
cases=(
  "40|40|loop|PLAYER.DAT: cannot open: Too many levels of symbolic links"
  "13|13|name PLAYER.DAT 13|PLAYER.DAT: cannot look at the file: Permission denied"
  "75|74|name PLAYER.DAT 75|PLAYER.DAT: cannot look at the file: Value too large for defined data type"
  "75|74|descriptor PLAYER.DAT 75|PLAYER.DAT: cannot open: Value too large for defined data type"
  "75|74|name TOURMENT.DAT 75|TOURMENT.DAT: cannot look at the file: Value too large for defined data type"
)
# Every file but the writers' lock, which stays once made.
state() {
  (cd "$1" && ls -lAn --time-style=+%s.%N --ignore=.mirelund-lock &&
    find . -type f ! -name .mirelund-lock -exec sha256sum {} + | sort)
}
for row in "${cases[@]}"; do
  IFS='|' read -r errno code how second <<<"$row"
  game=$(new_game_dir)
  cp -r "$SOURCE_DIR/examples/game/." "$game/"
  chmod 0640 "$game/PLAYER.DAT"
  preload=()
  if [ "$how" = loop ]; then
    rm "$game/PLAYER.DAT"
    ln -s PLAYER.DAT "$game/PLAYER.DAT"
  else
    preload=(env LD_PRELOAD="$shim" STAT_FAILURE="$how")
  fi
  before=$(state "$game")
  status=0
  (cd "$game" && "${preload[@]}" "$BIN_DIR/nightmaint" >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
  check "$how: nightmaint ends with $code" test "$status" -eq "$code"
  check "  ... the report's first line has the error's own number" test "$(sed -n 1p "$e2e_root/err")" = "Runtime error $errno"
  check "  ... its second says which file and why" test "$(sed -n 2p "$e2e_root/err")" = "$second"
  check "  ... every file, its mode and owner unchanged, none added" test "$(state "$game")" = "$before"
done

finish
