#include "lakeview/png_text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/png_text_entries.h"

namespace mirelund {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The signature, a header chunk of a 1 x 1 grey picture, and the end chunk (data left out:
// the entries go between the header and whatever follows it).
std::vector<std::uint8_t> SmallPng() {
  return Bytes(std::string_view(
      "\x89PNG\r\n\x1a\n"
      "\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x00\0\0\0\x3a\x7e\x9b\x55"
      "\0\0\0\0IEND\xae\x42\x60\x82",
      8 + 25 + 12));
}

TEST(PngCrc, TheKnownValuesOfTheEndAndHeaderChunks) {
  EXPECT_EQ(PngCrc(Bytes("IEND")), 0xAE426082u);
  const auto png = SmallPng();
  EXPECT_EQ(PngCrc(std::span(png).subspan(12, 17)), 0x3A7E9B55u);
}

TEST(WithTextEntries, EntriesFollowTheHeaderWithTheirCrcAndReadBack) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"Fish Walleye", "525"}, {"Lake name", "Sj\u00F6 \u2302"}, {std::string(90, 'k'), "cut"}};
  const auto png = WithTextEntries(SmallPng(), entries);
  auto expected = entries;
  expected[2].first.resize(79);
  EXPECT_EQ(TextEntriesOf(png), expected);

  // Walk the chunks: each CRC holds, and the order is header, entries, end.
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    const auto crcAt = at + 8 + length;
    const std::uint32_t crc = static_cast<std::uint32_t>(png[crcAt]) << 24 | png[crcAt + 1] << 16 |
                              png[crcAt + 2] << 8 | png[crcAt + 3];
    EXPECT_EQ(PngCrc(std::span(png).subspan(at + 4, length + 4)), crc);
    types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    at = crcAt + 4;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "tEXt", "iTXt", "tEXt", "IEND"}));
}

TEST(WithTextEntries, BytesThatAreNoPngStayAsTheyAre) {
  const auto notPng = Bytes("GIF89a and more bytes than a PNG header needs, to be sure");
  EXPECT_EQ(WithTextEntries(notPng, {{"Fish", "1"}}), notPng);
  EXPECT_TRUE(TextEntriesOf(notPng).empty());
}

}  // namespace
}  // namespace mirelund
