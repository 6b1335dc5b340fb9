/*
 * Holds the game's day and month names and reads today's local date into a GameDate.
 */
#include "common/game_date.h"

#include <ctime>

namespace mirelund {

const std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thr", " Fr", "Sat"};
const std::array<std::string_view, 13> kMonthNames = {"",     "Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                                     "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

GameDate GameDate::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r converts the time for the local time zone without using shared static storage.
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 becomes month 1; tm_wday is already 0
  // for Sunday.
  return GameDate{static_cast<std::uint16_t>(local.tm_year + 1900),
                  static_cast<std::uint16_t>(local.tm_mon + 1), static_cast<std::uint16_t>(local.tm_mday),
                  static_cast<std::uint16_t>(local.tm_wday)};
}

}  // namespace mirelund
