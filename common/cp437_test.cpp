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

}  // namespace
}  // namespace mirelund
