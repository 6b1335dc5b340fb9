// The day's weather: rolled once by the maintenance run, shown in its console line and the
// news box, kept in the player file's header, and deciding how the fish move.
#pragma once

#include <array>
#include <string_view>

namespace mirelund {

namespace weather {
constexpr int kSunny = 1;
constexpr int kPartlyCloudy = 2;
constexpr int kCloudy = 3;
}  // namespace weather

// The names of weather codes 1..3, centred in 13 characters; entry 0 is empty.
inline constexpr std::array<std::string_view, 4> kWeatherNames = {"", "    Sunny    ", "Partly Cloudy",
                                                                 "    Cloudy   "};

}  // namespace mirelund
