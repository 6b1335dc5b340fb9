#!/usr/bin/env bash
# lakeedit in a real terminal, as a sysop uses it: the lake list, a new lake painted and saved
# (checked byte for byte), the pop-up boxes, both maps, a failed save, a map removed or
# replaced from outside while it is loaded, a killed save, and the terminal given back
# afterwards.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/tmux.bash"

state=$(new_game_dir)
cleanup_dirs+=("$state")
write_runner "$state" "$BIN_DIR/lakeedit"

game=""
start_lakeedit() {  # start_lakeedit DIR [OPTIONS]: lakeedit on DIR, up to its lake list
  game=$1
  shift
  rm -f "$state/before" "$state/status" "$state/after"
  start_in_tmux "$game" "sh '$state/run.sh' $*"
  wait_for_text "Hit any key to continue..." >/dev/null
  send_keys Space
  wait_for_text "Arrow Keys to Select Lake to Edit" >/dev/null
}

ended_cleanly() {  # the program ended with code 0 and the terminal is as it was
  wait_for_file "$state/after" 15 && [ "$(cat "$state/status")" = 0 ] && cmp -s "$state/before" "$state/after"
}

# The editor drops keys typed while it draws (a held key must not run on), so every key waits
# until the editor waits for it.
send_keys() {
  wait_until_reading || true
  tmux_cmd send-keys "$@"
  # A lone Escape is told from the start of a key sequence by a pause after it.
  if [[ " $* " == *" Escape "* ]]; then sleep 0.2; fi
}
# press KEY TEXT: one key, then wait until TEXT shows.
press() {
  send_keys "$1"
  wait_for_text "$2"
}
# The column and row shown on the edit screen.
at_cell() { wait_for_text "Col : $(printf '%2d' "$1")  ■■  Row : $(printf '%2d' "$2")"; }
# step KEY COLUMN ROW: an arrow key, then wait for the cursor's new place.
step() {
  send_keys "$1"
  at_cell "$2" "$3" >/dev/null
}
# eventually COMMAND...: true once the command succeeds, within five seconds.
eventually() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.05
  done
  false
}
text_gone() { ! screen_text | grep -qF -- "$1"; }
# word FILE ROW COLUMN: the cell word of the lake map in hexadecimal (FFFF, A000, ...).
word() {
  python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); k=(int(sys.argv[2])-1)*40+int(sys.argv[3]); print("%04X" % (d[28+2*k] | d[29+2*k] << 8))' "$@"
}
header() {  # lake type and boat start
  python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(d[0] | d[1] << 8, d[2] | d[3] << 8)' "$1"
}
new_lake_bytes() {  # the 2430 bytes of a lake as the editor creates it
  python3 -c '
import struct, sys
cells = [0xFFFF if r in (1, 30) or c in (1, 40) else 0 for r in range(1, 31) for c in range(1, 41)]
name = b"Lake No Name"
sys.stdout.buffer.write(struct.pack("<HHB25s1200H", 1, 42, len(name), name, *cells))'
}

# --- An empty directory: a new lake with a tag that could have been a path.
game=$(new_game_dir)
start_lakeedit "$game"
check "an empty directory lists no lakes" row_is 24 "                          no Lakes where found"
check "  ... and 20 empty rows" [ "$(screen_text | grep -c '║ LAKEMAP.··· │')" = 20 ]
send_keys Enter
check "Enter on an empty row asks for a tag" wait_for_text "Enter New File Extension · LAKEMAP."
send_keys -l "../a b/c"
send_keys Enter
check "the tag keeps only what a file name can hold" wait_for_text "Create LAKEMAP.ABC  [Y/N] :"
send_keys q
sleep 0.2
check "  ... other keys than Y and N are ignored" [ ! -e "$game/LAKEMAP.ABC" ]
send_keys y
check "Y creates the lake and shows the edit screen" wait_for_text "Lake Name  : Lake No Name"
new_lake_bytes >"$state/new.lake"
check "  ... the new file holds the new-lake defaults" cmp "$state/new.lake" "$game/LAKEMAP.ABC"
check "  ... and nothing else was created but the writers' lock file" [ "$(ls -A "$game" | grep -vx '\.mirelund-lock')" = LAKEMAP.ABC ]
check "the cursor starts at column 6, row 6" at_cell 6 6
check "  ... the surface panel is up" row_is 2 "           - Surface View -                     ┌────────┤ Surface View ├──────┐"

# Paint: land over row 2 columns 2..5 (the boat start's cell among them), one deeper cell at
# row 10 column 10, lake type 11, then save.
for row in 5 4 3 2; do step Up 6 $row; done
for column in 5 4 3 2; do step Left $column 2; done
send_keys Left
sleep 0.2
check "Left at column 2 leaves the cursor in place" at_cell 2 2
press F5 "Select Key you wish repeated" >/dev/null
send_keys x
check "F5 x holds X" wait_for_text "Repeating Character =  X"
for column in 3 4 5; do step Right $column 2; done
press 1 "No Char Held" >/dev/null
for column in 6 7 8 9 10; do step Right $column 2; done
for row in 3 4 5 6 7 8 9 10; do step Down 10 $row; done
press 3 "- Insert Depth -" >/dev/null
send_keys b
check "depth B shows 10 feet under the cursor" wait_for_text "Depth      : 10'"
press F3 "Use Left & Right Arrow Keys" >/dev/null
send_keys Left
check "F3 Left from type 1 gives 11" wait_for_text "Lake Type : 11"
check "  ... with its species" wait_for_text "Rainbow Trout"
send_keys Enter
wait_for_text "Lake Name  : Lake No Name" >/dev/null
printf 'fish' >"$game/fishdat.abc"
send_keys F9
saved() { [ ! -e "$game/fishdat.abc" ]; }
saved_again() { [ ! -e "$game/FISHDAT.ABC" ]; }
check "F9 saves and removes the lower-case fish file" eventually saved
check "  ... a deeper cell alone rates 8" [ "$(word "$game/LAKEMAP.ABC" 10 10)" = 8001 ]
check "  ... open water away from the shore 10" [ "$(word "$game/LAKEMAP.ABC" 20 20)" = A000 ]
check "  ... beside the ring 9" [ "$(word "$game/LAKEMAP.ABC" 29 20)" = 9000 ]
check "  ... in an inner corner 8" [ "$(word "$game/LAKEMAP.ABC" 29 39)" = 8000 ]
check "  ... painted land stays land" [ "$(word "$game/LAKEMAP.ABC" 2 4)" = FFFF ]
check "  ... the ring stays land" [ "$(word "$game/LAKEMAP.ABC" 1 1)$(word "$game/LAKEMAP.ABC" 30 40)" = FFFFFFFF ]
check "  ... lake type 11, boat start moved off land to cell 46" [ "$(header "$game/LAKEMAP.ABC")" = "11 46" ]
cp "$game/LAKEMAP.ABC" "$state/first.save"
printf 'fish' >"$game/FISHDAT.ABC"
send_keys F9
check "a second save removes the new fish file" eventually saved_again
check "a second save writes the same bytes" cmp "$state/first.save" "$game/LAKEMAP.ABC"

# --- The pop-up boxes.
send_keys F1
check "F1 shows the help box" wait_for_text "    │  F1  : Help Screen        "
check "  ... with all nine keys" wait_for_text "    │  F10 : Quit        "
send_keys Right
sleep 0.2
check "  ... an arrow closes it and does nothing" at_cell 10 10
press F2 "Enter New Lake Name :" >/dev/null
send_keys -l "Mill Pond"
send_keys Enter
check "F2 renames the lake" wait_for_text "Lake Name  : Mill Pond"
press F4 "This is now starting boat location" >/dev/null
check "F4's box goes after 1.5 seconds" eventually text_gone "This is now starting boat location"
press F5 "Select Key you wish repeated" >/dev/null
send_keys Escape
check "F5 Escape holds nothing" wait_for_text "No Char Held"
send_keys F5
wait_for_text "Select Key you wish repeated" >/dev/null
send_keys Space
check "F5 Space holds the space" wait_for_text "Repeating Character = [SPACE]"
send_keys F5
check "F5 again clears it" wait_for_text "Clearing Char Repeat"
wait_for_text "No Char Held" >/dev/null
press F6 "Submerged View" >/dev/null
check "F6 switches the upper box to the submerged view" wait_for_text "┤ Submerged View ├"
press F10 "Do you want to save LAKEMAP.ABC (Y/N)?" >/dev/null
send_keys Escape
check "F10 Escape goes on editing" wait_for_text "Lake Name  : Mill Pond"

# --- The maps.
press 4 "[ Hit Any Key To Return ]" >/dev/null
check "the lake type map shows the boat start" row_is 19 "             ∞ - Boat Start"
check "  ... the lake's name" wait_for_text "Mill Pond"
check "  ... the species of lake type 11" wait_for_text "Rainbow Trout"
send_keys Space
wait_for_text "Lake Name  : Mill Pond" >/dev/null
press 5 " View : Surface" >/dev/null
check "the large map shows the upper half in the surface view" row_is 24 " [ENTER] to Exit"
send_keys t
check "  ... T steps to the submerged view" wait_for_text " View : Submerged"
send_keys t
check "  ... and to the depth view" wait_for_text " View : Depth"
check "  ... which shows the deeper cell (map row 10)" bash -c "[[ '$(screen_row 10)' == '▒▒ 5 5 5 5 5 5 5 510 5 5'* ]]"
send_keys Space
check "  ... Space shows the lower half, map rows 11 to 30" row_is 20 "$(printf '▒%.0s' $(seq 80))"
send_keys Enter
check "  ... Enter goes back" wait_for_text "Lake Name  : Mill Pond"

# --- Type-ahead: a burst of arrow keys moves the cursor once, not eleven times.
at_cell 10 10 >/dev/null
send_keys Right Right Right Right Right Right Right Right Right Right Right
sleep 0.5
moved_less_than_eleven() { screen_text | grep -q 'Col : 1[1-9]  ■■  Row : 10'; }
check "keys typed while the screen is drawn are dropped" moved_less_than_eleven

press F10 "Do you want to save LAKEMAP.ABC (Y/N)?" >/dev/null
send_keys n
check "F10 N ends with the terminal as it was" ended_cleanly
check "  ... and saves nothing" [ "$(python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(d[5:5+d[4]].decode())' "$game/LAKEMAP.ABC")" = "Lake No Name" ]

# --- A list of lakes as the game leaves them.
game=$(new_game_dir)
for n in $(seq 10 34); do cp "$state/first.save" "$game/LAKEMAP.L$n"; done
cp "$state/first.save" "$game/lakemap.abc"
head -c 100 "$state/first.save" >"$game/LAKEMAP.A"
start_lakeedit "$game"
check "27 lakes list the first 20" row_is 24 "                          20 Lakes where found"
check "  ... in name order, a short file marked" row_is 3 "║ LAKEMAP.A │ !! cannot be used     │ file is too short: 100 bytes, a record ne║"
check "  ... the lower-case lake second" wait_for_text "║ lakemap.abc │ WL·RT·SB            │ Lake No Name"
send_keys Enter
check "choosing the short file says why" wait_for_text "LAKEMAP.A: file is too short: 100 bytes, a record needs 2430"
send_keys Space
check "  ... and the list comes back" wait_for_text "20 Lakes where found"
send_keys Up
sleep 0.2
send_keys Escape
check "Up wraps to the last row, Escape ends the program" ended_cleanly
check "  ... the short file is untouched" [ "$(stat -c %s "$game/LAKEMAP.A")" = 100 ]

game=$(new_game_dir)
cp "$state/first.save" "$game/lakemap.abc"
start_lakeedit "$game"
send_keys Down Enter
wait_for_text "Enter New File Extension" >/dev/null
send_keys -l abc
send_keys Enter
check "typing abc loads lakemap.abc without a question" wait_for_text "Lake Name  : Lake No Name"
check "  ... and creates no LAKEMAP.ABC" [ "$(ls -A "$game")" = lakemap.abc ]
press F10 "Do you want to save lakemap.abc (Y/N)?" >/dev/null
send_keys n
ended_cleanly >/dev/null

# --- A save that fails keeps the edits.
game=$(new_game_dir)
cp "$state/first.save" "$game/LAKEMAP.RO"
printf 'fish' >"$game/FISHDAT.RO"
chmod 0444 "$game/LAKEMAP.RO"
start_lakeedit "$game"
send_keys Enter
wait_for_text "Lake Name  : Lake No Name" >/dev/null
press F2 "Enter New Lake Name :" >/dev/null
send_keys -l "Edited"
send_keys Enter
wait_for_text "Lake Name  : Edited" >/dev/null
send_keys F9
check "a save into a read-only file shows the error report" wait_for_text "Runtime error 13"
check "  ... naming the file" wait_for_text "LAKEMAP.RO: cannot open for writing: Permission denied"
send_keys Space
check "  ... and editing goes on with the edits" wait_for_text "Lake Name  : Edited"
press F10 "Do you want to save LAKEMAP.RO (Y/N)?" >/dev/null
send_keys y
check "F10 Y does not leave a lake whose save failed" wait_for_text "Runtime error 13"
send_keys Space
wait_for_text "Lake Name  : Edited" >/dev/null
check "  ... the file and the fish file are untouched" bash -c "cmp -s '$state/first.save' '$game/LAKEMAP.RO' && [ -e '$game/FISHDAT.RO' ]"
chmod 0644 "$game/LAKEMAP.RO"
press F10 "Do you want to save LAKEMAP.RO (Y/N)?" >/dev/null
send_keys y
check "once the file is writable F10 Y saves and ends" ended_cleanly
check "  ... with the new name, the fish file gone" bash -c "grep -q Edited '$game/LAKEMAP.RO' && [ ! -e '$game/FISHDAT.RO' ]"

# --- A map removed from another shell while it is loaded is not made anew; one replaced is
# written over only when the sysop says so.
game=$(new_game_dir)
cp "$state/first.save" "$game/LAKEMAP.A"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(250)) * 36)' >"$state/fish.a"
cp "$state/fish.a" "$game/FISHDAT.A"
start_lakeedit "$game"
send_keys Enter
wait_for_text "Lake Name  : Lake No Name" >/dev/null
rm "$game/LAKEMAP.A"
send_keys F8
check "F8 on a map removed since it was loaded shows the error report" wait_for_text "Runtime error 2"
check "  ... saying why" wait_for_text "LAKEMAP.A: cannot save: it was removed since it was loaded"
check "  ... the map is not made anew" [ ! -e "$game/LAKEMAP.A" ]
check "  ... the fish file keeps its 9000 bytes" cmp "$state/fish.a" "$game/FISHDAT.A"
send_keys Space
check "  ... and the lake stays in the editor" wait_for_text "Lake Name  : Lake No Name"
cp "$state/new.lake" "$game/other.lake"
mv "$game/other.lake" "$game/LAKEMAP.A"
send_keys F9
check "a save over a map put there since asks first" wait_for_text "Changed on disk. Overwrite? (Y/N)"
send_keys n
wait_for_text "Lake Name  : Lake No Name" >/dev/null
check "  ... N leaves the other map and the fish file" bash -c "cmp -s '$state/new.lake' '$game/LAKEMAP.A' && cmp -s '$state/fish.a' '$game/FISHDAT.A'"
press F10 "Do you want to save LAKEMAP.A (Y/N)?" >/dev/null
send_keys y
wait_for_text "Changed on disk. Overwrite? (Y/N)" >/dev/null
send_keys y
check "  ... Y saves and F10 ends" ended_cleanly
check "  ... with this lake's map, the fish file gone" bash -c "cmp -s '$state/first.save' '$game/LAKEMAP.A' && [ ! -e '$game/FISHDAT.A' ]"

# --- A save killed at any moment leaves the old lake map or the new one, whole.
game=$(new_game_dir)
cp "$state/first.save" "$game/LAKEMAP.K"
whole=0
for delay in 0 0.001 0.002 0.004 0.008 0.016; do
  start_lakeedit "$game"
  send_keys Enter
  wait_for_text "Lake Name  :" >/dev/null
  press 3 "- Insert Depth -" >/dev/null
  send_keys h
  wait_for_text "Depth      : 40'" >/dev/null
  send_keys F9
  sleep "$delay"
  kill -9 "$(pane_program_pid)" 2>/dev/null || true
  sleep 0.1
  size=$(stat -c %s "$game/LAKEMAP.K")
  if [ "$size" = 2430 ] && { cmp -s "$game/LAKEMAP.K" "$state/first.save" || [ "$(word "$game/LAKEMAP.K" 6 6)" = 8007 ] || [ "$(word "$game/LAKEMAP.K" 6 6)" = 9007 ]; }; then
    whole=$((whole + 1))
  fi
  cp "$state/first.save" "$game/LAKEMAP.K"
done
check "a save killed with SIGKILL leaves a whole lake map (6 tries)" [ "$whole" = 6 ]
check "  ... and no scratch file that could pass for a lake" [ -z "$(ls "$game" | grep -v '^LAKEMAP.K$' || true)" ]

# --- Ctrl-Z takes a change back: painted, taken back and saved, the map is what a save of the
# lake untouched writes.
game=$(new_game_dir)
cp "$state/first.save" "$game/LAKEMAP.U"
printf 'fish' >"$game/FISHDAT.U"
start_lakeedit "$game"
send_keys Enter
wait_for_text "Lake Name  :" >/dev/null
press 3 "- Insert Depth -" >/dev/null
send_keys h
check "depth H paints 40 feet" wait_for_text "Depth      : 40'"
send_keys C-z
check "Ctrl-Z takes it back" wait_for_text "Depth      :  5'"
send_keys C-y
check "Ctrl-Y makes it again" wait_for_text "Depth      : 40'"
send_keys C-z
wait_for_text "Depth      :  5'" >/dev/null
send_keys F9
saved_u() { [ ! -e "$game/FISHDAT.U" ]; }
eventually saved_u
check "  ... saved after Ctrl-Z, the map is byte for byte the lake untouched" cmp "$state/first.save" "$game/LAKEMAP.U"

# --- Warnings held while the editor has the terminal are written when a signal ends it.
game=$(new_game_dir)
cp "$state/first.save" "$game/LAKEMAP.W"
printf 'fish' >"$game/FISHDAT.W"
printf 'Mirelund update journal 1\n1 fi' >"$game/.mirelund-journal"
rm -f "$state/err"
start_lakeedit "$game" "2>'$state/err'"
send_keys Enter
wait_for_text "Lake Name  :" >/dev/null
send_keys F9
saved_w() { [ ! -e "$game/FISHDAT.W" ]; }
eventually saved_w
wait_until_reading >/dev/null || true
editor_pid() {  # the program the pane's shells run
  local pid
  pid=$(pane_program_pid)
  while [ -n "$(pgrep -P "$pid" | head -n 1)" ]; do pid=$(pgrep -P "$pid" | head -n 1); done
  echo "$pid"
}
check "  ... the save dropped the torn journal, saying nothing on the picture" [ ! -s "$state/err" ]
kill -TERM "$(editor_pid)"
ended_by_sigterm() { wait_for_file "$state/after" 15 && [ "$(cat "$state/status")" = 143 ]; }
check "SIGTERM ends the editor as SIGTERM ends a program" ended_by_sigterm
check "  ... with the terminal as it was" cmp -s "$state/before" "$state/after"
check "  ... and the held warning written after it" grep -q "^lakeedit: warning: Dropped an interrupted update: its journal .mirelund-journal is torn" "$state/err"

# --- Raw code page 437 for an ANSI-BBS client.
game=$(new_game_dir)
cp "$state/first.save" "$game/LAKEMAP.ABC"
rm -f "$state/before" "$state/status" "$state/after" "$state/raw.log"
start_in_tmux "$game" "script -q -c \"'$BIN_DIR/lakeedit' --cp437\" '$state/raw.log'; sleep 600"
wait_for_text "Hit any key to continue..." >/dev/null
send_keys Space
wait_for_text "Arrow Keys to Select Lake to Edit" >/dev/null
send_keys Enter
wait_for_text "Repeating Character" >/dev/null
send_keys F10
wait_for_text "(Y/N)?" >/dev/null
send_keys n
sleep 0.5
check "--cp437 sends the boxes' glyphs as raw bytes" python3 -c '
import sys
log = open(sys.argv[1], "rb").read()
raw = all(bytes([b]) in log for b in (0xB1, 0xDB, 0xDA, 0xC4, 0xCD))
sys.exit(0 if raw and "▒".encode() not in log else 1)' "$state/raw.log"

finish
