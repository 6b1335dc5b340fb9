#!/usr/bin/env bash
# The maintenance run as a sysop's cron job runs it, on temporary game directories.
source "$(dirname "$0")/lib.bash"
nightmaint=$BIN_DIR/nightmaint
checker=$SOURCE_DIR/tests/e2e/check_fish_files.py
# Through a pipe, as cron and the journal read it, console lines end in a bare line feed.
CR=''

# Runs nightmaint in a directory with a time limit; sets $output and $status.
run_in() {
  local dir=$1
  status=0
  output=$(cd "$dir" && timeout 60 "$nightmaint" 2>&1) || status=$?
}

# --- an empty directory: the banner, the message, exit 0, nothing written
dir=$(new_game_dir)
run_in "$dir"
check "empty directory exits 0" test "$status" -eq 0
check "empty directory prints the banner and the message" \
  test "$output" = "            Mirelund Daily Maintenance v2.0$CR
No Lakes in Directory - LAKEMAP.??? missing$CR"
check "empty directory: nothing is written but the writers' lock file" test "$(ls -A "$dir")" = .mirelund-lock

# --- one lake: one finished line, one fish file
dir=$(new_game_dir)
cp "$SOURCE_DIR/examples/game/LAKEMAP.MUD" "$dir/"
run_in "$dir"
check "one lake: exit 0" test "$status" -eq 0
check "one lake: exactly one finished line" test "$(grep -o Finished <<<"$output" | wc -l)" -eq 1
check "one lake: its line says Restocking at column 60" \
  grep -q "^    Finished                     Muddy Bottom Pond             Restocking$" <<<"$output"
check "one lake: the fish file and the daily files, nothing else (but the lock file), were written" \
  test "$(ls -A "$dir" | grep -vxE '\.mirelund-lock|PLAYER\.DAT|TOURMENT\.DAT|FISHNEWS\.DAT')" = "FISHDAT.MUD
LAKEMAP.MUD"

# --- the sample game: every lake stocked to its targets on inner water cells
dir=$(new_game_dir)
cp "$SOURCE_DIR"/examples/game/LAKEMAP.* "$dir"/
run_in "$dir"
check "sample game run exits 0" test "$status" -eq 0
check "sample game run ends with the closing line" test "$(printf '%s\n' "$output" | tail -n 1)" = "Lake Maintenace Complete$CR"
lakes=$(ls "$dir"/LAKEMAP.* | wc -l)
check "one finished line per lake" test "$(grep -o 'Finished' <<<"$output" | wc -l)" -eq "$lakes"
check "no lake lacked a cell for a species" bash -c "! grep -q Warning <<<\"\$1\"" _ "$output"
check "fish files are whole, stocked to target, on inner water, at sane depths" python3 "$checker" "$dir"

# --- the next day: the count of fish gone is what the survivor test finds
fish=$(ls "$dir"/FISHDAT.* | head -n 1)
tag=${fish##*.}
python3 - "$fish" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for slot in (3, 100, 101, 1499):          # caught: empty slots
    data[slot * 6:slot * 6 + 6] = bytes(6)
data[50 * 6 + 5] = 14                      # a species never kept
open(path, "wb").write(data)
PY
expected=$(python3 "$checker" "$dir" --gone | awk -v t="$tag" '$1 == t { print $2 }')
run_in "$dir"
check "the next run reports $expected fish gone for $tag" grep -q " $expected$" <<<"$(grep -a "^    Finished" <<<"$output" | sed -n 1p)"
check "and restocks them" python3 "$checker" "$dir"

# --- a fish file shorter than a whole table ends the run with the error report
head -c 8999 "$fish" >"$fish.short" && mv "$fish.short" "$fish"
run_in "$dir"
check "short fish file exits 100" test "$status" -eq 100
check "short fish file gets the error report" grep -q "^Runtime error 100$" <<<"$output"
check "the error report names the file" grep -q "FISHDAT.$tag" <<<"$output"
check "the short file is left as it was" test "$(stat -c %s "$fish")" -eq 8999

# --- two spellings of the player file: a warning names both and the one used; the run goes on
dir=$(new_game_dir)
cp "$SOURCE_DIR/examples/game/LAKEMAP.MUD" "$SOURCE_DIR/examples/game/PLAYER.DAT" "$dir/"
printf 'other' >"$dir/player.dat"
status=0
(cd "$dir" && "$nightmaint" >/dev/null 2>"$dir.err") || status=$?
check "two spellings: the run goes on" test "$status" -eq 0 -a -e "$dir/FISHDAT.MUD"
check "two spellings: one warning on standard error names both and the one used" \
  test "$(cat "$dir.err")" = "nightmaint: warning: PLAYER.DAT and player.dat differ only in case; PLAYER.DAT is used"
check "two spellings: the other file is left alone" test "$(cat "$dir/player.dat")" = other

# --- 25 lakes: the first 20 in name order are maintained, the rest untouched
dir=$(new_game_dir)
for i in $(seq -w 0 24); do cp "$SOURCE_DIR/examples/game/LAKEMAP.MUD" "$dir/LAKEMAP.L$i"; done
run_in "$dir"
check "25 lakes run exits 0" test "$status" -eq 0
check "20 lakes finished" test "$(grep -o Finished <<<"$output" | wc -l)" -eq 20
check "lake 20 got its fish file" test -f "$dir/FISHDAT.L19"
check "lakes 21 to 25 untouched" test -z "$(ls "$dir" | grep -E 'FISHDAT.L2[0-4]')"

# --- hostile lake maps end cleanly: never a signal, never a hang
dir=$(new_game_dir)
python3 - "$dir" <<'PY'
import os, random, struct, sys
d = sys.argv[1]
rnd = random.Random(7)
def lake(cells, lake_type=1, name=b"Hostile"):
    return struct.pack("<HHB", lake_type, 42, len(name)) + name.ljust(25, b"\0") + struct.pack("<1200H", *cells)
open(os.path.join(d, "LAKEMAP.RNG"), "wb").write(lake([0x0000] * 1200))                      # water ring
open(os.path.join(d, "LAKEMAP.UNI"), "wb").write(lake([0x0A02] * 1200, 8))                   # uniform depth
open(os.path.join(d, "LAKEMAP.LND"), "wb").write(lake([0xFFFF] * 1200, 5))                   # all land
open(os.path.join(d, "LAKEMAP.RND"), "wb").write(bytes(rnd.randrange(256) for _ in range(2430)))
open(os.path.join(d, "LAKEMAP.BIG"), "wb").write(lake([rnd.randrange(65536) for _ in range(1200)], 300, b"\x1b[31m" * 8))
open(os.path.join(d, "LAKEMAP.SHO"), "wb").write(b"\x01\x00")
PY
run_in "$dir"
check "hostile maps: exit 0" test "$status" -eq 0
check "hostile maps: run completes" grep -q "Lake Maintenace Complete" <<<"$output"
check "hostile maps: the short map is reported and skipped" grep -q "LAKEMAP.SHO is not a whole lake map" <<<"$output"
check "hostile maps: no fish file for the short map" test ! -e "$dir/FISHDAT.SHO"
check "hostile maps: unstockable species are named" grep -q "Warning: no cell of lake" <<<"$output"
check "hostile maps: names never reach the terminal as controls" bash -c "! grep -q \$'\\x1b' <<<\"\$1\"" _ "$output"
for f in "$dir"/FISHDAT.*; do
  check "hostile maps: $(basename "$f") is 9000 bytes" test "$(stat -c %s "$f")" -eq 9000
done

finish
