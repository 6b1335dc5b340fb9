// Test helpers of the maintenance run: a generator that returns chosen draws, and small lakes.
#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "common/lake_map.h"
#include "common/random.h"

namespace mirelund {

// Returns the queued draws in order, then falls back to a seeded generator.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::deque<unsigned> draws = {}) : Random(7, ChosenDraws{}), draws_(std::move(draws)) {}
  unsigned Chosen(unsigned n) override {
    ++drawsMade;
    if (draws_.empty()) return Uniform(n);
    const unsigned value = draws_.front();
    draws_.pop_front();
    EXPECT_LT(value, n) << "scripted draw out of range";
    return value % n;
  }
  void Queue(std::initializer_list<unsigned> draws) { draws_.insert(draws_.end(), draws); }
  std::size_t Left() const { return draws_.size(); }
  int drawsMade = 0;

 private:
  std::deque<unsigned> draws_;
};

// A lake of one depth code everywhere inside the land ring, every inner cell the same word.
inline LakeMapRecord FlatLake(std::uint16_t innerCell) {
  LakeMapRecord lake = LakeMapRecord::NewLake();
  for (int row = 2; row <= 29; ++row) {
    for (int column = 2; column <= 39; ++column) lake.CellAt(row, column) = innerCell;
  }
  return lake;
}

}  // namespace mirelund
