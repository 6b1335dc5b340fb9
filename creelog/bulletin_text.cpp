/*
 * Builds the fixed-column pieces both bulletins are made of by joining padded fields into
 * tournament rows, trophy rows and title lines. Each name or lake goes through the caller's
 * NameRule before it is cut or padded, so the columns depend only on its length.
 */
#include "creelog/bulletin_text.h"

#include "common/weight.h"

namespace mirelund {

namespace {

constexpr std::size_t kNameWidth = 25;

// A name or lake centred in 25 columns by its leading spaces: 12 - (length div 2).
std::string CentredByLeadingSpaces(const std::string& text) {
  // For example, "Jo" gets 12 - 1 = 11 spaces, "Z" gets 12 and a 25-character text gets none.
  // TrophyRow then pads the angler to 25, so an even length leaves its extra space on the right.
  return Spaces(12 - text.size() / 2) + text;
}

}  // namespace

std::string Dashes(std::size_t count) { return std::string(count, '-'); }

std::string LeftAlignedField(std::string_view text, std::size_t width) {
  // substr cuts a longer text to width, and resize pads a shorter one, so the result is always
  // exactly width long.
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string TournamentColumnTitles() {
  return "place" + Spaces(7) + "name" + Spaces(17) + "score" + Spaces(5) + "weight";
}
std::string TrophyColumnTitles() { return "name" + Spaces(17) + "weight" + Spaces(16) + "lake"; }
std::string TrophyColumnRules() { return Dashes(8) + Spaces(13) + Dashes(10) + Spaces(12) + Dashes(8); }

std::string WeightText(std::uint16_t weight) {
  const std::string pounds = std::to_string(WeightPounds(weight)).substr(0, 3);
  const std::string ounces = std::to_string(WeightOunces(weight));
  return RightAligned(pounds, 3) + " lbs " + RightAligned(ounces, 2) + " ozs";
}

std::string TournamentRowText(std::size_t place, const TournamentEntry& entry, NameRule shown) {
  // place counts from 1 into kPlaceLabels, so only 1 to 3 are valid. The score is never cut, so a
  // fourth digit widens the row.
  return std::string(kPlaceLabels[place - 1]) + Spaces(3) +
         LeftAlignedField(shown(entry.Name.Text()), kNameWidth) + Spaces(2) +
         RightAligned(std::to_string(entry.Score), 3) + Spaces(2) + WeightText(entry.Weight);
}

std::string TrophyRow(const RecordFishEntry& entry, NameRule shown) {
  const std::string angler =
      entry.IsOpen() ? Spaces(7) + "record open" : CentredByLeadingSpaces(shown(entry.Name.Text()));
  return Spaces(6) + LeftAlignedField(angler, kNameWidth) + Spaces(1) + WeightText(entry.Weight) +
         Spaces(3) + CentredByLeadingSpaces(shown(entry.Lake.Text()));
}

std::string SpeciesTitleLine(std::string_view speciesName) {
  // The leading spaces come to 40 + size/2 - size, so "Walleye" gets 43 - 7 = 36.
  return RightAligned(speciesName, 40 + speciesName.size() / 2);
}

}  // namespace mirelund
