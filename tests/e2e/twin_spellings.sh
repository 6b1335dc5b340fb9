#!/usr/bin/env bash
# Two spellings of one data file side by side (a DOS emulator that writes lower-case names can
# leave the second): every program uses the same one, the upper-case spelling, and says so.
# The weekend's roll-over done by nightmaint is what creelog's bulletin then shows.
source "$(dirname "$0")/lib.bash"
# faketime preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

game=$(new_game_dir)
cp -r "$SOURCE_DIR/examples/game/." "$game/"
# The twin holds other standings: a bulletin made from it would show "Lower Angler".
python3 - "$game" <<'EOF'
import sys
data = bytearray(open(sys.argv[1] + "/TOURMENT.DAT", "rb").read())
name = b"Lower Angler"
for entry in range(6):
    data[entry * 30] = len(name)
    data[entry * 30 + 1:entry * 30 + 1 + len(name)] = name
open(sys.argv[1] + "/tourment.dat", "wb").write(data)
EOF
twin_before=$(sha256sum <"$game/tourment.dat")
upper_before=$(sha256sum <"$game/TOURMENT.DAT")

# A Saturday: the roll-over is due.
(cd "$game" && faketime "2024-06-08 04:15:00" "$BIN_DIR/nightmaint" >/dev/null 2>"$e2e_root/nightmaint.err")
(cd "$game" && "$BIN_DIR/creelog" >/dev/null 2>"$e2e_root/creelog.err")
warning="TOURMENT.DAT and tourment.dat differ only in case; TOURMENT.DAT is used"
check "nightmaint rolls TOURMENT.DAT over" test "$(sha256sum <"$game/TOURMENT.DAT")" != "$upper_before"
check "  ... and leaves tourment.dat alone" test "$(sha256sum <"$game/tourment.dat")" = "$twin_before"
check "  ... saying which one it uses" grep -qF "nightmaint: warning: $warning" "$e2e_root/nightmaint.err"
check "creelog says the same" grep -qF "creelog: warning: $warning" "$e2e_root/creelog.err"

# The same bulletin as from the rolled-over standings alone.
alone=$(new_game_dir)
cp "$game/TOURMENT.DAT" "$game/score.dat" "$alone/"
(cd "$alone" && "$BIN_DIR/creelog" >/dev/null)
check "creelog's bulletin shows what nightmaint rolled over" cmp -s "$game/CREELOG.ASC" "$alone/CREELOG.ASC"
check "  ... and nothing of the twin" bash -c "! grep -q 'Lower Angler' '$game/CREELOG.ASC' '$game/CREELOG.ANS'"

finish
