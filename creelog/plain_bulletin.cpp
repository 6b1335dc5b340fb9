/*
 * Builds the plain-text bulletin as one string: a title block, last week's tournament winners,
 * this week's standings, the top three trophy fish for each species, then an end line. Every line
 * goes into a BulletinLines in the order it should appear, indented by a fixed run of Spaces, and
 * Take hands back the whole text. Both tournament tables go through AddTournamentRows and differ
 * only in which week they read. Each species section reads its three rows from the record fish
 * table.
 */
#include "common/species.h"
#include "creelog/bulletin_text.h"
#include "creelog/bulletins.h"

namespace mirelund {

namespace {

// The three places of one week, in file order, never sorted.
void AddTournamentRows(BulletinLines& lines, const TournamentTable& tournament, bool lastWeek) {
  // Places are 1-based, 1 through kTournamentPlaces inclusive, and each one goes to LastWeek or
  // ThisWeek as is.
  for (std::size_t place = 1; place <= kTournamentPlaces; ++place) {
    const TournamentEntry& entry = lastWeek ? tournament.LastWeek(place) : tournament.ThisWeek(place);
    lines.Add(Spaces(15) + TournamentRowText(place, entry));
  }
}

void AddSpeciesSection(BulletinLines& lines, int species, const RecordFishTable& recordFish) {
  // The species number from PlainBulletin (1 to kSpeciesCount) indexes kBulletinSpeciesNames
  // directly, so this file never reads element 0 of that table.
  lines.Add(SpeciesTitleLine(kBulletinSpeciesNames[static_cast<std::size_t>(species)]));
  lines.Add(Spaces(30) + Dashes(19));
  lines.Add(Spaces(16) + TrophyColumnTitles());
  lines.Add(Spaces(14) + TrophyColumnRules());
  // Entries 1 to 3 are the top three trophy fish of this species, one row each; the two blank
  // lines after them part this section from the next.
  for (int entry = 1; entry <= 3; ++entry) lines.Add(TrophyRow(recordFish.Entry(species, entry)));
  lines.Add();
  lines.Add();
}

}  // namespace

std::string PlainBulletin(const TournamentTable& tournament, const RecordFishTable& recordFish) {
  BulletinLines lines;
  lines.Add();
  lines.Add();
  lines.Add(Spaces(13) + "M i r e l u n d");
  lines.Add();
  lines.Add(Spaces(35) + "Tournament ");
  lines.Add(Spaces(39) + "&");
  lines.Add(Spaces(31) + "Record Fish Report");
  lines.Add();
  lines.Add();
  lines.Add(Spaces(26) + "Last Weeks Tournament Winners");
  lines.Add(Spaces(24) + Dashes(33));
  lines.Add(Spaces(14) + TournamentColumnTitles());
  lines.Add(Spaces(12) + Dashes(56));
  AddTournamentRows(lines, tournament, /*lastWeek=*/true);
  lines.Add();
  lines.Add();
  lines.Add(Spaces(31) + "This Weeks Standings");
  lines.Add(Spaces(29) + Dashes(24));
  lines.Add(Spaces(14) + TournamentColumnTitles());
  lines.Add(Spaces(12) + Dashes(56));
  AddTournamentRows(lines, tournament, /*lastWeek=*/false);
  lines.Add();
  lines.Add();
  lines.Add();
  lines.Add(Spaces(30) + "Top Three Trophy Fish");
  lines.Add(Spaces(28) + Dashes(25));
  lines.Add();
  // Species run 1 through kSpeciesCount inclusive, and each section ends in two blank lines, so
  // the end line comes straight after them.
  for (int species = 1; species <= kSpeciesCount; ++species) AddSpeciesSection(lines, species, recordFish);
  lines.Add(Spaces(24) + "---  End Of Fishing Report  ---");
  return lines.Take();
}

}  // namespace mirelund
