// The mouse on the editor's screens: which parts of each screen a click acts on, and the
// cursor that follows the pointer over the cells. A click on a key's label stands for that
// key and runs its command; a click on a cell moves the cursor there.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "lakeedit/lake_editor.h"
#include "lakeedit/edit_screen.h"

namespace mirelund {

namespace {

template <std::size_t N, std::size_t M>
constexpr std::array<PointerRegion, N + M> Joined(const std::array<PointerRegion, N>& first,
                                                  const std::array<PointerRegion, M>& second) {
  std::array<PointerRegion, N + M> joined{};
  std::copy(first.begin(), first.end(), joined.begin());
  std::copy(second.begin(), second.end(), joined.begin() + N);
  return joined;
}

// A label on one row: a click anywhere on it stands for its key.
constexpr PointerRegion Label(int left, int right, int row, std::uint8_t key, std::uint8_t scanCode = 0) {
  return PointerKey(left, row, right, row, key, scanCode);
}

constexpr int kCellWindowRight = kCellWindowColumn + 2 * (2 * kCellWindowHalfWidth + 1) - 1;

// What the edit screen shows in every insert mode.
constexpr std::array<PointerRegion, 12> kEditScreenRegions = {{
    PointerTarget(kCellWindowColumn, kUpperCellWindowRow - kCellWindowHalfHeight, kCellWindowRight,
                  kUpperCellWindowRow + kCellWindowHalfHeight),
    PointerTarget(kCellWindowColumn, kLowerCellWindowRow - kCellWindowHalfHeight, kCellWindowRight,
                  kLowerCellWindowRow + kCellWindowHalfHeight),
    Label(16, 23, 8, 'X'),   // X · Land
    Label(16, 33, 9, 'Z'),   // Z · Clear Location
    Label(3, 18, 18, 0, scan::kF1),  // F1 : Help Screen
    Label(3, 32, 20, '1'),
    Label(3, 34, 21, '2'),
    Label(3, 30, 22, '3'),
    Label(3, 27, 23, '4'),
    Label(3, 23, 24, '5'),
    {MouseAction::WheelUp, 1, 1, kScreenColumns, kScreenRows, 0, scan::kUp},
    {MouseAction::WheelDown, 1, 1, kScreenColumns, kScreenRows, 0, scan::kDown},
}};

// The letters of a mode panel, in two columns from its fourth row: the left column's
// letters first, then the right one's.
template <std::size_t N>
constexpr std::array<PointerRegion, N> PanelLetters(int leftStart, int leftEnd, int rightStart, int rightEnd) {
  std::array<PointerRegion, N> letters{};
  constexpr int kRows = static_cast<int>(N) / 2;
  for (int n = 0; n < static_cast<int>(N); ++n) {
    const bool left = n < kRows;
    letters[static_cast<std::size_t>(n)] = Label(left ? leftStart : rightStart, left ? leftEnd : rightEnd,
                                                 4 + n % kRows, static_cast<std::uint8_t>('A' + n));
  }
  return letters;
}

constexpr auto kSurfaceScreen = Joined(kEditScreenRegions, PanelLetters<6>(5, 22, 24, 42));
constexpr auto kSubmergedScreen = Joined(kEditScreenRegions, PanelLetters<8>(4, 26, 28, 46));
constexpr auto kDepthScreen = Joined(kEditScreenRegions, PanelLetters<8>(11, 21, 23, 28));

// The lake type map shows two map rows in each screen row from row 2, the map's columns from
// screen column 2; the large map shows 20 map rows of cells two columns wide.
constexpr std::array<PointerRegion, 1> kLakeTypeMapCells = {{PointerTarget(2, 2, 1 + kMapColumns, 1 + kMapRows / 2)}};
constexpr std::array<PointerRegion, 1> kLargeMapCells = {{PointerTarget(1, 1, 2 * kMapColumns, 20)}};
// The lake list's rows, frame and all.
constexpr std::array<PointerRegion, 1> kLakeListRows = {{PointerTarget(1, 3, kScreenColumns, 2 + kLakeListEntries)}};

int FloorHalf(int value) { return value >= 0 ? value / 2 : (value - 1) / 2; }

}  // namespace

std::span<const PointerRegion> LakeEditor::EditScreenRegions() const {
  switch (state_.insertMode) {
    case InsertMode::Surface: return kSurfaceScreen;
    case InsertMode::Submerged: return kSubmergedScreen;
    case InsertMode::Depth: return kDepthScreen;
  }
  return kEditScreenRegions;
}

std::span<const PointerRegion> LakeEditor::LakeListRegions() { return kLakeListRows; }

std::array<PointerRegion, 2> YesNoRegions(int yesColumn, int row) {
  // "Y/N" or "[Y/N]": the N two columns after the Y.
  return {Label(yesColumn, yesColumn, row, 'Y'), Label(yesColumn + 2, yesColumn + 2, row, 'N')};
}

void LakeEditor::PlaceCursor(int row, int column) {
  // The ring of land is never the cursor's place, as no arrow key reaches it.
  state_.cursorRow = std::clamp(row, 2, kMapRows - 1);
  state_.cursorColumn = std::clamp(column, 2, kMapColumns - 1);
}

void LakeEditor::FollowPointer() {
  const std::optional<MouseEvent> event = crt_.Mouse();
  if (!event) return;
  if (event->action == MouseAction::Press) {
    // The cells under the pointer are counted from the window as it stands now, for the whole
    // drag: the window recentres on the cursor as it moves, the pointer's cells do not.
    drag_ = PointerDrag{state_.cursorRow, state_.cursorColumn,
                        event->row <= kUpperCellWindowRow + kCellWindowHalfHeight ? kUpperCellWindowRow
                                                                                  : kLowerCellWindowRow};
  }
  if (!drag_) return;
  if (event->action == MouseAction::Release) {
    drag_.reset();
    return;
  }
  const int targetRow = std::clamp(drag_->anchorRow + event->row - drag_->middleRow, 2, kMapRows - 1);
  const int targetColumn = std::clamp(
      drag_->anchorColumn + FloorHalf(event->column - kCellWindowColumn) - kCellWindowHalfWidth, 2, kMapColumns - 1);
  if (event->action == MouseAction::Press) {
    PlaceCursor(targetRow, targetColumn);
    return;
  }
  // A drag moves one cell per command, along the straight line to the pointer, so a held
  // repeat key paints every cell passed; the event waits in front until the cursor is there.
  const int rows = targetRow - state_.cursorRow;
  const int columns = targetColumn - state_.cursorColumn;
  const int steps = std::max(std::abs(rows), std::abs(columns));
  if (steps == 0) return;
  PlaceCursor(state_.cursorRow + static_cast<int>(std::lround(static_cast<double>(rows) / steps)),
              state_.cursorColumn + static_cast<int>(std::lround(static_cast<double>(columns) / steps)));
  if (steps > 1) crt_.PutBackMouse(*event);
}

void LakeEditor::ReadKeyOnLakeTypeMap() {
  {
    const PointerRegionsInForce pointer(crt_, kLakeTypeMapCells);
    crt_.ReadKey();
  }
  if (const std::optional<MouseEvent> event = crt_.Mouse()) {
    crt_.ReadKey();  // the event's scan code
    // A screen cell holds two map rows: the upper one is taken.
    PlaceCursor(2 * (event->row - 2) + 1, event->column - 1);
  }
}

std::uint8_t LakeEditor::ReadKeyOnLargeMap(bool lowerHalf) {
  const PointerRegionsInForce pointer(crt_, kLargeMapCells);
  const std::uint8_t key = ReadUpperKey();
  const std::optional<MouseEvent> event = crt_.Mouse();
  if (!event) return key;
  PlaceCursor((lowerHalf ? 11 : 1) + event->row - 1, (event->column + 1) / 2);
  return kKeyEnter;  // the map is left as Enter leaves it
}

}  // namespace mirelund
