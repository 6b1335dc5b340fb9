#include "common/root_run.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "common/game_directory.h"
#include "common/descriptor.h"
#include "common/io_error.h"

namespace mirelund {

namespace {

// Group or others may write: anybody besides the owner can plant files there.
bool OthersMayWrite(mode_t mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string Refusal(const std::string& directory, const std::string& why) {
  return "refusing to work as root in " + directory + ": " + why +
         ", so files planted there could be turned against the system; run the program as the "
         "user who owns the game, or let only root write there";
}

// The folders above a directory named by a path decide as much as the directory itself: a
// user who may rename one of them can put another directory in its place while root works.
void RefuseUnsafeFoldersAbove(const std::filesystem::path& directory, const std::string& shown) {
  char* resolved = ::realpath(directory.c_str(), nullptr);
  if (resolved == nullptr) throw IoError::FromErrno(errno, shown, "cannot find the game directory's path");
  const std::filesystem::path real(resolved);
  std::free(resolved);
  for (std::filesystem::path folder = real.parent_path();; folder = folder.parent_path()) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) throw IoError::FromErrno(errno, folder.string(), "cannot look at the folder");
    // A sticky folder (such as /tmp) lets nobody but root rename root's directories in it.
    const bool othersMayReplace = OthersMayWrite(info.st_mode) && (info.st_mode & S_ISVTX) == 0;
    if (info.st_uid != 0 || othersMayReplace) {
      throw RefusedRootRun(Refusal(shown, "the folder " + folder.string() + " above it " +
                                              (info.st_uid != 0 ? "belongs to user " + std::to_string(info.st_uid)
                                                                : "may be written by others")));
    }
    if (folder == folder.parent_path()) break;
  }
}

// The groups of `user` in the system's group database, its own group first; empty when the
// user has no account.
std::vector<gid_t> GroupsOf(uid_t user, gid_t& ownGroup) {
  struct passwd entry {};
  std::vector<char> buffer(16384);
  struct passwd* found = nullptr;
  while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE) buffer.resize(buffer.size() * 2);
  if (found == nullptr) return {};
  ownGroup = found->pw_gid;
  std::vector<gid_t> groups(64);
  int count = static_cast<int>(groups.size());
  while (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count) > groups.size() ? static_cast<std::size_t>(count) : groups.size() * 2);
    count = static_cast<int>(groups.size());
  }
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

// Gives up root for good: the supplementary groups, then the group, then the user; and makes
// sure root cannot be taken back.
void BecomeUser(uid_t user, gid_t directoryGroup, const std::string& shown) {
  gid_t ownGroup = 0;
  const std::vector<gid_t> groups = GroupsOf(user, ownGroup);
  gid_t group = directoryGroup;
  if (groups.empty()) {
    // No account: the directory's group is all there is to go by, unless it is root's.
    if (directoryGroup == 0) {
      throw RefusedRootRun(Refusal(shown, "it belongs to user " + std::to_string(user) +
                                              ", who has no account here, and to root's group"));
    }
  } else if (std::find(groups.begin(), groups.end(), directoryGroup) == groups.end()) {
    group = ownGroup;  // the directory's group is not the user's: the user's own instead
  }
  const std::string action = "cannot become its owner, user " + std::to_string(user);
  if (::setgroups(groups.size(), groups.data()) != 0) throw IoError::FromErrno(errno, shown, action);
  if (::setgid(group) != 0) throw IoError::FromErrno(errno, shown, action);
  if (::setuid(user) != 0) throw IoError::FromErrno(errno, shown, action);
  const bool rootAgain = ::setuid(0) == 0 || ::geteuid() == 0 || ::getuid() == 0 ||
                         (group != 0 && (::setgid(0) == 0 || ::getegid() == 0 || ::getgid() == 0));
  if (rootAgain) {
    // Should never be: a system that lets root back in is no place to go on.
    std::abort();
  }
}

}  // namespace

RootRunDecision DecideRootRun(uid_t owner, mode_t mode) {
  if (owner != 0) return {RootRunDecision::Action::BecomeOwner, {}};
  if (OthersMayWrite(mode)) {
    return {RootRunDecision::Action::Refuse,
            std::string("it belongs to root but ") +
                ((mode & S_IWOTH) != 0 ? "anybody" : "its group") + " may write to it"};
  }
  return {RootRunDecision::Action::StayRoot, {}};
}

void ActAsOwnerOf(const std::filesystem::path& directory, const std::string& file) {
  if (::geteuid() != 0) return;
  const std::string shown = AbsolutePathOf(directory);
  // Looked at through one descriptor, so that the directory judged is the one opened.
  Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat info {};
  if (folder.Get() < 0 || ::fstat(folder.Get(), &info) != 0) {
    if (!file.empty()) throw IoError::FromErrno(errno, file, "cannot open");
    throw IoError::FromErrno(errno, shown, "cannot open the game directory");
  }
  const RootRunDecision decision = DecideRootRun(info.st_uid, info.st_mode);
  switch (decision.action) {
    case RootRunDecision::Action::BecomeOwner:
      BecomeUser(info.st_uid, info.st_gid, shown);
      return;
    case RootRunDecision::Action::Refuse:
      throw RefusedRootRun(Refusal(shown, decision.why));
    case RootRunDecision::Action::StayRoot:
      // The current directory is the directory opened, whatever happens to the folders above it.
      if (directory != ".") RefuseUnsafeFoldersAbove(directory, shown);
      return;
  }
}

}  // namespace mirelund
