// The system date as the programs use it, read once and passed around as a value.
#pragma once

#include <cstdint>

namespace mirelund {

struct GameDate {
  std::uint16_t year = 0;       // in full, four digits
  std::uint16_t month = 0;      // 1..12
  std::uint16_t day = 0;        // 1..31
  std::uint16_t dayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday

  static GameDate Today();
  bool operator==(const GameDate&) const = default;
};

}  // namespace mirelund
