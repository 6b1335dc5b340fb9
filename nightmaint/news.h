// The news file FISHNEWS.DAT: a DOS text file that the game door shows to callers. Every
// maintenance run adds an issue box with the date and forecast, and keeps the file short by
// dropping the oldest issue once three or more stand in it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_date.h"

namespace mirelund {

constexpr std::string_view kNewsFileName = "FISHNEWS.DAT";
constexpr std::uint8_t kIssueBorderByte = 192;  // the bottom-left corner of an issue box

// The longest news file taken: three days' issues and news lines come to kilobytes, so a file
// of this size is no news file the game wrote (a sparse one of gigabytes, say) and is refused
// before anything is written.
constexpr std::uint64_t kLargestNewsFile = std::uint64_t{16} << 20;

// The six lines of a day's issue box, without their line ends.
std::vector<std::string> IssueBoxLines(const GameDate& date, int weather);

// The issues in the text: lines whose fifth character is the bottom-left corner of a box.
int CountIssues(std::span<const std::uint8_t> text);

// The text without its first issue: every line up to and including the first box's bottom
// border goes; the lines after it are kept, each cut to 80 characters and ended with CR LF.
std::vector<std::uint8_t> DropOldestIssue(std::span<const std::uint8_t> text);

// The text with the day's box appended: at the first end-of-file mark within the last 128
// bytes (which is cut off with what follows it), or else at the very end.
std::vector<std::uint8_t> AppendIssue(std::span<const std::uint8_t> text, const GameDate& date, int weather);

}  // namespace mirelund
