#!/usr/bin/env python3
"""Writes the small data set of the creelog golden bulletins: tourment.dat and score.dat.

Usage: make_fixture.py FOLDER

What each row of the golden bulletins shows:
  Last week's winners (plain lines 14-16, colour lines 13-15):
    1st  "no one", score 0, weight 0: the empty place.
    2nd  a length byte of 200 over 25 'N's: the name is cut to its 25 characters;
         score 65535 and weight 355 (22 lbs 3 ozs).
    3rd  a 24-character name; score 125; weight 1000 pounds, shown as its first 3 digits.
  This week's standings (plain lines 23-25, colour lines 22-24):
    1st  a 25-character name filling its field; score 1234 widens the row; weight 0xFFFF
         (409 lbs 15 ozs).
    2nd  a 1-character name; score 0; weight 0.
    3rd  an empty name over leftover bytes: 25 spaces; score 7; weight 100 (6 lbs 4 ozs).
  Largemouth Bass (species 1): names of 25, 24 and 1 characters, centred; lakes of 25, 1
         and 11 characters; entries 4 to 15 hold bytes 0xEE that no bulletin shows.
  Walleye (species 2): an open slot that still carries a weight and a lake; length bytes
         of 255 (name) and 200 (lake) cut to 25 characters; an all-zero open slot.
  Brown Trout (species 10): code page 437 letters (0x81, 0x82) written as they are.
  Every other species: three all-zero open slots.
Both files carry bytes beyond their record, which are never read.
"""
import pathlib
import sys

A25 = b"Bartholomew Fitzgerald-Jo"
A24 = b"Wilhelmina Stonecastle-X"
assert len(A25) == 25 and len(A24) == 24


def text(value, length_byte=None, fill=b"\0"):
    """A text of at most 25 characters: the length byte, then 25 character bytes."""
    body = (value + fill * 25)[:25]
    return bytes([len(value) if length_byte is None else length_byte]) + body


def word(value):
    return value.to_bytes(2, "little")


def tournament_entry(name, score, weight, length_byte=None, fill=b"\0"):
    return text(name, length_byte, fill) + word(score) + word(weight)


def record_fish(name, weight, lake, name_length=None, lake_length=None):
    return text(name, name_length) + word(weight) + text(lake, lake_length)


def main():
    folder = pathlib.Path(sys.argv[1])
    tournament = b"".join([
        tournament_entry(A25, 1234, 0xFFFF),
        tournament_entry(b"Q", 0, 0),
        tournament_entry(b"", 7, 100, fill=b"leftover"),
        tournament_entry(b"no one", 0, 0),
        tournament_entry(b"N" * 25, 65535, 355, length_byte=200),
        tournament_entry(A24, 125, 1000 * 16),
    ])
    assert len(tournament) == 180
    (folder / "tourment.dat").write_bytes(tournament + b"beyond the record")

    blocks = [[bytes(54)] * 15 for _ in range(16)]
    blocks[0][0] = record_fish(A25, 355, b"Lake of the Tall Pines XY")
    blocks[0][1] = record_fish(A24, 0xFFFF, b"X")
    blocks[0][2] = record_fish(b"Z", 100, b"Mirror Lake")
    for entry in range(3, 15):
        blocks[0][entry] = b"\xee" * 54
    blocks[1][0] = record_fish(b"", 50, b"Old Pond")
    blocks[1][1] = record_fish(b"N" * 25, 17, b"L" * 25, name_length=255, lake_length=200)
    blocks[9][0] = record_fish(b"J\x81rgen", 16 * 12 + 9, b"Lac Sup\x82rieur")
    score = b"".join(b"".join(block) for block in blocks)
    assert len(score) == 12960
    (folder / "score.dat").write_bytes(score + b"beyond the record")


if __name__ == "__main__":
    main()
