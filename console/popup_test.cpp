/*
 * Opens a double-topped box over a coloured screen and checks the frame pieces, the text lines,
 * the cleared inside and the shrunken window. It then checks that closing gives back every cell,
 * the whole-screen window and the text attribute; the second test checks which boxes are refused.
 */
#include "console/popup.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/headless_console.h"

namespace mirelund {
namespace {

TEST(PopupTest, OpenDrawsTheBoxAndCloseGivesEverythingBack) {
  HeadlessConsole backend;
  Crt crt(backend);
  crt.TextColor(14);
  crt.TextBackground(1);
  crt.ClrScr();
  crt.GotoXY(1, 10);
  crt.Write("A line of the screen under the box");
  const TextScreen before = crt.Screen();
  const std::uint8_t attribute = crt.TextAttribute();

  PopupState popup;
  // Screen.At and RowBytes below are 0-based: the outer corners sit at columns 2 and 35, rows 7
  // and 11, and the inner window spans columns 3 to 34, rows 8 to 10.
  OpenPopup(crt, popup, 3, 8, 36, 12, "  Select Key\r\n  you wish repeated");
  const TextScreen& screen = crt.Screen();
  EXPECT_EQ(screen.At(2, 7), (Cell{213, 0x78}));
  EXPECT_EQ(screen.At(35, 7), (Cell{184, 0x78}));
  EXPECT_EQ(screen.At(2, 11), (Cell{212, 0x78}));
  EXPECT_EQ(screen.At(2, 8), (Cell{179, 0x78}));
  EXPECT_EQ(screen.At(35, 8), (Cell{179, 0x78}));
  EXPECT_EQ(screen.RowBytes(9).substr(3, 14), "  Select Key  ");
  EXPECT_EQ(screen.RowBytes(10).substr(3, 19), "  you wish repeated");
  EXPECT_EQ(screen.At(5, 9).attribute, 0x0A);
  EXPECT_EQ(screen.At(30, 8), (Cell{' ', 0x0A})) << "the inside is cleared";
  EXPECT_EQ(crt.CurrentWindow(), (TextWindow{3, 8, 34, 10}));

  ClosePopup(crt, popup);
  EXPECT_EQ(crt.Screen(), before);
  EXPECT_EQ(crt.CurrentWindow(), TextWindow{});
  EXPECT_EQ(crt.TextAttribute(), attribute);
}

TEST(PopupTest, BoxesThatCannotBeGivenBackAreRefused) {
  HeadlessConsole backend;
  Crt crt(backend);
  PopupState popup;
  // 40 x 25 cells need 2000 bytes, more than the save area's 1320; a left edge of 0 lies off the
  // 1-based screen.
  EXPECT_THROW(OpenPopup(crt, popup, 1, 1, 40, 25, ""), std::invalid_argument);
  EXPECT_THROW(OpenPopup(crt, popup, 0, 1, 10, 5, ""), std::invalid_argument);
  EXPECT_NO_THROW(OpenPopup(crt, popup, 10, 2, 42, 21, ""));  // the largest box: 33 x 20
  ClosePopup(crt, popup);
}

}  // namespace
}  // namespace mirelund
