// Fish movement for the new day: each fish moves by its species' rule for the weather, crowded
// cells are thinned out, and every fish gets the depth at which it holds.
#pragma once

#include <array>
#include <cstdint>

#include "common/fish.h"
#include "common/lake_map.h"
#include "common/line_console.h"
#include "common/random.h"

namespace mirelund {

// The cell index one step from `cellIndex` in direction 1..16 (clockwise from the upper
// left, 9..16 repeating 1..8); 0 when that step leaves the grid or wraps across a row's end.
int NeighbourOf(int cellIndex, int direction);

class FishMovement {
 public:
  FishMovement(FishPopulation& population, const LakeMapRecord& lake, std::uint8_t weather, Random& random);

  // The three passes, each announced on the lake's console line.
  void MoveFish(LineConsole& console);

  void MoveByRules();    // "Moving Fish"
  void AdjustSchools();  // "School Adjust"
  void AdjustDepths();   // "Depth Adjust"

 private:
  struct MovingFish {
    FishRecord& fish;
    int startDirection;
    bool moved = false;
  };

  std::uint16_t OwnCell(const MovingFish& mover) const { return lake_.Cell(mover.fish.cell); }
  void StepFish(MovingFish& mover, int neighbour);

  void SeekCover(MovingFish& mover);
  void SeekCoverOrStructure(MovingFish& mover);
  void SeekStructure(MovingFish& mover);
  void SeekDeeper(MovingFish& mover);
  void SeekWeeds(MovingFish& mover);
  void Wander(MovingFish& mover);

  std::uint8_t HoldingDepth(const FishRecord& fish);

  FishPopulation& population_;
  const LakeMapRecord& lake_;
  std::uint8_t weather_;
  Random& random_;
  // The lake on a framed grid of 41 places to a row: cell (row, column) is place row * 41 +
  // column, and every place that is not a cell of the map (rows 0 and 31, column 0, which is
  // also the place after column 40 of the row above, and a margin before and after) is the
  // frame. A step is one addition.
  static constexpr int kPlaceRow = kMapColumns + 1;
  static constexpr int kMargin = 64;  // so that a step, or a lane read from any place of rows 1..30, stays in the arrays
  static constexpr int kPlaceCount = kMargin + (kMapRows + 2) * kPlaceRow + kMargin;
  // The eight steps, directions 1..8 clockwise from the upper left.
  static constexpr std::array<int, 8> kPlaceSteps = {
      -kPlaceRow - 1, -kPlaceRow, -kPlaceRow + 1, 1, kPlaceRow + 1, kPlaceRow, kPlaceRow - 1, -1,
  };
  using PlaceBytes = std::array<std::uint8_t, kPlaceCount>;
  // The places the lane-wise passes work out, sixteen at a time: rows 1..30 whole, rounded up
  // to whole lanes (the frame's own values are never looked at).
  static constexpr int kLanes = 16;
  static constexpr int kFirstLanePlace = kMargin + kPlaceRow;
  static constexpr int kLastLanePlace = kFirstLanePlace + (kMapRows * kPlaceRow + kLanes - 1) / kLanes * kLanes;
  static_assert(kMargin >= kPlaceRow + 1, "a step back from row 1 stays in the arrays");
  static_assert(kLastLanePlace + kPlaceRow + 1 + kLanes <= kPlaceCount, "a lane read a step on stays in the arrays");
  static int PlaceOf(int cellIndex) { return kMargin + RowOfCell(cellIndex) * kPlaceRow + ColumnOfCell(cellIndex); }
  static int CellOf(int place) { return CellIndex((place - kMargin) / kPlaceRow, (place - kMargin) % kPlaceRow); }

  // What the scans compare of a place, worked out once per lake; the frame passes no test and
  // reads as land.
  PlaceBytes cover_;             // the cover rating; 16 on the frame
  PlaceBytes coverOrStructure_;  // 0 on a structure bottom, else the cover rating; 16 on the frame
  PlaceBytes waterDepth_;        // the depth code; 255 on land and on the frame
  PlaceBytes depth_;             // the depth code, land and frame 15
  PlaceBytes structure_;         // 1 on a structure bottom
  PlaceBytes weeds_;             // 1 on a weed bottom
  PlaceBytes shallowest_;        // the least depth code of the place and its neighbours
  PlaceBytes depthCase_;         // 0 on a structure bottom, 1 with no shallower neighbour, else 2
  // The holding depth's rule of every species number in each of those cases, for the weather.
  std::array<std::array<std::uint8_t, 256>, 3> depthRules_;
  // For each scan rule, direction 1..8 and place: the step a fish there takes in that
  // direction (the direction's place step where the neighbour passes the rule's test, else
  // 0). Worked out for all places at once, the first time a fish of the lake follows the rule.
  enum ScanTest { kCoverTest, kCoverOrStructureTest, kStructureTest, kDeeperTest, kWeedsTest, kScanTests };
  using PlaceSteps = std::array<std::array<std::int8_t, kPlaceCount>, 8>;
  std::array<PlaceSteps, kScanTests> steps_;
  std::array<bool, kScanTests> stepsKnown_{};
  const PlaceSteps& Steps(ScanTest test);
  void Scan(MovingFish& mover, ScanTest test);

  // The pass-one rule of every species number for the day's weather.
  std::array<std::uint8_t, 256> rules_;
};

}  // namespace mirelund
