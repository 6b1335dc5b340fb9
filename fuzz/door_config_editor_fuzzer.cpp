// doorcfg, whole, on a fuzzed PLINE.CFG and fuzzed keys in a scratch game directory, with Q
// pressed after the keys. Input: a settings byte (not used yet), then PLINE.CFG and the keys,
// one byte per key press (see SplitIntoFiles).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/crt.h"
#include "console/headless_console.h"
#include "doorcfg/config_editor.h"
#include "doorcfg/door_config.h"
#include "fuzz/fuzz_support.h"

namespace mirelund::fuzz {
namespace {

// Whether the name, on the 13th of the lines written, begins with ";".
bool NameLineIsRemark(std::string_view text) {
  std::size_t at = 0;
  for (int line = 1; line < 13; ++line) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) return false;
    at = end + 2;
  }
  return at < text.size() && text[at] == ';';
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const SplitInput input = SplitIntoFiles({data, size}, 2);
  const auto& root = ScratchDirectory::Fresh();
  if (input.files[0]) WriteFile(root / kConfigFileName, *input.files[0]);

  HeadlessConsole keyboard;
  if (input.files[1]) keyboard.TypeKeys(std::string(input.files[1]->begin(), input.files[1]->end()));
  keyboard.TypeKeys("Q");
  Crt crt(keyboard);
  const GameDirectory directory(root);
  try {
    Expect(RunDoorConfig(crt, directory) == 0, "doorcfg ends with 0");
  } catch (const NoMoreKeys&) {
    return 0;  // the keys ended inside an entry, where Q is typed, not a command
  }

  // The file written is whole and reads back as itself, unless the name typed begins with a
  // remark's ";" (which the documentation warns of).
  const std::vector<std::uint8_t> written = directory.ReadAll(std::string(kConfigFileName));
  const std::string_view text(reinterpret_cast<const char*>(written.data()), written.size());
  const DoorConfig config = ParseConfigText(text);
  const std::string expected = ConfigFileText(config);
  Expect(NameLineIsRemark(text) || text == expected, "the file doorcfg writes reads back as itself");
  return 0;
}
