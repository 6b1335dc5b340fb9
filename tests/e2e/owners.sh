#!/usr/bin/env bash
# Run as root (cron's root crontab, a sysop with sudo) in a game directory that belongs to the
# BBS user: a program works as that user, so every file it creates or replaces belongs to the
# BBS user, and it writes nothing the BBS user could not. Skipped when not run as root.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: only root can run programs in a directory owned by another user"
  exit 0
fi

bbs=4321:8765      # the BBS user and group, who own the game directory
keeper=55:8765     # the owner of one file the game door made, writable by the BBS user's group
other=1111:2222    # the owner of a bulletin folder elsewhere

owner() { stat -c %u:%g "$1"; }

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"
rm "$game/PLAYER.DAT" "$game/PLINE.CFG"   # made again by nightmaint, made new by doorcfg
chown -R "$bbs" "$game"
chown "$keeper" "$game/FISHNEWS.DAT"
chmod 0664 "$game/FISHNEWS.DAT"

(cd "$game" && "$BIN_DIR/nightmaint" >/dev/null)
lakes=$(ls "$game"/LAKEMAP.* | wc -l)
check "nightmaint: the $lakes new fish files belong to the BBS user" \
  test "$(find "$game" -name 'FISHDAT.*' -uid "${bbs%:*}" -gid "${bbs#*:}" | wc -l)" -eq "$lakes"
check "nightmaint: so does the player file it made again" test "$(owner "$game/PLAYER.DAT")" = "$bbs"
check "nightmaint: a file replaced as the BBS user belongs to it, as if it had run the program" \
  test "$(owner "$game/FISHNEWS.DAT")" = "$bbs"

elsewhere=$(new_game_dir)
chown "$other" "$elsewhere"
mkdir "$game/txt"
chown "$bbs" "$game/txt"
(cd "$game" && "$BIN_DIR/creelog" >/dev/null && "$BIN_DIR/creelog" txt/HIGH.ASC txt/HIGH.ANS >/dev/null)
check "creelog: the bulletins in the game directory belong to the BBS user" \
  test "$(owner "$game/CREELOG.ASC") $(owner "$game/CREELOG.ANS")" = "$bbs $bbs"
check "creelog: a bulletin in a subfolder belongs to the BBS user" test "$(owner "$game/txt/HIGH.ASC")" = "$bbs"
code=0
(cd "$game" && "$BIN_DIR/creelog" txt/OTHER.ASC "$elsewhere/HIGH.ANS" >/dev/null 2>&1) || code=$?
check "creelog: a bulletin in a folder the BBS user may not write to is error 13" test "$code" -eq 13
check "  ... and nothing is written there" test -z "$(ls -A "$elsewhere")"

state=$(new_game_dir)
start_in_tmux "$game" "'$BIN_DIR/doorcfg'; echo \$? > '$state/doorcfg'; sleep 600"
wait_for_text "(Q)uit and save PORTLINE.CFG" >/dev/null
send_keys Q
wait_for_file "$state/doorcfg" >/dev/null
check "doorcfg: the new PLINE.CFG belongs to the BBS user" test "$(owner "$game/PLINE.CFG")" = "$bbs"

start_in_tmux "$game" "'$BIN_DIR/lakeedit'; echo \$? > '$state/lakeedit'; sleep 600"
wait_for_text "Hit any key to continue" >/dev/null
send_keys x
wait_for_text "Hit Enter When Selected" >/dev/null
send_keys Down Down Down Down Down Down Down Enter  # the empty entry after the seven sample lakes
wait_for_text "Enter New File Extension" >/dev/null
send_keys N E W Enter
wait_for_text "Create LAKEMAP.NEW" >/dev/null
send_keys y
wait_for_text "Surface View" >/dev/null
send_keys F10
wait_for_text "Do you want to save LAKEMAP.NEW" >/dev/null
send_keys y
wait_for_file "$state/lakeedit" >/dev/null
check "lakeedit: the new lake map belongs to the BBS user" test "$(owner "$game/LAKEMAP.NEW")" = "$bbs"

check "nothing in the game directory belongs to root" test -z "$(find "$game" -user 0 -o -group 0)"

finish
