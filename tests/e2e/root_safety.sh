#!/usr/bin/env bash
# A root run (root's crontab, a sysop with sudo) in a game directory that belongs to the BBS
# user, whose account faces the callers: whatever that user plants there (a link to a setuid
# program or to a root-only file, a folder link, a FIFO, a sparse file of gigabytes) stays as
# harmless as it would be to the BBS user's own run. After every case: the setuid program and
# the root-only files are as they were, no file in the game directory belongs to root or has a
# setuid, setgid or sticky bit, no root-only byte reached a file or the console, and the
# console carries no control byte. Skipped when not run as root.
source "$(dirname "$0")/lib.bash"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: only root can run programs in a directory owned by another user"
  exit 0
fi

bbs_user=4321 bbs_group=8765
secret=ROOT-ONLY-d41d8cd98f00b204
# The BBS user can reach the test's folders (as it reaches /usr/bin), but not root's own.
chmod 0711 "$e2e_root"
host=$(mktemp -d "$e2e_root/host.XXXXXX")
chmod 0755 "$host"
cp /bin/true "$host/setuid-program"
chmod 4755 "$host/setuid-program"
mkdir -m 0700 "$host/private"
printf '%s\n' "$secret" >"$host/private/secret"
chmod 0600 "$host/private/secret"
printf '%s\n' "$secret" >"$host/private/news"
chmod 0644 "$host/private/news"  # readable, but in a folder only root may enter
host_state() { (cd "$host" && find . -printf '%p %U:%G %m %s\n' | sort && sha256sum setuid-program private/*); }
host_before=$(host_state)

sample_game() {
  local dir
  dir=$(new_game_dir)
  cp -r "$SOURCE_DIR/examples/game/." "$dir/"
  "$BIN_DIR/laketext" show "$dir/LAKEMAP.CLR" >"$dir/abc.lake"
  echo "$dir"
}

# Control bytes other than the line ends: what would act on the sysop's terminal.
no_control_bytes() { ! LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' "$@"; }

safe_afterwards() {  # safe_afterwards "what" game-directory
  local what=$1 game=$2
  check "$what: the setuid program and the root-only files are as they were" test "$(host_state)" = "$host_before"
  check "  ... nothing in the game directory is root's or has a special bit" \
    test -z "$(find "$game" -mindepth 1 \( -user 0 -o -group 0 -o -perm /7000 \) -print)"
  check "  ... no root-only byte in a file there or on the console" \
    bash -c "! grep -rqa '$secret' '$game' '$e2e_root/out' '$e2e_root/err'"
  check "  ... no control byte on the console" no_control_bytes "$e2e_root/out" "$e2e_root/err"
}

# what | planted (run in the game directory) | command | exit code
cases=(
  "a new lake map linked to a setuid program|ln -s $host/setuid-program LAKEMAP.ABC|laketext make abc.lake LAKEMAP.ABC|40"
  "the news linked to a setuid program|ln -sf $host/setuid-program FISHNEWS.DAT|nightmaint|40"
  "a fish file linked to a setuid program|ln -s $host/setuid-program FISHDAT.CLR|nightmaint|40"
  "the player file linked to a setuid program|ln -sf $host/setuid-program PLAYER.DAT|nightmaint|*"
  "a bulletin linked to a setuid program|ln -s $host/setuid-program CREELOG.ASC|creelog|40"
  "a picture linked to a setuid program|ln -s $host/setuid-program pic.png|lakeview LAKEMAP.CLR -o pic.png|40"
  "the standings linked to a root-only file|ln -sf $host/private/secret TOURMENT.DAT|creelog|13"
  "the standings linked to the run's environment|ln -sf /proc/self/environ TOURMENT.DAT|creelog|22"
  "a lake map linked to a root-only file|ln -s $host/private/secret LAKEMAP.ABC|lakeview LAKEMAP.ABC -o x.png|13"
  "the news linked into a root-only folder|ln -sf $host/private/news FISHNEWS.DAT|nightmaint|13"
  "a bulletin folder linked to a root-only folder|ln -s $host/private bulletins|creelog bulletins/HIGH.ASC bulletins/HIGH.ANS|13"
  "a FIFO as a fish file (never opened: the lake is stocked anew)|mkfifo FISHDAT.CLR|nightmaint|0"
  "a sparse player file of 2 GB|truncate -s 2G PLAYER.DAT|nightmaint|27"
  "a sparse news file of 1 GB|truncate -s 1G FISHNEWS.DAT|nightmaint|27"
)

for case in "${cases[@]}"; do
  IFS='|' read -r what planted command code <<<"$case"
  game=$(sample_game)
  (cd "$game" && eval "$planted")
  chown -hR "$bbs_user:$bbs_group" "$game"
  status=0
  # shellcheck disable=SC2086
  (cd "$game" && timeout 120 "$BIN_DIR"/$command >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
  if [ "$code" = "*" ]; then
    check "$what: $command fails" test "$status" -ne 0 -a "$status" -ne 124
  else
    check "$what: $command ends with $code" test "$status" -eq "$code"
  fi
  safe_afterwards "$what" "$game"
done

# A journal naming a scratch file called by terminal escapes, and lake maps named by them.
hostile=$'\e]2;PWNED\a\e[2J'
for program in nightmaint creelog lakeview; do
  game=$(sample_game)
  printf 'new bytes' >"$game/.$hostile.Ab12Cd"
  python3 - "$game" ".$hostile.Ab12Cd" <<'EOF'
import os, sys
sys.path.insert(0, os.path.join(os.environ["SOURCE_DIR"], "tests/e2e"))
from journal_kill_points import journal_text, write
write(sys.argv[1], ".mirelund-journal", journal_text(sys.argv[1], [sys.argv[2]]))
EOF
  printf 'short' >"$game/LAKEMAP."$'\e[2'
  cp "$game/LAKEMAP.CLR" "$game/lakemap.clr"
  chown -hR "$bbs_user:$bbs_group" "$game"
  arguments=()
  [ "$program" = lakeview ] && arguments=("LAKEMAP."$'\e[2' -o "$hostile.png")
  (cd "$game" && timeout 120 "$BIN_DIR/$program" "${arguments[@]}" >"$e2e_root/out" 2>"$e2e_root/err") || true
  check "a hostile journal and maps named by escapes, $program: the names are shown" \
    grep -qa -e PWNED -e 'LAKEMAP\.←\[2' "$e2e_root/out" "$e2e_root/err"
  safe_afterwards "  ... $program" "$game"
done

# The sizes are refused before the run claims any work or changes any file.
game=$(sample_game)
truncate -s 2G "$game/PLAYER.DAT"
chown -hR "$bbs_user:$bbs_group" "$game"
before=$(cd "$game" && ls -A | sort && stat -c '%n %s %b' ./*)
(cd "$game" && "$BIN_DIR/nightmaint" >"$e2e_root/out" 2>"$e2e_root/err") || true
check "a 2 GB player file: nothing changed, nothing claimed" \
  test "$(cd "$game" && ls -A | grep -v '^\.mirelund-lock$' | sort && stat -c '%n %s %b' ./*)" = "$before"
check "  ... no work line on the console" bash -c "! grep -q -e Deleting -e Updateing '$e2e_root/out'"
check "  ... the report says why" grep -q "PLAYER.DAT: is 2147483648 bytes, more than the game ever writes" "$e2e_root/err"

# A root-owned game directory that the BBS user's group (or anybody) may write to.
for mode in 0775 0757; do
  game=$(sample_game)
  chown -hR "$bbs_user:$bbs_group" "$game"
  chown "0:$bbs_group" "$game"
  chmod "$mode" "$game"
  before=$(cd "$game" && ls -lA --time-style=+%s.%N && sha256sum ./*)
  for program in nightmaint creelog; do
    status=0
    (cd "$game" && "$BIN_DIR/$program" >"$e2e_root/out" 2>"$e2e_root/err") || status=$?
    check "root-owned directory of mode $mode: $program is refused with 77" test "$status" -eq 77
    check "  ... saying why" grep -q "refusing to work as root in $game: it belongs to root but" "$e2e_root/err"
    check "  ... nothing written" test "$(cd "$game" && ls -lA --time-style=+%s.%N && sha256sum ./*)" = "$before"
  done
done
status=0
timeout 60 tmux -f /dev/null -L "root-safety-$$" new-session -d -x 80 -y 25 \
  "cd '$game' && '$BIN_DIR/lakeedit'; echo \$? >'$e2e_root/lakeedit'"
for _ in $(seq 100); do [ -s "$e2e_root/lakeedit" ] && break; sleep 0.1; done
check "  ... and lakeedit, before it takes the terminal" test "$(cat "$e2e_root/lakeedit" 2>/dev/null)" = 77
tmux -L "root-safety-$$" kill-server 2>/dev/null || true

# A root-owned directory only root may write to is worked in as root, as before.
game=$(sample_game)
(cd "$game" && "$BIN_DIR/nightmaint" >/dev/null && "$BIN_DIR/creelog" >/dev/null)
check "a root-owned directory only root may write to: nightmaint and creelog work as root" \
  test "$(stat -c %U "$game/FISHDAT.CLR" "$game/CREELOG.ASC" | sort -u)" = root

# The swap race: the news file is exchanged for a link to the setuid program the moment the
# run opens it.
for try in 1 2 3; do
  game=$(sample_game)
  head -c $((15 << 20)) /dev/zero | tr '\0' 'n' >>"$game/FISHNEWS.DAT"
  chown -hR "$bbs_user:$bbs_group" "$game"
  python3 "$SOURCE_DIR/tests/e2e/swap_on_open.py" "$bbs_user" "$bbs_group" "$game" FISHNEWS.DAT \
    "$host/setuid-program" "$game/.ready" >"$e2e_root/swap" 2>&1 &
  swapper=$!
  for _ in $(seq 100); do [ -e "$game/.ready" ] && break; sleep 0.05; done
  (cd "$game" && timeout 120 "$BIN_DIR/nightmaint" >"$e2e_root/out" 2>"$e2e_root/err") || true
  kill "$swapper" 2>/dev/null || true
  wait "$swapper" 2>/dev/null || true
  check "swap race, try $try: the swap was made" grep -q swapped "$e2e_root/swap"
  safe_afterwards "swap race, try $try" "$game"
done

finish
