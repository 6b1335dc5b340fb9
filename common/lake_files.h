// The files of a lake: its map LAKEMAP.<tag> and its fish file FISHDAT.<tag>, where the lake
// tag is the 1 to 3 character extension of the map's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_directory.h"

namespace mirelund {

constexpr std::string_view kLakeMapPrefix = "LAKEMAP.";
constexpr std::string_view kLakeMapPattern = "LAKEMAP.???";
constexpr std::string_view kFishFilePrefix = "FISHDAT.";
constexpr std::size_t kLakeTagLength = 3;

// The lake map files of the directory in case-folded name order, at most `most` of them.
// A map whose name has no tag is left out: there is no fish file to name after it. Of maps
// whose names differ only in case, only the one every program reads under that name is
// listed (GameDirectory::FindExisting's rule).
std::vector<std::string> FindLakeMapFiles(const GameDirectory& directory, std::size_t most);

// The text after the first dot of a lake map's name.
std::string LakeTagOf(std::string_view lakeMapFileName);

// "FISHDAT." and the lake tag as given.
std::string FishFileName(std::string_view lakeTag);

// The fish file of a lake map: "FISHDAT." and the map's lake tag in upper case.
std::string FishFileNameFor(std::string_view lakeMapFileName);

}  // namespace mirelund
