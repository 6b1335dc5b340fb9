#!/usr/bin/env python3
"""Reads a PNG of lakeview for the whole-program test, with zlib and struct alone.

lakeview_png.py check PICTURE.png MAP FISH   checks the picture against the lake's files and
                                             prints one line per failed check (none: all hold)
lakeview_png.py facts PICTURE.png            prints the text entries as KEY=VALUE lines
"""
import struct
import sys
import zlib


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at = 8
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack_from(">I", data, at + 8 + length)
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in a {kind!r} chunk")
        yield kind, body
        at += 12 + length


def decode(data):
    """Size, the text entries and the rows of RGB pixels of an 8-bit RGB or RGBA PNG."""
    width = height = 0
    channels = 3
    idat = b""
    facts = {}
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"tEXt":
            key, _, value = body.partition(b"\0")
            facts[key.decode("latin-1")] = value.decode("latin-1")
        elif kind == b"iTXt":
            key, _, rest = body.partition(b"\0")
            _, _, rest = rest[2:].partition(b"\0")
            _, _, value = rest.partition(b"\0")
            facts[key.decode("latin-1")] = value.decode("utf-8")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    pixel = lambda x, y: tuple(rows[y][x * channels:x * channels + 3])
    return width, height, facts, pixel


SPECIES = ["", "Largemouth Bass", "Walleye", "Smallmouth Bass", "Northern Pike", "Channel Catfish",
           "Striped Bass", "Muskellunge", "King Salmon", "Coho Salmon", "Brown Trout", "Lake Trout",
           "Rainbow Trout", "White Bass", "Bluegill", "Crappie", "Yellow Perch"]
LAND = (122, 148, 86)
BOAT = (255, 106, 0)


def check(picture, map_file, fish_file):
    failures = []
    width, height, facts, pixel = decode(open(picture, "rb").read())
    lake = open(map_file, "rb").read()[:2430]
    cells = struct.unpack_from("<1200H", lake, 30)
    boat = struct.unpack_from("<H", lake, 2)[0]
    fish = open(fish_file, "rb").read()
    slots = [struct.unpack_from("<HHBB", fish, n * 6) for n in range(1500)]
    cell_size = int(facts["Cell size"])
    left, top = map(int, facts["Map origin"].split())
    if width < left + 40 * cell_size or height < top + 30 * cell_size:
        failures.append(f"picture of {width} x {height} is smaller than its map")

    def middle(index):
        row, column = (index - 1) // 40, (index - 1) % 40
        return pixel(left + column * cell_size + cell_size // 2, top + row * cell_size + cell_size // 2)

    # The counts of the legend, against the fish file.
    total = sum(1 for cell, *_ in slots if cell)
    if facts.get("Fish") != str(total):
        failures.append(f"Fish is {facts.get('Fish')}, the file holds {total}")
    for species in range(1, 17):
        count = sum(1 for cell, _, _, kind in slots if 1 <= cell <= 1200 and kind == species)
        if facts.get("Fish " + SPECIES[species], "0") != str(count):
            failures.append(f"{SPECIES[species]}: {facts.get('Fish ' + SPECIES[species])}, the file holds {count}")
    # Land, the boat start, and bare water: one colour a depth, darker with depth.
    with_fish = {cell for cell, *_ in slots if cell}
    for index in range(1, 1201):
        if cells[index - 1] == 0xFFFF and index not in with_fish and middle(index) != LAND:
            failures.append(f"land cell {index} is {middle(index)}, not {LAND}")
            break
    if middle(boat) != BOAT:
        failures.append(f"the boat start {boat} is {middle(boat)}, not {BOAT}")
    shades = {}
    for index in range(1, 1201):
        word = cells[index - 1]
        if word == 0xFFFF or index in with_fish or index == boat or (word >> 4) & 0xFF:
            continue  # land, fish, the boat, or a cover drawn over the water
        shades.setdefault(word & 15, set()).add(middle(index))
    for depth, seen in sorted(shades.items()):
        if len(seen) != 1:
            failures.append(f"bare water of depth code {depth} in {len(seen)} colours: {sorted(seen)}")
    brightness = [sum(next(iter(seen))) for _, seen in sorted(shades.items())]
    if len(brightness) < 2 or brightness != sorted(brightness, reverse=True):
        failures.append(f"bare water does not darken with depth: {sorted(shades.items())}")
    return failures


if __name__ == "__main__":
    if sys.argv[1] == "check":
        for failure in check(*sys.argv[2:5]):
            print(failure)
    elif sys.argv[1] == "facts":
        for key, value in decode(open(sys.argv[2], "rb").read())[2].items():
            print(f"{key}={value}")
