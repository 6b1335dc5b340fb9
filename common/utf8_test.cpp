/*
 * Checks DecodeUtf8 on the first and last code point of each encoded length, and on every broken
 * form in kBrokenUtf8, both alone and followed by a letter.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/broken_utf8.h"

namespace mirelund {
namespace {

// The cases bracket each length and the surrogate gap: 0xD7FF and 0xE000 sit beside
// 0xD800..0xDFFF, and 0x10FFFF is the last code point accepted.
TEST(DecodeUtf8, TheShortestFormOfEveryLengthAtItsBounds) {
  const struct {
    std::string_view bytes;
    char32_t character;
  } cases[] = {
      {"A", U'A'},           {"\x7F", 0x7F},          {"\xC2\x80", 0x80},          {"\xDF\xBF", 0x7FF},
      {"\xE0\xA0\x80", 0x800}, {"\xED\x9F\xBF", 0xD7FF}, {"\xEE\x80\x80", 0xE000},     {"\xEF\xBF\xBF", 0xFFFF},
      {"\xF0\x90\x80\x80", 0x10000}, {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& [bytes, character] : cases) {
    // Decoding at offset 1, between x and y, shows that the start offset is used and that the byte
    // count stops before the y.
    const std::string text = "x" + std::string(bytes) + "y";
    const auto decoded = DecodeUtf8(text, 1);
    ASSERT_TRUE(decoded) << std::hex << static_cast<unsigned>(character);
    EXPECT_EQ(decoded->first, character);
    EXPECT_EQ(decoded->second, bytes.size());
  }
}

TEST(DecodeUtf8, NoCharacterInBrokenForms) {
  for (const BrokenUtf8& broken : kBrokenUtf8) {
    EXPECT_FALSE(DecodeUtf8(broken.bytes, 0)) << broken.what;
    // A following letter turns a form cut short by the end of the text into one interrupted by a
    // byte, so both paths are tried.
    EXPECT_FALSE(DecodeUtf8(std::string(broken.bytes) + "x", 0)) << broken.what << ", followed by a letter";
  }
}

}  // namespace
}  // namespace mirelund
