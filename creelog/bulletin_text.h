// The pieces both bulletins are made of: fields, weights and the rows of the tournament
// tables and of the trophy fish. Texts are code page 437 bytes, lines without their end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/record_fish.h"
#include "common/text_fields.h"
#include "common/tournament.h"

namespace mirelund {

constexpr std::array<std::string_view, 3> kPlaceLabels = {"1st", "2nd", "3rd"};

// The line end of both bulletins.
constexpr std::string_view kBulletinLineEnd = "\r\n";

// A bulletin being made, line by line.
class BulletinLines {
 public:
  void Add(std::string_view line = {}) {
    text_ += line;
    text_ += kBulletinLineEnd;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string Dashes(std::size_t count);

// `text` cut to `width` and padded after it with spaces to exactly `width`.
std::string LeftAlignedField(std::string_view text, std::size_t width);

// Pounds right-aligned in 3 (cut to their first three digits), " lbs ", ounces
// right-aligned in 2, " ozs": always 14 characters.
std::string WeightText(std::uint16_t weight);

// Column titles and rules of the tables, without their leading spaces.
std::string TournamentColumnTitles();
std::string TrophyColumnTitles();
std::string TrophyColumnRules();

// How a bulletin writes the bytes of a name from the data files (the door wrote them as a
// caller typed them): NameForPlainFile (no control byte at all, the default) or
// NameForAnsiFile (the glyph bytes kept). Either keeps the name's length, so the columns
// stay where they are.
using NameRule = std::string (*)(std::string_view);

// A tournament row of a place (1..3) and its entry, without the 15 spaces that
// lead it in the plain bulletin.
std::string TournamentRowText(std::size_t place, const TournamentEntry& entry, NameRule shown = NameForPlainFile);

// The trophy row of one record fish entry, with its 6 leading spaces.
std::string TrophyRow(const RecordFishEntry& entry, NameRule shown = NameForPlainFile);

// The species name centred around column 40 by its leading spaces.
std::string SpeciesTitleLine(std::string_view speciesName);

}  // namespace mirelund
