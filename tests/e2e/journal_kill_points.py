#!/usr/bin/env python3
"""A Saturday run killed after each of its file steps up to the end of the roll-over, as a
table: the game directory is set up as the kill leaves it (scratch files written, the journal
written, renames done), then nightmaint runs again the same day. After that run every file
is whole, the roll-over is done exactly once (last week's winners are this week's leaders of
before), and the next run's first line says whether it finished or dropped an update. A third
run, once the leftover scratch files are two hours old, leaves none of them behind.

  journal_kill_points.py NIGHTMAINT SOURCE_DIR WORK_DIR
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crash_check  # noqa: E402  (the player file model and faked date of the random kills)

crash_check.PLAYERS = 2000
JOURNAL = ".mirelund-journal"
LOCK = ".mirelund-lock"


def fnv1a(data):
    value = 0xcbf29ce484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return value


def journal_text(directory, scratches):
    """The journal the program writes before its first rename: the documented format."""
    body = b"Mirelund update journal 1\n%d files\n" % len(scratches)
    for name in scratches:
        info = os.stat(os.path.join(directory, name))
        body += b"%d %d %d %s\n" % (info.st_size, info.st_ino, len(name), name.encode())
    return body + b"check %016x\n" % fnv1a(body)


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def read(directory, name):
    with open(os.path.join(directory, name), "rb") as f:
        return f.read()


def main():
    nightmaint, source, work = sys.argv[1:4]
    environment = dict(os.environ, LD_PRELOAD=crash_check.faketime_library(), FAKETIME="@" + crash_check.DATE)
    faked_now = time.mktime(time.strptime(crash_check.DATE, "%Y-%m-%d %H:%M:%S"))

    old_players = crash_check.make_players(random.Random(20261212))
    old_tournament = read(os.path.join(source, "examples/game"), "TOURMENT.DAT")
    aged = crash_check.checked(old_players)  # the player check's file
    rolled = crash_check.rolled(aged)  # the roll-over's player file, with the done mark
    standings = crash_check.rolled_tournament(old_tournament)  # the roll-over's tournament file
    joined = lambda records: b"".join(records)
    PLAYERS, TOURNAMENT = ".PLAYER.DAT.Pk3x9Q", ".TOURMENT.DAT.T7ba2Z"

    def roll_over_scratches(d):
        write(d, "PLAYER.DAT", joined(aged))
        write(d, TOURNAMENT, standings)
        write(d, PLAYERS, joined(rolled))

    def journaled(renamed):
        """The journal written over the roll-over's scratch files, the first `renamed` renames done."""
        def setup(d):
            roll_over_scratches(d)
            write(d, JOURNAL, journal_text(d, [TOURNAMENT, PLAYERS]))
            for scratch, target in [(TOURNAMENT, "TOURMENT.DAT"), (PLAYERS, "PLAYER.DAT")][:renamed]:
                os.rename(os.path.join(d, scratch), os.path.join(d, target))
        return setup

    def torn_journal(d):
        journaled(0)(d)
        path = os.path.join(d, JOURNAL)
        os.truncate(path, os.path.getsize(path) - 3)

    def cut_short_after_journal(d):
        journaled(0)(d)
        os.truncate(os.path.join(d, PLAYERS), 78)

    def roll_over_done(d):
        write(d, "PLAYER.DAT", joined(rolled))
        write(d, "TOURMENT.DAT", standings)

    finished = "Finished an interrupted update: TOURMENT.DAT, PLAYER.DAT"
    dropped = "nightmaint: warning: Dropped an interrupted update"
    # What the next run leaves in PLAYER.DAT: it ages the players again and rolls over itself,
    # or it finds the roll-over done.
    as_one_run = rolled  # the killed run had not changed PLAYER.DAT yet
    aged_twice = crash_check.rolled(crash_check.checked(aged))
    found_done = crash_check.checked(rolled)
    # (kill point, set-up, the next run's report, does the next run roll over, the player file it leaves)
    table = [
        ("before the run", lambda d: None, None, True, as_one_run),
        ("after the player check's scratch file", lambda d: write(d, ".PLAYER.DAT.a1B2c3", joined(aged)), None, True,
         as_one_run),
        ("after the player check's rename", lambda d: write(d, "PLAYER.DAT", joined(aged)), None, True, aged_twice),
        ("after the roll-over's scratch files", roll_over_scratches, None, True, aged_twice),
        ("after the journal", journaled(0), finished, False, found_done),
        ("between the two renames", journaled(1), finished, False, found_done),
        ("after the renames, the journal still there", journaled(2), finished, False, found_done),
        ("after the journal's removal", roll_over_done, None, False, found_done),
        ("after the news file's scratch file",
         lambda d: (roll_over_done(d), write(d, ".FISHNEWS.DAT.n3W5s1", b"half a paper")), None, False, found_done),
        # Journals that are never followed: the update is dropped and the run rolls over itself.
        ("a torn journal", torn_journal, dropped, True, aged_twice),
        ("a scratch file cut short after the journal", cut_short_after_journal, dropped, True, aged_twice),
    ]

    failures = 0
    for what, setup, report, rolls, expected_players in table:
        directory = os.path.join(work, "kill")
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        for name in ("LAKEMAP.MUD", "FISHNEWS.DAT"):
            shutil.copy(os.path.join(source, "examples/game", name), directory)
        write(directory, "PLAYER.DAT", joined(old_players))
        write(directory, "TOURMENT.DAT", old_tournament)
        setup(directory)

        problems = []
        run = subprocess.run([nightmaint], cwd=directory, env=environment, capture_output=True)
        out = run.stdout.decode("utf-8", "replace")
        err = run.stderr.decode("utf-8", "replace")
        if run.returncode != 0:
            problems.append(f"exit {run.returncode}: {err.strip()}")
        # Off a terminal (here a pipe) the console lines end in a bare line feed.
        first_line = out.split("\n")[1] if out.count("\n") > 1 else ""
        if report == finished and first_line != finished:
            problems.append(f"the line after the banner is {first_line!r}")
        if report != finished and "interrupted update" in out:
            problems.append("a finished update is reported")
        if report == dropped and not err.startswith(dropped):
            problems.append(f"standard error is {err!r}")
        if report != dropped and err:
            problems.append(f"standard error is {err!r}")
        if ("Getting winners of this weeks tournament" in out) != rolls:
            problems.append("the roll-over ran" if "Getting winners" in out else "the roll-over did not run")

        def check_files(run_name):
            if read(directory, "TOURMENT.DAT") != standings:
                problems.append(f"{run_name}: TOURMENT.DAT is not rolled over exactly once from the old standings")
            masked, _ = crash_check.without_weather(read(directory, "PLAYER.DAT"))
            if masked != crash_check.without_weather(joined(expected_players))[0]:
                problems.append(f"{run_name}: PLAYER.DAT is not the expected file ({len(masked)} bytes)")
            if os.path.exists(os.path.join(directory, JOURNAL)):
                problems.append(f"{run_name}: the journal is still there")

        check_files("next run")
        # Every scratch file left is a young orphan; two hours later the next run removes it.
        for name in os.listdir(directory):
            if name.startswith(".") and name != LOCK:
                os.utime(os.path.join(directory, name), (faked_now - 7200, faked_now - 7200))
        later = subprocess.run([nightmaint], cwd=directory, env=environment, capture_output=True)
        expected_players = crash_check.checked(expected_players)
        if later.returncode != 0 or b"Getting winners" in later.stdout:
            problems.append("the later run failed or rolled over again")
        check_files("later run")
        hidden = sorted(name for name in os.listdir(directory) if name.startswith("."))
        if hidden != [LOCK]:
            problems.append(f"hidden files after the later run: {hidden}")

        print(("FAIL " if problems else "ok   ") + what + ("" if not problems else ": " + "; ".join(problems)))
        failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
