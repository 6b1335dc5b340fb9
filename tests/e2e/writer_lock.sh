#!/usr/bin/env bash
# One writer at a time in a game directory: a second nightmaint started while one runs ends at
# once with exit code 75 and changes nothing, so every player is aged once; nightmaint waits
# for another writer's moment; creelog waits for another writer a few seconds, then gives up
# with the error report.
source "$(dirname "$0")/lib.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

lock=.mirelund-lock
game=$(new_game_dir)
cp "$SOURCE_DIR"/examples/game/{LAKEMAP.MUD,TOURMENT.DAT,FISHNEWS.DAT} "$game/"
# 8000 players: the first 6000 have been away 31 days and go (a line each on the console),
# the others have been away n % 30 days.
python3 - "$game/PLAYER.DAT" <<'PY'
import struct, sys
out = bytearray(78)
for n in range(1, 8001):
    record = bytearray(78)
    name = b"Player %d" % n
    record[0] = len(name)
    record[1:1 + len(name)] = name
    struct.pack_into("<H", record, 74, 31 if n <= 6000 else n % 30)
    out += record
open(sys.argv[1], "wb").write(out)
PY
aged_once() {  # the 2000 players who stay, each one day further away than before
  python3 - "$game/PLAYER.DAT" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
records = [data[i:i + 78] for i in range(78, len(data), 78)]
ok = len(records) == 2000
for r in records:
    n = int(r[1:1 + r[0]].split()[1])
    ok = ok and n > 6000 and struct.unpack_from("<H", r, 74)[0] == n % 30 + 1
sys.exit(0 if ok else 1)
PY
}
snapshot() { (cd "$game" && find . -printf '%p %s %T@\n' | LC_ALL=C sort && sha256sum ./* | LC_ALL=C sort); }

# The first run's console is a pipe nobody reads yet: its 6000 "Deleting" lines fill it long
# before the run puts any file in place (the new player file may be written to its scratch file
# by then, but not renamed), so it stays in the middle of its run, holding the lock,
# until the pipe is read.
console=$e2e_root/console
mkfifo "$console"
exec 3<>"$console"
(cd "$game" && exec faketime '2026-12-15 04:15:00' "$BIN_DIR/nightmaint" >"$console" 2>"$e2e_root/first.err" 3>&-) &
first=$!
# Looked for in the kernel's list of locks: trying the lock here could make the run find it taken.
locked() { [ -e "$game/$lock" ] && grep -q ":$(stat -c %i "$game/$lock") " /proc/locks; }
until locked; do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.05
done
before=$(snapshot)
status=0
(cd "$game" && faketime '2026-12-15 04:15:00' "$BIN_DIR/nightmaint" >"$e2e_root/second.out" 2>"$e2e_root/second.err" 3>&-) ||
  status=$?
check "a second nightmaint while one runs ends with exit code 75" test "$status" -eq 75
check "  ... at once, saying why on standard error" test "$(cat "$e2e_root/second.err")" = \
  "nightmaint: another maintenance run is working in this game directory; nothing was changed"
check "  ... with nothing on standard output" test ! -s "$e2e_root/second.out"
check "  ... and changes nothing" test "$(snapshot)" = "$before"
# The reader is opened before the pipe's first end is closed: the run never finds it without one.
exec 5<"$console" 3>&-
cat <&5 >"$e2e_root/first.out" &
reader=$!
exec 5<&-
first_status=0
wait "$first" || first_status=$?
wait "$reader"
check "the first run goes on and ends well" test "$first_status" -eq 0 -a ! -s "$e2e_root/first.err"
check "  ... its console has every line" grep -q "Lake Maintenace Complete" "$e2e_root/first.out"
check "every player was aged once" aged_once

exec 4<"$game/$lock"

# --- nightmaint waits for an editor's save or a bulletin run (here the lock held for a second).
flock 4
(sleep 1 && flock -u 4) &
status=0
started=$(date +%s%N)
(cd "$game" && faketime '2026-12-16 04:15:00' "$BIN_DIR/nightmaint" >"$e2e_root/third.out" 2>"$e2e_root/third.err" 4<&-) ||
  status=$?
waited_ms=$((($(date +%s%N) - started) / 1000000))
check "nightmaint waits for another writer's moment, then runs" \
  test "$status" -eq 0 -a ! -s "$e2e_root/third.err" -a "$waited_ms" -ge 900
check "  ... the whole run" grep -q "Lake Maintenace Complete" "$e2e_root/third.out"

# --- creelog waits for the lock a few seconds.
cp "$SOURCE_DIR"/examples/game/score.dat "$game/"
flock 4
(sleep 1 && flock -u 4) &
status=0
(cd "$game" && "$BIN_DIR/creelog" >/dev/null 2>"$e2e_root/creelog.err" 4<&-) || status=$?
check "creelog waits for another writer to finish, then makes its bulletins" \
  test "$status" -eq 0 -a -s "$game/CREELOG.ASC" -a ! -s "$e2e_root/creelog.err"
rm "$game/CREELOG.ASC" "$game/CREELOG.ANS"
flock 4
status=0
(cd "$game" && "$BIN_DIR/creelog" >/dev/null 2>"$e2e_root/creelog.err" 4<&-) || status=$?
check "creelog gives up after 5 seconds with the error report, exit code 75 (EX_TEMPFAIL)" test "$status" -eq 75 -a \
  "$(cat "$e2e_root/creelog.err")" = "Runtime error 11
.mirelund-lock: another program is writing in this directory; waited 5 seconds"
check "  ... and writes no bulletin" test ! -e "$game/CREELOG.ASC"
exec 4<&-

finish
