/*
 * Reads and writes PLINE.CFG. ParseConfigText walks the DOS text lines and skips those starting
 * with ';'. It assigns the first four other lines, in order, to the name, the multi-node flag, the
 * screen-blanking flag and the minutes, each cut to its field width. ReadConfigFile feeds it the
 * file's bytes, or returns the defaults when there are none. ConfigFileText rebuilds the whole
 * file with its remark lines, and WriteConfigFile passes that text to Replace.
 */
#include "doorcfg/door_config.h"

#include <algorithm>
#include <array>

#include "common/dos_text.h"
#include "common/file_replacement.h"

namespace mirelund {

namespace {

// More than any configuration a sysop writes; a larger file is read this far.
constexpr std::size_t kLongestConfigFile = 1 << 20;

std::string Prefix(std::string_view line, std::size_t length) {
  return std::string(line.substr(0, std::min(line.size(), length)));
}

}  // namespace

DoorConfig ParseConfigText(std::string_view text) {
  DoorConfig config;
  int valueLine = 1;
  DosTextLines lines(text);
  for (std::string_view line; lines.Next(line);) {
    // A line is cut to kLongestConfigLine before anything else, so a 90-character name is first
    // cut to 80, then to 60 by Prefix.
    line = line.substr(0, std::min(line.size(), kLongestConfigLine));
    if (!line.empty() && line.front() == ';') continue;
    switch (valueLine) {
      case 1: config.BbsName = Prefix(line, kMaxBbsName); break;
      // Each flag keeps only its first character: "Yes - multi-node" becomes "Y", while "yes"
      // becomes "y", which IsYes treats as no.
      case 2: config.MultiNode = Prefix(line, 1); break;
      case 3: config.ScreenBlanking = Prefix(line, 1); break;
      case 4: config.MaxMinutes = Prefix(line, kMaxMinutesLength); break;
      default: break;
    }
    // Empty lines are counted too, so a blank line uses up a value slot and stores an empty value.
    ++valueLine;
  }
  return config;
}

DoorConfig ReadConfigFile(const GameDirectory& directory) {
  const auto bytes = directory.Read(kConfigFileName, kLongestConfigFile).bytes;
  // When the file cannot be read, bytes is empty and the member defaults are returned.
  if (!bytes) return DoorConfig{};
  return ParseConfigText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::string ConfigFileText(const DoorConfig& config) {
  // A flag is written as "Yes" or "No" with a note after it; since the parser keeps only the first
  // character, it reads back as "Y" or "N". Any flag other than "Y" is written as No.
  const std::array<std::string, 24> lines = {
      ";",
      ";   PLINE.CFG door configuration file",
      ";",
      ";   the ; (semi-colon), as first character",
      ";   in line, denotes a remark or spacing line. ",
      ";",
      ";",
      ";   explanation of each line in this file.",
      ";   can be found in the file SYSOP.DOC.",
      ";",
      ";",
      ";    -- Name Of Your BBS --",
      config.BbsName,
      ";",
      ";    -- Multi Node check  (first char must be a N or Y) --",
      std::string(IsYes(config.MultiNode) ? "Yes" : "No") + " - multi-node BBS in use",
      ";",
      ";    -- Screen Blanking check  (first char must be a N or Y) --",
      std::string(IsYes(config.ScreenBlanking) ? "Yes" : "No") + " - Screen Blanking at start up",
      ";",
      ";    -- Max Time Limit  (10-9999) --",
      config.MaxMinutes,
      ";",
      ";  -------------------  END OF FILE -------------------",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void WriteConfigFile(const GameDirectory& directory, const DoorConfig& config) {
  const std::string text = ConfigFileText(config);
  Replace(directory, kConfigFileName,
          std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace mirelund
