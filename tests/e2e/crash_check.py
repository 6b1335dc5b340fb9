#!/usr/bin/env python3
"""Kills the maintenance run at random moments, many times, and checks after each kill that
every data file stands whole: PLAYER.DAT, TOURMENT.DAT and FISHNEWS.DAT each as before the run
or as the run makes it (never a mix, never missing), the jobs' files changed in the run's
order (a roll-over with only one of its files renamed has its journal beside it), and every
fish file either absent or whole. Then, with whatever the kill left two hours old, the run
is made again the same day: the roll-over is done exactly once (last week's winners are the
leaders of before), the players are aged once more, and no scratch file nor journal is left.

  crash_check.py NIGHTMAINT SOURCE_DIR WORK_DIR [KILLS]
"""
import glob
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import time

RECORD = 78
DATE = "2026-12-12 12:00:00"  # a Saturday: player check with removals, roll-over, news trim
DAY = 12
PLAYERS = 30000
WEATHER_NAMES = [b"    Sunny    ", b"Partly Cloudy", b"    Cloudy   "]
JOURNAL = ".mirelund-journal"
LOCK = ".mirelund-lock"


def make_players(rnd):
    header = bytearray(RECORD)
    header[36] = 1
    records = [header]
    for n in range(1, PLAYERS + 1):
        r = bytearray(rnd.randbytes(RECORD))
        name = f"Player {n}".encode()
        r[0] = len(name)
        r[1:1 + len(name)] = name
        struct.pack_into("<H", r, 74, rnd.choice([0, 5, 29, 30, 31, 40]) if n % 50 else 31)
        records.append(r)
    return records


def checked(records):
    """PLAYER.DAT after the player check, with the header's weather left as it was."""
    header = bytearray(records[0])
    struct.pack_into("<H", header, 76, DAY)
    result = [header]
    for r in records[1:]:
        away, = struct.unpack_from("<H", r, 74)
        if away > 30 or (r[0] == 1 and r[1] == ord("#")):
            continue
        r = bytearray(r)
        struct.pack_into("<HH", r, 74, (away + 1) & 0xFFFF, 0xFFFF)
        result.append(r)
    return result


def rolled(records):
    result = []
    for r in records:
        r = bytearray(r)
        struct.pack_into("<HH", r, 68, 0, 0)
        result.append(r)
    struct.pack_into("<H", result[0], 72, 255)
    return result


def without_weather(data):
    """The player file with the header's weather masked, and that weather."""
    if len(data) < RECORD:
        return data, None
    weather, = struct.unpack_from("<H", data, 36)
    return data[:36] + b"\0\0" + data[38:], weather


def rolled_tournament(data):
    empty = bytes([6]) + b"no one" + bytes(23)
    return empty * 3 + data[:90]


def whole_journal(path):
    """A journal counts once it is whole, its check line last: a kill while it is written
    leaves it torn, and the next run drops it."""
    try:
        lines = open(path, "rb").read().split(b"\n")
    except FileNotFoundError:
        return False
    return len(lines) >= 2 and lines[-1] == b"" and lines[-2].startswith(b"check ")


def check_lakes(files, before, problems):
    """Lake maps as they were, fish files whole."""
    for name, data in files.items():
        if name.startswith("LAKEMAP.") and data != before[name]:
            problems.append(f"{name} changed")
        if name.startswith("FISHDAT.") and len(data) != 9000:
            problems.append(f"{name} is {len(data)} bytes")


def faketime_library():
    candidates = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1")
    if not candidates:
        raise SystemExit("libfaketime.so.1 not found (Debian package libfaketime)")
    return candidates[0]


def main():
    nightmaint, source, work = sys.argv[1:4]
    kills = int(sys.argv[4]) if len(sys.argv) > 4 else 60
    rnd = random.Random(20261212)
    template = os.path.join(work, "template")
    os.makedirs(template)
    for name in ("LAKEMAP.MUD", "LAKEMAP.TRT", "TOURMENT.DAT", "FISHNEWS.DAT"):
        shutil.copy(os.path.join(source, "examples/game", name), template)
    # A third issue, so that the run also drops the oldest one.
    news = open(os.path.join(template, "FISHNEWS.DAT"), "rb").read()
    box_start = news.index(b"\r\n\r\n    \xda")
    news += news[box_start:news.index(b"\xd9\r\n\r\n", box_start) + 5] + b"More news.\r\n"
    open(os.path.join(template, "FISHNEWS.DAT"), "wb").write(news)
    players = make_players(rnd)
    open(os.path.join(template, "PLAYER.DAT"), "wb").write(b"".join(players))

    before = {name: open(os.path.join(template, name), "rb").read() for name in os.listdir(template)}
    player_states = [without_weather(b"".join(s))[0] for s in (players, checked(players), rolled(checked(players)))]
    # What the next run leaves in PLAYER.DAT after a kill: it ages the players once more, and
    # rolls over itself unless the roll-over was done (or its journal written).
    after_next_run = [without_weather(b"".join(s))[0] for s in
                      (rolled(checked(players)), rolled(checked(checked(players))), checked(rolled(checked(players))))]
    faked_now = time.mktime(time.strptime(DATE, "%Y-%m-%d %H:%M:%S"))
    tournament_states = [before["TOURMENT.DAT"], rolled_tournament(before["TOURMENT.DAT"])]

    # The date is faked by preloading the library itself, so that the killed process is the
    # run itself and not a wrapper around it.
    environment = dict(os.environ, LD_PRELOAD=faketime_library(), FAKETIME="@" + DATE)

    def run(directory, kill_after=None):
        process = subprocess.Popen([nightmaint], cwd=directory, env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        if kill_after is None:
            return process.wait(timeout=120)
        time.sleep(kill_after)
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        code = process.wait(timeout=120)
        # The faked clock's shared memory and semaphore outlive a killed process, and a
        # later faketime run that happens to get the same process id would trip over them.
        for leftover in (f"/dev/shm/faketime_shm_{process.pid}", f"/dev/shm/sem.faketime_sem_{process.pid}"):
            if os.path.exists(leftover):
                os.unlink(leftover)
        return code

    # One whole run gives the new news file and how long a run takes.
    reference = os.path.join(work, "reference")
    shutil.copytree(template, reference)
    started = time.monotonic()
    if run(reference) != 0:
        raise SystemExit("the uninterrupted run failed")
    duration = time.monotonic() - started
    new_news = open(os.path.join(reference, "FISHNEWS.DAT"), "rb").read()
    # The new box ends the file; its forecast is the only one in the last 200 bytes.
    head, tail = new_news[:-200], new_news[-200:]
    forecast = next(w for w in WEATHER_NAMES if b": " + w in tail)
    news_states = [before["FISHNEWS.DAT"]] + [head + tail.replace(forecast, w) for w in WEATHER_NAMES]

    failures = []
    seen = {}
    leftovers = 0
    for attempt in range(kills):
        directory = os.path.join(work, f"kill{attempt}")
        shutil.copytree(template, directory)
        run(directory, rnd.uniform(0, duration * 1.2))
        problems = []
        files = {name.upper(): open(os.path.join(directory, name), "rb").read()
                 for name in os.listdir(directory) if not name.startswith(".")}
        masked, weather = without_weather(files.get("PLAYER.DAT", b""))
        p = player_states.index(masked) if masked in player_states else None
        t = tournament_states.index(files["TOURMENT.DAT"]) if files.get("TOURMENT.DAT") in tournament_states else None
        n = news_states.index(files["FISHNEWS.DAT"]) if files.get("FISHNEWS.DAT") in news_states else None
        if p is None:
            problems.append(f"PLAYER.DAT is neither the old nor a new file ({len(files.get('PLAYER.DAT', b''))} bytes)")
        elif p > 0 and weather not in (1, 2, 3):
            problems.append(f"PLAYER.DAT header weather {weather}")
        if t is None:
            problems.append("TOURMENT.DAT is neither the old nor the rolled file")
        if n is None:
            problems.append("FISHNEWS.DAT is neither the old nor the new file")
        journal = whole_journal(os.path.join(directory, JOURNAL))
        if None not in (p, t, n):
            n = min(n, 1)
            # The jobs change their files in the run's order; the player check's work goes in
            # with the roll-over's, so between the roll-over's two renames the player file may
            # still be the old one.
            if (p == 2 and t == 0) or (n == 1 and (p, t) != (2, 1)):
                problems.append(f"files changed out of order: players {p}, tournament {t}, news {n}")
            if t == 1 and p < 2 and not journal:
                problems.append("the standings are rolled over without the done mark, and no journal says so")
            seen[(p, t, n, journal)] = seen.get((p, t, n, journal), 0) + 1
        check_lakes(files, before, problems)
        # A kill can leave a hidden scratch file behind; it is never taken for a data file.
        hidden = [name for name in os.listdir(directory) if name.startswith(".") and name != LOCK]
        leftovers += len(hidden)

        # The next run, the same day, once what the kill left is two hours old.
        for name in hidden:
            os.utime(os.path.join(directory, name), (faked_now - 7200, faked_now - 7200))
        if run(directory) != 0:
            problems.append("the next run failed")
        files = {name.upper(): open(os.path.join(directory, name), "rb").read()
                 for name in os.listdir(directory) if not name.startswith(".")}
        if files.get("TOURMENT.DAT") != tournament_states[1]:
            problems.append("after the next run TOURMENT.DAT is not rolled over exactly once")
        if p is not None and t is not None:
            expected = 2 if journal or p == 2 else p
            if without_weather(files.get("PLAYER.DAT", b""))[0] != after_next_run[expected]:
                problems.append(f"after the next run PLAYER.DAT is not the file expected after players {p}")
        check_lakes(files, before, problems)
        left = sorted(name for name in os.listdir(directory) if name.startswith(".") and name != LOCK)
        if left:
            problems.append(f"after the next run hidden files are left: {left}")
        if problems:
            failures.append(f"kill {attempt}: " + "; ".join(problems))
        shutil.rmtree(directory)

    print(f"whole run: {duration * 1000:.0f} ms; {kills} kills; {leftovers} hidden scratch files left behind")
    for state, count in sorted(seen.items()):
        print(f"  players {state[0]}, tournament {state[1]}, news {state[2]}"
              f"{', journal' if state[3] else ''}: {count} kills")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
