// The run's one pseudo-random generator: Below(n) gives a whole number 0..n-1, evenly spread.
#pragma once

#include <array>
#include <cstdint>

namespace mirelund {

class Random {
 public:
  explicit Random(std::uint64_t seed);
  virtual ~Random() = default;

  // 0..n-1, each with the same chance; n must be at least 1.
  virtual unsigned Below(unsigned n);

  // A seed from the time of day, as the game has always seeded its runs.
  static std::uint64_t SeedFromClock();

 private:
  std::uint64_t Next();

  // xoshiro256**: small, fast and of good quality; nothing outside the run depends on its
  // sequence.
  std::array<std::uint64_t, 4> state_{};
};

}  // namespace mirelund
