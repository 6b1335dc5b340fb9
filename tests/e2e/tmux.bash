# Helpers for whole-program tests of the full-screen programs in a real terminal: a private
# tmux server whose one pane is 80 x 25. Source it after lib.bash.

tmux_sessions=0
tmux_socket="e2e-$$-${RANDOM}-0"
tmux_config=$(mktemp "${TMPDIR:-/tmp}/e2e-tmux.XXXXXX")
printf 'set -g status off\nset -g default-terminal screen\nset -g remain-on-exit off\n' >"$tmux_config"

tmux_cmd() { tmux -L "$tmux_socket" -f "$tmux_config" "$@"; }

stop_tmux() {
  tmux_cmd kill-server 2>/dev/null || true
  rm -f "$tmux_config"
}
previous_exit_trap=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
trap "stop_tmux; ${previous_exit_trap}" EXIT

# write_runner STATE PROGRAM: STATE/run.sh runs PROGRAM (with the script's arguments) between
# two records of the terminal's modes (STATE/before, STATE/after, which appears whole, so a
# check that waits for it never reads half of it) and keeps its exit code (STATE/status),
# then waits, so the pane stays for the checks.
write_runner() {
  local state=$1 program=$2
  cat >"$state/run.sh" <<RUN
stty -g > '$state/before'
'$program' "\$@"
echo \$? > '$state/status'
stty -g > '$state/after.part' && mv '$state/after.part' '$state/after'
sleep 600
RUN
}

# start_in_tmux DIR COMMAND [WIDTH HEIGHT]: runs COMMAND through sh in a fresh pane.
start_in_tmux() {
  local dir=$1 command=$2 width=${3:-80} height=${4:-25}
  tmux_cmd kill-server 2>/dev/null || true
  # A fresh server each time: a server still shutting down never answers the next one.
  tmux_sessions=$((tmux_sessions + 1))
  tmux_socket="e2e-$$-${RANDOM}-${tmux_sessions}"
  tmux_cmd new-session -d -x "$width" -y "$height" -c "$dir" "$command"
}

screen_text() { tmux_cmd capture-pane -p 2>/dev/null; }

# Row N (1-based) of the pane as text.
screen_row() { screen_text | sed -n "${1}p"; }

# wait_for_text TEXT [SECONDS]: true once TEXT shows anywhere on the pane (15 seconds unless
# told: a loaded machine running the sanitizer build is slow to draw).
wait_for_text() {
  local text=$1 tries=$((${2:-15} * 20))
  for ((i = 0; i < tries; i++)); do
    if screen_text | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  echo "  (waited in vain for: $text)" >&2
  screen_text | sed 's/^/  | /' >&2
  return 1
}

# row_is N TEXT: row N shows TEXT (trailing blanks aside) within a few seconds.
row_is() {
  for _ in $(seq 200); do
    [ "$(screen_row "$1" | sed 's/ *$//')" = "$2" ] && return 0
    sleep 0.05
  done
  echo "  row $1 is: '$(screen_row "$1")'" >&2
  false
}

# wait_for_file PATH [SECONDS]: true once the file exists.
wait_for_file() {
  local path=$1 tries=$((${2:-15} * 20))
  for ((i = 0; i < tries; i++)); do
    [ -e "$path" ] && return 0
    sleep 0.05
  done
  return 1
}

send_keys() { tmux_cmd send-keys "$@"; }
# Sends bytes as a terminal would, given as hex pairs: send_bytes 1b 5b 41
send_bytes() { tmux_cmd send-keys -H "$@"; }

# The process id of the program running in the pane's shell.
pane_program_pid() {
  local shell_pid
  shell_pid=$(tmux_cmd display-message -p '#{pane_pid}')
  pgrep -P "$shell_pid" | head -n 1
}

# wait_until_reading [SECONDS]: true once the pane's program sleeps in a wait for input (a
# poll or a read), twice in a row. Programs that drop keys typed while they draw need it
# before each key.
wait_until_reading() {
  local tries=$((${1:-5} * 100)) pid state wchan settled=0
  for ((i = 0; i < tries; i++)); do
    pid=$(pane_program_pid)
    while [ -n "$pid" ] && [ -n "$(pgrep -P "$pid" | head -n 1)" ]; do pid=$(pgrep -P "$pid" | head -n 1); done
    if [ -n "$pid" ]; then
      state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || true)
      wchan=$(cat "/proc/$pid/wchan" 2>/dev/null || true)
      if [ "$state" = S ] && [[ $wchan == *poll* || $wchan == *read* || $wchan == wait_woken ]]; then
        settled=$((settled + 1))
        [ "$settled" -ge 2 ] && return 0
      else
        settled=0
      fi
    fi
    sleep 0.01
  done
  return 1
}
