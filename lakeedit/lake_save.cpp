// Saving a lake: its ratings and repairs, the file written whole, and the fish file removed so
// that the next maintenance run stocks the changed lake from scratch.
#include "lakeedit/lake_save.h"

#include <cerrno>
#include <vector>

#include "common/cover_rating.h"
#include "common/lake_files.h"
#include "common/species.h"
#include "common/update_journal.h"
#include "common/writer_lock.h"
#include "lakeedit/lake_editor.h"

namespace mirelund {

void RepairBoatStart(LakeMapRecord& lake) {
  for (int row = 2; row <= kMapRows - 1; ++row) {
    for (int column = 2; column <= kMapColumns - 1; ++column) {
      if (lake.CellAt(row, column) != kLandCell) {
        lake.boatStart = static_cast<std::uint16_t>(CellIndex(row, column));
        return;
      }
    }
  }
}

void PrepareLakeForSave(LakeMapRecord& lake) {
  ComputeCoverRatings(lake);
  if (!IsLakeType(lake.lakeType)) lake.lakeType = 1;
  // A boat start off the map reads as land, so it is moved like one on land.
  if (lake.Cell(lake.boatStart) == kLandCell) RepairBoatStart(lake);
}

bool LakeEditor::SaveLake() {
  OpenPopup(crt_, popup_, 20, 10, 60, 15, "       Saving " + currentLakeFile_);
  const std::string tag = LakeTagOf(currentLakeFile_).substr(0, kLakeTagLength);
  const std::string fishFile = FishFileName(tag);
  crt_.Write("\r\n  Also Deleting " + fishFile + " if found\r\n");
  crt_.Flush();  // shown while the disk works
  PrepareLakeForSave(lake_);

  std::vector<std::uint8_t> bytes(kLakeMapRecordSize + lakeFileTail_.size());
  const LakeMapBytes record = lake_.Encode();
  std::copy(record.begin(), record.end(), bytes.begin());
  std::copy(lakeFileTail_.begin(), lakeFileTail_.end(), bytes.begin() + kLakeMapRecordSize);
  try {
    // A map another program wrote since it was loaded is not written over unasked. The
    // question waits without the writers' lock, so the lock is taken and the map looked at
    // again after a Y: one removed meanwhile is still not made anew.
    if (!WriteLakeFiles(bytes, fishFile, false)) {
      if (!AskOverwrite()) {
        ClosePopup(crt_, popup_);
        return false;
      }
      WriteLakeFiles(bytes, fishFile, true);
    }
  } catch (const IoError& error) {
    ClosePopup(crt_, popup_);
    ShowErrorReport(error);
    return false;
  }
  ClosePopup(crt_, popup_);
  return true;
}

bool LakeEditor::WriteLakeFiles(const std::vector<std::uint8_t>& bytes, const std::string& fishFile,
                                bool overwriteChanged) {
  // The maintenance never works on the lake meanwhile: it would stock fish for the old map.
  const WriterLock lock = LockForSave(directory_);
  // Looked at under the lock, so that none of our programs changes the map between the look
  // and the write.
  switch (directory_.LookSinceRead(currentLakeFile_)) {
    case GameDirectory::SinceRead::Gone:
      // The game cannot update a file removed since it was opened; writing it would bring back
      // a lake the sysop removed, and take its fish with it.
      throw IoError(ENOENT, currentLakeFile_, "cannot save: it was removed since it was loaded");
    case GameDirectory::SinceRead::Changed:
      if (!overwriteChanged) return false;
      break;
    case GameDirectory::SinceRead::Unchanged:
      break;
  }
  // Written whole to a scratch file, flushed and renamed over the old map, and the fish file
  // removed after it, as one change under the journal: a failed or killed save leaves the
  // old lake with its fish or the new one without them (the next program to work here
  // finishes the change), never half of either, and never the new map with fish stocked for
  // the old one.
  StagedReplacement map = Stage(directory_, currentLakeFile_, bytes);
  PutInPlaceTogether(directory_, std::span(&map, 1), directory_.AllSpellings(fishFile));
  // The next save compares against the map written here, not the one loaded.
  directory_.RememberAsRead(currentLakeFile_);
  return true;
}

bool LakeEditor::AskOverwrite() {
  // The last line of the save box; a sysop who walks away must not hold up the maintenance,
  // so no lock is held while it waits.
  const std::string question = "  Changed on disk. Overwrite? (";
  const int yesColumn = crt_.ScreenColumn() + static_cast<int>(question.size());
  const int row = crt_.ScreenRow();
  crt_.Write(question + "Y/N)");
  // A click on the Y or the N answers as the key does.
  const auto answers = YesNoRegions(yesColumn, row);
  const PointerRegionsInForce pointer(crt_, answers);
  std::uint8_t key = 0;
  do {
    key = ReadUpperKey();
  } while (key != kKeyEscape && key != 'N' && key != 'Y');
  return key == 'Y';
}

void LakeEditor::ShowErrorReport(const IoError& error) {
  OpenPopup(crt_, popup_, 6, 8, 75, 16,
            "  " + error.RuntimeErrorLine() + "\r\n  " + error.File() + ": " + error.Reason() +
                "\r\n\r\n  Hit any key to continue");
  ReadUpperKey();
  ClosePopup(crt_, popup_);
}

}  // namespace mirelund
