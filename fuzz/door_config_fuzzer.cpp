// PLINE.CFG as doorcfg reads it from the game directory; the settings read, written and read
// again stay the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "doorcfg/door_config.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const auto& root = ScratchDirectory::Fresh();
  WriteFile(root / kConfigFileName, std::span<const std::uint8_t>(data, size));
  const GameDirectory directory(root);
  const DoorConfig config = ReadConfigFile(directory);

  Expect(config == ParseConfigText(std::string_view(reinterpret_cast<const char*>(data), size)),
         "the file reads as its text");
  Expect(config.BbsName.size() <= kMaxBbsName && config.MultiNode.size() <= 1 && config.ScreenBlanking.size() <= 1 &&
             config.MaxMinutes.size() <= kMaxMinutesLength,
         "no value is longer than its field");
  // The flags are written as Yes or No, so they read back as Y or N.
  DoorConfig expected = config;
  expected.MultiNode = IsYes(config.MultiNode) ? "Y" : "N";
  expected.ScreenBlanking = IsYes(config.ScreenBlanking) ? "Y" : "N";
  Expect(ParseConfigText(ConfigFileText(config)) == expected, "settings written and read again stay");
  return 0;
}
