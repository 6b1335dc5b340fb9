/*
 * Drives the direct-write functions on a headless console and checks the cells afterwards: frame
 * pieces and attributes, title centring and cutting, clipping of runs at the right edge, and
 * refusal of positions outside the window. It also checks a save, overwrite and restore round
 * trip, including buffers shorter than the window.
 */
#include "console/screen_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/headless_console.h"

namespace mirelund {
namespace {

// The helpers take 1-based screen columns and rows, as Window does, and turn them into
// TextScreen's 0-based positions.
class ScreenWindowTest : public ::testing::Test {
 protected:
  // The characters of a screen row from column `from` (1-based), `count` of them.
  std::string Characters(int row, int from, int count) const {
    return crt.Screen().RowBytes(row - 1).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
  }
  std::uint8_t AttributeAt(int column, int row) const { return crt.Screen().At(column - 1, row - 1).attribute; }
  std::uint8_t CharacterAt(int column, int row) const { return crt.Screen().At(column - 1, row - 1).character; }

  HeadlessConsole backend;
  Crt crt{backend};
};

std::string Repeat(std::uint8_t character, int count) { return std::string(static_cast<std::size_t>(count), static_cast<char>(character)); }

TEST_F(ScreenWindowTest, DoubleTopFrameOf41By13DrawsEveryPieceAndShrinksTheWindow) {
  // 41 by 13 cells leave 39 edge pieces between the corners; the fresh screen is blank, so the
  // untouched inside reads as spaces.
  crt.Window(11, 6, 51, 18);
  DrawFrame(crt, "", kDoubleTopFrame, 0x07, 0x78);

  EXPECT_EQ(Characters(6, 11, 41), "\xD5" + Repeat(205, 39) + "\xB8");
  for (int row = 7; row <= 17; ++row) {
    EXPECT_EQ(CharacterAt(11, row), 179) << row;
    EXPECT_EQ(CharacterAt(51, row), 179) << row;
    EXPECT_EQ(Characters(row, 12, 39), Repeat(' ', 39)) << "inside untouched, row " << row;
  }
  EXPECT_EQ(Characters(18, 11, 41), "\xD4" + Repeat(205, 39) + "\xBE");
  EXPECT_EQ(AttributeAt(11, 6), 0x78);
  EXPECT_EQ(AttributeAt(51, 18), 0x78);
  EXPECT_EQ(AttributeAt(12, 7), 0x07);
  // CurrentWindow is 0-based and inclusive: the frame took 0-based columns 10 to 50 and rows 5 to
  // 17, and the inside is one cell in from each.
  EXPECT_EQ(crt.CurrentWindow(), (TextWindow{11, 6, 49, 16}));

  ExpandWindow(crt);
  EXPECT_EQ(crt.CurrentWindow(), (TextWindow{10, 5, 50, 17}));
}

TEST_F(ScreenWindowTest, TitlesAreCentredAndCut) {
  struct Case {
    std::string title;
    int expectedColumn;  // within the window
    std::size_t shownLength;
  };
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&*+-=?@";
  const std::vector<Case> cases = {
      {letters.substr(0, 10), 16, 10},  // (41 - 10) div 2 + 1: the right side keeps the extra cell
      {letters.substr(0, 50), 2, 39},   // cut to the 39 cells between the corners
      {letters.substr(0, 70), 2, 39},
  };
  // Each case clears the whole screen first, so a longer title from the previous case cannot pass
  // for this one.
  for (const Case& c : cases) {
    crt.Window(1, 1, 80, 25);
    crt.ClrScr();
    crt.Window(1, 1, 41, 13);
    DrawFrame(crt, c.title, kSingleFrame, 0x1F, 0x07);
    EXPECT_EQ(Characters(1, c.expectedColumn, static_cast<int>(c.shownLength)), c.title.substr(0, c.shownLength));
    EXPECT_EQ(AttributeAt(c.expectedColumn, 1), 0x1F);
    // The title's neighbours are corners when it fills all 39 inner cells (column 2), and top-edge
    // pieces otherwise.
    EXPECT_EQ(CharacterAt(c.expectedColumn - 1, 1), c.expectedColumn == 2 ? 218 : 196);
    EXPECT_EQ(CharacterAt(c.expectedColumn + static_cast<int>(c.shownLength), 1), c.expectedColumn == 2 ? 191 : 196);
    ExpandWindow(crt);
  }
}

TEST_F(ScreenWindowTest, TitleIsFirstCutTo63CharactersEvenInAWideWindow) {
  const std::string title(70, 'T');
  // The default window is the whole 80-column screen with 78 inner cells, so only the 63-character
  // limit cuts this title.
  DrawFrame(crt, title, kSingleFrame, 0x07, 0x07);
  // (80 - 63) div 2 + 1 = 9: columns 9 to 71 hold the title.
  EXPECT_EQ(Characters(1, 9, 63), std::string(63, 'T'));
  EXPECT_EQ(CharacterAt(8, 1), 196);
  EXPECT_EQ(CharacterAt(72, 1), 196);
}

TEST_F(ScreenWindowTest, WindowOfHeightTwoHasNoSidePieces) {
  crt.Window(5, 5, 14, 6);
  // With height 2 the side-piece loop runs from row 2 to 1 and draws nothing.
  DrawFrame(crt, "", kSingleFrame, 0x07, 0x07);
  EXPECT_EQ(Characters(5, 5, 10), "\xDA" + Repeat(196, 8) + "\xBF");
  EXPECT_EQ(Characters(6, 5, 10), "\xC0" + Repeat(196, 8) + "\xD9");
  EXPECT_EQ(Characters(7, 5, 10), Repeat(' ', 10));
}

TEST_F(ScreenWindowTest, RunsAreClippedAtTheRightEdgeAndNeverWrap) {
  // Column 70 of 80 leaves 11 cells to the right edge, so 20 is cut to 11.
  FillRun(crt, 70, 1, 20, 'x', 0x4E);
  EXPECT_EQ(Characters(1, 69, 12), " " + std::string(11, 'x'));
  EXPECT_EQ(AttributeAt(80, 1), 0x4E);
  // Row 1 here is 0-based, the screen's second row: nothing spilt onto it.
  EXPECT_EQ(crt.Screen().RowText(1), "");

  crt.Window(21, 3, 30, 5);
  // x 8 in a window starting at column 21 lands on column 28, so only "abc" fits before column 30,
  // on screen row 4.
  WriteAt(crt, 8, 2, "abcdefgh", 0x07);
  EXPECT_EQ(Characters(4, 27, 5), " abc ");
}

TEST_F(ScreenWindowTest, PositionsOutsideTheWindowWriteNothing) {
  crt.Window(21, 3, 30, 5);
  const TextScreen before = crt.Screen();
  // Zero x or y, column 11 past a 10-wide window, row 4 past a 3-tall one, and 255, 255, whose
  // column sum exceeds 255.
  for (const auto& [x, y] : {std::pair{0, 1}, {1, 0}, {11, 1}, {1, 4}, {255, 255}}) {
    WriteAt(crt, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), "text", 0x70);
    FillRun(crt, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 5, '#', 0x70);
  }
  FillRun(crt, 1, 1, 0, '#', 0x70);
  WriteAt(crt, 1, 1, "", 0x70);
  EXPECT_EQ(crt.Screen(), before);
}

TEST_F(ScreenWindowTest, SaveFillRestoreLeavesEveryCellAsItWas) {
  crt.Window(1, 1, 80, 25);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // Both values are kept to a byte and differ between neighbouring cells, so a misplaced cell
      // shows up.
      crt.Screen().Set(column, row, {static_cast<std::uint8_t>(row * 7 + column), static_cast<std::uint8_t>(column + row)});
    }
  }
  const TextScreen before = crt.Screen();
  crt.Window(11, 6, 51, 18);
  std::vector<std::uint8_t> buffer(41 * 13 * 2);
  SaveWindowArea(crt, buffer);
  EXPECT_EQ(buffer[0], before.At(10, 5).character);
  EXPECT_EQ(buffer[1], before.At(10, 5).attribute);
  EXPECT_EQ(buffer[41 * 2], before.At(10, 6).character) << "rows follow each other without a gap";
  // 255 copies from column 1, cut at the right edge, cover every window row.
  for (std::uint8_t y = 1; y <= 13; ++y) FillRun(crt, 1, y, 255, 177, 0x1E);
  EXPECT_EQ(crt.Screen().At(50, 17), (Cell{177, 0x1E}));
  EXPECT_EQ(crt.Screen().At(51, 17), before.At(51, 17));
  RestoreWindowArea(crt, buffer);
  EXPECT_EQ(crt.Screen(), before);
}

TEST_F(ScreenWindowTest, ShortBuffersAndAnExpandedFullScreenStayInBounds) {
  const TextScreen before = crt.Screen();
  std::vector<std::uint8_t> small(7, 0xAB);
  // 7 bytes hold 3 whole cells; the save stops before a fourth, leaving the last byte as it was.
  SaveWindowArea(crt, small);
  EXPECT_EQ(small[6], 0xAB);
  std::fill(small.begin(), small.end(), 0xAB);
  // The restore sets the top row's first 3 cells from 0xAB pairs, then stops because the buffer is
  // spent.
  RestoreWindowArea(crt, small);
  EXPECT_EQ(crt.Screen().At(2, 0), (Cell{0xAB, 0xAB}));
  EXPECT_EQ(crt.Screen().At(3, 0), before.At(3, 0));

  ExpandWindow(crt);  // the full screen has no frame: growing it is refused
  // The window is still the whole screen: 200 is cut to 80, and a 10-byte buffer moves only the
  // first 5 cells.
  FillRun(crt, 1, 1, 200, 'x', 0x07);
  std::vector<std::uint8_t> buffer(10);
  SaveWindowArea(crt, buffer);
  RestoreWindowArea(crt, buffer);
  EXPECT_EQ(crt.CurrentWindow(), TextWindow{});
}

}  // namespace
}  // namespace mirelund
