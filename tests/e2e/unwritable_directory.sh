#!/usr/bin/env bash
# A game directory the running user may not create files in (a root-owned 0755 directory whose
# files belong to the BBS user): every file is replaced through a new file there, so nightmaint
# ends at once with the error report, before it shows any work: no "Deleting" of a player it
# could not delete, no roll-over, every file unchanged. Run as a user that is not root.
source "$(dirname "$0")/lib.bash"

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"
as_user=()
nightmaint=$BIN_DIR/nightmaint
if [ "$(id -u)" -eq 0 ]; then
  # The other user runs a copy it can reach, wherever the build lies (a home folder only root
  # may enter, say).
  chmod 0711 "$e2e_root"
  cp "$BIN_DIR/nightmaint" "$e2e_root/nightmaint"
  nightmaint=$e2e_root/nightmaint
  chown -R 4321:8765 "$game"
  chown 0:0 "$game"
  chmod 0755 "$game"
  as_user=(setpriv --reuid=4321 --regid=8765 --clear-groups)
else
  chmod 0555 "$game"
fi
state() { (cd "$game" && ls -lA --time-style=+%s.%N && sha256sum ./*); }
before=$(state)
status=0
# The sample game has a player away long enough to go: a run that could work would say so.
(cd "$game" && "${as_user[@]}" "$nightmaint" >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
[ "$(id -u)" -eq 0 ] || chmod 0755 "$game"

check "nightmaint ends with error 13" test "$status" -eq 13
check "  ... the report's first line" test "$(head -n 1 "$e2e_root/err")" = "Runtime error 13"
check "  ... its second names the directory and the user and says why" \
  grep -qE "^$game: cannot create files here as user .*\\(uid [0-9]+\\): Permission denied; every data file is replaced through a new file in this directory" "$e2e_root/err"
check "  ... no work is claimed" bash -c "! grep -q -e Checking -e Deleting -e Updateing -e Population '$e2e_root/out'"
check "  ... every file is unchanged" test "$(state)" = "$before"

finish
