#include "common/game_directory.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "common/descriptor.h"
#include "common/warnings.h"

namespace mirelund {

// Sizes, inode numbers and dates are taken whole on every platform (the build asks the C
// library for them on 32-bit ones).
static_assert(sizeof(off_t) == 8, "file sizes and offsets need 64 bits (_FILE_OFFSET_BITS=64)");
static_assert(sizeof(ino_t) == 8, "inode numbers need 64 bits (_FILE_OFFSET_BITS=64)");
static_assert(sizeof(time_t) == 8, "dates after 2038 need a 64-bit time_t (_TIME_BITS=64)");

namespace {

// A player file of 100,000 players is 7.8 MB: taking its buffer in huge pages spares the
// kernel some two thousand page faults. Only a hint; nothing depends on it.
void AdviseHugePages(void* start, std::size_t size) {
  constexpr std::size_t kWorthIt = std::size_t{4} << 20;
  if (size < kWorthIt) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(page - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// The kernel's views of processes and devices (/proc, /sys) show "regular" files that are no
// data files at all: /proc/self/environ would show a run's environment, and
// /proc/self/fd/N what it had open before it gave up root.
bool IsKernelView(int fd) {
  struct statfs system {};
  if (::fstatfs(fd, &system) != 0) return false;
  switch (static_cast<unsigned long>(system.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case SECURITYFS_MAGIC:
    case TRACEFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// Reads at most `maxBytes` of the open regular file `fd` (of status `info`) into `bytes`.
// With `arrived`, at most a stretch is read at a time and each is handed over (as the bytes
// read so far) while it is still in the cache.
template <typename Bytes>
void ReadOpened(int fd, const struct stat& info, std::size_t maxBytes, const std::string& name, Bytes& bytes,
                const std::function<void(std::span<std::uint8_t>)>* arrived) {
  constexpr std::size_t kStretch = 256 * 1024;
  // One byte more than the size tells a file that grew meanwhile from one read whole.
  // (Counted in 64 bits: a size_t of 32 bits would cut a file's size past 4 GiB.)
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, static_cast<std::uint64_t>(info.st_size) + 1));
  bytes.reserve(want);
  AdviseHugePages(bytes.data(), want);
  bytes.resize(want);
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (have >= maxBytes) break;
      bytes.resize(std::min(maxBytes, have * 2 + 4096));  // it grew after all
    }
    const std::size_t ask = arrived ? std::min(bytes.size() - have, kStretch) : bytes.size() - have;
    const std::size_t got = ReadFully(fd, std::span<std::uint8_t>(bytes.data() + have, ask), name);
    have += got;
    if (got > 0 && arrived) (*arrived)(std::span<std::uint8_t>(bytes.data(), have));
    if (got < ask) break;  // the end of the file
  }
  bytes.resize(have);
}

}  // namespace

std::optional<std::string> GameDirectory::FindExisting(std::string_view name) const {
  const std::string upper = FoldedName(name);
  struct stat info {};
  if (::lstat((root_ / upper).c_str(), &info) != 0) return OtherSpelling(name);
  WarnOfTwins(name, upper);
  return upper;
}

std::optional<std::string> GameDirectory::OtherSpelling(std::string_view name) const {
  // The upper-case spelling is not there: the first of the others in byte order. Every
  // program picks among spellings of one name by this rule (the upper-case one, where there
  // is one, is also the first in byte order), so all of them use the same file.
  const std::vector<std::string> spellings = AllSpellings(name);
  if (spellings.empty()) return std::nullopt;
  WarnOfTwins(name, spellings.front());
  return spellings.front();
}

std::vector<std::string> GameDirectory::AllSpellings(std::string_view name) const {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
    std::string candidate = entry.path().filename().string();
    if (SameFileName(candidate, name)) found.push_back(std::move(candidate));
  }
  std::sort(found.begin(), found.end());
  return found;
}

GameDirectory::Listing GameDirectory::ReadListing() const {
  Listing listing;
  for (const auto& entry : std::filesystem::directory_iterator(root_, listing.error)) {
    std::error_code statError;
    listing.files.push_back({entry.path().filename().string(), entry.is_regular_file(statError)});
  }
  return listing;
}

GameDirectory::Listing GameDirectory::List() const { return listing_ ? *listing_ : ReadListing(); }

KeptListing::KeptListing(const GameDirectory& directory) : directory_(directory) {
  directory.listing_ = directory.ReadListing();
  if (!directory.twins_) directory.NoteTwins(*directory.listing_);
}

void GameDirectory::NoteTwins(const Listing& listing) const {
  std::map<std::string, std::vector<std::string>> byFolded;
  for (const ListedFile& file : listing.files) byFolded[FoldedName(file.name)].push_back(file.name);
  twins_.emplace();
  for (auto& [folded, spellings] : byFolded) {
    if (spellings.size() < 2) continue;
    std::sort(spellings.begin(), spellings.end());
    twins_->emplace(folded, std::move(spellings));
  }
}

void GameDirectory::WarnOfTwins(std::string_view name, const std::string& used) const {
  // One look at the whole directory per run is enough: the names that differ only in case
  // are noted then, and each warned of when it is used.
  if (!twins_) NoteTwins(List());
  // A DOS game never sees two such files; here the one not used may be the one the sysop
  // meant.
  const auto twins = twins_->find(FoldedName(name));
  if (twins == twins_->end()) return;
  Warn(NameList(twins->second) + " differ only in case; " + used + " is used" +
       (root_ == "." ? std::string() : " (in " + root_.string() + ")"));
}

std::vector<std::string> GameDirectory::FindMatching(std::string_view pattern) const {
  const Listing listing = List();
  if (listing.error) throw IoError::FromErrno(listing.error.value(), root_.string(), "cannot read the directory");
  std::vector<std::string> names;
  for (const ListedFile& file : listing.files) {
    if (file.name.empty() || file.name[0] == '.' || !file.regular) continue;
    if (MatchesWildcard(pattern, file.name)) names.push_back(file.name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return ListedBefore(a, b); });
  return names;
}

int OpenRegularFile(const std::filesystem::path& path, struct stat& info, bool& throughLink) {
  int handle = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return -1;
  if (::fstat(handle, &info) != 0) {
    const int error = errno;
    ::close(handle);
    errno = error;
    return -1;
  }
  throughLink = S_ISLNK(info.st_mode);
  if (throughLink) {
    ::close(handle);
    handle = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (handle < 0) return -1;
  }
  const Descriptor looked(handle);
  if (throughLink && ::fstat(looked.Get(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode) || IsKernelView(looked.Get())) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  constexpr int kReading = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const std::string self = "/proc/self/fd/" + std::to_string(looked.Get());
  int fd = ::open(self.c_str(), kReading);
  if (fd >= 0 || errno != ENOENT) return fd;
  // No /proc: the name once more, kept only when it is still the file looked at.
  fd = ::open(path.c_str(), kReading | (throughLink ? 0 : O_NOFOLLOW));
  struct stat opened {};
  if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino)) {
    ::close(fd);
    errno = EAGAIN;
    return -1;
  }
  return fd;
}

int OpenOwnRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  bool throughLink = false;
  const int fd = OpenRegularFile(path, info, throughLink);
  if (fd < 0 || !throughLink) return fd;
  ::close(fd);
  errno = ELOOP;
  return -1;
}

int GameDirectory::OpenForReading(std::string_view name, std::string& resolved, std::uint64_t refuseAbove) const {
  // The upper-case spelling, the DOS one, is tried first; only a name not there in it costs
  // a directory scan.
  resolved = FoldedName(name);
  ReadStatus status;
  int fd = OpenRegularFile(root_ / resolved, status.info, status.throughLink);
  if (fd >= 0) {
    WarnOfTwins(name, resolved);
  } else if (errno == ENOENT) {
    if (auto other = OtherSpelling(name)) {
      resolved = std::move(*other);
      fd = OpenRegularFile(root_ / resolved, status.info, status.throughLink);
    } else {
      resolved = std::string(name);  // named as asked in the report of a missing file
      errno = ENOENT;  // the search of the directory may have set another
    }
  }
  if (fd < 0) return fd;
  // A file that replaces this one later keeps the owner and mode of the file read here.
  readStatus_[resolved] = status;
  if (static_cast<std::uint64_t>(status.info.st_size) > refuseAbove) {
    ::close(fd);
    throw TooLarge(resolved, status.info.st_size, refuseAbove);
  }
  return fd;
}

IoError GameDirectory::TooLarge(const std::string& resolved, std::uint64_t size, std::uint64_t largest) {
  return IoError(EFBIG, resolved,
                 "is " + std::to_string(size) + " bytes, more than the game ever writes there (at most " +
                     std::to_string(largest) + "); nothing was changed");
}

IoError GameDirectory::ShortRecord(const std::string& name, std::size_t have, std::size_t need) {
  return IoError(kErrorShortRead, name,
                 "file is too short: " + std::to_string(have) + " bytes, a record needs " +
                     std::to_string(need));
}

void ThrowOpenError(int openError, const std::string& name) { throw IoError::FromErrno(openError, name, "cannot open"); }

GameDirectory::SinceRead GameDirectory::LookSinceRead(std::string_view name) const {
  const auto resolved = FindExisting(name);
  if (!resolved) return SinceRead::Gone;
  const auto read = readStatus_.find(*resolved);
  // A name read through a link is compared by the file the link names, as it was read.
  const bool throughLink = read != readStatus_.end() && read->second.throughLink;
  struct stat now {};
  if ((throughLink ? ::stat : ::lstat)((root_ / *resolved).c_str(), &now) != 0) {
    if (errno == ENOENT) return SinceRead::Gone;
    throw IoError::FromErrno(errno, *resolved, "cannot look at the file");
  }
  if (read == readStatus_.end()) return SinceRead::Changed;
  const struct stat& then = read->second.info;
  const bool same = now.st_dev == then.st_dev && now.st_ino == then.st_ino && now.st_size == then.st_size &&
                    now.st_mtim.tv_sec == then.st_mtim.tv_sec && now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
  return same ? SinceRead::Unchanged : SinceRead::Changed;
}

void GameDirectory::RememberAsRead(std::string_view name) const {
  const auto resolved = FindExisting(name);
  ReadStatus status;
  if (!resolved || ::lstat((root_ / *resolved).c_str(), &status.info) != 0) return;
  status.throughLink = S_ISLNK(status.info.st_mode);
  readStatus_[*resolved] = status;
}

void GameDirectory::RefuseLargerThan(std::string_view name, std::uint64_t largest) const {
  const auto resolved = FindExisting(name);
  struct stat info {};
  if (resolved && ::stat((root_ / *resolved).c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) > largest) {
    throw TooLarge(*resolved, static_cast<std::uint64_t>(info.st_size), largest);
  }
}

template <typename Bytes>
FileReadOf<Bytes> GameDirectory::ReadInto(std::string_view name, std::size_t maxBytes, std::uint64_t refuseAbove,
                                          const std::function<void(std::span<std::uint8_t>)>* arrived) const {
  FileReadOf<Bytes> result;
  Descriptor fd(OpenForReading(name, result.name, refuseAbove));
  if (fd.Get() < 0) {
    result.openError = errno;
    return result;
  }
  Bytes bytes;
  ReadOpened(fd.Get(), readStatus_.at(result.name).info, maxBytes, result.name, bytes, arrived);
  result.bytes = std::move(bytes);
  return result;
}

FileRead GameDirectory::Read(std::string_view name, std::size_t maxBytes, std::uint64_t refuseAbove) const {
  return ReadInto<std::vector<std::uint8_t>>(name, maxBytes, refuseAbove, nullptr);
}

LargeFileRead GameDirectory::ReadLarge(std::string_view name,
                                      const std::function<void(std::span<std::uint8_t>)>& arrived,
                                      std::uint64_t refuseAbove) const {
  return ReadInto<LargeFileBytes>(name, kWholeFile, refuseAbove, arrived ? &arrived : nullptr);
}

GameDirectory::StretchRead GameDirectory::ReadInStretches(std::string_view name, std::size_t stretchSize,
                                                          const std::function<bool(std::span<std::uint8_t>)>& arrived,
                                                          std::uint64_t refuseAbove) const {
  StretchRead result;
  Descriptor fd(OpenForReading(name, result.name, refuseAbove));
  if (fd.Get() < 0) {
    result.openError = errno;
    return result;
  }
  result.opened = true;
  LargeFileBytes buffer(stretchSize);
  for (;;) {
    const std::size_t have = ReadFully(fd.Get(), buffer, result.name);
    if (have == 0) break;
    if (!arrived(std::span<std::uint8_t>(buffer.data(), have))) {
      result.stopped = true;
      break;
    }
    if (have < buffer.size()) break;  // the end of the file
  }
  return result;
}

std::string GameDirectory::LookUpForReplacement(std::string_view name, std::optional<struct stat>& info) const {
  // The upper-case spelling first, as every lookup; a file made anew gets the name as asked.
  std::string resolved = FoldedName(name);
  struct stat found {};
  // Looked at without following a link: a link is never what gets replaced.
  bool there = ::lstat((root_ / resolved).c_str(), &found) == 0;
  if (!there && errno == ENOENT) {
    const auto other = OtherSpelling(name);
    if (!other) return std::string(name);
    resolved = *other;
    there = ::lstat((root_ / resolved).c_str(), &found) == 0;
    if (!there && errno == ENOENT) return resolved;  // gone meanwhile: made anew
  } else if (there) {
    WarnOfTwins(name, resolved);
  }
  // Anything but "not there" is an error of its own: never a made-up status whose owner and
  // mode a new file would take.
  if (!there) throw IoError::FromErrno(errno, resolved, "cannot look at the file");
  const auto read = readStatus_.find(resolved);
  if ((read != readStatus_.end() && read->second.throughLink) || S_ISLNK(found.st_mode)) {
    throw IoError(ELOOP, resolved,
                  "is a symbolic link, and a file is replaced through a new file renamed over its name, which would "
                  "leave the linked file behind; put the file itself in the game directory");
  }
  // A file read before keeps the owner and mode of what was read, whatever was put under its
  // name since; the file read itself, still there, as it stands now (a sysop may have made
  // it writable meanwhile).
  const bool stillTheFileRead = read == readStatus_.end() || (read->second.info.st_dev == found.st_dev &&
                                                               read->second.info.st_ino == found.st_ino);
  info = stillTheFileRead ? found : read->second.info;
  return resolved;
}

std::string AbsolutePathOf(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path shown = std::filesystem::absolute(path, error).lexically_normal();
  if (error) return path.string();
  if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();  // "/game/." is "/game"
  return shown.string();
}

GameDirectory DirectoryOf(const std::filesystem::path& file) {
  return GameDirectory(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
}

IoError NamedInFolder(const IoError& error, const std::filesystem::path& folder) {
  if (folder.empty()) return error;
  return IoError(error.Code(), (folder / error.File()).string(), error.Reason());
}

}  // namespace mirelund
