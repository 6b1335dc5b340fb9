#include "common/lake_files.h"

#include "common/text_fields.h"

namespace mirelund {

std::vector<std::string> FindLakeMapFiles(const GameDirectory& directory, std::size_t most) {
  std::vector<std::string> lakes;
  for (std::string& name : directory.FindMatching(kLakeMapPattern)) {
    if (lakes.size() == most) break;
    if (LakeTagOf(name).empty()) continue;
    // Sorted case-folded and then in byte order, two spellings of one map stand side by side,
    // the one every program uses first (warned of when the map is read).
    if (!lakes.empty() && SameFileName(lakes.back(), name)) continue;
    lakes.push_back(std::move(name));
  }
  return lakes;
}

std::string LakeTagOf(std::string_view lakeMapFileName) {
  const std::size_t dot = lakeMapFileName.find('.');
  return dot == std::string_view::npos ? std::string{} : std::string(lakeMapFileName.substr(dot + 1));
}

std::string FishFileName(std::string_view lakeTag) { return std::string(kFishFilePrefix) + std::string(lakeTag); }

std::string FishFileNameFor(std::string_view lakeMapFileName) { return FishFileName(UpperCase(LakeTagOf(lakeMapFileName))); }

}  // namespace mirelund
