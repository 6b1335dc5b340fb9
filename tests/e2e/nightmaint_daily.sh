#!/usr/bin/env bash
# The daily jobs of the maintenance run from outside: the player check, the weekend roll-over
# of the tournament and the news file, with the date driven by faketime.
source "$(dirname "$0")/lib.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
nightmaint=$BIN_DIR/nightmaint
files=$SOURCE_DIR/tests/e2e/daily_files.py
# Through a pipe the console lines end in a bare line feed.
CR=''
FILE_CR=$'\r'  # the news file keeps the game's CR LF
export LC_ALL=C  # the files are code page 437 bytes, not UTF-8

# Runs nightmaint in a directory on a date (YYYY-MM-DD); sets $output and $status.
run_on() {
  local dir=$1 date=$2
  status=0
  output=$(cd "$dir" && timeout 60 faketime "$date 12:00:00" "$nightmaint" 2>&1) || status=$?
}
players() { python3 "$files" players "$1"; }
tournament() { python3 "$files" tournament "$1"; }
issues() { python3 "$files" issues "$1"; }
has_line() { grep -qxF -- "$1$CR" <<<"$output"; }
lacks_line() { ! grep -qF -- "$1" <<<"$output"; }
# The weather code the date line announced.
weather_code() {
  case "$output" in
    *"Weather Forcast :     Sunny    "*) echo 1 ;;
    *"Weather Forcast : Partly Cloudy"*) echo 2 ;;
    *"Weather Forcast :     Cloudy   "*) echo 3 ;;
  esac
}
sample_game() {
  local dir
  dir=$(new_game_dir)
  cp "$SOURCE_DIR"/examples/game/* "$dir"/
  echo "$dir"
}

# --- the sample game on a Friday: Old Pete (31 days away) goes, Jonas Reed (30) stays
dir=$(sample_game)
run_on "$dir" 2026-12-11
check "Friday run exits 0" test "$status" -eq 0
check "the jobs' lines come in order after the date line" \
  grep -qzF "Checking players$CR
Deleting Old Pete$CR
Updateing Fishing Herald$CR
$CR
     Condition" <<<"$output"
check "no roll-over on a Friday" lacks_line "Getting winners"
check "the header holds the day and the announced weather, every player aged, Old Pete gone" \
  test "$(players "$dir")" = "|$(weather_code)|0|0|0|0|11
Marta Lindqvist|1|140|3|0|3|65535
Jonas Reed|3|12|1|0|31|65535
Kari Brook|4|96|2|0|1|65535
Sven the Sunburnt|5|0|0|0|6|65535"
check "the game door's bytes of the remaining players are carried through" \
  test "$(python3 "$files" doorbytes "$dir" | grep -v '^|')" = \
  "$(python3 "$files" doorbytes "$SOURCE_DIR/examples/game" | grep -v -e '^|' -e '^Old Pete|')"
check "the tournament file is untouched" cmp -s "$dir/TOURMENT.DAT" "$SOURCE_DIR/examples/game/TOURMENT.DAT"
check "the news gets a third box and keeps the first two" test "$(issues "$dir")" -eq 3
check "the news file starts as it did" \
  cmp -s "$SOURCE_DIR/examples/game/FISHNEWS.DAT" <(head -c "$(stat -c %s "$SOURCE_DIR/examples/game/FISHNEWS.DAT")" "$dir/FISHNEWS.DAT")
check "the new box names the Friday and the date" \
  test "$(grep -ac -e "^    .                    Fr                    .$FILE_CR\$" -e "Dec\. 11, 2026" "$dir/FISHNEWS.DAT")" -eq 2
check "no scratch file is left" test -z "$(ls -A "$dir" | grep -vx '\.mirelund-lock' | grep -iE '^\.|\.BAK$')"

# --- the weekend that follows: the Saturday rolls over, the second Saturday run and the Sunday do not
tournament_before=$(tournament "$dir")
run_on "$dir" 2026-12-12
check "Saturday rolls the tournament over" has_line "Getting winners of this weeks tournament"
check "Jonas Reed (31 days away) goes on Saturday" has_line "Deleting Jonas Reed"
check "this week's standings became last week's winners" test "$(tournament "$dir")" = "no one|0|0
no one|0|0
no one|0|0
$(head -n 3 <<<"$tournament_before")"
check "every weekly value is cleared and the roll-over marked done" \
  test "$(players "$dir" | cut -d'|' -f3-5 | sort -u)" = "0|0|0
0|0|255"
check "the roll-over mark sits in the header" test "$(players "$dir" | sed -n 1p | cut -d'|' -f5)" = 255
check "the news holds three boxes after the oldest went" test "$(issues "$dir")" -eq 3
check "the dropped issue's news lines stay at the top" \
  bash -c 'head -n 2 "$1" | tail -n 1 | grep -q "^Kari Brook pulled"' _ "$dir/FISHNEWS.DAT"
rolled=$(od -An -tx1 -v "$dir/TOURMENT.DAT")
for day in 2026-12-12 2026-12-13; do
  run_on "$dir" "$day"
  check "$day again: no roll-over line" lacks_line "Getting winners"
  check "$day again: the tournament file is unchanged" test "$(od -An -tx1 -v "$dir/TOURMENT.DAT")" = "$rolled"
  check "$day again: the players are still checked" has_line "Checking players"
done
run_on "$dir" 2026-12-14
check "Monday clears the roll-over mark" test "$(players "$dir" | sed -n 1p | cut -d'|' -f5)" = 0
run_on "$dir" 2026-12-19
check "the next Saturday rolls over again" has_line "Getting winners of this weeks tournament"
run_on "$dir" 2026-12-26
check "a weekend with no weekday run since the last roll-over has none" lacks_line "Getting winners"

# --- the first run ever, on a Sunday, in a directory with nothing but a lake
dir=$(new_game_dir)
cp "$SOURCE_DIR/examples/game/LAKEMAP.MUD" "$dir"/
run_on "$dir" 2026-12-06
check "first Sunday run exits 0" test "$status" -eq 0
check "first Sunday run rolls over at once" has_line "Getting winners of this weeks tournament"
check "PLAYER.DAT is the header alone, roll-over done" test "$(players "$dir")" = "|$(weather_code)|0|0|255|0|6"
check "TOURMENT.DAT holds six empty places" test "$(tournament "$dir" | sort | uniq -c | sed 's/^ *//')" = "6 no one|0|0"
check "FISHNEWS.DAT is the title and one box; day 6 is written with a leading space" \
  test "$(tr -d '\r' <"$dir/FISHNEWS.DAT" | sed -n '1p;7p' | cut -c1-32)" = "New Mirelund Herald
    $(printf '\xb3')              Dec.  6, 2026"

# --- a news file of five boxes loses only its first one
dir=$(sample_game)
for day in 2026-12-14 2026-12-15 2026-12-16; do
  printf '\r\n\r\n    \xc0 a line of the door that looks like a box border\r\n' >>"$dir/FISHNEWS.DAT"
done
check "five boxes before the run" test "$(issues "$dir")" -eq 5
run_on "$dir" 2026-12-17
check "five boxes after the run" test "$(issues "$dir")" -eq 5

# --- broken data files: the error report names the file, nothing later is touched
for case in empty partial; do
  dir=$(sample_game)
  case $case in
    empty) : >"$dir/PLAYER.DAT" ;;
    partial) head -c 400 "$SOURCE_DIR/examples/game/PLAYER.DAT" >"$dir/PLAYER.DAT" ;;
  esac
  cp "$dir/PLAYER.DAT" "$dir/player.before"
  run_on "$dir" 2026-12-12
  check "$case PLAYER.DAT: exit 100" test "$status" -eq 100
  check "$case PLAYER.DAT: the error report names the file" \
    bash -c 'grep -qx "Runtime error 100" <<<"$1" && grep -q "^PLAYER.DAT: " <<<"$1"' _ "$output"
  check "$case PLAYER.DAT: left as it was" cmp -s "$dir/PLAYER.DAT" "$dir/player.before"
  check "$case PLAYER.DAT: the tournament and the news are untouched" \
    bash -c 'cmp -s "$1/TOURMENT.DAT" "$2/TOURMENT.DAT" && cmp -s "$1/FISHNEWS.DAT" "$2/FISHNEWS.DAT"' _ \
    "$dir" "$SOURCE_DIR/examples/game"
  check "$case PLAYER.DAT: no lake was touched" test -z "$(ls "$dir" | grep FISHDAT)"
done

dir=$(sample_game)
head -c 179 "$SOURCE_DIR/examples/game/TOURMENT.DAT" >"$dir/TOURMENT.DAT"
run_on "$dir" 2026-12-12
check "short TOURMENT.DAT on a Saturday: exit 100 naming the file" \
  bash -c '[ "$1" -eq 100 ] && grep -q "^TOURMENT.DAT: " <<<"$2"' _ "$status" "$output"
check "short TOURMENT.DAT: the player check is done, the weekly values are not cleared" \
  test "$(players "$dir" | sed -n 2p)" = "Marta Lindqvist|1|140|3|0|3|65535"
check "short TOURMENT.DAT: the file is left as it was" test "$(stat -c %s "$dir/TOURMENT.DAT")" -eq 179
check "short TOURMENT.DAT: the news is untouched" cmp -s "$dir/FISHNEWS.DAT" "$SOURCE_DIR/examples/game/FISHNEWS.DAT"

finish
