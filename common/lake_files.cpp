#include "common/lake_files.h"

#include "common/text_fields.h"
#include "common/warnings.h"

namespace mirelund {

std::vector<std::string> FindLakeMapFiles(const GameDirectory& directory, std::size_t most) {
  std::vector<std::string> lakes;
  for (std::string& name : directory.FindMatching(kLakeMapPattern)) {
    if (lakes.size() == most) break;
    if (LakeTagOf(name).empty()) continue;
    // Sorted case-folded, two spellings of one map stand side by side.
    if (!lakes.empty() && SameFileName(lakes.back(), name)) {
      Warn(NameList({lakes.back(), name}) + " differ only in case; both are taken as lakes, and they share " +
           FishFileNameFor(name));
    }
    lakes.push_back(std::move(name));
  }
  return lakes;
}

std::string LakeTagOf(std::string_view lakeMapFileName) {
  const std::size_t dot = lakeMapFileName.find('.');
  return dot == std::string_view::npos ? std::string{} : std::string(lakeMapFileName.substr(dot + 1));
}

std::string FishFileNameFor(std::string_view lakeMapFileName) {
  return UpperCase(std::string(kFishFilePrefix) + LakeTagOf(lakeMapFileName));
}

}  // namespace mirelund
