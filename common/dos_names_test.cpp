/*
 * Checks the DOS wildcard matcher against one extension pattern made of three question marks.
 */
#include "common/dos_names.h"

#include <gtest/gtest.h>

namespace mirelund {
namespace {

TEST(Wildcard, DosPatternsMatchNameAndExtensionApart) {
  struct Case {
    const char* name;
    bool matches;
  } cases[] = {
      {"LAKEMAP.ABC", true}, {"lakemap.abc", true}, {"LAKEMAP.A", true},  {"LAKEMAP.ABCD", false},
      {"LAKEMAP.A.B", false}, {"LAKEMAPX.ABC", false}, {"FISHDAT.ABC", false},
  };
  // LAKEMAP.A matches because '?' takes nothing once the extension ends; the extension A.B fails
  // at its dot.
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard("LAKEMAP.???", c.name), c.matches) << c.name;
}

}  // namespace
}  // namespace mirelund
