#!/usr/bin/env bash
# doorcfg in a real terminal when PLINE.CFG cannot be saved (a directory it cannot write,
# another program writing there too long, a write-protected file): the error report's two
# lines are shown, every change stays on the screen, and the sysop can fix the cause and press
# Q again, or leave with Ctrl-C, which ends the program with the report.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

state=$(new_game_dir)
# A sysop's own game directory: run as root, the program runs as nobody in a directory that
# belongs to root; otherwise the directory is made read-only.
as_sysop=""
[ "$(id -u)" -eq 0 ] && as_sysop="setpriv --reuid=nobody --regid=nogroup --clear-groups"

start_doorcfg() {  # start_doorcfg GAME: doorcfg started in GAME
  rm -f "$state/before" "$state/status" "$state/after" "$state/err"
  cat >"$state/run.sh" <<RUN
stty -g > '$state/before'
$as_sysop '$BIN_DIR/doorcfg' 2> '$state/err'
echo \$? > '$state/status'
stty -g > '$state/after.part' && mv '$state/after.part' '$state/after'
sleep 600
RUN
  start_in_tmux "$1" "sh '$state/run.sh'"
  wait_for_text "(Q)uit and save PORTLINE.CFG" >/dev/null
}
ended_with() {  # the program ended with code $1 and the terminal is as it was
  wait_for_file "$state/after" 15 && [ "$(cat "$state/status")" = "$1" ] && cmp -s "$state/before" "$state/after"
}
still_running() { sleep 0.3; [ ! -e "$state/status" ]; }
value_lines() { grep -v '^;' "$1/PLINE.CFG" | tr -d '\r' | head -n 4 | paste -sd '|'; }
make_changes() {  # the BBS name, multi-node on, 90 minutes
  send_keys 1
  wait_for_text "[60 chars]" >/dev/null
  send_keys -l "Lakeside BBS"
  send_keys Enter 2 4
  wait_for_text "Enter the maximum number of minutes" >/dev/null
  send_keys 9 0 Enter
  wait_for_text "In Door  : 90 minutes" >/dev/null
}
changes_shown() {
  row_is 5 "  (1) BBS Name : Lakeside BBS" && row_is 7 "  (2) Using Multi Nodes             : Yes" &&
    row_is 10 "  (4) Maximum Time Allowed In Door  : 90 minutes"
}

# --- A game directory the program cannot write: the sysop fixes it and presses Q again.
game=$(new_game_dir)
chmod 755 "$game" "$e2e_root"
cp "$SOURCE_DIR/examples/game/PLINE.CFG" "$game/"
chmod 666 "$game/PLINE.CFG"  # the file the sysop may write; its folder is what stops the save
before=$(sha256sum <"$game/PLINE.CFG")
[ -z "$as_sysop" ] && chmod 555 "$game"
start_doorcfg "$game"
make_changes
send_keys Q
check "a save into a directory it cannot write shows the error report" row_is 19 "Runtime error 13"
check "  ... naming the file and the reason" row_is 20 "PLINE.CFG: cannot create a scratch file: Permission denied"
check "  ... says what the sysop can do" row_is 22 "PLINE.CFG was not saved; your changes are kept. Fix the cause and press Q"
check "  ... every change is still on the screen" changes_shown
check "  ... the program goes on" still_running
check "  ... and the file is untouched" test "$(sha256sum <"$game/PLINE.CFG")" = "$before"
if [ -n "$as_sysop" ]; then chmod 777 "$game"; else chmod 755 "$game"; fi
send_keys 3
check "the next key clears the report" row_is 19 ""
send_keys 3 Q
check "fixed, Q saves and ends the program" ended_with 0
check "  ... with every change" test "$(value_lines "$game")" = \
  "Lakeside BBS|Yes - multi-node BBS in use|No - Screen Blanking at start up|90"

# --- Another program is writing in the game directory: the save waits 5 seconds for it, then
# says so; once the other program is done, Q saves.
game=$(new_game_dir)
if [ -n "$as_sysop" ]; then chmod 777 "$game"; else chmod 755 "$game"; fi
cp "$SOURCE_DIR/examples/game/PLINE.CFG" "$game/"
chmod 666 "$game/PLINE.CFG"
before=$(sha256sum <"$game/PLINE.CFG")
start_doorcfg "$game"
exec 4>"$game/.mirelund-lock"
flock 4
make_changes
send_keys Q
check "a save while another program writes waits for it, then shows the report" wait_for_text "Runtime error 11" 10
check "  ... naming the lock and the wait" \
  row_is 20 ".mirelund-lock: another program is writing in this directory; waited 5 seconds"
check "  ... every change is still on the screen" changes_shown
check "  ... and the file is untouched" test "$(sha256sum <"$game/PLINE.CFG")" = "$before"
flock -u 4
exec 4>&-
send_keys Q
check "the other program done, Q saves and ends the program" ended_with 0
check "  ... with every change" test "$(value_lines "$game")" = \
  "Lakeside BBS|Yes - multi-node BBS in use|No - Screen Blanking at start up|90"

# --- A write-protected PLINE.CFG: the sysop gives up with Ctrl-C.
game=$(new_game_dir)
chmod 755 "$game"
cp "$SOURCE_DIR/examples/game/PLINE.CFG" "$game/"
chmod 444 "$game/PLINE.CFG"
before=$(sha256sum <"$game/PLINE.CFG")
start_doorcfg "$game"
send_keys C-c
make_changes
send_keys Q
check "a write-protected PLINE.CFG is not replaced: the report" row_is 20 "PLINE.CFG: cannot open for writing: Permission denied"
check "  ... every change is still on the screen" changes_shown
check "  ... Ctrl-C before it was an ordinary key" still_running
send_keys C-c
check "Ctrl-C then ends the program with the error's number, the terminal as it was" ended_with 13
check "  ... and the error report on standard error" test "$(cat "$state/err")" = "Runtime error 13
PLINE.CFG: cannot open for writing: Permission denied"
check "  ... the file is untouched" test "$(sha256sum <"$game/PLINE.CFG")" = "$before"

finish
