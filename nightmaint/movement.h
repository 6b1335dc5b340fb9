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
  // `test(own, next)` takes two cell indexes, `next` possibly 0.
  template <typename Test>
  void Scan(MovingFish& mover, Test test);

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
  // What the scans compare of a cell, worked out once per lake. By cell index; index 0,
  // where a step off the grid leads, passes no test and reads as land, so the scans look at
  // neighbours without testing the index.
  struct CellKeys {
    std::uint8_t cover;             // the cover rating; 16 at index 0
    std::uint8_t coverOrStructure;  // 0 on a structure bottom, else the cover rating; 16 at index 0
    std::int8_t waterDepth;         // the depth code; -1 on land and at index 0
    std::uint8_t depth;             // the depth code, land included
    bool structure;                 // a structure bottom
    bool weeds;                     // a weed bottom
  };
  std::array<CellKeys, kCellCount + 1> keys_;
  // The pass-one rule of every species number for the day's weather.
  std::array<std::uint8_t, 256> rules_;
};

}  // namespace mirelund
