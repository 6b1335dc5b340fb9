#include "common/file_replacement.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "common/descriptor.h"
#include "common/text_fields.h"

namespace mirelund {

namespace {

// The files our programs replace in the game directory; a name of any other file is left
// alone, whatever it looks like.
constexpr std::array<std::string_view, 8> kReplacedFiles = {
    "PLAYER.DAT", "TOURMENT.DAT", "FISHNEWS.DAT", "PLINE.CFG", "LAKEMAP.???", "FISHDAT.???",
    "CREELOG.ASC", "CREELOG.ANS",  // the bulletins' names when creelog is given none
};

// mkstemp's six letters and digits end every scratch file name.
constexpr std::string_view kRandomPart = "XXXXXX";

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The program's user and group, asked each time: a root run becomes the game directory's
// owner at its start (root_run.h).
uid_t EffectiveUser() { return ::geteuid(); }
gid_t EffectiveGroup() { return ::getegid(); }

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Writes the pieces in order, all of them; IoError naming `name` when the system refuses or
// stores nothing.
void WritePieces(int fd, std::span<const std::span<const std::uint8_t>> pieces, const std::string& name) {
  if (pieces.size() == 1) {
    WriteFully(fd, pieces.front(), name);
    return;
  }
  std::vector<struct iovec> vectors;
  vectors.reserve(pieces.size());
  std::size_t total = 0;
  for (const auto& piece : pieces) {
    if (!piece.empty()) vectors.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
    total += piece.size();
  }
  std::size_t next = 0;
  std::size_t passed = 0;  // the bytes of the pieces before `next` and of the part of it written
  WriteAll(total, name, [&](std::size_t done) {
    // Past the pieces written whole; a piece written in part goes on from where it stopped.
    auto left = done - passed;
    passed = done;
    while (next < vectors.size() && left >= vectors[next].iov_len) left -= vectors[next++].iov_len;
    if (left > 0) {
      vectors[next].iov_base = static_cast<std::uint8_t*>(vectors[next].iov_base) + left;
      vectors[next].iov_len -= left;
    }
    const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
    return ::writev(fd, vectors.data() + next, count);
  });
}

bool IsWriteProtected(const GameDirectory& directory, const std::string& name, const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return false;
  // Root may write anything, so the write bits themselves decide for it; others ask the system.
  return EffectiveUser() == 0 ? (info.st_mode & 0222) == 0
                              : ::access((directory.Root() / name).c_str(), W_OK) != 0;
}

// Run as root, gives the new file `fd` the owner and group of the directory.
void GiveDirectoryOwner(const GameDirectory& directory, int fd, const std::string& name) {
  // Run as root (cron's root crontab), a new file would belong to root, and the game door,
  // running as the user who owns the game directory, could no longer rewrite it.
  if (EffectiveUser() != 0) return;
  struct stat folder {};
  if (::stat(directory.Root().c_str(), &folder) != 0) {
    throw IoError::FromErrno(errno, name, "cannot find the owner of its folder");
  }
  if (::fchown(fd, folder.st_uid, folder.st_gid) != 0) {
    throw IoError::FromErrno(errno, name, "cannot give it the owner of its folder");
  }
}

// Makes the scratch file of `target` (its path in `path`) with the permission bits (and,
// for root, the owner) of the file it replaces, `old`; returns it open for writing.
int CreateScratch(const GameDirectory& directory, const std::string& target, const std::optional<struct stat>& old,
                  std::string& path) {
  path = (directory.Root() / ("." + target + "." + std::string(kRandomPart))).string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) throw IoError::FromErrno(errno, target, "cannot create a scratch file");
  try {
    if (old) {
      // Never a setuid, setgid or sticky bit: a scratch file gets the permission bits alone.
      if (::fchmod(fd, old->st_mode & 0777) != 0) {
        throw IoError::FromErrno(errno, target, "cannot keep the permission bits");
      }
      // Root keeps the old file's owner; anybody else can only make files of their own.
      const bool sameOwner = old->st_uid == EffectiveUser() && old->st_gid == EffectiveGroup();
      if (!sameOwner && EffectiveUser() == 0 && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        throw IoError::FromErrno(errno, target, "cannot keep the owner");
      }
    } else {
      if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
        throw IoError::FromErrno(errno, target, "cannot set the permission bits");
      }
      GiveDirectoryOwner(directory, fd, target);
    }
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  return fd;
}

// The file `name` is to be replaced as: its directory spelling, and the status of the old
// file whose owner and mode the new one keeps; a write-protected file is refused.
std::string TargetOfReplacement(const GameDirectory& directory, std::string_view name,
                                std::optional<struct stat>& old) {
  std::string target = directory.LookUpForReplacement(name, old);
  if (old) RefuseWriteProtected(directory, target, *old);
  return target;
}

StagedReplacement StageWith(const GameDirectory& directory, std::string_view name,
                            std::span<const std::span<const std::uint8_t>> pieces, Durability durability) {
  std::string target;
  ScratchFile scratch = WriteScratch(directory, name, pieces, durability, false, target);
  return StagedReplacement(std::move(target), std::move(scratch.path));
}

void PutInPlaceWith(const GameDirectory& directory, std::span<StagedReplacement> staged, Durability durability) {
  bool renamed = false;
  for (StagedReplacement& file : staged) {
    if (file.ScratchPath().empty()) continue;
    if (::rename(file.ScratchPath().c_str(), (directory.Root() / file.Target()).c_str()) != 0) {
      const int error = errno;
      for (StagedReplacement& rest : staged) rest.Drop();
      if (renamed && durability == Durability::Synced) SyncDirectory(directory);
      throw IoError::FromErrno(error, file.Target(), "cannot rename the scratch file over it");
    }
    file.Release();
    renamed = true;
  }
  if (renamed && durability == Durability::Synced) SyncDirectory(directory);
}

}  // namespace

ScratchFile WriteScratch(const GameDirectory& directory, std::string_view name,
                         std::span<const std::span<const std::uint8_t>> pieces, Durability durability,
                         bool wantFileNumber, std::string& target) {
  std::optional<struct stat> old;
  target = TargetOfReplacement(directory, name, old);
  ScratchFile scratch;
  Descriptor fd(CreateScratch(directory, target, old, scratch.path));
  try {
    WritePieces(fd.Get(), pieces, target);
    if (durability == Durability::Synced && ::fsync(fd.Get()) != 0) {
      throw IoError::FromErrno(errno, target, "cannot flush to disk");
    }
    if (wantFileNumber) {
      struct stat written {};
      if (::fstat(fd.Get(), &written) != 0) throw IoError::FromErrno(errno, target, "cannot check the scratch file");
      scratch.fileNumber = written.st_ino;
    }
    if (fd.Close() != 0) throw IoError::FromErrno(errno, target, "cannot close");
  } catch (...) {
    ::unlink(scratch.path.c_str());
    throw;
  }
  return scratch;
}

void Replace(const GameDirectory& directory, std::string_view name, std::span<const std::uint8_t> data,
             Durability durability) {
  StagedReplacement staged = StageWith(directory, name, std::span(&data, 1), durability);
  PutInPlaceWith(directory, std::span(&staged, 1), durability);
}

void WriteMadeFile(const std::filesystem::path& base, const std::string& path, std::string_view what,
                   std::span<const std::uint8_t> bytes) {
  if (path.empty()) {
    throw IoError(ENOENT, "(empty name)", "cannot create: a " + std::string(what) + " needs a file name");
  }
  const std::filesystem::path file = std::filesystem::path(path).filename();
  if (file.empty() || file == "." || file == "..") {
    throw IoError(EISDIR, path, "cannot create: the name is a folder, not a file");
  }
  try {
    Replace(DirectoryOf(base / path), file.string(), bytes, Durability::RenameOnly);
  } catch (const IoError& error) {
    throw IoError(error.Code(), path, error.Reason());
  }
}

StagedReplacement& StagedReplacement::operator=(StagedReplacement&& other) noexcept {
  if (this != &other) {
    Drop();
    target_ = std::move(other.target_);
    scratchPath_ = std::exchange(other.scratchPath_, {});
  }
  return *this;
}

void StagedReplacement::Drop() {
  if (!scratchPath_.empty()) ::unlink(scratchPath_.c_str());
  scratchPath_.clear();
}

StagedReplacement Stage(const GameDirectory& directory, std::string_view name, std::span<const std::uint8_t> data) {
  return StageWith(directory, name, std::span(&data, 1), Durability::Synced);
}

StagedReplacement Stage(const GameDirectory& directory, std::string_view name,
                        std::span<const std::span<const std::uint8_t>> pieces) {
  return StageWith(directory, name, pieces, Durability::Synced);
}

void PutInPlace(const GameDirectory& directory, std::span<StagedReplacement> staged) {
  PutInPlaceWith(directory, staged, Durability::Synced);
}

ScratchWriter StartScratch(const GameDirectory& directory, std::string_view name) {
  std::optional<struct stat> old;
  std::string target = TargetOfReplacement(directory, name, old);
  std::string path;
  const int fd = CreateScratch(directory, target, old, path);
  return ScratchWriter(std::move(target), std::move(path), fd);
}

ScratchWriter::ScratchWriter(ScratchWriter&& other) noexcept
    : target_(std::move(other.target_)), path_(std::exchange(other.path_, {})), fd_(std::exchange(other.fd_, -1)) {}

ScratchWriter::~ScratchWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

void ScratchWriter::Append(std::span<const std::span<const std::uint8_t>> pieces) { WritePieces(fd_, pieces, target_); }

void ScratchWriter::WriteAt(std::size_t offset, std::span<const std::uint8_t> bytes) {
  WriteAll(bytes.size(), target_, [&](std::size_t done) {
    return ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
  });
}

StagedReplacement ScratchWriter::Finish() {
  if (::fsync(fd_) != 0) throw IoError::FromErrno(errno, target_, "cannot flush to disk");
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) throw IoError::FromErrno(errno, target_, "cannot close");
  return StagedReplacement(std::move(target_), std::exchange(path_, {}));
}

void CreateNew(const GameDirectory& directory, std::string_view name, std::span<const std::uint8_t> data) {
  const std::string spelled(name);
  if (directory.FindExisting(name)) throw IoError::FromErrno(EEXIST, spelled, "cannot create");
  CreateExclusively(directory, spelled, data, "cannot create");
}

void CreateExclusively(const GameDirectory& directory, const std::string& name, std::span<const std::uint8_t> data,
                       const std::string& createAction) {
  const std::filesystem::path path = directory.Root() / name;
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.Get() < 0) throw IoError::FromErrno(errno, name, createAction);
  try {
    GiveDirectoryOwner(directory, fd.Get(), name);
    WriteFully(fd.Get(), data, name);
    if (::fsync(fd.Get()) != 0) throw IoError::FromErrno(errno, name, "cannot flush to disk");
    if (fd.Close() != 0) throw IoError::FromErrno(errno, name, "cannot close");
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  SyncDirectory(directory);
}

void SyncDirectory(const GameDirectory& directory) {
  // A rename is durable once the directory itself is on disk. A directory that cannot be
  // opened or synced is not reported: the renames are done and every program sees the new
  // files; only a power cut in the next seconds could still undo them, and some file systems
  // (and some network ones) refuse to sync a directory at all, where failing the run would
  // report an error for a change that stands.
  Descriptor folder(::open(directory.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

void RefuseWriteProtected(const GameDirectory& directory, const std::string& name, const struct stat& info) {
  if (IsWriteProtected(directory, name, info)) throw IoError::FromErrno(EACCES, name, "cannot open for writing");
}

void RemoveUnlessWriteProtected(const GameDirectory& directory, const std::string& name) {
  const std::filesystem::path path = directory.Root() / name;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || IsWriteProtected(directory, name, info)) return;
  ::unlink(path.c_str());
}

void RemoveEverySpelling(const GameDirectory& directory, std::string_view name) {
  for (const std::string& spelling : directory.AllSpellings(name)) RemoveUnlessWriteProtected(directory, spelling);
}

void CheckCanCreateFiles(const GameDirectory& directory) {
  // A file with no name is made and dropped: the same test of the directory as a scratch
  // file, and nothing to clear away whatever happens.
  const std::filesystem::path& root = directory.Root();
  int fd = ::open(root.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  int error = errno;
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
    // A file system that cannot make a file with no name: its permissions say as much.
    if (::access(root.c_str(), W_OK | X_OK) == 0) return;
    error = errno;
  }
  const uid_t user = ::geteuid();
  const struct passwd* account = ::getpwuid(user);
  const std::string who = "user " + (account ? std::string(account->pw_name) + " (uid " : std::string("(uid ")) +
                          std::to_string(user) + ")";
  const IoError refused = IoError::FromErrno(error, AbsolutePathOf(root), "cannot create files here as " + who);
  throw IoError(error, refused.File(),
                refused.Reason() + "; every data file is replaced through a new file in this directory, so nothing "
                                   "was changed");
}

std::optional<std::string> ScratchTarget(std::string_view scratchName) {
  if (scratchName.size() < 1 + 1 + 1 + kRandomPart.size() || scratchName.front() != '.') return std::nullopt;
  const std::size_t dot = scratchName.size() - kRandomPart.size() - 1;
  if (scratchName[dot] != '.') return std::nullopt;
  const std::string_view random = scratchName.substr(dot + 1);
  if (!std::all_of(random.begin(), random.end(), IsLetterOrDigit)) return std::nullopt;
  const std::string_view target = scratchName.substr(1, dot - 1);
  if (target == "." || target == ".." || target.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(target);
}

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
