/*
 * Checks Crt against a HeadlessConsole backend. Each test writes or reads through crt, then checks
 * the text screen, the cursor, or what the backend recorded: bells, the presented picture, sleeps
 * and the shown cursor.
 */
#include "console/crt.h"

#include <gtest/gtest.h>

#include "console/headless_console.h"

namespace mirelund {
namespace {

class CrtTest : public ::testing::Test {
 protected:
  // Crt counts rows from 1, as in GotoXY and WhereY, while RowText counts from 0.
  std::string Row(int row) const { return crt.Screen().RowText(row - 1); }

  HeadlessConsole backend;
  // Members are built in declaration order, so backend exists before crt is given it.
  Crt crt{backend};
};

TEST_F(CrtTest, ControlCharactersActAndOtherBytesAreGlyphs) {
  // Trace: "abc", then backspace and X give "abX". Carriage return and Z give "ZbX" with the
  // cursor at column 2. The line feed keeps column 2, so "  y" puts y at column 4. Byte 7 rings
  // the bell, and byte 1 shows as a glyph at column 5, leaving the cursor at 6.
  crt.Write("abc\bX\rZ\n  y\x07\x01");
  EXPECT_EQ(Row(1), "ZbX");
  EXPECT_EQ(Row(2), "   y☺") << "a line feed keeps the column";
  EXPECT_EQ(backend.Bells(), 1);
  EXPECT_EQ(crt.WhereX(), 6);
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST_F(CrtTest, TextWrapsAtTheWindowEdgeAndTheWindowScrolls) {
  crt.Window(11, 3, 15, 4);
  crt.TextBackground(1);
  crt.Write("12345678");
  // The window is 5 columns wide, so 8 characters wrap after "12345".
  EXPECT_EQ(Row(3), "          12345");
  EXPECT_EQ(Row(4), "          678");
  crt.WriteLine();
  crt.Write("new");
  EXPECT_EQ(Row(3), "          678");
  EXPECT_EQ(Row(4), "          new");
  // At counts from 0, so (14,3) is the window's last cell on row 4 and (15,3) the first cell
  // beside it.
  EXPECT_EQ(crt.Screen().At(14, 3), (Cell{' ', 0x17})) << "the scrolled-in row has the text colours";
  EXPECT_EQ(crt.Screen().At(15, 3), (Cell{' ', 0x07})) << "nothing outside the window moves";
}

TEST_F(CrtTest, ClearingAndPositioningStayInsideTheWindow) {
  crt.Write(std::string(80 * 3, '#'));
  crt.Window(5, 2, 10, 3);
  crt.ClrScr();
  // Only columns 5 to 10 are blanked, so 4 marks stay before the gap and 70 after it.
  EXPECT_EQ(Row(2), "####      " + std::string(70, '#'));
  crt.GotoXY(7, 1);  // outside the window: ignored
  EXPECT_EQ(crt.WhereX(), 1);
  crt.Window(1, 1, 80, 25);
  crt.GotoXY(78, 1);
  crt.ClrEol();
  // RowText leaves out trailing blanks: ClrEol from column 78 blanks columns 78 to 80.
  EXPECT_EQ(Row(1), std::string(77, '#'));
  crt.Window(0, 1, 81, 25);  // impossible: ignored
  EXPECT_EQ(crt.CurrentWindow(), TextWindow{});
}

TEST_F(CrtTest, NumbersAndTextsAreRightAligned) {
  crt.WriteNumber(42, 5);
  crt.WriteNumber(-7, 3);
  crt.WriteNumber(123456, 2);
  // The width is a minimum: 123456 is wider than 2 and is written whole.
  EXPECT_EQ(Row(1), "   42 -7123456");
  crt.GotoXY(1, 2);
  crt.WriteRightAligned("box", 6);
  EXPECT_EQ(Row(2), "   box");
}

TEST_F(CrtTest, ReadLineEchoesAndEditsAndIgnoresExtendedKeys) {
  crt.Write(">");
  backend.TypeKeys("abx\b\bc");
  backend.TypeExtendedKey(scan::kLeft);
  backend.TypeKeys("\x1b" "d\r");
  // "ab" plus x, two backspaces, then c gives "ac". Neither the Left key nor Escape changes the
  // text, and d ends it as "acd".
  EXPECT_EQ(crt.ReadLine(), "acd");
  EXPECT_EQ(Row(1), ">acd");
  EXPECT_EQ(crt.WhereY(), 2);
  EXPECT_EQ(crt.WhereX(), 1);

  backend.TypeKeys("123456\r");
  // Only the first 4 of the typed characters are returned.
  EXPECT_EQ(crt.ReadLine(4), "1234");
}

TEST_F(CrtTest, TheScreenIsPresentedBeforeEveryWait) {
  crt.Write("before the key");
  backend.TypeKeys("k");
  EXPECT_EQ(crt.ReadKey(), 'k');
  EXPECT_EQ(backend.Shown().RowText(0), "before the key");
  crt.Write("!");
  crt.Delay(1500);
  EXPECT_EQ(backend.Shown().RowText(0), "before the key!");
  EXPECT_EQ(backend.Slept(), std::chrono::milliseconds(1500));
  EXPECT_THROW(crt.ReadKey(), NoMoreKeys);
}

TEST_F(CrtTest, AToneSweepRingsTheBellOnce) {
  // 301 Sound calls with no NoSound between them ring once. The Sound after NoSound rings again,
  // giving 2.
  for (int frequency = 400; frequency <= 700; ++frequency) crt.Sound(frequency);
  crt.NoSound();
  crt.Sound(440);
  crt.NoSound();
  EXPECT_EQ(backend.Bells(), 2);
}

TEST_F(CrtTest, AHiddenCursorShapeHidesTheCursor) {
  const CursorShape found = crt.GetCursorShape();
  crt.SetCursorShape(kHiddenCursor);
  crt.Flush();
  EXPECT_FALSE(backend.ShownCursor().visible);
  crt.SetCursorShape(found);
  crt.GotoXY(3, 4);
  crt.Flush();
  // The shown cursor counts from 0: GotoXY(3, 4) becomes {2, 3}.
  EXPECT_EQ(backend.ShownCursor(), (CursorPlacement{2, 3, true}));
}

}  // namespace
}  // namespace mirelund
