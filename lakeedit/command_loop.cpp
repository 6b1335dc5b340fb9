// The editor's program body: the title screen, the command loop that turns keys into edits
// of the lake in memory, the function keys with their pop-up boxes, and the end.
#include <string>

#include "common/species.h"
#include "common/text_fields.h"
#include "lakeedit/lake_editor.h"
#include "lakeedit/edit_screen.h"

namespace mirelund {

namespace {

constexpr std::uint8_t kDroppedKey = 255;
constexpr int kBoxPause = 1500;  // milliseconds a notice box stays up

bool IsRepeatKey(std::uint8_t key) {
  return key == kKeyEscape || key == ' ' || (key >= '1' && key <= '6') || (key >= 'A' && key <= 'L') || key == 'X';
}

}  // namespace

std::uint8_t LakeEditor::ReadUpperKey() {
  const std::uint8_t key = crt_.ReadKey();
  if (key == 0) {
    crt_.ReadKey();  // an extended key is read whole and means nothing at a prompt
    return 0;
  }
  return UpperCase(key);
}

void LakeEditor::ShowTitleScreen() {
  crt_.ClrScr();
  WriteAtIn(crt_, 20, 8, colour::kLightGreen, "Mirelund - Lake Maker");
  WriteAtIn(crt_, 39, 10, colour::kGreen, "by");
  WriteAtIn(crt_, 33, 12, colour::kLightGreen, "the Mirelund sysop tools");
  WriteAtIn(crt_, 27, 20, colour::kDarkGrey, "Hit any key to continue...");
  crt_.ReadKey();
}

int LakeEditor::Run() {
  state_.savedCursorShape = crt_.GetCursorShape();
  crt_.SetCursorShape(kHiddenCursor);
  ShowTitleScreen();
  const Selection selection = SelectLakeUntilDecided();
  if (selection == Selection::Loaded) {
    DrawEditScreen(crt_, lake_, state_);
    RunCommandLoop();
  }
  crt_.SetCursorShape(state_.savedCursorShape);
  crt_.Flush();
  return 0;
}

Selection LakeEditor::SelectLakeUntilDecided() {
  // A declined or unusable choice brings the list back.
  Selection selection = Selection::NotLoaded;
  while ((selection = SelectLake()) == Selection::NotLoaded) {
  }
  return selection;
}

void LakeEditor::RunCommandLoop() {
  while (!state_.quitRequested) {
    // Keys that came while the screen was drawn are dropped: a held arrow key moves the
    // cursor as fast as the screen keeps up, and stops when the key is let go.
    crt_.DropKeysTypedAhead();
    std::uint8_t key = kDroppedKey;
    {
      const PointerRegionsInForce pointer(crt_, EditScreenRegions());
      while (key == kDroppedKey) key = UpperCase(crt_.ReadKey());
    }
    DoCommand(key);
  }
}

void LakeEditor::DoCommand(std::uint8_t key) {
  if (key == 0) {
    DoExtendedCommand(crt_.ReadKey());
    key = kNoKey;
  }
  switch (key) {
    case '1': ShowSurfacePanel(crt_, state_); break;
    case '2': ShowSubmergedPanel(crt_, state_); break;
    case '3': ShowDepthPanel(crt_, state_); break;
    case '4':
      ShowLakeTypeMap();
      DrawEditScreen(crt_, lake_, state_);
      break;
    case '5':
      ShowLargeMap();
      DrawEditScreen(crt_, lake_, state_);
      break;
    case kKeyUndo: UndoChange(); return;
    case kKeyRedo: RedoChange(); return;
    default: break;
  }
  if (listLeft_) return;  // Escape in the list after F8: the program ends on the list
  if (state_.repeatOn) key = state_.repeatKey;
  const std::uint16_t cell = lake_.CellAt(state_.cursorRow, state_.cursorColumn);
  ChangeCell(state_.cursorRow, state_.cursorColumn, ApplyCommandKey(state_.insertMode, key, cell));
  DrawCursorWindows(crt_, lake_, state_);
}

void LakeEditor::EdgeTone() {
  // A rising chirp from 400 to 700 Hz; a terminal rings its bell once for it.
  for (int frequency = 400; frequency <= 700; ++frequency) crt_.Sound(frequency);
  crt_.NoSound();
}

void LakeEditor::StepCursor(int& position, int step, int mapSize) {
  // The ring of land (row or column 1 and the last) is never reached: a step onto it chirps.
  const int next = position + step;
  if (next <= 1 || next >= mapSize) {
    EdgeTone();
  } else {
    position = next;
  }
}

void LakeEditor::DoExtendedCommand(std::uint8_t scanCode) {
  EditorState& s = state_;
  switch (scanCode) {
    case scan::kUp: StepCursor(s.cursorRow, -1, kMapRows); break;
    case scan::kDown: StepCursor(s.cursorRow, +1, kMapRows); break;
    case scan::kLeft: StepCursor(s.cursorColumn, -1, kMapColumns); break;
    case scan::kRight: StepCursor(s.cursorColumn, +1, kMapColumns); break;
    case scan::kF1: ShowHelp(); break;
    case scan::kF2: ChangeLakeName(); break;
    case scan::kF3: ChooseLakeType(); break;
    case scan::kF4: SetBoatStart(); break;
    case scan::kF5: ChooseRepeatKey(); break;
    case scan::kF6: s.view = s.view == View::Surface ? View::Submerged : View::Surface; break;
    case scan::kF8: SelectAnotherLake(); break;
    case scan::kF9: SaveLake(); break;
    case scan::kF10: AskQuit(); break;
    case scan::kMouse: FollowPointer(); break;
    default: break;
  }
}

// "Save FIle" is the game's own spelling, kept as sysops have always seen it.
void LakeEditor::ShowHelp() {
  OpenPopup(crt_, popup_, 5, 2, 45, 14,
            "  F1  : Help Screen\r\n"
            "  F2  : Change Lake Name\r\n"
            "  F3  : Change Lake Type\r\n"
            "  F4  : Select Boat Start\r\n"
            "  F5  : Toggle Repeat Character\r\n"
            "  F6  : Toggle Surface/Submerged View\r\n"
            "  F8  : Select another Lake\r\n"
            "  F9  : Save FIle\r\n"
            "  F10 : Quit\r\n"
            "  ^Z  : Undo         ^Y : Redo");
  const std::uint8_t key = crt_.ReadKey();
  const std::uint8_t scanCode = key == 0 ? crt_.ReadKey() : 0;
  ClosePopup(crt_, popup_);
  // A function key pressed over the help box is carried out as if pressed in the loop.
  if (scanCode >= scan::kF2 && scanCode <= scan::kF10) DoExtendedCommand(scanCode);
}

void LakeEditor::ChangeLakeName() {
  const PascalText<25> backup = lake_.lakeName;
  OpenPopup(crt_, popup_, 13, 15, 67, 19, "  Enter New Lake Name : ");
  const std::string typed = crt_.ReadLine(25);
  ClosePopup(crt_, popup_);
  lake_.lakeName.SetText(typed);
  if (typed.empty()) lake_.lakeName = backup;
  RecordChange(LakeChange::OfName(backup, lake_.lakeName));
  DrawEditScreen(crt_, lake_, state_);
}

void LakeEditor::DrawLakeTypeBox() {
  crt_.ClrScr();
  crt_.WriteLine();
  crt_.WriteLine("  Use Left & Right Arrow Keys");
  crt_.WriteLine("      to choose Lake Type");
  crt_.WriteLine("     Hit [ENTER] to select");
  crt_.WriteLine();
  crt_.WriteLine("    Lake Type : " + std::to_string(lake_.lakeType));
  crt_.WriteLine();
  if (!IsLakeType(lake_.lakeType)) {
    // Only a file no save has passed through holds such a type; the save makes it type 1.
    crt_.WriteLine("   (unknown: saved as 1)");
    return;
  }
  for (const std::uint8_t species : kLakeTypeSpecies[lake_.lakeType]) {
    crt_.WriteLine("   " + std::string(SpeciesName(species)));
  }
}

void LakeEditor::ChooseLakeType() {
  OpenPopup(crt_, popup_, 10, 2, 42, 21, "");
  const std::uint16_t before = lake_.lakeType;
  std::uint8_t key = 0;
  do {
    DrawLakeTypeBox();
    do {
      key = crt_.ReadKey();
    } while (key != 0 && key != kKeyEnter);
    if (key == 0) {
      const std::uint8_t scanCode = crt_.ReadKey();
      std::uint16_t& type = lake_.lakeType;
      if (scanCode == scan::kLeft) type = static_cast<std::uint16_t>(type <= 1 || type > kLakeTypeCount ? kLakeTypeCount : type - 1);
      if (scanCode == scan::kRight) type = static_cast<std::uint16_t>(type >= kLakeTypeCount ? 1 : type + 1);
    }
  } while (key != kKeyEnter);
  ClosePopup(crt_, popup_);
  RecordChange(LakeChange::Of(LakeChange::Part::Type, before, lake_.lakeType));
}

void LakeEditor::SetBoatStart() {
  OpenPopup(crt_, popup_, 6, 8, 43, 12, " This is now starting boat location");
  // A land cell is taken here; the save moves the boat start onto water.
  const std::uint16_t before = lake_.boatStart;
  lake_.boatStart = static_cast<std::uint16_t>(CellIndex(state_.cursorRow, state_.cursorColumn));
  RecordChange(LakeChange::Of(LakeChange::Part::BoatStart, before, lake_.boatStart));
  crt_.Delay(kBoxPause);
  ClosePopup(crt_, popup_);
}

void LakeEditor::ChooseRepeatKey() {
  if (state_.repeatOn) {
    state_.repeatOn = false;
    OpenPopup(crt_, popup_, 3, 12, 36, 16, "      Clearing Char Repeat");
    crt_.Delay(kBoxPause);
  } else {
    OpenPopup(crt_, popup_, 3, 12, 36, 16, "  Select Key you wish repeated");
    std::uint8_t key = 0;
    do {
      key = ReadUpperKey();
    } while (!IsRepeatKey(key));
    state_.repeatKey = key;
    state_.repeatOn = key != kKeyEscape;
  }
  ClosePopup(crt_, popup_);
}

void LakeEditor::SelectAnotherLake() {
  crt_.ClrScr();
  // A lake whose save failed is not left: its edits would be lost.
  if (!SaveLake()) {
    DrawEditScreen(crt_, lake_, state_);
    return;
  }
  const Selection selection = SelectLakeUntilDecided();
  if (selection == Selection::Quit) {
    state_.quitRequested = true;
    listLeft_ = true;
    return;
  }
  DrawEditScreen(crt_, lake_, state_);
}

void LakeEditor::AskQuit() {
  const std::string question = "  Do you want to save " + currentLakeFile_ + " (";
  OpenPopup(crt_, popup_, 18, 10, 62, 14, question + "Y/N)?");
  std::uint8_t key = 0;
  {
    // The box's text starts inside its frame, on the second row there.
    const auto answers = YesNoRegions(19 + static_cast<int>(question.size()), 12);
    const PointerRegionsInForce pointer(crt_, answers);
    do {
      key = ReadUpperKey();
    } while (key != kKeyEscape && key != 'N' && key != 'Y');
  }
  ClosePopup(crt_, popup_);
  if (key == 'N') state_.quitRequested = true;
  // A lake whose save failed is not left: its edits would be lost.
  if (key == 'Y' && SaveLake()) state_.quitRequested = true;
}

}  // namespace mirelund
