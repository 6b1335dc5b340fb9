// The editor's memory of the changes made to the lake in memory, so that Ctrl-Z takes them
// back one at a time and Ctrl-Y makes them again. A change is one cell (a painted area is one
// change per cell), the name, the lake type or the boat start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "common/lake_map.h"

namespace mirelund {

struct LakeChange {
  enum class Part { Cell, Name, Type, BoatStart };
  Part part = Part::Cell;
  int cellIndex = 0;  // the cell changed, for a cell
  // The cell word, the lake type or the boat start before and after the change.
  std::uint16_t before = 0;
  std::uint16_t after = 0;
  // The name's whole field, bytes after the text too, so that taking it back is byte exact.
  PascalText<25> nameBefore;
  PascalText<25> nameAfter;

  // A change of the cell word, the lake type or the boat start.
  static LakeChange Of(Part part, std::uint16_t before, std::uint16_t after, int cellIndex = 0) {
    LakeChange change;
    change.part = part;
    change.cellIndex = cellIndex;
    change.before = before;
    change.after = after;
    return change;
  }
  static LakeChange OfName(const PascalText<25>& before, const PascalText<25>& after) {
    LakeChange change;
    change.part = Part::Name;
    change.nameBefore = before;
    change.nameAfter = after;
    return change;
  }
};

class UndoLog {
 public:
  // The most changes remembered; the oldest is forgotten for a newer one.
  static constexpr std::size_t kMostSteps = 10000;

  // A change made by a key: the changes taken back before it can no longer be made again.
  void Record(const LakeChange& change);
  // The change to take back, now one that Redo can make again; nothing when none is left.
  std::optional<LakeChange> Undo();
  // The change taken back last, to be made again; nothing when there is none.
  std::optional<LakeChange> Redo();
  // Another lake is loaded: its changes are not this one's.
  void Clear();

  std::size_t UndoSteps() const { return done_.size(); }
  std::size_t RedoSteps() const { return undone_.size(); }

 private:
  std::deque<LakeChange> done_;
  std::vector<LakeChange> undone_;
};

}  // namespace mirelund
