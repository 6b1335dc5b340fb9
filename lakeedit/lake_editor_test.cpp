/*
 * Drives the whole lake editor without a terminal, in a temporary game directory. Each run queues
 * keys, typed-ahead bytes or terminal mouse reports on a HeadlessConsole and runs LakeEditor::Run
 * until it ends or asks for a key that was not queued (NoMoreKeys). The tests then check the
 * screen's text and attributes, the editor's state and the files on disk. The fixture gives each
 * run a new console, Crt and editor while the directory stays, so a test chains runs that replay
 * the same opening keys and then go further. LakeChangedOnDiskTest instead loads a lake and stops,
 * lets the test change the map on disk, and then continues the same command loop through its
 * saves.
 */
#include "lakeedit/lake_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "common/writer_lock.h"
#include "console/headless_console.h"
#include "lakeedit/edit_screen.h"
#include "lakeedit/lake_save.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

// The exit code Run returns when the program ends, also returned by ContinueEditing when the
// command loop returns.
constexpr int kEnded = 0;
constexpr int kWaiting = -1;  // the program waited for a key the test did not type

// Each run is a fresh start of the program on the keys queued for it; the game directory
// carries over from run to run, and the screen of the last run stays for the checks.
class LakeEditorTest : public ::testing::Test {
 protected:
  // Screen rows are given 1-based, as GotoXY takes them, and converted to the screen's 0-based
  // rows. At also takes the column first, both 1-based.
  std::string Row(int row) const { return crt_->Screen().RowText(row - 1); }
  // rfind from position 0 matches only at the start, so this is a prefix test.
  bool RowStartsWith(int row, std::string_view text) const { return Row(row).rfind(text, 0) == 0; }
  Cell At(int column, int row) const { return crt_->Screen().At(column - 1, row - 1); }

  // The optional tail goes after the encoded record, as the bytes the editor must keep after its
  // record when it saves.
  void WriteLake(const std::string& name, const LakeMapRecord& lake, const std::string& tail = "") {
    const LakeMapBytes bytes = lake.Encode();
    temporary.WriteFile(name, std::string(bytes.begin(), bytes.end()) + tail);
  }
  std::string FileBytes(const std::string& name) const { return temporary.ReadFile(name); }
  // Only the first record-sized bytes are decoded; a shorter file leaves the rest of the
  // zero-initialised record as zeros.
  LakeMapRecord ReadLake(const std::string& name) const {
    const std::string bytes = FileBytes(name);
    LakeMapBytes record{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return LakeMapRecord::Decode(record);
  }

  // The keyboard of the next run.
  HeadlessConsole& Keys() {
    // A run that has started uses up its console: the next call makes a new console and Crt. Keys
    // queued before a run all go into the same console.
    if (!backend_ || ran_) {
      backend_ = std::make_unique<HeadlessConsole>();
      crt_ = std::make_unique<Crt>(*backend_);
      ran_ = false;
    }
    return *backend_;
  }
  void Key(std::uint8_t scanCode, int times = 1) {
    for (int i = 0; i < times; ++i) Keys().TypeExtendedKey(scanCode);
  }
  // The title screen's key, then Enter on the first list row.
  void ChooseFirstRow() { Keys().TypeKeys("x\r"); }
  // The lake LAKEMAP.T, made on the first call, the edit screen up.
  void OpenLakeT() {
    // OpenLakeT's first call picks the empty first row and types the tag t, Enter and Y to the
    // create question. Later calls find LAKEMAP.T listed first and open it with the same Enter.
    ChooseFirstRow();
    if (!fs::exists(temporary.Path() / "LAKEMAP.T")) Keys().TypeKeys("t\ry");
  }
  int RunEditor() {
    // Makes sure a console exists even when the test queued nothing. The editor is kept after the
    // run so Editor() can inspect it.
    Keys();
    editor_ = std::make_unique<LakeEditor>(*crt_, directory);
    ran_ = true;
    try {
      return editor_->Run();
    } catch (const NoMoreKeys&) {
      return kWaiting;
    }
  }
  // A fresh run that has loaded the first listed lake and shows its edit screen: the test may
  // change the game directory before ContinueEditing presses the keys queued after this.
  bool LoadFirstListedLake() {
    // Marking the run as started makes Keys() build a new console, and Keys() clears the mark
    // again. The keys the test queues after this call therefore go to this same console for
    // ContinueEditing.
    ran_ = true;
    // Only Enter is queued because SelectLake is called directly, without the title screen that
    // Run shows first.
    Keys().TypeKeys("\r");
    editor_ = std::make_unique<LakeEditor>(*crt_, directory);
    if (editor_->SelectLake() != Selection::Loaded) return false;
    // The command loop is entered directly here, so the edit screen it works on is drawn first.
    DrawEditScreen(*crt_, editor_->Lake(), editor_->State());
    return true;
  }
  // Runs the command loop of the loaded lake on the keys queued since; it may be called again
  // with more keys when the loop waited for one.
  int ContinueEditing() {
    // Can be called again after kWaiting: the same editor continues its loop on the keys queued
    // since.
    try {
      editor_->RunCommandLoop();
      return kEnded;
    } catch (const NoMoreKeys&) {
      return kWaiting;
    }
  }
  LakeEditor& Editor() { return *editor_; }
  const HeadlessConsole& Backend() const { return *backend_; }

  TemporaryDirectory temporary;
  // The directory outlives every run of a test, so files written by one run are there for the
  // next.
  GameDirectory directory{temporary.Path()};

 private:
  std::unique_ptr<HeadlessConsole> backend_;
  std::unique_ptr<Crt> crt_;
  std::unique_ptr<LakeEditor> editor_;
  bool ran_ = false;
};

// --- The lake list.

TEST_F(LakeEditorTest, TheListShowsLakesInNameOrderAndMarksFilesThatCannotBeUsed) {
  // Six files compete for the list. LAKEMAP.A and lakemap.b sort by name whatever their case, the
  // too-short LAKEMAP.C is listed with its problem, and type 12 shows as unknown. A name starting
  // with a dot, one with no extension and a directory are not listed, so the count is 4.
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.lakeType = 5;
  lake.lakeName.SetText("Northwoods");
  WriteLake("lakemap.b", lake);
  lake.lakeType = 1;
  lake.lakeName.SetText("Ash Pond");
  WriteLake("LAKEMAP.A", lake);
  // 100 bytes is less than a record (2430 bytes, as the error report in a later test shows), so
  // this file is listed but cannot be used.
  temporary.WriteFile("LAKEMAP.C", std::string(100, 'x'));
  lake.lakeType = 12;
  WriteLake("LAKEMAP.DDD", lake);
  WriteLake(".LAKEMAP.H", lake);
  WriteLake("LAKEMAP", lake);
  fs::create_directory(temporary.Path() / "LAKEMAP.DIR");
  Keys().TypeKeys("x");
  EXPECT_EQ(RunEditor(), kWaiting);

  EXPECT_EQ(Row(1), "    Use Up/Down Arrow Keys to Select Lake to Edit - Hit Enter When Selected");
  EXPECT_EQ(Row(2), "╔═════════════╤═════════════════════╤══════════════════════════════════════════╗");
  EXPECT_EQ(Row(3), "║ LAKEMAP.A │ LB·CF                 │ Ash Pond                                 ║");
  EXPECT_EQ(Row(4), "║ lakemap.b │ W·SB·P·M              │ Northwoods                               ║");
  EXPECT_EQ(Row(5), "║ LAKEMAP.C │ !! cannot be used     │ file is too short: 100 bytes, a record ne║");
  EXPECT_EQ(Row(6), "║ LAKEMAP.DDD │ ?? type 12          │ Ash Pond                                 ║");
  EXPECT_EQ(Row(7), "║ LAKEMAP.··· │                     │                                          ║");
  EXPECT_EQ(Row(22), "║ LAKEMAP.··· │                     │                                          ║");
  EXPECT_EQ(Row(23), "╚═════════════╧═════════════════════╧══════════════════════════════════════════╝");
  EXPECT_EQ(Row(24), "                           4 Lakes where found");
  EXPECT_EQ(At(3, 3).attribute, 0x30) << "the first entry is selected";
  EXPECT_EQ(At(16, 5).attribute, 0x0C) << "the mark is light red";
}

TEST_F(LakeEditorTest, TheCountLineNamesHowManyLakesAreListed) {
  // written carries over from case to case, so the files accumulate: 0, then 1, then 12, then 25.
  // With 25 files (LAKEMAP.100 to 124), only the first 20 by name fit in the list, so the count
  // says 20 and the 20th row (screen row 22) shows LAKEMAP.119.
  int written = 0;
  for (const auto& [lakes, line] : {std::pair{0, "no Lakes where found"}, {1, " 1 Lake was found"},
                                    {12, "12 Lakes where found"}, {25, "20 Lakes where found"}}) {
    for (; written < lakes; ++written) WriteLake("LAKEMAP." + std::to_string(100 + written), LakeMapRecord::NewLake());
    Keys().TypeKeys("x");
    EXPECT_EQ(RunEditor(), kWaiting);
    EXPECT_EQ(Row(24), "                          " + std::string(line)) << lakes;
    EXPECT_TRUE(RowStartsWith(22, lakes >= 20 ? "║ LAKEMAP.119 │" : "║ LAKEMAP.··· │")) << lakes;
  }
}

TEST_F(LakeEditorTest, UpFromTheFirstEntryWrapsToTheLastAndEscapeEndsTheProgram) {
  // Entries 1 to 20 stand on screen rows 3 to 22. Up from entry 1 wraps to entry 20 on row 22, and
  // Escape ends the program with exit code 0.
  Keys().TypeKeys("x");
  Key(scan::kUp);
  Keys().TypeKeys("\x1b");
  EXPECT_EQ(RunEditor(), kEnded);
  EXPECT_EQ(At(3, 22).attribute, 0x30);
  EXPECT_EQ(At(3, 3).attribute, 0x03) << "the name left behind is cyan";
}

TEST_F(LakeEditorTest, ChoosingAFileThatCannotBeReadShowsWhyAndTheListComesBack) {
  // The first run stops in the error box that says why the file cannot be read. The second run
  // closes it with a space, and the list is drawn again with the file untouched.
  temporary.WriteFile("LAKEMAP.C", std::string(100, 'x'));
  ChooseFirstRow();
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_NE(Row(10).find("│  Runtime error 100   "), std::string::npos) << Row(10);
  EXPECT_NE(Row(11).find("LAKEMAP.C: file is too short: 100 bytes, a record needs 2430"), std::string::npos);
  ChooseFirstRow();
  Keys().TypeKeys(" ");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(3, "║ LAKEMAP.C │ !!")) << Row(3);
  EXPECT_EQ(Row(10), "║ LAKEMAP.··· │                     │                                          ║");
  EXPECT_EQ(FileBytes("LAKEMAP.C"), std::string(100, 'x'));
}

// --- A new lake.

TEST_F(LakeEditorTest, ANewLakeIsCreatedAfterTheQuestion) {
  // Only the first three characters of "abcd" are taken, upper-cased: the question names
  // LAKEMAP.ABC. In the second run, 'q' answers nothing and 'y' creates a file holding exactly the
  // encoded new lake, with no tail.
  ChooseFirstRow();
  Keys().TypeKeys("abcd\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Row(25), "                         Create LAKEMAP.ABC  [Y/N] :");
  ChooseFirstRow();
  Keys().TypeKeys("abcd\rqy");
  EXPECT_EQ(RunEditor(), kWaiting);
  const LakeMapBytes expected = LakeMapRecord::NewLake().Encode();
  EXPECT_EQ(FileBytes("LAKEMAP.ABC"), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(Editor().CurrentLakeFile(), "LAKEMAP.ABC");
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : Lake No Name"));
}

TEST_F(LakeEditorTest, DecliningOrAnEmptyTagCreatesNothingAndTheListComesBack) {
  // N declines; Down then picks the second, empty row, where Enter with an empty tag creates
  // nothing. The directory stays empty, and the list starts again on entry 1.
  ChooseFirstRow();
  Keys().TypeKeys("abc\rn");
  Key(scan::kDown);
  Keys().TypeKeys("\r\r");  // an empty tag
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(fs::is_empty(temporary.Path()));
  EXPECT_EQ(Row(24), "                          no Lakes where found");
  EXPECT_EQ(At(3, 3).attribute, 0x30) << "a new list starts on entry 1";
}

TEST_F(LakeEditorTest, TheTagTakesOnlyWhatADosFileNameCanHold) {
  // Characters are filtered before the three are taken: "../a b\x01/c" loses the dots, slashes,
  // space and control character, leaving "abc" and so LAKEMAP.ABC.
  for (const auto& [typed, tag] : {std::pair{"abcd", "ABC"}, {"a", "A"}, {"~_$", "~_$"}, {"{1}", "{1}"}}) {
    EXPECT_EQ(LakeTagFromTyping(typed), tag) << typed;
  }
  for (const char accepted : std::string("aZ09!#$%&'()-@^_{}~")) {
    EXPECT_TRUE(IsLakeTagCharacter(static_cast<std::uint8_t>(accepted))) << accepted;
  }
  for (const char refused : std::string("/\\. *?<>|\":+,;=[]\x01\x1b\x7f")) {
    EXPECT_FALSE(IsLakeTagCharacter(static_cast<std::uint8_t>(refused))) << static_cast<int>(refused);
  }
  EXPECT_FALSE(IsLakeTagCharacter(0xE9));

  ChooseFirstRow();
  Keys().TypeKeys("../a b\x01/c\ry");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(fs::exists(temporary.Path() / "LAKEMAP.ABC"));
  // Beside it only the lock file the save held.
  EXPECT_EQ(std::distance(fs::directory_iterator(temporary.Path()), fs::directory_iterator{}), 2);
  EXPECT_TRUE(fs::exists(temporary.Path() / kLockFileName));
}

TEST_F(LakeEditorTest, ATypedTagOfAnExistingLakeLoadsItWhateverItsCase) {
  // The first listed row is lakemap.abc, so Down moves to the empty row that asks for a tag.
  // Typing abc then finds the existing lower-case file and loads it, including its tail, instead
  // of creating LAKEMAP.ABC.
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.lakeName.SetText("Lower Case Lake");
  WriteLake("lakemap.abc", lake, "tail");
  Keys().TypeKeys("x");
  Key(scan::kDown);
  Keys().TypeKeys("\rabc\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().CurrentLakeFile(), "lakemap.abc");
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : Lower Case Lake"));
  EXPECT_FALSE(fs::exists(temporary.Path() / "LAKEMAP.ABC"));
}

TEST_F(LakeEditorTest, AnUnlistedFileOfTheTypedNameIsNeverTruncated) {
  // Neither a directory nor a FIFO named by the typed tag is opened for writing. The directory is
  // reported with error 21 and the FIFO as "cannot open", and both stay as they were.
  fs::create_directory(temporary.Path() / "LAKEMAP.DIR");
  ASSERT_EQ(::mkfifo((temporary.Path() / "LAKEMAP.FIF").c_str(), 0644), 0);
  ChooseFirstRow();
  Keys().TypeKeys("dir\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_NE(Row(10).find("│  Runtime error 21   "), std::string::npos) << Row(10);
  ChooseFirstRow();
  Keys().TypeKeys("fif\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_NE(Row(11).find("LAKEMAP.FIF: cannot open"), std::string::npos) << Row(11);
  EXPECT_TRUE(fs::is_directory(temporary.Path() / "LAKEMAP.DIR"));
  EXPECT_TRUE(fs::is_fifo(temporary.Path() / "LAKEMAP.FIF"));
}

// --- The edit screen.

TEST_F(LakeEditorTest, TheEditScreenOfANewLakeAtTheTopLeftCorner) {
  // From the starting cell (6,6), four Ups and four Lefts reach (2,2), the corner just inside the
  // land ring. In the upper window, screen row r and column c show map row r-5 and map column
  // (c-50)/2 - 5. Thus screen row 3 is all off the map, and column 62 on row 6 is map cell (1,1)
  // of the ring.
  OpenLakeT();
  Key(scan::kUp, 4);
  Key(scan::kLeft, 4);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Row(2), "           - Surface View -                     ┌────────┤ Surface View ├──────┐");
  EXPECT_EQ(Row(3), "                                                │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│");
  EXPECT_EQ(Row(4), "    A · Open Water     D · Standing Timber      │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│");
  EXPECT_EQ(Row(6), "    C · Weed Bed       F · Brush Pile           │▒▒▒▒▒▒▒▒▒▒▒▒██████████████████│");
  EXPECT_EQ(Row(7), "                                                │▒▒▒▒▒▒▒▒▒▒▒▒██                │");
  EXPECT_EQ(Row(8), "               X · Land                         │▒▒▒▒▒▒▒▒▒▒▒▒██^^              │");
  EXPECT_EQ(Row(11), "  Repeating Character = No Char Held            │▒▒▒▒▒▒▒▒▒▒▒▒██                │");
  EXPECT_EQ(Row(13), "  Lake Name  : Lake No Name                          Col :  2  ■■  Row :  2");
  EXPECT_EQ(Row(14), "  Surface    : Open Water                       ┌──────────────────────────────┐");
  EXPECT_EQ(Row(15), "  Underwater : Clear Bottom                     │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│");
  EXPECT_EQ(Row(16), "  Depth      :  5'                              │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│");
  EXPECT_EQ(Row(18), "  F1 : Help Screen                              │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│");
  EXPECT_EQ(Row(19), "                                                │▒▒▒▒▒▒▒▒▒▒▒▒▒▒ 5 5 5 5 5 5 5 5│");
  EXPECT_EQ(Row(24), "  5 - Display Large Map                         └──────────────────────────────┘");
  EXPECT_EQ(At(50, 3).attribute, 0x18) << "outside the map: dark grey on blue";
  EXPECT_EQ(At(62, 6).attribute, 0x12) << "the ring in the upper box: green on blue";
  EXPECT_EQ(At(62, 18).attribute, 0x02) << "the ring in the lower box: green";
  EXPECT_EQ(At(64, 8).attribute, 0x17) << "the mark under the cursor";
  EXPECT_EQ(At(64, 19).attribute, 0x0E) << "the cursor's depth in yellow";
  EXPECT_EQ(At(57, 2).attribute, 0x08);
}

TEST_F(LakeEditorTest, ALandCellAndCodesTheEditorNeverWrites) {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.CellAt(6, 6) = kLandCell;
  lake.CellAt(6, 7) = MakeCell(9, 12, 7, 0);
  WriteLake("LAKEMAP.ODD", lake);
  ChooseFirstRow();
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(16, "  Depth      : Land   ")) << Row(16);
  EXPECT_EQ(At(64, 19).character, 177);
  EXPECT_EQ(At(64, 19).attribute, 0x0E);
  ChooseFirstRow();
  Key(scan::kRight);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(14, "  Surface    : ?? code 7       ")) << Row(14);
  EXPECT_TRUE(RowStartsWith(15, "  Underwater : ?? code 12      ")) << Row(15);
  EXPECT_TRUE(RowStartsWith(16, "  Depth      : ?" "?'   ")) << Row(16);
  EXPECT_EQ(At(64, 7).character, '?');
  EXPECT_EQ(At(64, 7).attribute, 0x1C) << "light red on blue stands out";
}

TEST_F(LakeEditorTest, ModePanelsAndTheRepeatStatus) {
  // Mode 2 shows the submerged panel. In the second run, mode 3 shows the depth panel; F5 with a
  // space holds the space, shown as "[SPACE]". In the third run, F5 and a space hold it, F5 drops
  // it with a 1.5 second message, and F5 and x hold X, shown upper-cased.
  OpenLakeT();
  Keys().TypeKeys("2");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(2, "          · Submerged View ·    "));
  EXPECT_TRUE(RowStartsWith(7, "   D · Standing Timber     H · Large Boulders "));
  OpenLakeT();
  Keys().TypeKeys("3");
  Key(scan::kF5);
  Keys().TypeKeys(" ");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(4, "          A ·  5      E · 25"));
  EXPECT_TRUE(RowStartsWith(11, "  Repeating Character = [SPACE]     "));
  OpenLakeT();
  Key(scan::kF5);
  Keys().TypeKeys(" ");
  Key(scan::kF5);
  Key(scan::kF5);
  Keys().TypeKeys("x");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(11, "  Repeating Character =  X          "));
  // Only one pause is counted: the one where the held key was dropped.
  EXPECT_EQ(Backend().Slept().count(), 1500) << "Clearing Char Repeat stays up 1.5 seconds";
}

// --- The command loop.

TEST_F(LakeEditorTest, CursorKeysStopAtTheEdgeWithOneBellEach) {
  // From (6,6), four Ups reach row 2 and the fifth rings; four Lefts do the same for column 2. In
  // the second run, 23 of the 24 Downs reach row 29 and 33 of the 34 Rights reach column 39, with
  // one bell each.
  OpenLakeT();
  Key(scan::kUp, 5);
  Key(scan::kLeft, 5);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().State().cursorRow, 2);
  EXPECT_EQ(Editor().State().cursorColumn, 2);
  EXPECT_EQ(Backend().Bells(), 2);
  OpenLakeT();
  Key(scan::kDown, 24);
  Key(scan::kRight, 34);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().State().cursorRow, 29);
  EXPECT_EQ(Editor().State().cursorColumn, 39);
  EXPECT_EQ(Backend().Bells(), 2);
}

TEST_F(LakeEditorTest, KeysTypedWhileTheScreenIsDrawnAreDropped) {
  OpenLakeT();
  Key(scan::kRight);
  // Three extended keys arrive as type-ahead while the screen is being drawn. They are dropped, so
  // only one Right and one Down count, moving the cursor from (6,6) to (7,7).
  Keys().TypeAhead(std::string("\0M\0M\0M", 6));
  Key(scan::kDown);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().State().cursorColumn, 7);
  EXPECT_EQ(Editor().State().cursorRow, 7);
}

TEST_F(LakeEditorTest, LettersPaintTheCellByInsertModeInEitherCase) {
  // Upper and lower case letters act alike. e paints the surface at (6,6); 3 and d set 20 feet at
  // (6,7); x makes (6,8) land; at (6,9), x makes land and z then clears that cell.
  OpenLakeT();
  Keys().TypeKeys("e");  // surface: a dock on pilings
  Key(scan::kRight);
  Keys().TypeKeys("3d");  // depth 20
  Key(scan::kRight);
  Keys().TypeKeys("x");
  Key(scan::kRight);
  Keys().TypeKeys("xz");
  EXPECT_EQ(RunEditor(), kWaiting);
  const LakeMapRecord& lake = Editor().Lake();
  EXPECT_EQ(lake.CellAt(6, 6), 0x0440);
  EXPECT_EQ(lake.CellAt(6, 7), 0x0003);
  EXPECT_EQ(lake.CellAt(6, 8), 0xFFFF);
  EXPECT_EQ(lake.CellAt(6, 9), 0xF000);
}

TEST_F(LakeEditorTest, SubmergedModeClearsTheSurfaceOfEveryCellTheCursorEnters) {
  // b paints lily pads at (6,6), (6,7) and (6,8). Choosing mode 2 on (6,8) clears its surface, and
  // moving Left into (6,7) in submerged mode clears that one too, leaving the stems. (6,6) is
  // never entered in that mode and keeps its pads.
  OpenLakeT();
  Keys().TypeKeys("b");
  Key(scan::kRight);
  Keys().TypeKeys("b");
  Key(scan::kRight);
  Keys().TypeKeys("b2");
  Key(scan::kLeft);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), 0x0110) << "never entered in submerged mode";
  EXPECT_EQ(Editor().Lake().CellAt(6, 7), 0x0010) << "the lily pads are gone, the stems remain";
  EXPECT_EQ(Editor().Lake().CellAt(6, 8), 0x0010) << "cleared when the mode was chosen on it";
}

TEST_F(LakeEditorTest, TheRepeatKeyPaintsEveryStepUntilAModeIsChosen) {
  // F5 x makes land at (6,6) at once, and each of the two Rights paints the cell entered. Choosing
  // mode 1 drops the held key, so (6,9) stays water. F5 answered by Escape holds nothing, so
  // (6,10) stays water too.
  OpenLakeT();
  Key(scan::kF5);
  Keys().TypeKeys("x");
  Key(scan::kRight, 2);
  Keys().TypeKeys("1");
  Key(scan::kRight);
  Key(scan::kF5);
  Keys().TypeKeys("\x1b");
  Key(scan::kRight);
  EXPECT_EQ(RunEditor(), kWaiting);
  const LakeMapRecord& lake = Editor().Lake();
  EXPECT_EQ(lake.CellAt(6, 6), kLandCell) << "applied in the same command";
  EXPECT_EQ(lake.CellAt(6, 7), kLandCell);
  EXPECT_EQ(lake.CellAt(6, 8), kLandCell);
  EXPECT_EQ(lake.CellAt(6, 9), 0);
  EXPECT_EQ(lake.CellAt(6, 10), 0) << "Escape chooses no key";
  EXPECT_FALSE(Editor().State().repeatOn);
}

TEST_F(LakeEditorTest, HelpThenAFunctionKeyCarriesItOut) {
  // The first run stops with the help box up. In the second, a Right pressed over the box only
  // closes it, leaving the column at 6, while F9 pressed over the box still saves.
  OpenLakeT();
  Key(scan::kF1);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(4, "    │  F1  : Help Screen      ")) << Row(4);
  EXPECT_TRUE(RowStartsWith(12, "    │  F10 : Quit      ")) << Row(12);
  EXPECT_TRUE(RowStartsWith(13, "  La│  ^Z  : Undo         ^Y : Redo         │")) << "the box's free line";
  EXPECT_TRUE(RowStartsWith(14, "  Su╘═══════════════════════════════════════╛")) << Row(14);
  OpenLakeT();
  Key(scan::kF1);
  Key(scan::kRight);
  Key(scan::kF1);
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().State().cursorColumn, 6) << "an arrow over the help box does nothing";
  // 0xA000 at (10,10) of the saved file is taken as the mark that a save went through; the edit
  // screen never set it.
  EXPECT_EQ(ReadLake("LAKEMAP.T").CellAt(10, 10), 0xA000) << "F9 over the help box saved";
}

TEST_F(LakeEditorTest, LakeNameKeepsTheOldNameForAnEmptyLineAndTwentyFiveCharacters) {
  // An empty line keeps "Lake No Name". A 30-character line is cut to its first 25 characters, and
  // the edit screen shows the new name.
  OpenLakeT();
  Key(scan::kF2);
  Keys().TypeKeys("\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().lakeName.Text(), "Lake No Name");
  OpenLakeT();
  Key(scan::kF2);
  Keys().TypeKeys("123456789012345678901234567890\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().lakeName.Text(), "1234567890123456789012345");
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : 1234567890123456789012345 "));
}

TEST_F(LakeEditorTest, LakeTypeWrapsAroundAndShowsTheSpecies) {
  // The net steps show the wrap. Left, Right, Right is one step up and gives 2, so a new lake
  // starts at type 1; a single Left from 1 gives 11, so type 11 sits next to 1. The box shows the
  // species of type 11 while it is open.
  OpenLakeT();
  Key(scan::kF3);
  Key(scan::kLeft);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().lakeType, 11);
  EXPECT_TRUE(RowStartsWith(8, "         │    Lake Type : 11")) << Row(8);
  EXPECT_TRUE(RowStartsWith(10, "         │   Walleye")) << Row(10);
  OpenLakeT();
  Key(scan::kF3);
  Key(scan::kLeft);
  Key(scan::kRight);
  Key(scan::kRight);
  Keys().TypeKeys("\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().lakeType, 2);
}

TEST_F(LakeEditorTest, BoatStartTakesTheCursorCell) {
  // The boat start becomes the index of the cursor's cell (6,6), and its message stays up 1.5
  // seconds.
  OpenLakeT();
  Key(scan::kF4);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().boatStart, CellIndex(6, 6));
  EXPECT_EQ(Backend().Slept().count(), 1500);
}

TEST_F(LakeEditorTest, QuitAsksWhetherToSave) {
  // Escape cancels the first quit question. F10 N ends without writing, and the cursor shape saved
  // at the start is shown again. In the second run, F10 Y saves the land cell and ends.
  OpenLakeT();
  Keys().TypeKeys("x");
  Key(scan::kF10);
  Keys().TypeKeys("\x1b");
  Key(scan::kF10);
  Keys().TypeKeys("n");
  EXPECT_EQ(RunEditor(), kEnded);
  EXPECT_EQ(ReadLake("LAKEMAP.T"), LakeMapRecord::NewLake()) << "N saves nothing";
  EXPECT_EQ(Backend().ShownCursor().visible, true) << "the cursor shape is given back";
  OpenLakeT();
  Keys().TypeKeys("x");
  Key(scan::kF10);
  Keys().TypeKeys("y");
  EXPECT_EQ(RunEditor(), kEnded);
  EXPECT_EQ(ReadLake("LAKEMAP.T").CellAt(6, 6), kLandCell) << "Y saves";
}

TEST_F(LakeEditorTest, AnotherLakeSavesThisOneFirst) {
  // F8 saves LAKEMAP.T before the list comes back. Down picks the empty second row, and the tag u
  // with Y creates and opens LAKEMAP.U, a new lake with water at (6,6).
  OpenLakeT();
  Keys().TypeKeys("x");
  Key(scan::kF8);
  Key(scan::kDown);
  Keys().TypeKeys("\ru\ry");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(ReadLake("LAKEMAP.T").CellAt(6, 6), kLandCell);
  EXPECT_EQ(Editor().CurrentLakeFile(), "LAKEMAP.U");
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), 0);
}

// --- Taking changes back (Ctrl-Z) and making them again (Ctrl-Y).

constexpr std::string_view kUndo = "\x1a";
// The byte Ctrl-Y sends, the same value as kKeyRedo.
constexpr std::string_view kRedo = "\x19";

// One kind of change, with where undo and redo must leave the cursor.
struct UndoCase {
  const char* what;
  std::function<void()> edit;  // keys of one change, the cursor at row 6, column 6
  int rowAfterUndo, columnAfterUndo;          // where Ctrl-Z leaves the cursor
  int rowAfterRedo, columnAfterRedo;          // and Ctrl-Y
};

// Each case has three runs from the same unsaved LAKEMAP.T. The first records the edited lake. The
// second moves Down and undoes, and must get the file's record back exactly, with the cursor where
// the case says. The third undoes twice and redoes twice: the second undo and the second redo each
// ring once, and the lake ends as edited.
TEST_F(LakeEditorTest, EachKindOfChangeIsTakenBackAndMadeAgainByItself) {
  // The cursor is moved down after each change, so a cursor at row 7 did not move.
  const UndoCase cases[] = {
      {"a painted cell", [this] { Keys().TypeKeys("e"); }, 6, 6, 6, 6},
      {"the name",
       [this] {
         Key(scan::kF2);
         Keys().TypeKeys("Pike Bay\r");
       },
       7, 6, 7, 6},
      {"the lake type, one change for the whole box",
       [this] {
         Key(scan::kF3);
         Key(scan::kRight, 2);
         Keys().TypeKeys("\r");
       },
       7, 6, 7, 6},
      {"the boat start: the cursor goes where the boat starts",
       [this] {
         Key(scan::kRight);
         Key(scan::kF4);
       },
       2, 2, 6, 7},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenLakeT();
    c.edit();
    EXPECT_EQ(RunEditor(), kWaiting);
    const LakeMapBytes edited = Editor().Lake().Encode();
    // No run saves, so the file still holds the lake as it was created.
    const LakeMapBytes original = ReadLake("LAKEMAP.T").Encode();
    ASSERT_NE(edited, original);

    OpenLakeT();
    c.edit();
    Key(scan::kDown);
    Keys().TypeKeys(kUndo);
    EXPECT_EQ(RunEditor(), kWaiting);
    EXPECT_EQ(Editor().Lake().Encode(), original);
    EXPECT_EQ(Editor().State().cursorRow, c.rowAfterUndo);
    EXPECT_EQ(Editor().State().cursorColumn, c.columnAfterUndo);
    EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : Lake No Name   ")) << Row(13);
    EXPECT_EQ(Backend().Bells(), 0);

    OpenLakeT();
    c.edit();
    Key(scan::kDown);
    Keys().TypeKeys(std::string(kUndo) + std::string(kUndo) + std::string(kRedo) + std::string(kRedo));
    EXPECT_EQ(RunEditor(), kWaiting);
    EXPECT_EQ(Editor().Lake().Encode(), edited);
    EXPECT_EQ(Editor().State().cursorRow, c.rowAfterRedo);
    EXPECT_EQ(Editor().State().cursorColumn, c.columnAfterRedo);
    // Undo and redo of a name must also redraw the name; the trailing spaces show the longer name
    // was fully covered.
    EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : " + Editor().Lake().lakeName.Text() + "     ")) << Row(13);
    EXPECT_EQ(Backend().Bells(), 2) << "the edge tone for nothing to take back, and for nothing to make again";
  }
}

TEST_F(LakeEditorTest, ARepeatedKeyIsOneChangePerCellAndANewEditDropsWhatCouldBeMadeAgain) {
  // A held key paints three cells as three changes. Undo takes back only the last one, (6,8), and
  // the cursor stays there without the held key painting that cell again.
  OpenLakeT();
  Key(scan::kF5);
  Keys().TypeKeys("x");
  Key(scan::kRight, 2);
  Keys().TypeKeys(kUndo);
  EXPECT_EQ(RunEditor(), kWaiting);
  const LakeMapRecord& lake = Editor().Lake();
  EXPECT_EQ(lake.CellAt(6, 6), kLandCell);
  EXPECT_EQ(lake.CellAt(6, 7), kLandCell);
  EXPECT_EQ(lake.CellAt(6, 8), 0);
  EXPECT_EQ(Editor().State().cursorColumn, 8) << "the repeat key does not paint the cell taken back";

  // e at (6,6), f at (6,7), then two undos, the last leaving the cursor on (6,6). Painting b there
  // is a new edit, which drops the redo step for the brush pile, so Ctrl-Y only rings.
  OpenLakeT();
  Keys().TypeKeys("e");
  Key(scan::kRight);
  Keys().TypeKeys("f");
  Keys().TypeKeys(std::string(kUndo) + std::string(kUndo));
  Keys().TypeKeys("b");
  Keys().TypeKeys(kRedo);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), 0x0110);
  EXPECT_EQ(Editor().Lake().CellAt(6, 7), 0) << "the brush pile is not made again";
  EXPECT_EQ(Backend().Bells(), 1);
  EXPECT_EQ(Editor().Changes().RedoSteps(), 0u);
}

TEST_F(LakeEditorTest, ChangesAreKeptAcrossASaveAndDroppedWhenALakeIsLoaded) {
  // The first run saves the lake unchanged, for comparison.
  OpenLakeT();
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  const std::string savedUnchanged = FileBytes("LAKEMAP.T");

  // Land, save, undo, save: the undo still works after a save, and the second file matches the
  // unchanged save byte for byte.
  OpenLakeT();
  Keys().TypeKeys("x");
  Key(scan::kF9);
  Keys().TypeKeys(kUndo);
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(FileBytes("LAKEMAP.T"), savedUnchanged) << "the save's ratings are made afresh";

  // F8 saves the land and Enter loads LAKEMAP.T again. The reload drops the changes, so the undo
  // only rings and the saved land stays.
  OpenLakeT();
  Keys().TypeKeys("x");
  Key(scan::kF8);
  Keys().TypeKeys("\r");
  Keys().TypeKeys(kUndo);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), kLandCell);
  EXPECT_EQ(Backend().Bells(), 1) << "the lake was loaded again";
}

TEST_F(LakeEditorTest, TheLastTenThousandChangesCanBeTakenBack) {
  OpenLakeT();
  Keys().TypeKeys("3");
  const int changes = static_cast<int>(UndoLog::kMostSteps) + 1;
  // b (10 feet) and a (5 feet) alternate so that each key really changes the cell; a change that
  // leaves the cell as it was is not recorded. Of the kMostSteps + 1 changes, the first is
  // forgotten. Undoing all the others leaves the cell at 10 feet, and the last Ctrl-Z rings.
  for (int i = 0; i < changes; ++i) Keys().TypeKeys(i % 2 == 0 ? "b" : "a");
  for (int i = 0; i < changes; ++i) Keys().TypeKeys(kUndo);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().Changes().UndoSteps(), 0u);
  EXPECT_EQ(Editor().Changes().RedoSteps(), UndoLog::kMostSteps);
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), 0x0001) << "the first change, to 10 feet, is forgotten";
  EXPECT_EQ(Backend().Bells(), 1);
}

// --- The maps.

std::string Repeat(std::string_view glyph, int count) {
  // Builds rows in UTF-8, the form in which RowText returns the screen's box and block characters.
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

TEST_F(LakeEditorTest, TheLakeTypeMapOfANewLake) {
  // Row 2 shows map rows 1 and 2: the frame and the ring's column 1 (both rows land), the boat
  // mark at column 2, upper halves for columns 3 to 39, then column 40 and the frame. That is
  // 1+1+1+37+1+1 = 42. Row 16 shows map rows 29 and 30, so its halves are the lower ones.
  OpenLakeT();
  Keys().TypeKeys("4");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Row(1), Repeat("█", 42));
  EXPECT_TRUE(RowStartsWith(2, "██∞" + Repeat("▀", 37) + "██"));
  EXPECT_TRUE(RowStartsWith(3, "██" + std::string(38, ' ') + "██"));
  EXPECT_EQ(Row(16), "██" + Repeat("▄", 38) + "██");
  EXPECT_EQ(Row(17), Repeat("█", 42));
  EXPECT_EQ(Row(19), "             ∞ - Boat Start");
  EXPECT_EQ(Row(4), "██" + std::string(38, ' ') + "██       Lake No Name");
  EXPECT_EQ(Row(6), "██" + std::string(38, ' ') + "██       Lake contians");
  EXPECT_EQ(Row(8), "██" + std::string(38, ' ') + "██       Largemouth Bass");
  EXPECT_EQ(Row(11), "██" + std::string(38, ' ') + "██       Crappie");
  EXPECT_EQ(Row(12), "██" + std::string(38, ' ') + "██");
  EXPECT_EQ(Row(23), "                           [ Hit Any Key To Return ]");
  OpenLakeT();
  // Any key, here a space, leaves the map.
  Keys().TypeKeys("4 ");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : Lake No Name")) << "the edit screen is back";
}

TEST_F(LakeEditorTest, TheLargeMapShowsHalvesAndViews) {
  // 3 and h put 40 feet at the cursor, and 5 opens the large map on its surface view. The first
  // screen row is map row 1, which is all ring.
  OpenLakeT();
  Keys().TypeKeys("3h5");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Row(21), " View : Surface");
  EXPECT_EQ(Row(22), " [SPACE] to toggle upper/lower map view");
  EXPECT_EQ(Row(24), " [ENTER] to Exit");
  EXPECT_EQ(Row(1), Repeat("█", 80));
  EXPECT_EQ(At(1, 2).attribute, 0x12);
  OpenLakeT();
  // q is ignored; t and T both step the view, so the third view, depth, is shown. Map row 6 shows
  // the 40 in its sixth cell, screen columns 11 and 12.
  Keys().TypeKeys("3h5qtT");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Row(21), " View : Depth");
  EXPECT_TRUE(RowStartsWith(6, "▒▒ 5 5 5 540 5 5")) << "map row 6 with the cursor's 40 feet: " << Row(6);
  OpenLakeT();
  // Two t's reach depth, and the space shows the lower half: screen row 1 is map row 11 and row 20
  // is map row 30.
  Keys().TypeKeys("3h5tt ");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(RowStartsWith(1, "▒▒ 5 5 5")) << "the lower half starts with map row 11";
  EXPECT_EQ(Row(20), Repeat("▒", 80)) << "and ends with map row 30";
  OpenLakeT();
  // Enter leaves the large map for the edit screen.
  Keys().TypeKeys("5\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Row(24), "  5 - Display Large Map                         └──────────────────────────────┘");
}

// --- Saving.

TEST_F(LakeEditorTest, SaveWritesTheLakeKeepsItsTailAndModeAndRemovesEveryFishFile) {
  // The save writes the record as PrepareLakeForSave makes it, turning type 0 into 1, and keeps
  // the tail bytes and the file's mode 0640. It removes the lake's fish file in either case and
  // leaves the fish file of lake ABD alone. No upper-case twin of the map is created.
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.lakeType = 0;
  WriteLake("lakemap.abc", lake, "extra bytes");
  ::chmod((temporary.Path() / "lakemap.abc").c_str(), 0640);
  temporary.WriteFile("fishdat.abc", "fish");
  temporary.WriteFile("FISHDAT.ABC", "fish");
  temporary.WriteFile("FISHDAT.ABD", "other lake");
  ChooseFirstRow();
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);

  LakeMapRecord expected = lake;
  PrepareLakeForSave(expected);
  const LakeMapBytes record = expected.Encode();
  EXPECT_EQ(FileBytes("lakemap.abc"), std::string(record.begin(), record.end()) + "extra bytes");
  EXPECT_EQ(ReadLake("lakemap.abc").lakeType, 1);
  struct stat info {};
  ::stat((temporary.Path() / "lakemap.abc").c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_FALSE(fs::exists(temporary.Path() / "fishdat.abc"));
  EXPECT_FALSE(fs::exists(temporary.Path() / "FISHDAT.ABC"));
  EXPECT_TRUE(fs::exists(temporary.Path() / "FISHDAT.ABD"));
  EXPECT_FALSE(fs::exists(temporary.Path() / "LAKEMAP.ABC"));
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : Lake No Name")) << "the box is closed";
}

TEST_F(LakeEditorTest, AFailedSaveKeepsTheEditsAndTheFishFile) {
  // A read-only map fails with error 13, and both the edit in memory and the fish file stay.
  WriteLake("LAKEMAP.RO", LakeMapRecord::NewLake());
  temporary.WriteFile("FISHDAT.RO", "fish");
  ::chmod((temporary.Path() / "LAKEMAP.RO").c_str(), 0444);
  ChooseFirstRow();
  Keys().TypeKeys("x");
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_NE(Row(10).find("│  Runtime error 13   "), std::string::npos) << Row(10);
  EXPECT_NE(Row(11).find("LAKEMAP.RO: cannot open for writing"), std::string::npos) << Row(11);

  // After the failed F9, a space closes the box. Neither F10 Y nor F8 leaves the lake after its
  // save fails, and each report is closed with a space. Editing goes on.
  ChooseFirstRow();
  Keys().TypeKeys("x");
  Key(scan::kF9);
  Keys().TypeKeys(" ");
  Key(scan::kF10);
  Keys().TypeKeys("y ");
  Key(scan::kF8);
  Keys().TypeKeys(" ");
  EXPECT_EQ(RunEditor(), kWaiting) << "neither F10 Y nor F8 leaves the lake";
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), kLandCell);
  EXPECT_TRUE(RowStartsWith(11, "  Repeating Character = No Char Held")) << "editing goes on";
  EXPECT_EQ(ReadLake("LAKEMAP.RO"), LakeMapRecord::NewLake());
  EXPECT_EQ(FileBytes("FISHDAT.RO"), "fish");

  ::chmod((temporary.Path() / "LAKEMAP.RO").c_str(), 0644);
  ChooseFirstRow();
  Keys().TypeKeys("x");
  Key(scan::kF10);
  Keys().TypeKeys("y");
  EXPECT_EQ(RunEditor(), kEnded) << "fixed, the save goes through";
  EXPECT_EQ(ReadLake("LAKEMAP.RO").CellAt(6, 6), kLandCell);
  EXPECT_FALSE(fs::exists(temporary.Path() / "FISHDAT.RO"));
}

TEST_F(LakeEditorTest, ASaveWhileTheMaintenanceRunsWaitsForItAndThenFailsKeepingEverything) {
  // Another holder of the writers' lock makes the save fail with error 11, writing nothing and
  // removing nothing. Once the lock is released, the same keys save and remove the fish file.
  WriteLake("LAKEMAP.M", LakeMapRecord::NewLake());
  temporary.WriteFile("FISHDAT.M", "fish of the old map");
  std::optional<WriterLock> maintenance = WriterLock::TryTake(GameDirectory(temporary.Path()));
  ASSERT_TRUE(maintenance);
  ChooseFirstRow();
  Keys().TypeKeys("x");
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_NE(Row(10).find("│  Runtime error 11   "), std::string::npos) << Row(10);
  EXPECT_NE(Row(11).find(".mirelund-lock: another program is writing in this directory"), std::string::npos)
      << Row(11);
  EXPECT_EQ(ReadLake("LAKEMAP.M"), LakeMapRecord::NewLake());
  EXPECT_EQ(FileBytes("FISHDAT.M"), "fish of the old map");
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), kLandCell) << "the edit is kept";

  maintenance.reset();
  ChooseFirstRow();
  Keys().TypeKeys("x");
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(ReadLake("LAKEMAP.M").CellAt(6, 6), kLandCell);
  EXPECT_FALSE(fs::exists(temporary.Path() / "FISHDAT.M"));
}

TEST_F(LakeEditorTest, AWriteProtectedFishFileStays) {
  // With the fish file write-protected, the map is still saved (0xA000 at (10,10)) and the fish
  // file stays as it was.
  WriteLake("LAKEMAP.P", LakeMapRecord::NewLake());
  temporary.WriteFile("FISHDAT.P", "fish");
  ::chmod((temporary.Path() / "FISHDAT.P").c_str(), 0444);
  ChooseFirstRow();
  Key(scan::kF9);
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(ReadLake("LAKEMAP.P").CellAt(10, 10), 0xA000);
  EXPECT_EQ(FileBytes("FISHDAT.P"), "fish");
}

// --- A map removed or changed on disk since it was loaded.

// Every way a save starts on the edit screen.
enum class SaveKey { AnotherLake, Save, QuitSaving, SaveOverHelp };
constexpr SaveKey kEverySaveKey[] = {SaveKey::AnotherLake, SaveKey::Save, SaveKey::QuitSaving, SaveKey::SaveOverHelp};

std::string SaveKeyName(SaveKey key) {
  switch (key) {
    case SaveKey::AnotherLake: return "F8";
    case SaveKey::Save: return "F9";
    case SaveKey::QuitSaving: return "F10 Y";
    case SaveKey::SaveOverHelp: return "F1 F9";
  }
  // Reached only for a value outside the enum, since every case returns.
  return "?";
}

// Each test loads LAKEMAP.A through LoadFirstListedLake, changes the map on disk, and then
// continues the command loop with ContinueEditing.
class LakeChangedOnDiskTest : public LakeEditorTest {
 protected:
  // The keys of each way to start a save. QuitSaving answers Y to the quit question, and
  // SaveOverHelp saves with the help box up.
  void PressSave(SaveKey key) {
    switch (key) {
      case SaveKey::AnotherLake: Key(scan::kF8); break;
      case SaveKey::Save: Key(scan::kF9); break;
      case SaveKey::QuitSaving:
        Key(scan::kF10);
        Keys().TypeKeys("y");
        break;
      case SaveKey::SaveOverHelp:
        Key(scan::kF1);
        Key(scan::kF9);
        break;
    }
  }
  // LAKEMAP.A with its fish file, loaded, and the cell under the cursor made land.
  void LoadAndEditLakeA() {
    WriteLake("LAKEMAP.A", LakeMapRecord::NewLake());
    // Written before loading, so a fish file that is still there afterwards shows no save removed
    // it.
    temporary.WriteFile("FISHDAT.A", fish);
    ASSERT_TRUE(LoadFirstListedLake());
    Keys().TypeKeys("x");
  }
  // Another program's save: a new file renamed over the map.
  void ReplaceLakeA(const std::string& bytes) {
    // A rename puts a new file at the map's name, as a save by another program that writes a new
    // file and renames it does.
    temporary.WriteFile("LAKEMAP.NEW", bytes);
    fs::rename(temporary.Path() / "LAKEMAP.NEW", temporary.Path() / "LAKEMAP.A");
  }
  bool EditKept() { return Editor().CurrentLakeFile() == "LAKEMAP.A" && Editor().Lake().CellAt(6, 6) == kLandCell; }
  bool RemovedReportShown() const {
    // The report a save gives for a map removed since loading: error 2 and the file's name.
    return Row(10).find("│  Runtime error 2   ") != std::string::npos &&
           Row(11).find("│  LAKEMAP.A: cannot save: it was removed since it was loaded   ") != std::string::npos;
  }
  bool OverwriteAsked() const { return Row(14).find("│  Changed on disk. Overwrite? (Y/N)    │") != std::string::npos; }

  // 9000 bytes in two halves, so any rewrite or truncation of the fish file shows in the
  // comparison.
  const std::string fish = std::string(4500, 'f') + std::string(4500, '\x01');
  // A valid record that differs from the loaded lake only in its name.
  const std::string otherWriters = [] {
    LakeMapRecord lake = LakeMapRecord::NewLake();
    lake.lakeName.SetText("Other Writer");
    const LakeMapBytes bytes = lake.Encode();
    return std::string(bytes.begin(), bytes.end());
  }();
};

TEST_F(LakeChangedOnDiskTest, NoSaveBringsBackAMapRemovedSinceItWasLoaded) {
  // For every way to save: the map is removed after loading, the save fails, a space closes the
  // report, and the same keys fail again. The editor is still waiting, so even F10 Y did not end
  // it. The map is not made anew, the fish file stays, and the edit is kept.
  for (const SaveKey key : kEverySaveKey) {
    LoadAndEditLakeA();
    fs::remove(temporary.Path() / "LAKEMAP.A");
    PressSave(key);
    Keys().TypeKeys(" ");
    PressSave(key);  // the edit screen is still up: the same keys save again
    EXPECT_EQ(ContinueEditing(), kWaiting) << SaveKeyName(key) << " leaves the lake";
    EXPECT_TRUE(RemovedReportShown()) << SaveKeyName(key) << ":\n" << Row(10) << "\n" << Row(11);
    EXPECT_FALSE(fs::exists(temporary.Path() / "LAKEMAP.A")) << SaveKeyName(key);
    EXPECT_EQ(FileBytes("FISHDAT.A"), fish) << SaveKeyName(key);
    EXPECT_TRUE(EditKept()) << SaveKeyName(key);
  }
}

TEST_F(LakeChangedOnDiskTest, OnceTheMapIsBackTheEditsCanBeSaved) {
  // The first save fails on the removed map. When another file appears under the name, the next
  // save asks before writing over it, and Y writes the edit and removes the fish file.
  LoadAndEditLakeA();
  fs::remove(temporary.Path() / "LAKEMAP.A");
  Key(scan::kF9);
  Keys().TypeKeys(" ");
  EXPECT_EQ(ContinueEditing(), kWaiting);
  // Back, but not the file loaded: the save asks first.
  ReplaceLakeA(otherWriters);
  Key(scan::kF9);
  Keys().TypeKeys("y");
  EXPECT_EQ(ContinueEditing(), kWaiting);
  EXPECT_EQ(ReadLake("LAKEMAP.A").CellAt(6, 6), kLandCell);
  EXPECT_FALSE(fs::exists(temporary.Path() / "FISHDAT.A"));
}

TEST_F(LakeChangedOnDiskTest, AMapChangedSinceItWasLoadedIsWrittenOverOnlyWhenTheSysopSaysSo) {
  // For every way to save: N leaves the other writer's map and the fish file as they were and
  // keeps the lake in the editor. Y writes the edit and removes the fish file; only F10 Y then
  // ends the program.
  for (const SaveKey key : kEverySaveKey) {
    LoadAndEditLakeA();
    ReplaceLakeA(otherWriters);
    PressSave(key);
    Keys().TypeKeys("n");
    PressSave(key);  // N left the lake in the editor: the same keys save again
    EXPECT_EQ(ContinueEditing(), kWaiting) << SaveKeyName(key) << " N leaves the lake";
    EXPECT_TRUE(OverwriteAsked()) << SaveKeyName(key) << ":\n" << Row(14);
    EXPECT_EQ(FileBytes("LAKEMAP.A"), otherWriters) << SaveKeyName(key);
    EXPECT_EQ(FileBytes("FISHDAT.A"), fish) << SaveKeyName(key);
    EXPECT_TRUE(EditKept()) << SaveKeyName(key);

    LoadAndEditLakeA();
    ReplaceLakeA(otherWriters);
    PressSave(key);
    Keys().TypeKeys("y");
    EXPECT_EQ(ContinueEditing(), key == SaveKey::QuitSaving ? kEnded : kWaiting) << SaveKeyName(key);
    EXPECT_EQ(ReadLake("LAKEMAP.A").CellAt(6, 6), kLandCell) << SaveKeyName(key) << " Y saves";
    EXPECT_FALSE(fs::exists(temporary.Path() / "FISHDAT.A")) << SaveKeyName(key);
  }
}

TEST_F(LakeChangedOnDiskTest, EveryWayAMapChangesOnDiskIsNoticed) {
  // A rename, a rewrite in place with a different length, and a change of the modification time
  // alone each bring the overwrite question. The time check by itself is enough to notice a
  // change.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"renamed over", [&] { ReplaceLakeA(otherWriters); }},
      {"rewritten in place", [&] { temporary.WriteFile("LAKEMAP.A", otherWriters + "tail"); }},
      {"its time of change set",
       [&] {
         const fs::path map = temporary.Path() / "LAKEMAP.A";
         fs::last_write_time(map, fs::last_write_time(map) - std::chrono::hours(1));
       }},
  };
  for (const auto& [how, change] : changes) {
    LoadAndEditLakeA();
    change();
    Key(scan::kF9);
    EXPECT_EQ(ContinueEditing(), kWaiting) << how;
    EXPECT_TRUE(OverwriteAsked()) << how << ":\n" << Row(14);
    EXPECT_EQ(FileBytes("FISHDAT.A"), fish) << how;
  }
}

TEST_F(LakeChangedOnDiskTest, TheEditorsOwnSavesAskNothing) {
  // Two saves in a row by the editor itself: the first updates what it remembers of the map on
  // disk, so the second asks nothing and writes the new land at (6,7).
  LoadAndEditLakeA();
  Key(scan::kF9);
  Key(scan::kRight);
  Keys().TypeKeys("x");
  Key(scan::kF9);
  EXPECT_EQ(ContinueEditing(), kWaiting);
  EXPECT_EQ(ReadLake("LAKEMAP.A").CellAt(6, 7), kLandCell) << "the second save went through";
  EXPECT_FALSE(OverwriteAsked());
}


// --- The mouse: reports as a terminal sends them, decoded as the real terminal decodes them.

std::string Press(int column, int row, int button = 0) {
  // A mouse report in the xterm SGR form: ESC [ < button ; column ; row, ending in M for a press
  // or motion and m for a release, with 1-based column and row. Button 0 is the left button, 32
  // marks motion with it held, and 64 and 65 are the wheel up and down.
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string Release(int column, int row) { return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m"; }
std::string Drag(int column, int row) { return "\x1b[<32;" + std::to_string(column) + ";" + std::to_string(row) + "M"; }
std::string Click(int column, int row) { return Press(column, row) + Release(column, row); }

// The 0-based screen column where `text` shows in a row given as UTF-8.
std::size_t ColumnOf(const std::string& row, std::string_view text) {
  // Counts the bytes before the match that are not UTF-8 continuation bytes, which is the number
  // of characters. For example, with a three-byte frame character and a space before "X", the
  // result is 2.
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return at;
  return static_cast<std::size_t>(
      std::count_if(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(at), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A mouse report or reports sent on the edit screen, with the cursor cell expected after them and
// text a screen row must then hold.
struct EditScreenClick {
  const char* what;
  std::string reports;
  int cursorRow;
  int cursorColumn;
  int shownRow;  // a screen row that shows what the click did, and text it holds
  std::string shown;
};

// In the upper window, map row = 6 + (row - 7) and map column = 6 + (column - 50)/2 - 7, so (62,9)
// gives (8,5). The lower window uses row 19 as its middle, so (70,17) gives (4,9). A click at
// (50,3), at (2,-1), is kept off the ring at (2,2). The right-button case replaces the button
// digit of the left click with 2, and it moves nothing.
TEST_F(LakeEditorTest, ClicksOnTheEditScreenActAsTheirKeysOrMoveTheCursor) {
  // The cursor starts on row 6, column 6, in the middle of both windows of cells.
  const std::vector<EditScreenClick> cases = {
      {"a cell of the upper window", Click(62, 9), 8, 5, 13, "Col :  5"},
      {"a cell of the lower window", Click(70, 17), 4, 9, 13, "Col :  9"},
      {"a cell beyond the lake's ring", Click(50, 3), 2, 2, 13, "Col :  2"},
      {"the right button", Click(62, 9).replace(3, 1, "2"), 6, 6, 13, "Col :  6"},
      {"a blank place", Click(40, 12), 6, 6, 2, "           - Surface View -"},
      {"the wheel down", "\x1b[<65;10;10M", 7, 6, 13, "Col :  6"},
      {"the wheel up", "\x1b[<64;10;10M", 5, 6, 13, "Col :  6"},
      {"2 - Select Submerged Insert Mode", Click(20, 21), 6, 6, 2, "Submerged View"},
      {"3 - Select Depth Insert Mode", Click(30, 22), 6, 6, 2, "           - Insert Depth -"},
      {"F1 : Help Screen", Click(10, 18), 6, 6, 8, "F5  : Toggle Repeat Character"},
      {"X \xFA Land", Click(16, 8), 6, 6, 14, "  Surface    : Land"},
      {"C \xFA Weed Bed of the surface panel", Click(9, 6), 6, 6, 14, "  Surface    : Weed Bed"},
      {"F \xFA Brush Pile of the surface panel", Click(30, 6), 6, 6, 14, "  Surface    : Brush"},
  };
  for (const EditScreenClick& c : cases) {
    // Removing the map first makes OpenLakeT create a new lake, so each click starts from the same
    // lake.
    std::filesystem::remove(temporary.Path() / "LAKEMAP.T");
    OpenLakeT();
    Keys().SendTerminalBytes(c.reports);
    EXPECT_EQ(RunEditor(), kWaiting) << c.what;
    EXPECT_EQ(Editor().State().cursorRow, c.cursorRow) << c.what;
    EXPECT_EQ(Editor().State().cursorColumn, c.cursorColumn) << c.what;
    EXPECT_NE(Row(c.shownRow).find(c.shown), std::string::npos) << c.what << ": " << Row(c.shownRow);
  }
}

TEST_F(LakeEditorTest, EveryLabelOfTheModePanelsStandsForTheLetterItShows) {
  // Surface, submerged and depth panels: a click on each letter inserts what that letter does.
  struct Panel {
    std::string key;
    int rows;
  };
  // The panels of modes 1, 2 and 3, with the number of key rows each shows from screen row 4.
  for (const Panel& panel : {Panel{"1", 3}, Panel{"2", 4}, Panel{"3", 4}}) {
    OpenLakeT();
    Keys().TypeKeys(panel.key);
    RunEditor();
    for (int row = 4; row < 4 + panel.rows; ++row) {
      const std::string text = Row(row);
      for (std::size_t column = 0; column + 2 < text.size(); ++column) {
        const auto letter = static_cast<std::uint8_t>(text[column]);
        if (letter < 'A' || letter > 'H' || text[column + 2] != '\xFA') continue;
        std::filesystem::remove(temporary.Path() / "LAKEMAP.T");
        OpenLakeT();
        Keys().TypeKeys(panel.key);
        Keys().SendTerminalBytes(Click(static_cast<int>(column) + 1, row));
        RunEditor();
        const std::uint16_t clicked = Editor().Lake().CellAt(6, 6);
        EXPECT_EQ(clicked, ApplyCommandKey(Editor().State().insertMode, letter, LakeMapRecord::NewLake().CellAt(6, 6)))
            << "panel " << panel.key << ", letter " << letter;
      }
    }
  }
}

TEST_F(LakeEditorTest, ADragWithTheRepeatKeyHeldPaintsEveryCellPassedAndNoMore) {
  // F5 b holds lily pads, painted at (6,6) at once. The press is on the cursor's own cell. The
  // drag reports at (70,7) and (70,10) are three cells right and three rows down in the window as
  // it was at the press. Each cell passed on the way is painted: along row 6 to column 9, then
  // down column 9 to (9,9), where the cursor ends.
  OpenLakeT();
  Key(scan::kF5);
  Keys().TypeKeys("b");  // lily pads, held
  // Down on the cursor's own cell, then one report three cells right and one three rows
  // down: both measured against the window as it stood when the button went down. The
  // reports come all at once, as a quick hand sends them.
  Keys().SendTerminalBytes(Press(64, 7));
  Keys().SendTerminalBytes(Drag(70, 7) + Drag(70, 10) + Release(70, 10));
  EXPECT_EQ(RunEditor(), kWaiting);
  const std::uint16_t water = LakeMapRecord::NewLake().CellAt(6, 6);
  const std::uint16_t lilyPads = ApplyCommandKey(InsertMode::Surface, 'B', water);
  const std::vector<std::pair<int, int>> painted = {{6, 6}, {6, 7}, {6, 8}, {6, 9}, {7, 9}, {8, 9}, {9, 9}};
  for (int row = 2; row <= 12; ++row) {
    for (int column = 2; column <= 12; ++column) {
      const bool passed = std::find(painted.begin(), painted.end(), std::make_pair(row, column)) != painted.end();
      EXPECT_EQ(Editor().Lake().CellAt(row, column), passed ? lilyPads : water) << row << "," << column;
    }
  }
  EXPECT_EQ(Editor().State().cursorRow, 9);
  EXPECT_EQ(Editor().State().cursorColumn, 9);
}

TEST_F(LakeEditorTest, ClicksOnTheListTheMapsAndTheQuestionsActAsTheirKeys) {
  // The first run only makes LAKEMAP.T, so the list later has it on row 3 and an empty entry on
  // row 4.
  OpenLakeT();
  EXPECT_EQ(RunEditor(), kWaiting);

  Keys().TypeKeys("x");
  // A click on row 3, LAKEMAP.T's row, opens it as Enter would.
  Keys().SendTerminalBytes(Click(10, 3));
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(Editor().CurrentLakeFile(), "LAKEMAP.T") << "a click on a lake's row opens it";
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name  : Lake No Name"));

  Keys().TypeKeys("x");
  Keys().SendTerminalBytes(Click(10, 4));
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_NE(Row(25).find("Enter New File Extension"), std::string::npos) << "an empty row asks for a new lake";
  Keys().TypeKeys("x");
  Keys().SendTerminalBytes(Click(10, 4));
  Keys().TypeKeys("u\r");
  EXPECT_EQ(RunEditor(), kWaiting);
  // The answer's 0-based column plus 2 is the 1-based column of the Y after the bracket.
  const std::size_t yes = ColumnOf(Row(25), "[Y/N]");
  ASSERT_NE(yes, std::string::npos);
  Keys().TypeKeys("x");
  Keys().SendTerminalBytes(Click(10, 4));
  Keys().TypeKeys("u\r");
  Keys().SendTerminalBytes(Click(static_cast<int>(yes) + 2, 25));
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_TRUE(fs::exists(temporary.Path() / "LAKEMAP.U")) << "a click on the Y creates the lake";

  OpenLakeT();
  Keys().TypeKeys("5");
  // Each cell is two screen columns, so column 21 is cell 11 (columns 21 and 22). Screen row 5 of
  // the upper half is map row 5.
  Keys().SendTerminalBytes(Click(21, 5));
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(std::make_pair(Editor().State().cursorRow, Editor().State().cursorColumn), std::make_pair(5, 11))
      << "a click on the large map leaves it on that cell";
  EXPECT_TRUE(RowStartsWith(13, "  Lake Name"));

  OpenLakeT();
  Keys().TypeKeys("4");
  // (60,24) is off the map and does nothing. On the lake type map, column 12 after the frame
  // column is map column 11, and text row 6 shows map rows 9 and 10, so the click lands on (9,11).
  Keys().SendTerminalBytes(Click(60, 24) + Click(12, 6));
  EXPECT_EQ(RunEditor(), kWaiting);
  EXPECT_EQ(std::make_pair(Editor().State().cursorRow, Editor().State().cursorColumn), std::make_pair(9, 11))
      << "a click on the lake type map leaves it on that cell, a click beside it nothing";

  OpenLakeT();
  Key(scan::kF10);
  EXPECT_EQ(RunEditor(), kWaiting);
  int questionRow = 0;
  std::size_t answer = std::string::npos;
  // Finds the row and the 0-based column of the quit question's answers, wherever the box puts
  // them.
  for (int row = 1; row <= 25 && answer == std::string::npos; ++row) {
    answer = ColumnOf(Row(row), "(Y/N)?");
    questionRow = row;
  }
  ASSERT_NE(answer, std::string::npos);
  OpenLakeT();
  // A click on the "X · Land" label paints land at the cursor, and a click on the question's Y
  // saves and ends.
  Keys().SendTerminalBytes(Click(16, 8));
  Key(scan::kF10);
  Keys().SendTerminalBytes(Click(16, 8) + Click(static_cast<int>(answer) + 2, questionRow));
  EXPECT_EQ(RunEditor(), kEnded) << "a click on the Y saves and ends";
  EXPECT_EQ(Editor().Lake().CellAt(6, 6), kLandCell);
  EXPECT_EQ(ReadLake("LAKEMAP.T").CellAt(6, 6), kLandCell);
}

// N is clicked two columns after Y, at 54. The click at column 40 touches neither answer, so the
// question stays up for the next click.
TEST_F(LakeChangedOnDiskTest, TheOverwriteQuestionTakesAClickOnItsYOrN) {
  // The save box's text starts at column 21: "  Changed on disk. Overwrite? (" puts the Y at 52.
  for (const auto& [column, saved] : {std::pair(54, false), std::pair(52, true)}) {
    LoadAndEditLakeA();
    ReplaceLakeA(otherWriters);
    Key(scan::kF9);
    Keys().SendTerminalBytes(Click(40, 14));  // beside the answers: ignored
    Keys().SendTerminalBytes(Click(column, 14));
    EXPECT_EQ(ContinueEditing(), kWaiting) << column;
    EXPECT_EQ(FileBytes("LAKEMAP.A") == otherWriters, !saved) << column;
    EXPECT_EQ(fs::exists(temporary.Path() / "FISHDAT.A"), !saved) << column;
  }
}

}  // namespace
}  // namespace mirelund
