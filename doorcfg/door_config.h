// PLINE.CFG, the door driver's configuration: remark lines (";" first) and value lines,
// the values taken by the order of the value lines, not by any keyword.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_directory.h"

namespace mirelund {

constexpr std::string_view kConfigFileName = "PLINE.CFG";
constexpr std::size_t kMaxBbsName = 60;
constexpr std::size_t kMaxMinutesLength = 4;
// Longest part of a line that is read; the rest of a longer line is passed over.
constexpr std::size_t kLongestConfigLine = 80;

struct DoorConfig {
  std::string BbsName = "BBS Name";  // at most 60 characters, code page 437
  std::string MultiNode = "N";       // one character; only "Y" is yes
  std::string ScreenBlanking = "N";  // one character; only "Y" is yes
  std::string MaxMinutes = "60";     // at most 4 characters

  bool operator==(const DoorConfig&) const = default;
};

inline bool IsYes(const std::string& flag) { return flag == "Y"; }

// The settings held in the text of a configuration file. Value lines the text lacks keep
// the defaults; an empty line is a value line with an empty value.
DoorConfig ParseConfigText(std::string_view text);
// Reads PLINE.CFG, or gives the defaults when it cannot be opened.
DoorConfig ReadConfigFile(const GameDirectory& directory);

// The whole 24-line file, every line ended by CR LF.
std::string ConfigFileText(const DoorConfig& config);
// Writes PLINE.CFG whole through a scratch file renamed over the old one, so a failure
// leaves the old settings in place.
void WriteConfigFile(const GameDirectory& directory, const DoorConfig& config);

}  // namespace mirelund
