#!/usr/bin/env bash
# doorcfg in a real terminal, as a sysop uses it: the menu, the toggles, both entries, the
# file it writes, and the terminal given back afterwards.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

state=$(new_game_dir)
cleanup_dirs+=("$state")
write_runner "$state" "$BIN_DIR/doorcfg"

game=""
start_doorcfg() {  # start_doorcfg [PLINE.CFG text]: a fresh game directory, doorcfg started
  game=$(new_game_dir)
  cleanup_dirs+=("$game")
  [ $# -gt 0 ] && printf '%s' "$1" >"$game/PLINE.CFG"
  rm -f "$state/before" "$state/status" "$state/after"
  start_in_tmux "$game" "sh '$state/run.sh'"
  wait_for_text "(Q)uit and save PORTLINE.CFG"
}

ended_cleanly() {  # the program ended with code $1 (0 by default) and the terminal is as it was
  wait_for_file "$state/after" 15 && [ "$(cat "$state/status")" = "${1:-0}" ] && cmp -s "$state/before" "$state/after"
}

rows_19_to_24_blank() {
  for _ in $(seq 60); do
    [ -z "$(screen_text | sed -n '19,24p' | tr -d ' \n')" ] && return 0
    sleep 0.05
  done
  false
}
value_line() { grep -v '^;' "$game/PLINE.CFG" | sed -n "${1}p" | tr -d '\r'; }

default_file=$(printf '%s\r\n' ";" ";   PLINE.CFG door configuration file" ";" \
  ";   the ; (semi-colon), as first character" ";   in line, denotes a remark or spacing line. " ";" ";" \
  ";   explanation of each line in this file." ";   can be found in the file SYSOP.DOC." ";" ";" \
  ";    -- Name Of Your BBS --" "BBS Name" ";" ";    -- Multi Node check  (first char must be a N or Y) --" \
  "No - multi-node BBS in use" ";" ";    -- Screen Blanking check  (first char must be a N or Y) --" \
  "No - Screen Blanking at start up" ";" ";    -- Max Time Limit  (10-9999) --" "60" ";" \
  ";  -------------------  END OF FILE -------------------"; echo x)
default_file=${default_file%x}

# --- A missing file: the defaults, and Q writes the exact 24-line file.
start_doorcfg
check "the title stands at column 18 of row 2" row_is 2 "                 Portline - Door Driver Configure Program v1.0"
check "a missing file shows the default name" row_is 5 "  (1) BBS Name : BBS Name"
check "  ... multi-node no" row_is 7 "  (2) Using Multi Nodes             : No"
check "  ... screen blanking no" row_is 8 "  (3) Local Screen Blanking         : No"
check "  ... 60 minutes" row_is 10 "  (4) Maximum Time Allowed In Door  : 60 minutes"
send_keys Q
check "Q ends the program with the terminal as it was" ended_cleanly
printf '%s' "$default_file" >"$state/expected.cfg"
check "Q writes the exact 24-line file" cmp "$state/expected.cfg" "$game/PLINE.CFG"
check "  ... of 24 lines ended by CR LF" [ "$(grep -c $'\r$' "$game/PLINE.CFG")" = 24 ]

# --- q and PgDn quit and save too.
start_doorcfg
send_keys q
check "q quits and saves" ended_cleanly
check "  ... the file" [ -f "$game/PLINE.CFG" ]
start_doorcfg
send_keys x Up F1 NPage
check "PgDn quits and saves (other keys are ignored)" ended_cleanly
check "  ... the file" [ -f "$game/PLINE.CFG" ]

# --- The toggles.
start_doorcfg
send_keys 2
check "2 turns multi-node on" wait_for_text "Using Multi Nodes             : Yes"
check "  ... and rows 19 to 24 are blank" rows_19_to_24_blank
send_keys 3
check "3 turns screen blanking on" wait_for_text "Local Screen Blanking         : Yes"
send_keys 3
check "3 again turns it off" row_is 8 "  (3) Local Screen Blanking         : No"
send_keys Q
ended_cleanly >/dev/null
check "the toggles are saved" [ "$(value_line 2)$(value_line 3)" = "Yes - multi-node BBS in useNo - Screen Blanking at start up" ]

# --- The minutes entry.
start_doorcfg
send_keys 4
check "4 asks for the minutes" wait_for_text "Enter the maximum number of minutes a user can be in the door."
check "  ... on an empty field" row_is 20 ">"
send_keys BSpace 1
check "Backspace on an empty value changes nothing" row_is 20 ">1"
send_keys BSpace
check "  ... and Backspace redraws the row" row_is 20 ">"
send_keys 1 2 3 4 5
check "a fifth digit is dropped" wait_for_text ">1234"
send_keys Enter
check "1 2 3 4 5 Enter gives 1234" wait_for_text "In Door  : 1234 minutes"
check "  ... and rows 19 to 24 are blank again" rows_19_to_24_blank
send_keys 4 7 Enter 2  # the toggle shows when the entry is over
wait_for_text "Using Multi Nodes             : Yes" >/dev/null
check "7 Enter keeps the old value" row_is 10 "  (4) Maximum Time Allowed In Door  : 1234 minutes"
send_keys 4 0 5 Enter
check "0 5 Enter gives 05" wait_for_text "In Door  : 05 minutes"
check "  ... nothing of the longer value is left" row_is 10 "  (4) Maximum Time Allowed In Door  : 05 minutes"
check "  ... and rows 19 to 24 are blank again" rows_19_to_24_blank
send_keys Q
ended_cleanly >/dev/null
check "the minutes are saved" [ "$(value_line 4)" = "05" ]

# --- The BBS name entry.
start_doorcfg
send_keys 1
check "1 asks for the name" wait_for_text " Enter the name of your BBS.  [60 chars]"
check "  ... over a shaded field of 60" row_is 20 ">$(printf '░%.0s' $(seq 60))"
send_keys Enter 2  # the toggle shows when the entry is over
wait_for_text "Using Multi Nodes             : Yes" >/dev/null
check "an empty name keeps the old one" row_is 5 "  (1) BBS Name : BBS Name"
check "  ... and rows 19 to 24 are blank again" rows_19_to_24_blank
seventy=$(printf 'abcdefghij%.0s' $(seq 7))
send_keys 1
wait_for_text "[60 chars]" >/dev/null
send_keys -l "$seventy"
send_keys Enter
check "a name of 70 characters keeps 60" row_is 5 "  (1) BBS Name : ${seventy:0:60}"
check "  ... and rows 19 to 24 are blank again" rows_19_to_24_blank
send_keys 1
wait_for_text "[60 chars]" >/dev/null
send_keys -l "Lakeside"
send_keys BSpace BSpace
send_keys -l "ers Den"
send_keys Enter
check "typing with Backspace gives the name" row_is 5 "  (1) BBS Name : Lakesiers Den"
send_keys Q
ended_cleanly >/dev/null
check "the name is saved" [ "$(value_line 1)" = "Lakesiers Den" ]

# --- Files as sysops write them.
start_doorcfg $';remark\n;\nThe Fishing Hole\n;between\nyes - lower case\n; more\nY\n12345\n'
check "remarks anywhere, LF line ends: the name" row_is 5 "  (1) BBS Name : The Fishing Hole"
check "  ... yes in lower case is no" row_is 7 "  (2) Using Multi Nodes             : No"
check "  ... Y is yes" row_is 8 "  (3) Local Screen Blanking         : Yes"
check "  ... 12345 reads as 1234" row_is 10 "  (4) Maximum Time Allowed In Door  : 1234 minutes"
send_keys 2 Q
ended_cleanly >/dev/null
check "  ... toggling the lower-case yes gives Yes" [ "$(value_line 2)" = "Yes - multi-node BBS in use" ]
check "  ... and the file is rewritten with CR LF" [ "$(grep -c $'\r$' "$game/PLINE.CFG")" = 24 ]

start_doorcfg "$(cat "$SOURCE_DIR/examples/game/PLINE.CFG")"
check "the example game's file loads" row_is 5 "  (1) BBS Name : Mirelund Lakeside BBS"
send_keys Q
check "  ... and ends cleanly" ended_cleanly

# --- Two spellings of the file: the warning waits until the terminal is given back.
game=$(new_game_dir)
cleanup_dirs+=("$game")
printf 'Upper Case BBS\r\n' >"$game/PLINE.CFG"
printf 'lower case BBS\r\n' >"$game/pline.cfg"
rm -f "$state/before" "$state/status" "$state/after"
start_in_tmux "$game" "sh '$state/run.sh'"
check "two spellings of PLINE.CFG: the exact one is used" row_is 5 "  (1) BBS Name : Upper Case BBS"
check "  ... no warning is written into the picture" bash -c '! grep -q warning <<<"$1"' _ "$(screen_text)"
send_keys Q
check "  ... Q ends cleanly" ended_cleanly
check "  ... and the warning follows the picture" \
  wait_for_text "doorcfg: warning: PLINE.CFG and pline.cfg differ only in case"

finish
