// The lake text reader on any bytes: a text is refused with a line and column inside it, or
// it makes a map whose own text makes the same map again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "laketext/lake_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LakeMapBytes map{};
  try {
    map = LakeFromText(text);
  } catch (const LakeTextError& error) {
    Expect(error.Line() >= 1 && error.Column() >= 1, "a fault has a line and a column");
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    Expect(static_cast<std::size_t>(error.Line()) <= lines + 1, "a fault lies in the text or just after it");
    return 0;
  }
  Expect(LakeFromText(LakeToText(map)) == map, "a made map's text makes the same map");
  return 0;
}
