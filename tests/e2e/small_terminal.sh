#!/usr/bin/env bash
# Keys typed while the terminal is smaller than 80 x 25 act on nothing: doorcfg shows only
# its message, drops the keys, and shows the same screen again once the terminal is big
# enough; from then on keys act as before. Started in a terminal too small, it shows the
# same message and starts once the terminal fits; Escape, q or Ctrl-C meanwhile ends it
# with exit code 0 and the terminal given back.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

game=$(new_game_dir)
state=$(new_game_dir)
cat >"$state/run.sh" <<RUN
'$BIN_DIR/doorcfg'
echo \$? > '$state/status'
sleep 600
RUN
start_in_tmux "$game" "sh '$state/run.sh'"
wait_for_text "(Q)uit and save PORTLINE.CFG" >/dev/null
before=$(screen_text)

tmux_cmd resize-window -x 70 -y 20
check "a terminal made too small shows its message" wait_for_text "Please enlarge it."
shown_small=$(screen_text)
# Multi-node, the name entry with a name, and quit: each would change the file or the screen.
send_keys 2 1 H a c k e d Enter 4 9 9 Enter q Q NPage
sleep 1
check "the keys end nothing" test ! -e "$state/status"
check "  ... write nothing" test ! -e "$game/PLINE.CFG"
check "  ... and change nothing shown" test "$(screen_text)" = "$shown_small"

tmux_cmd resize-window -x 80 -y 25
check "made big enough again, the screen comes back" wait_for_text "(Q)uit and save PORTLINE.CFG"
sleep 0.3
check "  ... exactly as it was before" test "$(screen_text)" = "$before"

send_keys 2
check "keys act again" wait_for_text "Using Multi Nodes             : Yes"
send_keys Q
check "  ... Q saves and ends the program" wait_for_file "$state/status"
check "  ... with only the change made in sight" \
  test "$(grep -v '^;' "$game/PLINE.CFG" | tr -d '\r' | paste -sd '|')" = "BBS Name|Yes - multi-node BBS in use|No - Screen Blanking at start up|60"

# --- Started at 80 x 24.
eventually_status() { wait_for_file "$state/after" 15 && [ "$(cat "$state/status")" = "$1" ]; }
game=$(new_game_dir)
write_runner "$state" "$BIN_DIR/doorcfg"
rm -f "$state/status"
start_in_tmux "$game" "sh '$state/run.sh'" 80 24
# The message is longer than a line of 80: it wraps.
message_says() {
  for _ in $(seq 300); do
    screen_text | tr -d '\n' | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  false
}
check "started too small, the same message shows" message_says "needs a terminal of at least 80 x 25 characters; this one is 80 x 24."
check "  ... with its request" wait_for_text "Please enlarge it."
send_keys 2 3 Enter
sleep 0.5
check "  ... and keys act on nothing" test ! -e "$state/status"
tmux_cmd resize-window -x 80 -y 25
check "made 80 x 25, the program starts" wait_for_text "(Q)uit and save PORTLINE.CFG"
check "  ... with no key typed before acted on" wait_for_text "Using Multi Nodes             : No"
send_keys 3
check "  ... and keys act from then on" wait_for_text "Local Screen Blanking         : Yes"
send_keys Q
check "  ... Q saves and ends it" wait_for_file "$state/status"

for leave in q Escape C-c; do
  rm -f "$state/status" "$state/before" "$state/after"
  start_in_tmux "$game" "sh '$state/run.sh'" 80 24
  wait_for_text "Please enlarge it." >/dev/null
  send_keys "$leave"
  check "$leave while waiting ends it with exit code 0" eventually_status 0
  check "  ... and the terminal given back" cmp -s "$state/before" "$state/after"
done

finish
