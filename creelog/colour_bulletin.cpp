/*
 * Assembles the colour bulletin line by line in a BulletinLines, reusing the plain bulletin's row
 * builders and putting bold colour sequences before or inside each line. A sequence takes no
 * column, so the spaces are placed so that the visible text lands in the plain bulletin's columns;
 * the only exception is the tournament rows, which stand two columns further right. Twelve heading
 * lines, two tournament sections and three trophy heading lines come first, then a nine-line
 * section for each species, and the closing line comes last. No sequence at the end restores the
 * terminal's colours.
 */
#include "common/pc_colours.h"
#include "common/species.h"
#include "creelog/bulletin_text.h"
#include "creelog/bulletins.h"

namespace mirelund {

namespace {

// The colours of the bulletin, as a terminal of eight colours and bold shows them.
const std::string kBrightGreen = BoldColourSequence(colour::kLightGreen);
const std::string kGreen = BoldColourSequence(colour::kGreen);
const std::string kYellow = BoldColourSequence(colour::kYellow);
const std::string kBrightBlue = BoldColourSequence(colour::kLightBlue);
const std::string kBrightMagenta = BoldColourSequence(colour::kLightMagenta);
const std::string kBrightCyan = BoldColourSequence(colour::kLightCyan);
const std::string kBrightWhite = BoldColourSequence(colour::kWhite);
const std::string kWhite = BoldColourSequence(colour::kLightGrey);

// Code page 437 shade blocks and the degree sign of the emblem around "Tournament".
constexpr std::string_view kLightShade = "\xB1";
constexpr std::string_view kMediumShade = "\xB2";
constexpr std::string_view kFullBlock = "\xDB";
constexpr std::string_view kDegree = "\xF8";

// Lets colour sequences, glyph bytes and literals be mixed into one string in the order given.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

// One week's places; the leader has a colour of its own. The rows stand two columns to
// the right of the plain bulletin's.
void AddTournamentRows(BulletinLines& lines, const TournamentTable& tournament, bool lastWeek) {
  // Last week's rows use cyan and blue, this week's use green; place 1 gets the first colour of
  // each pair.
  const std::string_view leaderColour = lastWeek ? kBrightCyan : kBrightGreen;
  const std::string_view othersColour = lastWeek ? kBrightBlue : kGreen;
  for (std::size_t place = 1; place <= kTournamentPlaces; ++place) {
    const TournamentEntry& entry = lastWeek ? tournament.LastWeek(place) : tournament.ThisWeek(place);
    // The sequence comes first, so all 17 spaces count: the plain bulletin's 15 plus 2 put the
    // place label at visible column 18.
    lines.Add(std::string(place == 1 ? leaderColour : othersColour) + Spaces(17) +
              TournamentRowText(place, entry, NameForAnsiFile));
  }
}

// The title lines of a section put their spaces before the colour sequence, so the text
// stands in the plain bulletin's columns.
void AddSpeciesSection(BulletinLines& lines, int species, const RecordFishTable& recordFish) {
  const std::string_view name = kBulletinSpeciesNames[static_cast<std::size_t>(species)];
  // The same spacing as SpeciesTitleLine, but it comes before the yellow sequence, so "Walleye"
  // stands after 36 spaces.
  lines.Add(Spaces(40 + name.size() / 2 - name.size()) + std::string(kYellow) + std::string(name));
  lines.Add(Spaces(30) + std::string(kBrightMagenta) + Dashes(19));
  lines.Add(Spaces(16) + std::string(kBrightWhite) + TrophyColumnTitles());
  lines.Add(Spaces(14) + std::string(kBrightMagenta) + TrophyColumnRules());
  for (int entry = 1; entry <= 3; ++entry) {
    // TrophyRow already carries its 6 leading spaces, so the cyan sequence goes in front of them.
    lines.Add(std::string(kBrightCyan) + TrophyRow(recordFish.Entry(species, entry), NameForAnsiFile));
  }
  // Two blank lines close each section and bring it to nine lines: four titles, three rows and two
  // blanks.
  lines.Add();
  lines.Add();
}

}  // namespace

std::string ColourBulletin(const TournamentTable& tournament, const RecordFishTable& recordFish) {
  BulletinLines lines;
  lines.Add(std::string(kBrightGreen) + Spaces(14) + "M i r e l u n d");
  lines.Add();
  lines.Add(Spaces(16) + Joined({kBrightWhite, ">", kBrightMagenta, kLightShade, kMediumShade, kFullBlock,
                                 kBrightWhite, ">", kWhite, kDegree, kBrightWhite}) +
            Spaces(15) + "Tournament");
  lines.Add(Spaces(41) + std::string(kBrightWhite) + "&" + Spaces(12) + std::string(kWhite) + Spaces(2) +
            std::string(kDegree));
  lines.Add(Spaces(34) + std::string(kBrightWhite) + "Record Fish Report" + Spaces(4) +
            Joined({kBrightWhite, "<", kBrightBlue, kFullBlock, kMediumShade, kLightShade, kBrightWhite, "<"}));
  lines.Add();
  lines.Add();
  lines.Add();
  lines.Add(Spaces(26) + std::string(kYellow) + "Last Weeks Tournament Winners");
  lines.Add(Spaces(24) + std::string(kBrightMagenta) + Dashes(33));
  lines.Add(Spaces(16) + std::string(kBrightWhite) + TournamentColumnTitles());
  lines.Add(Spaces(13) + std::string(kBrightMagenta) + Dashes(56));
  AddTournamentRows(lines, tournament, /*lastWeek=*/true);
  lines.Add();
  lines.Add();
  lines.Add(std::string(kYellow) + Spaces(32) + "This Weeks Standings");
  lines.Add(std::string(kBrightMagenta) + Spaces(29) + Dashes(24));
  lines.Add(std::string(kBrightWhite) + Spaces(16) + TournamentColumnTitles());
  lines.Add(std::string(kBrightMagenta) + Spaces(14) + Dashes(56));
  AddTournamentRows(lines, tournament, /*lastWeek=*/false);
  lines.Add();
  lines.Add();
  lines.Add();
  lines.Add(std::string(kYellow) + Spaces(30) + "Top Three Trophy Fish");
  lines.Add(std::string(kBrightMagenta) + Spaces(28) + Dashes(25));
  lines.Add();
  // The first section starts at line index 30, so species n starts at 30 + 9 × (n - 1).
  for (int species = 1; species <= kSpeciesCount; ++species) AddSpeciesSection(lines, species, recordFish);
  // This line carries no sequence of its own, so it shows in the last row's cyan.
  lines.Add(Spaces(24) + "---  End Of Fishing Report  ---");
  return lines.Take();
}

}  // namespace mirelund
