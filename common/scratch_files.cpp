#include "common/scratch_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace mirelund {

namespace {

// The files our programs replace in the game directory; a name of any other file is left
// alone, whatever it looks like.
constexpr std::array<std::string_view, 8> kReplacedFiles = {
    "PLAYER.DAT", "TOURMENT.DAT", "FISHNEWS.DAT", "PLINE.CFG", "LAKEMAP.???", "FISHDAT.???",
    "CREELOG.ASC", "CREELOG.ANS",  // the bulletins' names when creelog is given none
};

}  // namespace

bool IsDataFileScratchName(std::string_view name) {
  const std::optional<std::string> target = ScratchTarget(name);
  return target && std::any_of(kReplacedFiles.begin(), kReplacedFiles.end(), [&](std::string_view pattern) {
           return MatchesWildcard(pattern, *target);
         });
}

std::vector<std::string> RemoveStaleScratchFiles(const GameDirectory& directory,
                                                 std::chrono::system_clock::time_point now) {
  const auto cutoff = std::chrono::system_clock::to_time_t(now - kStaleScratchAge);
  std::vector<std::string> removed;
  for (const GameDirectory::ListedFile& file : directory.List().files) {
    if (!IsDataFileScratchName(file.name)) continue;
    const std::filesystem::path path = directory.Root() / file.name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtime >= cutoff) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(file.name);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

}  // namespace mirelund
