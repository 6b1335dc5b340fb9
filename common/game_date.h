// The system date as the programs use it, read once and passed around as a value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mirelund {

struct GameDate {
  std::uint16_t year = 0;       // in full, four digits
  std::uint16_t month = 0;      // 1..12
  std::uint16_t day = 0;        // 1..31
  std::uint16_t dayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday

  static GameDate Today();
  bool operator==(const GameDate&) const = default;
};

// The names the game gives days and months in its console line and its news boxes: "Thr" and
// " Fr" are the game's own and are kept as they are.
extern const std::array<std::string_view, 7> kDayNames;     // by day of the week, 0 = Sunday
extern const std::array<std::string_view, 13> kMonthNames;  // by month 1..12; entry 0 is empty

}  // namespace mirelund
