#include "creelog/bulletins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "creelog/bulletin_text.h"
#include "tests/support/ansi_text.h"

namespace mirelund {
namespace {

// The lines of a bulletin; fails the test on a line not ended by CR LF.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << "lone CR or LF in line " << lines.size();
    start = end + 2;
  }
  return lines;
}

TEST(Bulletins, AllZeroDataGivesOpenRecordsInBoth) {
  const TournamentTable tournament;
  const RecordFishTable recordFish;
  const std::string plain = PlainBulletin(tournament, recordFish);
  const std::string colour = ColourBulletin(tournament, recordFish);
  const std::vector<std::string> plainLines = SplitLines(plain);
  const std::vector<std::string> colourLines = SplitLines(colour);
  ASSERT_EQ(plainLines.size(), 176u);
  ASSERT_EQ(colourLines.size(), 175u);

  const std::string openRow = Spaces(6) + "       record open" + Spaces(7) + " " + WeightText(0) + Spaces(3) + Spaces(12);
  for (int species = 0; species < 16; ++species) {
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(plainLines[static_cast<std::size_t>(31 + species * 9 + 4 + row)], openRow);
      EXPECT_EQ(colourLines[static_cast<std::size_t>(30 + species * 9 + 4 + row)], "\x1b[1;36m" + openRow);
    }
  }
  EXPECT_EQ(plainLines.back(), Spaces(24) + "---  End Of Fishing Report  ---");
  EXPECT_EQ(colourLines.back(), plainLines.back());
  // The colour bulletin leaves its last colour in force.
  EXPECT_EQ(colour.find("\x1b[0m"), std::string::npos);
}

TEST(Bulletins, ColourBulletinShowsThePlainTextInTheSameColumns) {
  TournamentTable tournament = TournamentTable::AllEmpty();
  tournament.ThisWeek(2).Score = 1234;
  RecordFishTable recordFish;
  recordFish.Entry(10, 1).Name.SetText("Ann");
  recordFish.Entry(10, 1).Lake.SetText("Deep Lake");
  const std::vector<std::string> plain = SplitLines(PlainBulletin(tournament, recordFish));
  const std::vector<std::string> colour = SplitLines(ColourBulletin(tournament, recordFish));

  // Species sections: same visible text line for line (plain line 32 is colour line 31).
  for (std::size_t line = 30; line < 175; ++line) EXPECT_EQ(WithoutColours(colour[line]), plain[line + 1]) << line;
  EXPECT_EQ(colour[30 + 9], Spaces(36) + "\x1b[1;33mWalleye");
  EXPECT_NE(plain[31 + 9 * 9].find("Brown Trout"), std::string::npos);

  // Tournament rows: the place label two columns further right (visible column 18).
  const std::size_t plainRows[] = {13, 14, 15, 22, 23, 24};
  const std::size_t colourRows[] = {12, 13, 14, 21, 22, 23};
  for (int i = 0; i < 6; ++i) {
    const std::string shown = WithoutColours(colour[colourRows[i]]);
    EXPECT_EQ(shown, "  " + plain[plainRows[i]]) << i;
    EXPECT_EQ(shown.find_first_not_of(' '), 17u) << i;
  }
  EXPECT_NE(plain[23].find("  1234  "), std::string::npos);
}

// A window title, a bell, a screen clearing and a heart (3), then BS, CR, LF, FF, DEL, NUL, TAB
// and SUB: 23 bytes a caller typed into the door as a name.
const std::string kHostileName = std::string("\x1b]2;PWNED\x07\x1b[2J\x03\x08\r\n\x0c\x7f") + '\0' + "\t\x1a";

// Both bulletins with the hostile name, and with a harmless one of the same length, as the
// angler and lake of a record fish and as a tournament leader.
struct BulletinPair {
  std::string hostile;
  std::string harmless;
};
BulletinPair BulletinsWithName(std::string (*bulletin)(const TournamentTable&, const RecordFishTable&)) {
  const auto made = [&](const std::string& name) {
    TournamentTable tournament = TournamentTable::AllEmpty();
    tournament.ThisWeek(1).Name.SetText(name);
    tournament.LastWeek(3).Name.SetText(name);
    RecordFishTable recordFish;
    recordFish.Entry(4, 2).Name.SetText(name);
    recordFish.Entry(4, 2).Lake.SetText(name);
    recordFish.Entry(4, 2).Weight = 99;
    return bulletin(tournament, recordFish);
  };
  return {made(kHostileName), made(std::string(kHostileName.size(), 'x'))};
}

TEST(Bulletins, ANamesControlBytesNeverReachACaller) {
  // '?' stands for each byte a terminal would act on; the plain bulletin takes the heart too.
  TournamentEntry entry;
  entry.Name.SetText(kHostileName);
  EXPECT_EQ(TournamentRowText(1, entry, NameForPlainFile).substr(6, 25), "?]2;PWNED??[2J?????????  ");
  EXPECT_EQ(TournamentRowText(1, entry, NameForAnsiFile).substr(6, 25), "?]2;PWNED??[2J\x03????????  ");

  for (const auto& [kind, bulletin] :
       {std::pair<std::string, std::string (*)(const TournamentTable&, const RecordFishTable&)>{"plain", PlainBulletin},
        {"colour", ColourBulletin}}) {
    const BulletinPair made = BulletinsWithName(bulletin);
    const std::vector<std::string> hostile = SplitLines(made.hostile);
    const std::vector<std::string> harmless = SplitLines(made.harmless);
    ASSERT_EQ(hostile.size(), harmless.size()) << kind;
    for (std::size_t line = 0; line < hostile.size(); ++line) {
      EXPECT_EQ(hostile[line].size(), harmless[line].size()) << kind << " line " << line << ": the columns stay";
    }
    // Our colour sequences are the only escapes; nothing else acts on the terminal.
    EXPECT_EQ(std::count(made.hostile.begin(), made.hostile.end(), '\x1b'),
              std::count(made.harmless.begin(), made.harmless.end(), '\x1b')) << kind;
    for (const std::string& line : hostile) {
      const std::string shown = WithoutColours(line);
      EXPECT_EQ(shown.find_first_of(std::string("\x00\x07\x08\x09\x0a\x0c\x0d\x1a\x1b\x7f", 10)), std::string::npos)
          << kind << ": " << shown;
      if (kind == "plain") {
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return (c >= 0 && c < 32) || c == 127; })) << line;
      }
    }
  }
  const std::string colour = BulletinsWithName(ColourBulletin).hostile;
  EXPECT_EQ(std::count(colour.begin(), colour.end(), '\x03'), 4) << "the heart shows as a glyph in each of 4 places";
}

}  // namespace
}  // namespace mirelund
