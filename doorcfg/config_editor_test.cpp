/*
 * Tests the configuration program through a HeadlessConsole. The fixture queues keys, or raw
 * terminal bytes for mouse clicks, and runs RunDoorConfig on a temporary directory. It then reads
 * the last screen shown or the saved PLINE.CFG. A run ends normally on Q, or with NoMoreKeys once
 * the queued keys run out, which stops the program inside the menu so its screen can be checked.
 */
#include "doorcfg/config_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/headless_console.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/expect_io_error.h"

namespace mirelund {
namespace {

class ConfigEditorTest : public ::testing::Test {
 protected:

  // Row of the last screen shown (1-based), trailing blanks removed.
  std::string Row(int row) const { return backend.Shown().RowText(row - 1); }

  // Runs the program on the queued keys, then "Q".
  DoorConfig RunThenQuit() {
    // Q is queued last so the run saves and returns; a KeysLeft of zero then shows that every key
    // before it was read.
    backend.TypeKeys("Q");
    EXPECT_EQ(RunDoorConfig(crt, GameDirectory(path_)), 0);
    EXPECT_EQ(backend.KeysLeft(), 0u);
    return ReadConfigFile(GameDirectory(path_));
  }

  void WriteFile(const std::string& text) { std::ofstream(path_ / "PLINE.CFG", std::ios::binary) << text; }

  TemporaryDirectory temporary_;
  // path_ refers into temporary_, which is declared first, so it is constructed before this
  // reference is bound.
  const std::filesystem::path& path_ = temporary_.Path();
  HeadlessConsole backend;
  // crt is built on backend, so backend has to be declared above it.
  Crt crt{backend};
};

TEST_F(ConfigEditorTest, TheMenuShowsTheSettings) {
  WriteFile("The Fishing Hole\r\nYes\r\nNo\r\n120\r\n");
  // "x" is not a menu key, so ReadMenuKey asks for another, finds none and throws, leaving the
  // first menu on screen.
  backend.TypeKeys("x");  // the screen is shown before the first key is read
  EXPECT_THROW(RunDoorConfig(crt, GameDirectory(path_)), NoMoreKeys);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "                 Portline - Door Driver Configure Program v1.0");
  EXPECT_EQ(Row(5), "  (1) BBS Name : The Fishing Hole");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), "  (2) Using Multi Nodes             : Yes");
  EXPECT_EQ(Row(8), "  (3) Local Screen Blanking         : No");
  // RowBytes is 0-based, so 7 is screen row 8, and offset 38 is just past the colon; "No " is
  // padded to the width of "Yes", and RowText would trim that blank away.
  EXPECT_EQ(backend.Shown().RowBytes(7).substr(38, 4), "No  ") << "No is followed by a blank";
  EXPECT_EQ(Row(10), "  (4) Maximum Time Allowed In Door  : 120 minutes");
  EXPECT_EQ(Row(12), "  (Q)uit and save PORTLINE.CFG");
  EXPECT_EQ(crt.Screen().At(0, 4).attribute, kDefaultAttribute);
}

TEST_F(ConfigEditorTest, QuitKeysSaveTheFile) {
  // "\0Q" is the two bytes of an extended key whose second byte is Q. ReadMenuKey takes them one
  // at a time, so this quits too. Each pass removes the file first, so exists proves that this
  // pass saved.
  for (const std::string& quit : {std::string("Q"), std::string("q"), std::string("\0Q", 2)}) {
    std::filesystem::remove(path_ / "PLINE.CFG");
    backend.TypeKeys("xyz");
    backend.TypeExtendedKey(72);  // Up: its two bytes are ignored one by one
    backend.TypeKeys(quit);
    EXPECT_EQ(RunDoorConfig(crt, GameDirectory(path_)), 0);
    EXPECT_TRUE(std::filesystem::exists(path_ / "PLINE.CFG")) << "quit with " << int(quit.back());
  }
  backend.TypeExtendedKey(81);  // PgDn: scan code 81 is the code of "Q"
  EXPECT_EQ(RunDoorConfig(crt, GameDirectory(path_)), 0);
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST_F(ConfigEditorTest, TogglesSwitchYesAndNo) {
  // Prefix keeps only "y" from "yes", and IsYes compares with "Y" exactly, so MultiNode starts as
  // no and one toggle makes it "Y".
  WriteFile("A\r\nyes\r\nY\r\n30\r\n");
  backend.TypeKeys("2");
  const DoorConfig config = RunThenQuit();
  EXPECT_EQ(config.MultiNode, "Y") << "a lower-case y is no, so the toggle makes it yes";
  EXPECT_EQ(config.ScreenBlanking, "Y");

  // After the first run both flags are "Y". Here MultiNode is toggled once and ScreenBlanking
  // three times, so both end at "N".
  backend.TypeKeys("3233");
  const DoorConfig again = RunThenQuit();
  EXPECT_EQ(again.MultiNode, "N");
  EXPECT_EQ(again.ScreenBlanking, "N");
  // Row 7 still shows the menu drawn after the last toggle, because quitting only clears the
  // prompt rows.
  EXPECT_EQ(Row(7), "  (2) Using Multi Nodes             : No");
}

TEST_F(ConfigEditorTest, MinutesEntry) {
  struct Case {
    std::string keys;
    std::string expected;
  };
  // "12345" keeps four digits because the fifth is dropped at kMaxMinutesLength. "7" is under two
  // digits, so the earlier 90 comes back. "05" keeps its leading zero. In "\b\b1\b28" the
  // backspaces on an empty field do nothing, the 1 is erased, and "28" is left. In "9x!9" the
  // non-digits are skipped.
  const Case cases[] = {
      {"12345\r", "1234"}, {"7\r", "90"}, {"05\r", "05"}, {"\r", "90"},
      {"\b\b1\b28\r", "28"}, {"9x!9\r", "99"},
  };
  for (const Case& c : cases) {
    // Each case starts from a file holding 90, so the kept value is known when the entry is too
    // short.
    WriteFile("A\r\nN\r\nN\r\n90\r\n");
    backend.TypeKeys("4" + c.keys);
    EXPECT_EQ(RunThenQuit().MaxMinutes, c.expected) << c.keys;
  }
}

TEST_F(ConfigEditorTest, MinutesEntryRedrawsItsRowAfterEveryKey) {
  // Ending on a backspace shows ">1" on row 20, so the field is redrawn after each key, not only
  // after Enter.
  backend.TypeKeys("412\b");
  EXPECT_THROW(RunDoorConfig(crt, GameDirectory(path_)), NoMoreKeys);
  EXPECT_EQ(Row(19), "Enter the maximum number of minutes a user can be in the door.");
  EXPECT_EQ(Row(20), ">1");
}

TEST_F(ConfigEditorTest, BbsNameEntry) {
  backend.TypeKeys("1");
  EXPECT_THROW(RunDoorConfig(crt, GameDirectory(path_)), NoMoreKeys);
  EXPECT_EQ(Row(19), " Enter the name of your BBS.  [60 chars]");
  std::string shades;
  for (int i = 0; i < 60; ++i) shades += "\u2591";  // light shade, 176
  EXPECT_EQ(Row(20), ">" + shades);
  EXPECT_EQ(backend.ShownCursor(), (CursorPlacement{1, 19, true})) << "the cursor waits at the field's start";

  struct Case {
    std::string typed;
    std::string expected;
  };
  const std::string seventy = std::string(35, 'a') + std::string(35, 'b');
  // A lone Enter keeps the default "BBS Name", because the file is removed before each case.
  // Seventy characters are cut to the first 60. "Ab\bc" is edited by ReadLine into "Ac".
  const Case cases[] = {
      {"Lakeside\r", "Lakeside"}, {"\r", "BBS Name"}, {seventy + "\r", seventy.substr(0, 60)}, {"Ab\bc\r", "Ac"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path_ / "PLINE.CFG");
    backend.TypeKeys("1" + c.typed);
    EXPECT_EQ(RunThenQuit().BbsName, c.expected) << c.typed;
  }
}

TEST_F(ConfigEditorTest, PromptRowsAreBlankAgainAfterEveryOption) {
  // Each option is followed by "x", which stops the run back in the menu after ClearPromptRows.
  // ClrScr between options starts each check on a blank screen.
  for (const char* option : {"1Name\r", "2", "3", "4123\r"}) {
    backend.TypeKeys(std::string(option) + "x");
    EXPECT_THROW(RunDoorConfig(crt, GameDirectory(path_)), NoMoreKeys);
    for (int row = 19; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "after " << option << ", row " << row;
    crt.ClrScr();
  }
}

TEST_F(ConfigEditorTest, AFailedSaveIsShownAndKeepsEveryChange) {
  WriteFile("Old BBS\r\nN\r\nN\r\n60\r\n");
  ::chmod((path_ / "PLINE.CFG").c_str(), 0444);
  // Toggle 2, set minutes to 90, then Q tries the save and fails; "x" ends the run with the
  // failure text still on rows 19 to 22.
  backend.TypeKeys("2" "4" "90\r" "Q" "x");
  EXPECT_THROW(RunDoorConfig(crt, GameDirectory(path_)), NoMoreKeys);
  EXPECT_EQ(Row(19), "Runtime error 13");
  EXPECT_EQ(Row(20), "PLINE.CFG: cannot open for writing: Permission denied");
  EXPECT_EQ(Row(22), "PLINE.CFG was not saved; your changes are kept. Fix the cause and press Q");
  EXPECT_EQ(Row(7), "  (2) Using Multi Nodes             : Yes");
  EXPECT_EQ(Row(10), "  (4) Maximum Time Allowed In Door  : 90 minutes");
  // The failed save left the old file, which still holds "N".
  EXPECT_EQ(ReadConfigFile(GameDirectory(path_)).MultiNode, "N") << "the file is untouched";

  // Ctrl-C is an ordinary key until a save has failed; then it leaves with the save's error.
  backend.TypeKeys("\x03" "Q" "\x03");
  // This run reads the unchanged file afresh. The first Ctrl-C is ignored because no save has
  // failed yet; Q fails, and the second Ctrl-C rethrows that save's IoError.
  ExpectIoError([&] { RunDoorConfig(crt, GameDirectory(path_)); }, EACCES, "PLINE.CFG");
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST_F(ConfigEditorTest, AClickOnAMenuLineActsAsItsKey) {
  struct MenuClick {
    int row;
    std::string after;  // keys typed after the click
    int shownRow;
    std::string shown;
  };
  const MenuClick cases[] = {
      {7, "", 7, "  (2) Using Multi Nodes             : Yes"},
      {8, "", 8, "  (3) Local Screen Blanking         : Yes"},
      {5, "Pond\r", 5, "  (1) BBS Name : Pond"},
      {10, "45\r", 10, "  (4) Maximum Time Allowed In Door  : 45 minutes"},
      {6, "", 7, "  (2) Using Multi Nodes             : No"},  // a blank line: nothing
  };
  for (const MenuClick& c : cases) {
    std::filesystem::remove(path_ / "PLINE.CFG");
    // A fresh console and Crt per case keep each click's screen and pointer regions apart from the
    // other cases.
    HeadlessConsole keys;
    Crt screen(keys);
    // The mouse report is a button-0 press ("M") and release ("m") at column 20 of the case's row,
    // in SGR form.
    const std::string where = ";" + std::to_string(20) + ";" + std::to_string(c.row);
    keys.SendTerminalBytes("\x1b[<0" + where + "M\x1b[<0" + where + "m");
    keys.TypeKeys(c.after);
    keys.TypeKeys("x");
    EXPECT_THROW(RunDoorConfig(screen, GameDirectory(path_)), NoMoreKeys);
    // Row 6 is the blank line between entries, so no region matches it and row 7 still reads No.
    EXPECT_EQ(keys.Shown().RowText(c.shownRow - 1), c.shown) << "row " << c.row;
  }
  // A press on row 12, the (Q)uit line, acts as Q on its own; the program saves and returns 0.
  backend.SendTerminalBytes("\x1b[<0;5;12M");
  EXPECT_EQ(RunDoorConfig(crt, GameDirectory(path_)), 0) << "(Q)uit saves and ends";
  EXPECT_TRUE(std::filesystem::exists(path_ / "PLINE.CFG"));
}

}  // namespace
}  // namespace mirelund
