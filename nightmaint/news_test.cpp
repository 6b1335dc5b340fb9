/*
 * Pins down the handling of FISHNEWS.DAT byte for byte: the box lines IssueBoxLines builds, which
 * lines CountIssues takes for issues, and what UpdateNews leaves on disk. The helpers build the
 * expected text from IssueBoxLines itself. So the update tests check placement, trimming and line
 * ends, and they do not check the box layout a second time. Each update goes through the fixture's
 * directory and PutInPlace, because the staged replacement reaches the file only there.
 */
#include "nightmaint/news.h"

#include "nightmaint/daily_jobs.h"
#include "nightmaint/job_test_fixture.h"

namespace mirelund {
namespace {

// Four spaces, a corner, 42 bars and a corner come to 48 bytes, the width of every box line.
const std::string kTop = "    \xda" + std::string(42, '\xc4') + "\xbf";
const std::string kBottom = "    \xc0" + std::string(42, '\xc4') + "\xd9";

std::string Box(const GameDate& date, int weather) {
  std::string text;
  for (const std::string& line : IssueBoxLines(date, weather)) text += line + "\r\n";
  return text;
}

// What a run appends: two line breaks, the box, an empty line.
std::string Issue(const GameDate& date, int weather) { return "\r\n\r\n" + Box(date, weather) + "\r\n"; }

// Gives raw bytes for the functions that take a span.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(IssueBox, LinesAreByteExact) {
  const GameDate friday{2026, 1, 9, 5};
  const std::vector<std::string> expected = {
      kTop,
      "    \xb3          The MRL Fishing Herald          \xb3",
      "    \xb3                    Fr                    \xb3",
      "    \xb3              Jan.  9, 2026               \xb3",
      "    \xb3     Weather Forcast : Partly Cloudy      \xb3",
      kBottom,
  };
  EXPECT_EQ(IssueBoxLines(friday, 2), expected);
  for (const std::string& line : expected) EXPECT_EQ(line.size(), 48u);

  // The day is right-aligned in two places: 15 fills both, while 9 gets a leading space, as in
  // "Jan.  9".
  EXPECT_EQ(IssueBoxLines(GameDate{2026, 12, 15, 2}, 3)[3], "    \xb3              Dec. 15, 2026               \xb3");
  EXPECT_EQ(IssueBoxLines(GameDate{2026, 12, 15, 2}, 3)[4], "    \xb3     Weather Forcast :     Cloudy         \xb3");
  EXPECT_EQ(IssueBoxLines(GameDate{2026, 12, 15, 0}, 1)[2], "    \xb3                   Sun                    \xb3");
}

TEST(IssueCount, CountsLinesWhoseFifthCharacterIsTheBottomCorner) {
  struct Case {
    std::string text;
    int count;
  } cases[] = {
      {"", 0},
      {kBottom + "\r\n" + kBottom + "\r\n", 2},
      {"abcd\xc0 news line of the door\r\n", 1},  // the door's line counts as well
      {"\xc0\xc0\xc0\xc0\r\n", 0},                  // fewer than five characters
      {kBottom + "\n" + kBottom, 2},              // bare line feeds, no end after the last
      {kBottom + "\r\n\x1a" + kBottom + "\r\n", 1},  // the text ends at the end-of-file mark
      {std::string(90, 'x') + "\r\n" + kBottom, 1},
  };
  // In the case with the end-of-file mark, counting stops at the mark, so the border after it is
  // not counted; in the last case the 90-character line is cut to 80 and still ends before the
  // border.
  for (const Case& c : cases) EXPECT_EQ(CountIssues(Bytes(c.text)), c.count) << c.text;
}

class UpdateNewsTest : public JobTest {
 protected:
  void Update(const GameDate& date, std::uint8_t weather = 1) {
    auto run = Run(date, weather);
    // UpdateNews only stages the new text; the file changes once PutInPlace commits it.
    StagedReplacement news = UpdateNews(run);
    PutInPlace(directory_, std::span(&news, 1));
  }
};

TEST_F(UpdateNewsTest, MissingFileStartsWithTheTitleAndTheDaysBox) {
  Update(Day(5), 3);
  EXPECT_EQ(Output(), "Updateing Fishing Herald\r\n");
  EXPECT_EQ(ReadText("FISHNEWS.DAT"), "New Mirelund Herald\r\n" + Issue(Day(5), 3));
  EXPECT_EQ(Names(), std::vector<std::string>{"FISHNEWS.DAT"});
}

TEST_F(UpdateNewsTest, OldestIssueGoesOnceMoreThanTwoBoxesStand) {
  const std::string longLine = std::string(100, 'L');
  std::string file = "New Mirelund Herald\r\n";
  std::vector<std::string> issues;
  for (int day = 1; day <= 5; ++day) issues.push_back(Issue(Day(day), 1) + "News of day " + std::to_string(day) + "\r\n");
  issues[1] += longLine + "\r\n";

  struct Case {
    int boxes;
    std::string expectedStart;  // the file before the new issue
  } cases[] = {
      {0, "New Mirelund Herald\r\n"},
      {2, "New Mirelund Herald\r\n" + issues[0] + issues[1]},
      // Everything up to the first bottom border goes; the long line is cut to 80.
      {3, "\r\nNews of day 1\r\n" + issues[1].substr(0, issues[1].size() - 102) + std::string(80, 'L') + "\r\n" +
              issues[2]},
      {5, "\r\nNews of day 1\r\n" + issues[1].substr(0, issues[1].size() - 102) + std::string(80, 'L') + "\r\n" +
              issues[2] + issues[3] + issues[4]},
  };
  for (const Case& c : cases) {
    std::string before = "New Mirelund Herald\r\n";
    for (int i = 0; i < c.boxes; ++i) before += issues[static_cast<std::size_t>(i)];
    WriteFile("FISHNEWS.DAT", before);
    Update(Day(20), 2);
    const std::string after = ReadText("FISHNEWS.DAT");
    EXPECT_EQ(after, c.expectedStart + Issue(Day(20), 2)) << c.boxes << " boxes";
    // The count grows to three and then holds: a run with three or more boxes drops one and adds
    // one, so five boxes stay five.
    EXPECT_EQ(CountIssues(Bytes(after)), c.boxes < 3 ? c.boxes + 1 : c.boxes) << c.boxes << " boxes";
  }
}

TEST_F(UpdateNewsTest, NewIssueReplacesAnEndOfFileMarkNearTheEnd) {
  struct Case {
    std::string before;
    std::string kept;
  } cases[] = {
      {"Title\r\nnews\r\n\x1a", "Title\r\nnews\r\n"},
      {"Title\r\n\x1a\x1a junk", "Title\r\n"},
      // A mark further back than 128 bytes is not looked for: the text is appended after all.
      {"a\x1a" + std::string(128, 'b'), "a\x1a" + std::string(128, 'b')},
      {"no line end", "no line end"},
  };
  for (const Case& c : cases) {
    WriteFile("FISHNEWS.DAT", c.before);
    Update(Day(6));
    EXPECT_EQ(ReadText("FISHNEWS.DAT"), c.kept + Issue(Day(6), 1));
  }
}

TEST_F(UpdateNewsTest, DroppingAnIssueReadsLinesTheWayTheDoorWritesThem) {
  // Bare line feeds, and an end-of-file mark before the last 128 bytes: the trimmed text
  // ends at the mark and every line gets CR LF.
  std::string before = kBottom + "\nfirst\n" + kBottom + "\n" + kBottom + "\nlast";
  before += "\x1a" + std::string(200, 'z');
  WriteFile("FISHNEWS.DAT", before);
  Update(Day(8));
  // Three borders come before the mark, so the first is dropped; reading stops at the mark, the
  // 200 z's go, and the trimmed text has no mark left, so the box goes at its end.
  EXPECT_EQ(ReadText("FISHNEWS.DAT"), "first\r\n" + kBottom + "\r\n" + kBottom + "\r\nlast\r\n" + Issue(Day(8), 1));
}

TEST_F(UpdateNewsTest, SteadyStateHoldsThreeBoxes) {
  // From day 4 on, each run finds three boxes and drops the oldest; days 8, 9 and 10 get weathers
  // 3, 1 and 2.
  for (int day = 1; day <= 10; ++day) Update(Day(day), static_cast<std::uint8_t>(day % 3 + 1));
  const auto after = ReadFile("FISHNEWS.DAT");
  EXPECT_EQ(CountIssues(after), 3);
  // The leading CR LF is the empty line that followed day 7's bottom border; the title went with
  // the first dropped issue.
  EXPECT_EQ(ReadText("FISHNEWS.DAT"), "\r\n" + Issue(Day(8), 3) + Issue(Day(9), 1) + Issue(Day(10), 2));
}

}  // namespace
}  // namespace mirelund
