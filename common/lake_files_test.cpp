#include "common/lake_files.h"

#include <gtest/gtest.h>

#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

TEST(LakeFiles, AMapNamesItsTagAndItsFishFile) {
  struct Case {
    const char* map;
    const char* tag;
    const char* fishFile;
  } cases[] = {
      {"LAKEMAP.ABC", "ABC", "FISHDAT.ABC"},
      {"lakemap.abc", "abc", "FISHDAT.ABC"},  // the fish file is named in upper case
      {"LAKEMAP.A", "A", "FISHDAT.A"},
      {"LAKEMAP.", "", "FISHDAT."},
      {"LAKEMAP", "", "FISHDAT."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LakeTagOf(c.map), c.tag) << c.map;
    EXPECT_EQ(FishFileNameFor(c.map), c.fishFile) << c.map;
  }
  EXPECT_EQ(FishFileName("aB"), "FISHDAT.aB") << "a tag as given";
}

TEST(LakeFiles, MapsAreListedInCaseFoldedOrderOneSpellingEachUpToTheMost) {
  struct Case {
    std::vector<std::string> present;
    std::size_t most;
    std::vector<std::string> listed;
  } cases[] = {
      {{"LAKEMAP.ZZZ", "lakemap.abc", "LAKEMAP.MID"}, 20, {"lakemap.abc", "LAKEMAP.MID", "LAKEMAP.ZZZ"}},
      // Of twins, the one every program reads: the first in byte order.
      {{"lakemap.abc", "LAKEMAP.ABC"}, 20, {"LAKEMAP.ABC"}},
      {{"lakemap.abc", "Lakemap.abc"}, 20, {"Lakemap.abc"}},
      // A map without a tag has no fish file to name after it.
      {{"LAKEMAP.", "LAKEMAP.A"}, 20, {"LAKEMAP.A"}},
      {{"LAKEMAP.A", "LAKEMAP.B", "LAKEMAP.C"}, 2, {"LAKEMAP.A", "LAKEMAP.B"}},
      {{"LAKEMAP.ABCD", "FISHDAT.ABC", ".LAKEMAP.HID", "LAKEMAPX.ABC"}, 20, {}},
  };
  for (const Case& c : cases) {
    TemporaryDirectory temporary;
    for (const std::string& name : c.present) temporary.WriteFile(name, "x");
    EXPECT_EQ(FindLakeMapFiles(GameDirectory(temporary.Path()), c.most), c.listed) << c.present.front();
  }
}

}  // namespace
}  // namespace mirelund
