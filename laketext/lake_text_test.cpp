/*
 * Checks the lake text both ways. Each test builds lake maps through LakeMapRecord and
 * ComputeCoverRatings, turns them to text with LakeToText, and either reads the text straight back
 * with LakeFromText or first edits its lines through LinesOf and JoinLines. The round trip covers
 * ordinary, odd and random maps. The other tests check the layout of an ordinary text, the marking
 * of odd cells, fresh ratings after an edit, a bare hand drawing, and the line and column at which
 * each fault in a text is reported.
 */
#include "laketext/lake_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/cover_rating.h"
#include "tests/support/broken_utf8.h"

namespace mirelund {
namespace {

// The map as the editor's save leaves a new lake, with ratings computed, unlike the bare
// NewLake().Encode() that the round trip also tries.
LakeMapBytes SavedNewLake() {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  ComputeCoverRatings(lake);
  return lake.Encode();
}

// A lake as the editor saves it, with some of every cover, depths and an island.
LakeMapRecord DrawnLake() {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.lakeType = 7;
  lake.boatStart = static_cast<std::uint16_t>(CellIndex(5, 9));
  lake.lakeName.SetText("Pike Narrows");
  const std::uint16_t covers[] = {0x000, 0x110, 0x220, 0x330, 0x440, 0x550, 0x010,
                                  0x020, 0x030, 0x040, 0x050, 0x060, 0x070};
  // Rows 2 to 29 and columns 2 to 39 are the 28 by 38 cells inside the land ring: one grid line
  // per row and one character per cell. Depth rises by one for every nine steps of row plus column
  // and wraps at 8. Row 2, column 2 gives depth 4 / 9 = 0 and cover index (14 + 2) % 13 = 3, so
  // the cell is 0x330.
  for (int row = 2; row <= 29; ++row) {
    for (int column = 2; column <= 39; ++column) {
      const unsigned depth = static_cast<unsigned>((row + column) / 9 % 8);
      lake.CellAt(row, column) = static_cast<std::uint16_t>(covers[(row * 7 + column) % 13] | depth);
    }
  }
  for (int column = 10; column <= 14; ++column) lake.CellAt(12, column) = kLandCell;
  // Ratings are computed after the island is drawn, so the land and its neighbours carry what a
  // save would give, and the text needs no rating grid.
  ComputeCoverRatings(lake);
  return lake;
}

// Splits at each LF and keeps the line ends as written, so a CR before an LF stays on its line.
// Anything after the last LF is dropped, which loses nothing from LakeToText's texts because they
// end in LF.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Ends every line with LF, the inverse of LinesOf, so an edited list reads back as a whole text.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The line number (from 1) of the first line that starts with `prefix`.
int LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(prefix)) return static_cast<int>(i) + 1;
  }
  // 0 means no line matched, since real line numbers start at 1.
  return 0;
}

TEST(LakeText, EveryMapComesBackByteForByte) {
  std::vector<LakeMapBytes> maps = {SavedNewLake(), LakeMapRecord::NewLake().Encode(), DrawnLake().Encode()};
  LakeMapBytes zeros{};
  maps.push_back(zeros);
  LakeMapBytes ones;
  ones.fill(0xFF);
  maps.push_back(ones);

  // Odd corners of an otherwise ordinary lake: each takes its own extra line.
  const auto odd = [&](auto change) {
    LakeMapRecord lake = DrawnLake();
    change(lake);
    maps.push_back(lake.Encode());
  };
  odd([](LakeMapRecord& lake) { lake.lakeName.raw = {3, 'A', 0, 'B', 'x'}; });          // a NUL in the name
  odd([](LakeMapRecord& lake) { lake.lakeName.raw.fill('Z'); });                        // length byte 90
  odd([](LakeMapRecord& lake) { lake.lakeName.raw[0] = 26; });                          // length just beyond
  odd([](LakeMapRecord& lake) { lake.lakeName.SetText("Bay"); lake.lakeName.raw[20] = 7; });  // a tail
  odd([](LakeMapRecord& lake) { lake.lakeName.SetText(""); });
  odd([](LakeMapRecord& lake) { lake.lakeName.SetText(" \"Quoted\" "); });
  odd([](LakeMapRecord& lake) { lake.lakeName.SetText("\x01\x7F\xFA\xFF\x0D\x0A#:"); });
  odd([](LakeMapRecord& lake) { lake.lakeType = 0; lake.boatStart = 0; });
  odd([](LakeMapRecord& lake) { lake.lakeType = 65535; lake.boatStart = 1201; });
  odd([](LakeMapRecord& lake) { lake.CellAt(1, 7) = 0x0000; });                         // water on the ring
  odd([](LakeMapRecord& lake) { lake.CellAt(6, 6) = 0xFFF3; lake.CellAt(6, 8) = 0xF22F; });
  odd([](LakeMapRecord& lake) { lake.CellAt(9, 9) = 0x5E8C; });                         // codes never written
  // Flipping bit 0x1000 of a computed cell leaves a value the save did not write there, and it
  // must still come back unchanged.
  odd([](LakeMapRecord& lake) { lake.CellAt(9, 9) = static_cast<std::uint16_t>(lake.CellAt(9, 9) ^ 0x1000); });
  odd([](LakeMapRecord& lake) { lake.CellAt(4, 4) = 0x0FFF; });                         // land rated 0

  // A fixed seed keeps the 300 random maps the same on every run, so a failing map number points
  // at the same bytes again.
  std::mt19937 random(20261213);
  for (int i = 0; i < 300; ++i) {
    LakeMapBytes bytes;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    maps.push_back(bytes);
  }

  for (std::size_t i = 0; i < maps.size(); ++i) {
    const std::string text = LakeToText(maps[i], "LAKEMAP.TST");
    // The text goes into the failure message, so a map that does not come back can be read off at
    // once.
    EXPECT_EQ(LakeFromText(text), maps[i]) << "map " << i << ":\n" << text;
  }
}

TEST(LakeText, AFileNameOfControlBytesStaysInItsRemark) {
  const LakeMapBytes map = DrawnLake().Encode();
  // The source holds ESC, an LF and BEL. Written as is, the LF would put "type: 9" on a line of
  // its own, to be read as the lake type. The remark must show each of them as a code page 437
  // glyph instead, and the read-back confirms that the map is unchanged.
  const std::string text = LakeToText(map, "LAKEMAP.\x1b]2\ntype: 9\a");
  const std::string remark = LinesOf(text)[0];
  EXPECT_TRUE(remark.starts_with("# Lake map LAKEMAP.\u2190]2\u25D9type: 9\u2022 as text")) << remark;
  EXPECT_EQ(LakeFromText(text), map);
}

TEST(LakeText, AnOrdinaryLakeShowsOnlyItsGrids) {
  const std::string text = LakeToText(DrawnLake().Encode(), "LAKEMAP.PIK");
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ(text.find("rating:"), std::string::npos);
  EXPECT_EQ(text.find("cell:"), std::string::npos);
  EXPECT_EQ(text.find("name tail:"), std::string::npos);
  EXPECT_NE(text.find("\nname: Pike Narrows\ntype: 7\nboat: 5 9\ndepth:\n"), std::string::npos);
  const int depth = LineStarting(lines, "depth:");
  const int cover = LineStarting(lines, "cover:");
  // The cover heading comes right after the depth heading and its 28 grid lines.
  ASSERT_EQ(cover, depth + 29);
  // 38 characters means the land ring is left out, so the first grid line is row 2 and index 0 is
  // column 2.
  EXPECT_EQ(lines[depth].size(), 38u);
  EXPECT_EQ(lines[depth + 10].substr(8, 5), "#####");  // the island, row 12 columns 10..14
  EXPECT_EQ(lines[cover + 10].substr(8, 5), "#####");
  // Nothing follows the cover grid's 28 lines: no rating, cell or name tail line.
  EXPECT_EQ(static_cast<int>(lines.size()), cover + 28);
}

TEST(LakeText, OddCellsAreMarkedAndListed) {
  LakeMapRecord lake = DrawnLake();
  // 0x5E8C is no code the grids can draw, so it shows as ? and comes with a cell line of its own.
  lake.CellAt(9, 9) = 0x5E8C;
  lake.CellAt(1, 1) = 0x0000;  // the ring is then drawn whole
  const std::vector<std::string> lines = LinesOf(LakeToText(lake.Encode()));
  const int depth = LineStarting(lines, "depth:");
  EXPECT_EQ(lines[depth].size(), 40u);
  // With the ring drawn, index 0 is column 1, and the ring's water cell 0x0000 shows as depth 1.
  EXPECT_EQ(lines[depth][0], '1');
  // With the ring drawn, row 9 is the ninth grid line and column 9 is index 8.
  EXPECT_EQ(lines[depth + 8][8], '?');
  EXPECT_NE(LineStarting(lines, "cell: 9 9 5E8C"), 0);
  EXPECT_NE(LineStarting(lines, "rating:"), 0);  // the ring's water cell keeps rating 0 only so
}

TEST(LakeText, RedrawnCellsGetFreshRatings) {
  const LakeMapRecord saved = DrawnLake();
  std::vector<std::string> lines = LinesOf(LakeToText(saved.Encode()));
  const int depth = LineStarting(lines, "depth:");
  const int cover = LineStarting(lines, "cover:");
  // Row 20, column 20 made land in both grids.
  lines[depth + 18][18] = '#';
  lines[cover + 18][18] = '#';
  LakeMapRecord expected = saved;
  expected.CellAt(20, 20) = kLandCell;
  ComputeCoverRatings(expected);
  // The text has no rating grid, so LakeFromText computes every rating afresh, and the result must
  // equal a save of the edited lake.
  EXPECT_EQ(LakeFromText(JoinLines(lines)), expected.Encode());
  int changed = 0;  // the island's own cell, and neighbours whose ratings moved
  for (std::size_t k = 0; k < saved.cells.size(); ++k) changed += expected.cells[k] != saved.cells[k];
  // A count above 1 shows that the read changed more than the one redrawn cell.
  EXPECT_GT(changed, 1);
}

TEST(LakeText, AHandDrawingNeedsOnlyItsGrids) {
  // CR LF line ends, a remark, the cover grid before the depth grid, and no name, type or boat
  // line; the result shows that the keys left out take NewLake's values.
  std::string text = "# a pond\r\ncover:\r\n";
  for (int row = 0; row < 28; ++row) text += std::string(38, row == 5 ? 'W' : '.') + "\r\n";
  text += "depth:\r\n";
  // The depth character 3 stands for the low bits 2, as the expected cells 0x0222 and 0x0002 show.
  for (int row = 0; row < 28; ++row) text += std::string(38, '3') + "\r\n";
  LakeMapRecord expected = LakeMapRecord::NewLake();
  for (int row = 2; row <= 29; ++row) {
    for (int column = 2; column <= 39; ++column) {
      expected.CellAt(row, column) = row == 7 ? 0x0222 : 0x0002;
    }
  }
  ComputeCoverRatings(expected);
  EXPECT_EQ(LakeFromText(text), expected.Encode());
}

// One faulty text, with the place and the words LakeFromText must refuse it with.
struct BadText {
  const char* what;
  std::string (*make)(std::vector<std::string> lines);  // the faulty text from a good one
  // Line and column count from 1, as LakeTextError reports them.
  int line;
  int column;
  // Only has to appear somewhere in the error's message.
  const char* message;
};

// The good text's lines: 5 remarks, name (6), type (7), boat (8), depth: (9), 28 grid lines,
// cover: (38), 28 grid lines; a line added at the end is line 67.
const BadText kBadTexts[] = {
    {"unknown key", [](auto l) { l[6] = "tpye: 3"; return JoinLines(l); }, 7, 1, "unknown key \"tpye\""},
    {"no colon", [](auto l) { l[6] = "type 3"; return JoinLines(l); }, 7, 1, "expected \"key: value\""},
    {"type not a number", [](auto l) { l[6] = "type: three"; return JoinLines(l); }, 7, 7, "a lake type is a whole number"},
    {"type too big", [](auto l) { l[6] = "type: 65536"; return JoinLines(l); }, 7, 7, "from 0 to 65535"},
    {"type twice", [](auto l) { l.push_back("type: 2"); return JoinLines(l); }, 67, 1, "given twice (first on line 7)"},
    {"boat row", [](auto l) { l[7] = "boat: 31 4"; return JoinLines(l); }, 8, 7, "a row is a whole number from 1 to 30"},
    {"boat column", [](auto l) { l[7] = "boat: 3  0"; return JoinLines(l); }, 8, 10, "a column is a whole number from 1 to 40"},
    {"boat one number", [](auto l) { l[7] = "boat: 3"; return JoinLines(l); }, 8, 6, "expected \"boat: ROW COLUMN\""},
    {"name too long", [](auto l) { l[5] = "name: " + std::string(26, 'x'); return JoinLines(l); }, 6, 32, "at most 25 characters"},
    {"name not in code page 437", [](auto l) { l[5] = "name: Lake \xE2\x82\xAC"; return JoinLines(l); }, 6, 12, "not in the PC character set"},
    {"name not UTF-8", [](auto l) { l[5] = "name: \xC3(x"; return JoinLines(l); }, 6, 7, "not UTF-8"},
    {"two names", [](auto l) { l.push_back("name bytes: 41"); return JoinLines(l); }, 67, 1, "the name is given twice"},
    {"tail too long", [](auto l) { std::string tail = "name tail:"; for (int i = 0; i < 22; ++i) tail += " 41"; l.push_back(tail); return JoinLines(l); }, 67, 1, "more than 25 characters"},
    {"tail not hex", [](auto l) { l.push_back("name tail: 4G"); return JoinLines(l); }, 67, 12, "two hexadecimal digits"},
    {"short grid line", [](auto l) { l[12].pop_back(); return JoinLines(l); }, 13, 38, "holds 38 characters"},
    {"first grid line of 39", [](auto l) { l[9] += "#"; return JoinLines(l); }, 10, 1, "38 characters (40 with the land ring), this one 39"},
    {"bad depth", [](auto l) { l[14][5] = '9'; return JoinLines(l); }, 15, 6, "a depth is 1 to 8"},
    {"bad cover", [](auto l) { l[44][3] = 'x'; return JoinLines(l); }, 45, 4, "a cover is one of"},
    {"land in the depth grid only", [](auto l) { l[14][5] = '#'; return JoinLines(l); }, 44, 6, "depth grid shows land"},
    {"land in the cover grid only", [](auto l) { l[44][5] = '#'; return JoinLines(l); }, 45, 6, "depth grid shows water"},
    {"? in one grid only", [](auto l) { l[14][5] = '?'; return JoinLines(l); }, 44, 6, "marked ? in every grid"},
    {"? without a cell line", [](auto l) { l[14][5] = '?'; l[43][5] = '?'; return JoinLines(l); }, 15, 6, "no \"cell:\" line gives this cell (row 7, column 7)"},
    {"cell line for a drawn cell", [](auto l) { l.push_back("cell: 7 7 0001"); return JoinLines(l); }, 67, 1, "not marked ? in the grids"},
    {"cell line on the left-out ring", [](auto l) { l.push_back("cell: 1 1 0000"); return JoinLines(l); }, 67, 1, "leave out the land ring"},
    {"cell word too long", [](auto l) { l.push_back("cell: 7 7 12345"); return JoinLines(l); }, 67, 11, "1 to 4 hexadecimal digits"},
    {"grid cut short", [](auto l) { l.resize(50); return JoinLines(l); }, 51, 1, "the grid ends after 12 of its 28 lines"},
    {"no cover grid", [](auto l) { l.resize(37); return JoinLines(l); }, 38, 1, "no cover grid"},
    {"text after a heading", [](auto l) { l[8] = "depth: 3"; return JoinLines(l); }, 9, 8, "the grid starts on the next line"},
    {"grids of two sizes", [](auto l) { l.push_back("rating:"); for (int i = 0; i < 30; ++i) l.push_back(std::string(40, 'F')); return JoinLines(l); }, 67, 1, "differ in size"},
    {"bad rating", [](auto l) { l.push_back("rating:"); for (int i = 0; i < 28; ++i) l.push_back(std::string(38, i == 3 ? 'G' : 'A')); return JoinLines(l); }, 71, 1, "a rating is a hexadecimal digit"},
};

// The text of a new lake named "Pond", as lines.
std::vector<std::string> GoodLines() {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  // Clearing the whole name field first leaves no bytes after "Pond". The text then needs no name
  // tail line and stays at the 66 lines that kBadTexts' numbers count on.
  lake.lakeName.raw.fill(0);
  lake.lakeName.SetText("Pond");
  ComputeCoverRatings(lake);
  return LinesOf(LakeToText(lake.Encode()));
}

TEST(LakeText, FaultsNameTheirLineAndColumn) {
  const std::vector<std::string> good = GoodLines();
  // These checks pin down the layout the table's line numbers assume; if it moved, every row would
  // expect the wrong place.
  ASSERT_EQ(good.size(), 66u);
  ASSERT_EQ(good[8], "depth:");
  ASSERT_EQ(good[37], "cover:");
  for (const BadText& bad : kBadTexts) {
    try {
      // Any exception other than LakeTextError leaves the test and fails it.
      LakeFromText(bad.make(good));
      ADD_FAILURE() << bad.what << ": taken";
    } catch (const LakeTextError& error) {
      EXPECT_EQ(error.Line(), bad.line) << bad.what << ": " << error.what();
      EXPECT_EQ(error.Column(), bad.column) << bad.what << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << bad.what << ": " << error.what();
    }
  }
}

TEST(LakeText, ANameInBrokenUtf8IsRefusedWhereItBreaks) {
  const std::vector<std::string> good = GoodLines();
  for (const BrokenUtf8& broken : kBrokenUtf8) {
    std::vector<std::string> lines = good;
    // "name: Lake " is 11 characters, so each broken sequence starts at column 12. The error must
    // point there even where the fault shows only at a later byte, and the trailing x gives a
    // cut-short sequence a byte to run into.
    lines[5] = "name: Lake " + std::string(broken.bytes) + "x";
    try {
      LakeFromText(JoinLines(lines));
      ADD_FAILURE() << broken.what << ": taken";
    } catch (const LakeTextError& error) {
      EXPECT_EQ(error.Line(), 6) << broken.what;
      EXPECT_EQ(error.Column(), 12) << broken.what;
      EXPECT_NE(std::string(error.what()).find("not UTF-8"), std::string::npos) << broken.what << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace mirelund
