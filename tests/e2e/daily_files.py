#!/usr/bin/env python3
"""Reads the player, tournament and news files of a game directory for the whole-program tests.

  daily_files.py players DIR      one line per PLAYER.DAT record:
                                  name|Weather|WeekTally1|WeekTally2|RolloverFlag|DaysAway|DayStamp
  daily_files.py doorbytes DIR    one line per player: name|the game door's bytes 36..67 in hex
  daily_files.py tournament DIR   one line per TOURMENT.DAT entry: name|score|weight
  daily_files.py issues DIR       the number of issue boxes in FISHNEWS.DAT
"""
import os
import struct
import sys

RECORD = 78


def read(directory, name):
    for entry in os.listdir(directory):
        if entry.upper() == name:
            with open(os.path.join(directory, entry), "rb") as f:
                return f.read()
    raise SystemExit(f"{name} missing")


def text(field):
    return field[1:1 + min(field[0], len(field) - 1)].decode("cp437")


def players(data):
    if len(data) == 0 or len(data) % RECORD:
        raise SystemExit(f"PLAYER.DAT is {len(data)} bytes, not whole records")
    for at in range(0, len(data), RECORD):
        r = data[at:at + RECORD]
        weather, = struct.unpack_from("<H", r, 36)
        tally1, tally2, flag, away, stamp = struct.unpack_from("<5H", r, 68)
        yield f"{text(r[0:36])}|{weather}|{tally1}|{tally2}|{flag}|{away}|{stamp}"


def tournament(data):
    if len(data) != 180:
        raise SystemExit(f"TOURMENT.DAT is {len(data)} bytes")
    for at in range(0, 180, 30):
        e = data[at:at + 30]
        score, weight = struct.unpack_from("<HH", e, 26)
        yield f"{text(e[0:26])}|{score}|{weight}"


def issues(data):
    data = data.split(b"\x1a")[0]
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    return sum(1 for line in lines if len(line) >= 5 and line[4] == 192)


def main():
    what, directory = sys.argv[1], sys.argv[2]
    if what == "players":
        print("\n".join(players(read(directory, "PLAYER.DAT"))))
    elif what == "doorbytes":
        data = read(directory, "PLAYER.DAT")
        for at in range(0, len(data), RECORD):
            print(f"{text(data[at:at + 36])}|{data[at + 36:at + 68].hex()}")
    elif what == "tournament":
        print("\n".join(tournament(read(directory, "TOURMENT.DAT"))))
    elif what == "issues":
        print(issues(read(directory, "FISHNEWS.DAT")))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
