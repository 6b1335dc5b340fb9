// The lake editor: the sysop picks a lake from the game directory and paints its cells with
// a cursor, one key per change, on the PC's 80 x 25 text screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/game_directory.h"
#include "common/io_error.h"
#include "common/lake_map.h"
#include "console/crt.h"
#include "console/popup.h"
#include "lakeedit/cell_edit.h"
#include "lakeedit/editor_state.h"
#include "lakeedit/undo_log.h"

namespace mirelund {

// Ctrl-Z takes the last change to the lake back, Ctrl-Y makes it again.
constexpr std::uint8_t kKeyUndo = 26;
constexpr std::uint8_t kKeyRedo = 25;

// The most lakes the list shows.
constexpr int kLakeListEntries = 20;
// A list entry that holds no lake shows this name: "LAKEMAP." and three centred dots.
constexpr std::string_view kEmptyListName = "LAKEMAP.\xFA\xFA\xFA";

struct LakeListEntry {
  std::string fileName{kEmptyListName};
  std::uint16_t lakeType = 0;
  std::string lakeName;
  // Why a listed file cannot be edited; empty for a good lake or an empty entry.
  std::string problem;

  bool HoldsLake() const { return fileName != kEmptyListName; }
};

// How a call of SelectLake ended.
enum class Selection { Loaded, NotLoaded, Quit };

class LakeEditor {
 public:
  LakeEditor(Crt& crt, const GameDirectory& directory) : crt_(crt), directory_(directory) {}

  // The whole program: title screen, lake selection, the command loop. Returns the exit code.
  int Run();

  // --- Lake selection and creation.
  Selection SelectLake();
  // SelectLake until a lake is loaded or the sysop leaves the list.
  Selection SelectLakeUntilDecided();
  // Reads a lake map file's type and name into a list entry, or notes why it cannot be used.
  void ReadLakeHeader(const std::string& fileName, LakeListEntry& entry) const;
  // Reads CurrentLakeFile into the lake in memory; false (after a box that says why) when
  // it cannot be read whole.
  bool LoadLake();
  // Fills the lake in memory with the new-lake defaults and writes it as CurrentLakeFile.
  bool CreateLake();

  // --- The command loop.
  void RunCommandLoop();
  // Carries out one command key (already read): a function or mode key's command, then,
  // with the repeat key in its place when the repeat is on, the insert mode's change to the
  // cell under the cursor, and the cursor windows drawn again.
  void DoCommand(std::uint8_t key);
  void EdgeTone();
  // The one way a cell of the lake in memory is changed, so that Ctrl-Z can take it back.
  void ChangeCell(int row, int column, std::uint16_t cell);
  // Ctrl-Z and Ctrl-Y: the cursor goes to the cell changed back; the edge tone when there
  // is nothing to take back or make again.
  void UndoChange();
  void RedoChange();

  // --- The two full-screen maps (edit_screen.cpp), each until the key that leaves it.
  void ShowLakeTypeMap();
  void ShowLargeMap();

  // --- Saving. False when the lake could not be written (a box has said why) or the sysop
  // chose not to write over a map changed on disk since it was loaded; the lake stays in
  // memory. A map removed since it was loaded is never made anew.
  bool SaveLake();

  EditorState& State() { return state_; }
  LakeMapRecord& Lake() { return lake_; }
  const std::string& CurrentLakeFile() const { return currentLakeFile_; }
  const std::array<LakeListEntry, kLakeListEntries>& LakeList() const { return lakeList_; }
  const UndoLog& Changes() const { return changes_; }

 private:
  void ShowTitleScreen();
  void DrawLakeList(int lakesFound);
  int ChooseListEntry();
  std::optional<std::string> AskNewLakeTag();
  bool AskCreate(const std::string& tag);
  void ShowErrorReport(const IoError& error);
  // Under the writers' lock: the lake's map replaced by `bytes` and its fish file removed.
  // False, with nothing written, when the map changed on disk since it was read and
  // `overwriteChanged` is not set; IoError when it is gone.
  bool WriteLakeFiles(const std::vector<std::uint8_t>& bytes, const std::string& fishFile, bool overwriteChanged);
  // The question in the save box whether a map changed on disk is written over: Y, or N or Escape.
  bool AskOverwrite();

  void ShowHelp();
  void ChangeLakeName();
  void ChooseLakeType();
  void DrawLakeTypeBox();
  void SetBoatStart();
  void ChooseRepeatKey();
  void SelectAnotherLake();
  void AskQuit();
  void DoExtendedCommand(std::uint8_t scanCode);
  // Moves a cursor row or column by one within 2..mapSize-1, or sounds the edge tone.
  void StepCursor(int& position, int step, int mapSize);
  std::uint8_t ReadUpperKey();

  // --- The mouse (pointer.cpp).
  std::span<const PointerRegion> EditScreenRegions() const;
  static std::span<const PointerRegion> LakeListRegions();
  // The cursor placed on a cell, kept off the ring of land.
  void PlaceCursor(int row, int column);
  // The cursor follows the pointer event just read over the cursor windows: a press moves it
  // to the cell pressed, each drag report one cell further towards the pointer.
  void FollowPointer();
  void ReadKeyOnLakeTypeMap();
  // A key as ReadUpperKey reads it; a click on a cell places the cursor there and reads as Enter.
  std::uint8_t ReadKeyOnLargeMap(bool lowerHalf);
  // Remembers a change for Ctrl-Z; one that left everything as it was is no change.
  void RecordChange(const LakeChange& change);
  void TakeStep(const std::optional<LakeChange>& change, bool back);
  void DrawLakeName();


  Crt& crt_;
  const GameDirectory& directory_;
  PopupState popup_;
  EditorState state_;
  LakeMapRecord lake_;
  // The bytes of the lake map file after its record, written back unchanged.
  std::vector<std::uint8_t> lakeFileTail_;
  std::string currentLakeFile_;
  // The changes to the lake loaded, kept across its saves.
  UndoLog changes_;
  bool listLeft_ = false;  // Escape in the lake list ended the program
  std::array<LakeListEntry, kLakeListEntries> lakeList_;
  // A drag over a cursor window: the cursor when the button went down, and which window.
  struct PointerDrag {
    int anchorRow;
    int anchorColumn;
    int middleRow;
  };
  std::optional<PointerDrag> drag_;
};

// Where a click answers a Y/N question: its Y at `yesColumn` of `row`, its N two columns on.
std::array<PointerRegion, 2> YesNoRegions(int yesColumn, int row);

// The tag a sysop may type for a new lake: characters a DOS file name can hold.
bool IsLakeTagCharacter(std::uint8_t key);
// The first three characters of what was typed, upper-cased.
std::string LakeTagFromTyping(std::string_view typed);

}  // namespace mirelund
