// The list of the directory's lakes, the choice of one, and the creation of a new lake.
#include <algorithm>
#include <string>

#include "common/file_replacement.h"
#include "common/lake_files.h"
#include "common/species.h"
#include "common/text_fields.h"
#include "common/writer_lock.h"
#include "lakeedit/lake_editor.h"
#include "lakeedit/edit_screen.h"

namespace mirelund {

namespace {

using colour::kBlack;
using colour::kCyan;
using colour::kDarkGrey;
using colour::kLightBlue;
using colour::kLightCyan;
using colour::kLightRed;
using colour::kYellow;

constexpr int kListNameColumn = 3;
constexpr int kPromptColumn = 26;
constexpr int kPromptRow = 25;
constexpr std::size_t kMostTagTyping = 10;
// What a listed file that cannot be edited shows in place of its lake type label.
constexpr std::string_view kProblemMark = "!! cannot be used";

std::string FrameLine(char left, char join, char right) {
  return left + std::string(13, '\xCD') + join + std::string(21, '\xCD') + join + std::string(42, '\xCD') + right;
}

}  // namespace

bool IsLakeTagCharacter(std::uint8_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9')) return true;
  return std::string_view("!#$%&'()-@^_{}~").find(static_cast<char>(key)) != std::string_view::npos;
}

std::string LakeTagFromTyping(std::string_view typed) {
  return UpperCase(typed.substr(0, std::min(typed.size(), kLakeTagLength)));
}

void LakeEditor::ReadLakeHeader(const std::string& fileName, LakeListEntry& entry) const {
  entry.fileName = fileName;
  const FileRead read = directory_.Read(fileName, kLakeMapRecordSize);
  const auto& bytes = read.bytes;
  if (!bytes) {
    entry.problem = IoError::FromErrno(read.openError, fileName, "cannot open").Reason();
    return;
  }
  if (bytes->size() < kLakeMapRecordSize) {
    entry.problem = GameDirectory::ShortRecord(fileName, bytes->size(), kLakeMapRecordSize).Reason();
    return;
  }
  const LakeMapRecord header = LakeMapRecord::Decode(GameDirectory::ToRecord<kLakeMapRecordSize>(*bytes, fileName));
  entry.lakeType = header.lakeType;
  entry.lakeName = header.lakeName.Text();
}

void LakeEditor::DrawLakeList(int lakesFound) {
  crt_.TextBackground(kBlack);
  crt_.ClrScr();
  WriteIn(crt_, kCyan, "    Use ");
  WriteIn(crt_, kYellow, "Up/Down");
  WriteIn(crt_, kCyan, " Arrow Keys to Select Lake to Edit");
  WriteIn(crt_, kDarkGrey, " - ");
  WriteIn(crt_, kCyan, "Hit ");
  WriteIn(crt_, kYellow, "Enter");
  WriteIn(crt_, kCyan, " When Selected");

  crt_.GotoXY(27, 24);
  crt_.TextColor(kCyan);
  // "where found" is the game's own spelling, kept as sysops have always seen it.
  if (lakesFound == 0) {
    crt_.Write("no Lakes where found");
  } else {
    crt_.WriteNumber(lakesFound, 2);
    crt_.Write(" Lake");
    crt_.Write(lakesFound == 1 ? " was found" : "s where found");
  }

  crt_.GotoXY(1, 2);
  WriteIn(crt_, kDarkGrey, FrameLine('\xC9', '\xD1', '\xBB'));
  for (int number = 1; number <= kLakeListEntries; ++number) {
    const LakeListEntry& entry = lakeList_[static_cast<std::size_t>(number - 1)];
    const int row = number + 2;
    WriteIn(crt_, kDarkGrey, "\xBA ");
    WriteIn(crt_, kLightCyan, entry.fileName);
    WriteIn(crt_, kDarkGrey, " \xB3 ");
    if (!entry.problem.empty()) {
      WriteIn(crt_, kLightRed, kProblemMark);
    } else if (entry.HoldsLake() && !IsLakeType(entry.lakeType)) {
      WriteIn(crt_, kLightRed, "?? type " + std::to_string(entry.lakeType));
    } else {
      WriteIn(crt_, kLightCyan, LakeTypeLabel(entry.lakeType));
    }
    crt_.GotoXY(37, row);
    WriteIn(crt_, kDarkGrey, "\xB3 ");
    if (!entry.problem.empty()) {
      WriteIn(crt_, kLightRed, entry.problem.substr(0, 41));
    } else {
      WriteIn(crt_, kLightCyan, entry.lakeName);
    }
    crt_.GotoXY(80, row);
    WriteIn(crt_, kDarkGrey, "\xBA");
  }
  crt_.Write(FrameLine('\xC8', '\xCF', '\xBC'));
}

int LakeEditor::ChooseListEntry() {
  int selected = 1;
  for (;;) {
    const auto showName = [&](std::uint8_t attribute) {
      crt_.GotoXY(kListNameColumn, selected + 2);
      crt_.SetTextAttribute(attribute);
      crt_.Write(lakeList_[static_cast<std::size_t>(selected - 1)].fileName);
    };
    showName(Attribute(kBlack, kCyan));
    std::uint8_t key = 0;
    {
      const PointerRegionsInForce pointer(crt_, LakeListRegions());
      key = crt_.ReadKey();
    }
    if (key == 0) {
      const std::uint8_t scanCode = crt_.ReadKey();
      // A click on a row chooses it as Up or Down to it and Enter there would.
      if (const auto& event = crt_.Mouse(); event && event->action == MouseAction::Press) {
        showName(0x03);
        return event->row - 2;
      }
      if (scanCode == scan::kUp || scanCode == scan::kDown) {
        showName(Attribute(kCyan, kBlack));
        if (scanCode == scan::kUp) selected = selected == 1 ? kLakeListEntries : selected - 1;
        if (scanCode == scan::kDown) selected = selected == kLakeListEntries ? 1 : selected + 1;
      }
    } else if (key == kKeyEscape) {
      return 0;
    } else if (key == kKeyEnter) {
      return selected;
    }
  }
}

std::optional<std::string> LakeEditor::AskNewLakeTag() {
  crt_.GotoXY(kPromptColumn, kPromptRow);
  crt_.Write("Enter New File Extension \xFA LAKEMAP.");
  // The tag becomes part of a file name: only what a DOS file name can hold is taken.
  const std::string typed = crt_.ReadLine(kMostTagTyping, IsLakeTagCharacter);
  const std::string tag = LakeTagFromTyping(typed);
  // A lake without a tag would never be maintained: nothing is created.
  if (tag.empty()) return std::nullopt;
  return tag;
}

bool LakeEditor::AskCreate(const std::string& tag) {
  crt_.GotoXY(kPromptColumn, kPromptRow);
  const std::string question = "Create LAKEMAP." + tag + "  [";
  crt_.Write(question + "Y/N] : ");
  const auto answers = YesNoRegions(kPromptColumn + static_cast<int>(question.size()), kPromptRow);
  const PointerRegionsInForce pointer(crt_, answers);
  for (;;) {
    const std::uint8_t key = ReadUpperKey();
    if (key == 'Y') return true;
    if (key == 'N') return false;
  }
}

Selection LakeEditor::SelectLake() {
  lakeList_.fill(LakeListEntry{});
  const std::vector<std::string> found = FindLakeMapFiles(directory_, kLakeListEntries);
  for (std::size_t n = 0; n < found.size(); ++n) ReadLakeHeader(found[n], lakeList_[n]);
  DrawLakeList(static_cast<int>(found.size()));

  const int chosen = ChooseListEntry();
  if (chosen == 0) return Selection::Quit;
  crt_.TextColor(kLightBlue);
  crt_.TextBackground(kBlack);

  const LakeListEntry& entry = lakeList_[static_cast<std::size_t>(chosen - 1)];
  if (entry.HoldsLake()) {
    currentLakeFile_ = entry.fileName;
    return LoadLake() ? Selection::Loaded : Selection::NotLoaded;
  }

  const auto tag = AskNewLakeTag();
  if (!tag) return Selection::NotLoaded;
  const std::string wanted = std::string(kLakeMapPrefix) + *tag;
  currentLakeFile_ = wanted;
  // A lake of that name, listed or not (the 21st and later are not) and in whatever case
  // the game spelled it, is loaded: creating it anew would destroy it.
  if (const auto existing = directory_.FindExisting(wanted)) {
    currentLakeFile_ = *existing;
    return LoadLake() ? Selection::Loaded : Selection::NotLoaded;
  }
  if (!AskCreate(*tag)) return Selection::NotLoaded;
  return CreateLake() ? Selection::Loaded : Selection::NotLoaded;
}

bool LakeEditor::LoadLake() {
  try {
    // Bytes after the record are kept for the save, but a file of a megabyte is no lake map
    // (a sparse file of gigabytes, say): refused before it is read.
    constexpr std::uint64_t kLargestLakeFile = 1 << 20;
    std::vector<std::uint8_t> bytes = directory_.Read(currentLakeFile_, kWholeFile, kLargestLakeFile).BytesOrThrow();
    const LakeMapRecord lake =
        LakeMapRecord::Decode(GameDirectory::ToRecord<kLakeMapRecordSize>(bytes, currentLakeFile_));
    lake_ = lake;
    changes_.Clear();
    lakeFileTail_.assign(bytes.begin() + kLakeMapRecordSize, bytes.end());
  } catch (const IoError& error) {
    ShowErrorReport(error);
    return false;
  }
  return true;
}

bool LakeEditor::CreateLake() {
  const LakeMapRecord lake = LakeMapRecord::NewLake();
  try {
    const WriterLock lock = LockForSave(directory_);
    CreateNew(directory_, currentLakeFile_, lake.Encode());
    // The first save compares against the file made here.
    directory_.RememberAsRead(currentLakeFile_);
  } catch (const IoError& error) {
    ShowErrorReport(error);
    return false;
  }
  lake_ = lake;
  changes_.Clear();
  lakeFileTail_.clear();
  return true;
}

}  // namespace mirelund
