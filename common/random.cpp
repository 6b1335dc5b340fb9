#include "common/random.h"

#include <chrono>
#include <limits>

namespace mirelund {

unsigned Random::Below(unsigned n) {
  if (n <= 1) return 0;
  // Draws above the largest multiple of n are thrown back, so no value is favoured.
  const std::uint64_t range = n;
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                              std::numeric_limits<std::uint64_t>::max() % range;
  std::uint64_t draw = 0;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<unsigned>(draw % range);
}

std::uint64_t Random::SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace mirelund
