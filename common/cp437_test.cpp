#include "common/cp437.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  for (unsigned byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(Cp437ToUtf8("A\xFA\xC4"), "A\u00B7\u2500");
}

// Every text from outside reaches a terminal as these glyphs, so none may be a control: no
// C0 code (NUL included), no DEL, no C1 code (U+0080..U+009F).
TEST(Cp437, NoByteBecomesAControlCode) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_GE(glyph, 0x20u) << byte;
    EXPECT_NE(glyph, 0x7Fu) << byte;
    EXPECT_FALSE(glyph >= 0x80 && glyph <= 0x9F) << byte;
  }
}

}  // namespace
}  // namespace mirelund
