// The key decoder in both encodings, fed the bytes of a terminal in bursts with a timeout after
// each burst that leaves a sequence open. Input: a settings byte (bit 0: raw code page 437),
// then bursts, each a length byte and that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/keys.h"
#include "console/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace mirelund::fuzz {
namespace {

// A burst that holds no Escape and, in UTF-8, only ASCII is typed text: one key per byte,
// Delete arriving as Backspace.
bool IsTypedText(std::span<const std::uint8_t> burst, TerminalEncoding encoding) {
  return std::none_of(burst.begin(), burst.end(), [&](std::uint8_t byte) {
    return byte == kKeyEscape || (encoding == TerminalEncoding::Utf8 && byte >= 0x80);
  });
}

std::vector<std::uint8_t> TakeKeys(KeyDecoder& decoder) {
  std::vector<std::uint8_t> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  return keys;
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  if (size == 0) return 0;
  const TerminalEncoding encoding = (data[0] & 1) != 0 ? TerminalEncoding::Cp437 : TerminalEncoding::Utf8;
  KeyDecoder decoder(encoding);
  std::size_t bytesFed = 0;
  std::size_t keysGiven = 0;
  for (std::size_t at = 1; at < size;) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    const std::span<const std::uint8_t> burst(data + at + 1, length);
    at += 1 + length;

    for (const std::uint8_t byte : burst) decoder.Feed(byte);
    bytesFed += burst.size();
    if (decoder.Pending()) decoder.TimedOut();
    Expect(!decoder.Pending(), "a timeout ends every sequence");
    const std::vector<std::uint8_t> keys = TakeKeys(decoder);
    keysGiven += keys.size();
    Expect(keysGiven <= bytesFed, "the decoder never gives more keys than bytes came");
    if (IsTypedText(burst, encoding)) {
      std::vector<std::uint8_t> typed(burst.begin(), burst.end());
      std::replace(typed.begin(), typed.end(), std::uint8_t{127}, kKeyBackspace);
      Expect(keys == typed, "typed text arrives as its keys");
    }
  }
  return 0;
}
