#!/usr/bin/env bash
# The real terminal backend in tmux: every key arrives as the PC's code, whatever terminal
# sent it; a frame after one key press sends only the cells that changed; the terminal is
# given back however the program ends; small and resized terminals.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

dir=$(new_game_dir)
cleanup_dirs+=("$dir")
# Runs the key test and records how it ended and the terminal's modes before and after.
cat >"$dir/run.sh" <<RUN
stty -g > before
'$BIN_DIR/keytest' "\$@"
echo \$? > status
stty -g > after
stty -a > after-all.part && mv after-all.part after-all
sleep 600
RUN

start_keytest() {
  rm -f "$dir"/before "$dir"/status "$dir"/after "$dir"/after-all
  start_in_tmux "$dir" "sh ./run.sh $*" "${width:-80}" "${height:-25}"
}

ended_with() {  # ended_with CODE: the program ended with CODE and gave the terminal back
  if ! wait_for_file "$dir/after-all" 15; then
    echo "  (the program did not end)" >&2
    return 1
  fi
  if [ "$(cat "$dir/status")" != "$1" ]; then
    echo "  (exit status $(cat "$dir/status"), not $1)" >&2
    return 1
  fi
  cmp -s "$dir/before" "$dir/after" && grep -qw icanon "$dir/after-all" && grep -qw echo "$dir/after-all"
}

# --- Keys as tmux sends them (screen's sequences).
start_keytest
wait_for_text "q ends."
keys=(Up Down Left Right F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 PPage NPage Home End IC DC BSpace Enter)
expected=("0 72 Up" "0 80 Down" "0 75 Left" "0 77 Right" "0 59 F1" "0 60 F2" "0 61 F3" "0 62 F4"
  "0 63 F5" "0 64 F6" "0 65 F7" "0 66 F8" "0 67 F9" "0 68 F10" "0 73 PgUp" "0 81 PgDn" "0 71 Home"
  "0 79 End" "0 82 Ins" "0 83 Del" "8 Backspace" "13 Enter")
for i in "${!keys[@]}"; do
  send_keys "${keys[$i]}"
  check "${keys[$i]} arrives as ${expected[$i]}" wait_for_text "Key $((i + 1)): ${expected[$i]}"
done
send_keys Escape
check "a lone Escape arrives as 27" wait_for_text "Key 23: 27 Escape"
sleep 0.3
send_keys -l "[A"
check "Escape, a pause, then [A: the bracket and the letter are typed keys" wait_for_text "Key 25: 65 A"

# --- Sequences of other terminals, sent as raw bytes.
n=25
raw_case() {  # raw_case "terminal" "expected" hex...
  local terminal=$1 want=$2
  shift 2
  n=$((n + 1))
  send_bytes "$@"
  check "$terminal: $* arrives as $want" wait_for_text "Key $n: $want"
}
raw_case "Linux console F1" "0 59 F1" 1b 5b 5b 41
raw_case "Linux console F5" "0 63 F5" 1b 5b 5b 45
raw_case "rxvt F1" "0 59 F1" 1b 5b 31 31 7e
raw_case "rxvt Home" "0 71 Home" 1b 5b 37 7e
raw_case "xterm F4" "0 62 F4" 1b 4f 53
raw_case "xterm End" "0 79 End" 1b 5b 46
raw_case "keypad mode Up" "0 72 Up" 1b 4f 41
raw_case "vt220 Delete" "0 83 Del" 1b 5b 33 7e
raw_case "ANSI-BBS End" "0 79 End" 1b 5b 4b
raw_case "ANSI-BBS PgDn" "0 81 PgDn" 1b 5b 55
raw_case "ANSI-BBS Backspace" "8 Backspace" 08
raw_case "typed UTF-8 e-acute" "130 é" c3 a9

# --- One key press sends only the cells that changed.
output=$(mktemp "${TMPDIR:-/tmp}/e2e-output.XXXXXX")
tmux_cmd pipe-pane -O "cat >> '$output'"
sleep 0.3
before_bytes=$(stat -c %s "$output")
send_keys Up
wait_for_text "Key 38: 0 72 Up" >/dev/null
sleep 0.3
frame_bytes=$(($(stat -c %s "$output") - before_bytes))
echo "     (one key press sent $frame_bytes bytes)"
check "a frame after one key press sends only the changed cells (<= 40 bytes)" [ "$frame_bytes" -le 40 ]
tmux_cmd pipe-pane
rm -f "$output"

# --- A resized terminal: a message while too small, the whole picture again after.
tmux_cmd resize-window -x 70 -y 20
check "a terminal made too small shows one clear message" wait_for_text "Please enlarge it."
tmux_cmd resize-window -x 80 -y 25
check "made big enough again, the screen is repainted whole" wait_for_text "q ends."
check "  ... with the keys shown before" wait_for_text "Key 38: 0 72 Up"

send_keys q
check "q ends the program and the terminal is as it was" ended_with 0

# --- Every other way out gives the terminal back too.
for signal in TERM HUP INT; do
  start_keytest
  wait_for_text "q ends." >/dev/null
  kill -s "$signal" "$(pane_program_pid)"
  code=$((128 + $(kill -l "$signal")))
  check "SIG$signal ends it ($code) and the terminal is as it was" ended_with "$code"
done

# Started to ignore hang-ups (nohup), it goes on ignoring them.
rm -f "$dir"/before "$dir"/status "$dir"/after "$dir"/after-all
start_in_tmux "$dir" "trap '' HUP; sh ./run.sh"
wait_for_text "q ends." >/dev/null
kill -s HUP "$(pane_program_pid)"
sleep 0.3
send_keys Up
check "a SIGHUP ignored at start stays ignored" wait_for_text "Key 1: 0 72 Up"
send_keys q
check "  ... and q still ends it cleanly" ended_with 0

start_keytest
wait_for_text "q ends." >/dev/null
pid=$(pane_program_pid)
tmux_cmd kill-server
gone() { for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; return 1; }
check "a lost terminal ends the program" gone "$pid"

# --- A terminal smaller than 80 x 25, a wrong option, the raw code page option.
width=79 height=25 start_keytest
check "a terminal of 79 x 25 gets one clear message" wait_for_text "needs a terminal of at least 80 x 25"
send_keys q
check "  ... q leaves it with exit code 0 and the terminal given back" ended_with 0
start_keytest --bogus
check "an unknown option prints the usage" wait_for_text "Usage: keytest [--cp437]"
check "  ... and exits with 64" ended_with 64
start_keytest --cp437
check "--cp437 runs the same screen" wait_for_text "q ends."
send_keys q
check "  ... and ends cleanly" ended_with 0

finish
