// Taking changes to the lake in memory back and making them again. The repairs a save makes
// (cover ratings, a lake type brought into 1..11, a boat start moved onto water) are no
// changes of the sysop's: every save makes them afresh from the lake as it then is, so a cell
// taken back with an old rating is rated again by the next save.
#include "lakeedit/lake_editor.h"
#include "lakeedit/edit_screen.h"

namespace mirelund {

void LakeEditor::ChangeCell(int row, int column, std::uint16_t cell) {
  std::uint16_t& stored = lake_.CellAt(row, column);
  RecordChange(LakeChange::Of(LakeChange::Part::Cell, stored, cell, CellIndex(row, column)));
  stored = cell;
}

void LakeEditor::RecordChange(const LakeChange& change) {
  if (change.before == change.after && change.nameBefore == change.nameAfter) return;
  changes_.Record(change);
}

void LakeEditor::UndoChange() { TakeStep(changes_.Undo(), true); }

void LakeEditor::RedoChange() { TakeStep(changes_.Redo(), false); }

void LakeEditor::TakeStep(const std::optional<LakeChange>& change, bool back) {
  if (!change) {
    EdgeTone();
    return;
  }
  const std::uint16_t value = back ? change->before : change->after;
  // The cursor goes where the change was, when that is a cell it can reach.
  int cellIndex = 0;
  switch (change->part) {
    case LakeChange::Part::Cell:
      cellIndex = change->cellIndex;
      if (IsCellIndex(cellIndex)) lake_.cells[static_cast<std::size_t>(cellIndex - 1)] = value;
      break;
    case LakeChange::Part::Name:
      lake_.lakeName = back ? change->nameBefore : change->nameAfter;
      DrawLakeName();
      break;
    case LakeChange::Part::Type: lake_.lakeType = value; break;
    case LakeChange::Part::BoatStart:
      lake_.boatStart = value;
      cellIndex = value;
      break;
  }
  if (IsCellIndex(cellIndex) && !IsOuterRing(RowOfCell(cellIndex), ColumnOfCell(cellIndex))) {
    state_.cursorRow = RowOfCell(cellIndex);
    state_.cursorColumn = ColumnOfCell(cellIndex);
  }
  DrawCursorWindows(crt_, lake_, state_);
}

void LakeEditor::DrawLakeName() {
  // Blanks after it cover a longer name that was there.
  constexpr std::size_t kNameWidth = 25;
  std::string name = lake_.lakeName.Text();
  name.resize(kNameWidth, ' ');
  WriteAtIn(crt_, 16, 13, colour::kYellow, name);
}

}  // namespace mirelund
