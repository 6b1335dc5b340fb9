#!/usr/bin/env bash
# Times whole maintenance runs against the least a run with the same files and durability
# can cost (rewrite_floor: every lake map read, every fish, player and news file rewritten
# with its own bytes through a scratch file, the player and news files and the directory
# flushed) and against a plain copy of the same bytes. Whole processes, each run on a fresh
# copy of its game directory, the three commands taking turns. Prints the medians of the CPU
# time (user + system) and of the wall time, and nightmaint's ratios to the floor, for:
#   - 20 lakes with fish files and 10 players, against `cp -r` of that directory;
#   - 20 lakes and 100,000 players, against `cp -r` of that directory;
#   - 1 lake and 1,000 / 10,000 / 100,000 players, against `cp PLAYER.DAT`;
# each on an ordinary day (the weekend's roll-over done already), and, on a weekend day, the
# weekend's first run, which rolls the tournament over as well.
# Usage: bench/nightmaint_vs_copy.sh [BIN_DIR] [RUNS]   (the floor is BIN_DIR/../bench/rewrite_floor)
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=$(cd "${1:-build/bin}" && pwd)
runs=${2:-31}
exec python3 - "$bin_dir" "$runs" <<'PY'
import os, shutil, statistics, struct, subprocess, sys, tempfile, time

bin_dir, runs = sys.argv[1], int(sys.argv[2])
nightmaint = os.path.join(bin_dir, "nightmaint")
rewrite_floor = os.path.join(os.path.dirname(bin_dir), "bench", "rewrite_floor")
examples = "examples/game"
work = tempfile.mkdtemp(prefix="nightmaint-bench.")

def player_file(players):
    """The sample header and `players` players; one in fifty has been away long enough to go."""
    sample = open(os.path.join(examples, "PLAYER.DAT"), "rb").read()
    header, record = sample[:78], bytearray(sample[78:156])
    out = bytearray(header)
    for n in range(1, players + 1):
        name = b"Player %d" % n
        record[0] = len(name)
        record[1:1 + len(name)] = name
        struct.pack_into("<H", record, 74, 31 if n % 50 == 0 else n % 30)
        out += record
    return bytes(out)

def make_game(name, lakes, players, roll_over=False):
    game = os.path.join(work, name)
    os.mkdir(game)
    for f in ("FISHNEWS.DAT", "TOURMENT.DAT", "PLAYER.DAT", "PLINE.CFG", "score.dat"):
        shutil.copy(os.path.join(examples, f), game)
    maps = sorted(f for f in os.listdir(examples) if f.startswith("LAKEMAP."))
    for i in range(lakes):
        shutil.copy(os.path.join(examples, maps[i % len(maps)]), os.path.join(game, "LAKEMAP.L%02d" % i))
    if players is not None:
        open(os.path.join(game, "PLAYER.DAT"), "wb").write(player_file(players))
    # Fish files from an earlier run, as on a live board; its header says whether this
    # weekend's roll-over is done.
    subprocess.run([nightmaint], cwd=game, stdout=subprocess.DEVNULL, check=True)
    path = os.path.join(game, "PLAYER.DAT")
    header = bytearray(open(path, "rb").read()[:78])
    if roll_over:
        struct.pack_into("<H", header, 72, 0)
    data = player_file(players) if players is not None else open(path, "rb").read()
    open(path, "wb").write(bytes(header) + data[78:])
    return game

def timed(command, cwd):
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: %s" % command)
    return usage.ru_utime + usage.ru_stime, wall

def compare(label, game, copy_what):
    """nightmaint, the floor and a copy in turns, each on its own fresh copy of `game`."""
    copy_label = "cp -r" if copy_what is None else "cp " + copy_what
    scratch = os.path.join(work, "scratch")
    target = os.path.join(work, "target")
    ours, floor, copies = [], [], []
    def fresh():
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.copytree(game, scratch)
    for _ in range(runs):
        fresh()
        ours.append(timed([nightmaint], scratch))
        fresh()
        floor.append(timed([rewrite_floor], scratch))
        shutil.rmtree(target, ignore_errors=True)
        if copy_what is None:
            copies.append(timed(["cp", "-r", game, target], work))
        else:
            os.mkdir(target)
            copies.append(timed(["cp", os.path.join(game, copy_what), target], work))
    med = lambda values, i: statistics.median(v[i] for v in values) * 1000
    cpu, wall = med(ours, 0), med(ours, 1)
    print("%-28s nightmaint cpu %6.2f wall %6.2f | floor cpu %6.2f wall %6.2f | %-13s cpu %6.2f wall %6.2f"
          " | to the floor: cpu %4.2fx wall %4.2fx"
          % (label, cpu, wall, med(floor, 0), med(floor, 1), copy_label, med(copies, 0), med(copies, 1),
             cpu / med(floor, 0), wall / med(floor, 1)))

try:
    print("milliseconds, median of %d runs each, on a fresh copy each time, the commands taking turns" % runs)
    compare("20 lakes, 10 players", make_game("g20", 20, 10), None)
    compare("20 lakes, 100,000 players", make_game("g20p", 20, 100000), None)
    for players in (1000, 10000, 100000):
        compare("1 lake, %d players" % players, make_game("g1p%d" % players, 1, players), "PLAYER.DAT")
    if time.localtime().tm_wday in (5, 6):
        print("the weekend's first run, which also rolls the tournament over:")
        compare("20 lakes, 10 players", make_game("r20", 20, 10, True), None)
        compare("20 lakes, 100,000 players", make_game("r20p", 20, 100000, True), None)
        compare("1 lake, 100000 players", make_game("r1p", 1, 100000, True), "PLAYER.DAT")
    else:
        print("(the weekend's first run is timed on a Saturday or a Sunday: the run decides it by the date)")
finally:
    shutil.rmtree(work, ignore_errors=True)
PY
