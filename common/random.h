// The run's one pseudo-random generator: Below(n) gives a whole number 0..n-1, evenly spread.
#pragma once

#include <cstdint>
#include <random>

namespace mirelund {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  virtual ~Random() = default;

  // 0..n-1, each with the same chance; n must be at least 1.
  virtual unsigned Below(unsigned n);

  // A seed from the time of day, as the game has always seeded its runs.
  static std::uint64_t SeedFromClock();

 private:
  std::mt19937_64 engine_;
};

}  // namespace mirelund
