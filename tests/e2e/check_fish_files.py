#!/usr/bin/env python3
"""Checks the fish files of a game directory after a maintenance run.

Usage: check_fish_files.py GAME_DIR          every lake fully stocked and placed right
       check_fish_files.py GAME_DIR --gone   prints, per lake tag, the fish that fail the
                                             survivor test now (the count the next run reports)
"""
import os
import struct
import sys

TARGETS = {
    1: {1: 750, 5: 750}, 2: {1: 600, 3: 100, 2: 200, 5: 600}, 3: {2: 525, 1: 525, 3: 400, 4: 50},
    4: {2: 750, 3: 700, 4: 50}, 5: {2: 700, 3: 675, 4: 100, 7: 25}, 6: {1: 600, 5: 600, 6: 300},
    7: {1: 500, 3: 250, 10: 250, 2: 500}, 8: {8: 400, 9: 400, 10: 400, 11: 300},
    9: {8: 350, 9: 350, 10: 300, 12: 300, 4: 200}, 10: {2: 400, 6: 300, 1: 500, 3: 200, 4: 100},
    11: {2: 500, 3: 500, 12: 500},
}
MAX_POUNDS = [0, 22, 25, 11, 46, 58, 59, 69, 31, 31, 33, 65, 19]


def read_lake(path):
    data = open(path, "rb").read()[:2430]
    lake_type, boat = struct.unpack_from("<HH", data, 0)
    cells = struct.unpack_from("<1200H", data, 30)
    return lake_type, cells


def fish_of(path):
    data = open(path, "rb").read()
    return data, [struct.unpack_from("<HHBB", data, i * 6) for i in range(1500)]


def is_live(fish, cells):
    cell, weight, _depth, species = fish
    return (1 <= species <= 12 and 41 <= cell <= 1159 and (cells[cell - 1] & 15) != 15
            and weight < MAX_POUNDS[species] * 16 + 15)


def main():
    game, gone_mode = sys.argv[1], "--gone" in sys.argv
    names = {n.upper(): n for n in os.listdir(game)}
    problems = []
    for upper, name in sorted(names.items()):
        if not upper.startswith("LAKEMAP."):
            continue
        tag = upper[8:]
        lake_type, cells = read_lake(os.path.join(game, name))
        fish_name = names.get("FISHDAT." + tag)
        if fish_name is None:
            problems.append(f"{tag}: no fish file")
            continue
        data, fish = fish_of(os.path.join(game, fish_name))
        if gone_mode:
            print(tag, sum(1 for f in fish if not is_live(f, cells)))
            continue
        if len(data) != 9000:
            problems.append(f"{tag}: fish file of {len(data)} bytes")
        counts = {}
        for slot, (cell, weight, depth, species) in enumerate(fish, 1):
            counts[species] = counts.get(species, 0) + 1
            row, column = (cell - 1) // 40 + 1, (cell - 1) % 40 + 1
            word = cells[cell - 1] if 1 <= cell <= 1200 else 0xFFFF
            if not (2 <= row <= 29 and 2 <= column <= 39) or (word & 15) == 15:
                problems.append(f"{tag}: slot {slot} stands on cell {cell}, not inner water")
                continue
            depth_of_cell = ((word & 15) + 1) * 5
            if not 1 <= depth <= depth_of_cell + 1:
                problems.append(f"{tag}: slot {slot} holds at {depth} in a cell {depth_of_cell} deep")
            if weight >= MAX_POUNDS[species] * 16 + 15 + 1:
                problems.append(f"{tag}: slot {slot} weighs {weight}, above its species' maximum")
        if counts != TARGETS.get(lake_type, {}):
            problems.append(f"{tag}: species counts {counts}, expected {TARGETS.get(lake_type)}")
    for problem in problems[:20]:
        print(problem)
    sys.exit(1 if problems else 0)


main()
