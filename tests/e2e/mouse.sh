#!/usr/bin/env bash
# The mouse in lakeedit in a real terminal: a lake painted by dragging with the repeat key
# held is byte for byte the lake the arrow keys paint; a click on a lake's row opens it; the
# terminal reports the mouse while the editor runs and no longer after it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

state=$(new_game_dir)
cleanup_dirs+=("$state")
write_runner "$state" "$BIN_DIR/lakeedit"
game=$(new_game_dir)

send_keys() {  # as in lakeedit.sh: each key once the editor waits for it
  for key in "$@"; do
    wait_until_reading || true
    tmux_cmd send-keys "$key"
  done
}
# mouse REPORT...: sends xterm SGR mouse reports, "press|drag|release COLUMN ROW" each.
mouse() {
  local bytes=""
  while [ $# -gt 0 ]; do
    case $1 in
      press) bytes+=$(printf '\e[<0;%d;%dM' "$2" "$3") ;;
      drag) bytes+=$(printf '\e[<32;%d;%dM' "$2" "$3") ;;
      release) bytes+=$(printf '\e[<0;%d;%dm' "$2" "$3") ;;
    esac
    shift 3
  done
  wait_until_reading || true
  tmux_cmd send-keys -H $(printf '%s' "$bytes" | od -An -tx1)
}
mouse_reported() { [ "$(tmux_cmd display-message -p '#{mouse_any_flag}')" = "$1" ]; }
start_lakeedit() {
  rm -f "$state/status" "$state/after"
  start_in_tmux "$game" "sh '$state/run.sh'"
  wait_for_text "Hit any key to continue..." >/dev/null
  send_keys Space
  wait_for_text "Arrow Keys to Select Lake to Edit" >/dev/null
}
new_lake() {  # new_lake TAG ROW: a click on an empty list row, the tag, yes
  mouse press 10 "$2" release 10 "$2"
  wait_for_text "Enter New File Extension" >/dev/null
  send_keys "$1" Enter
  wait_for_text "[Y/N]" >/dev/null
  send_keys y
  wait_for_text "F1 : Help Screen" >/dev/null
}
save_and_quit() {
  send_keys F10
  wait_for_text "(Y/N)?" >/dev/null
  send_keys y
  wait_for_file "$state/after"
}

# --- The arrow keys paint lily pads from row 6, column 6 three right and three down.
start_lakeedit
check "the terminal reports the mouse while the editor runs" mouse_reported 1
new_lake k 3
send_keys b F5 b Right Right Right Down Down Down
wait_for_text "Row :  9" >/dev/null
save_and_quit
check "the editor ends with 0" test "$(cat "$state/status")" = 0
check "  ... and the terminal reports the mouse no longer" mouse_reported 0

# --- The same by the mouse: down on the cursor's cell, a quick drag right and down.
start_lakeedit
new_lake m 4
send_keys F5 b
mouse press 64 7
mouse drag 70 7 drag 70 10 release 70 10
check "a drag moves the cursor to the cell under the pointer" wait_for_text "Col :  9  ■■  Row :  9"
save_and_quit
check "the lake painted by a drag is byte for byte the one painted by keys" cmp "$game/LAKEMAP.K" "$game/LAKEMAP.M"

# --- A click on a lake's row opens it.
start_lakeedit
mouse press 20 4 release 20 4
check "a click on LAKEMAP.M's row opens it" wait_for_text "Lake Name  : Lake No Name"
check "  ... at its first cell" wait_for_text "Col :  6  ■■  Row :  6"
check "  ... a lily pad cell" wait_for_text "Surface    : Lily Pads"
save_and_quit
check "  ... and the terminal reports the mouse no longer" mouse_reported 0

finish
