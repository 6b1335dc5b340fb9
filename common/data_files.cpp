#include "common/data_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <stdexcept>
#include <cerrno>
#include <cstring>

#include "common/descriptor.h"
#include "common/text_fields.h"
#include "common/warnings.h"

namespace mirelund {

// Sizes, inode numbers and dates are taken whole on every platform (the build asks the C
// library for them on 32-bit ones).
static_assert(sizeof(off_t) == 8, "file sizes and offsets need 64 bits (_FILE_OFFSET_BITS=64)");
static_assert(sizeof(ino_t) == 8, "inode numbers need 64 bits (_FILE_OFFSET_BITS=64)");
static_assert(sizeof(time_t) == 8, "dates after 2038 need a 64-bit time_t (_TIME_BITS=64)");

namespace {

std::string Folded(std::string_view name) { return UpperCase(name); }

// Matches one part (name or extension) of a DOS pattern.
bool MatchPart(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (MatchPart(pattern.substr(1), text.substr(skip))) return true;
      if (skip < text.size() && text[skip] == '.') break;  // a DOS name has one dot at most
    }
    return false;
  }
  if (pattern[0] == '?') {
    // A question mark takes one character, or none once the text has run out.
    if (text.empty()) return MatchPart(pattern.substr(1), text);
    if (text[0] == '.') return false;  // a DOS name has one dot at most
    return MatchPart(pattern.substr(1), text.substr(1));
  }
  return !text.empty() && UpperCase(pattern[0]) == UpperCase(text[0]) &&
         MatchPart(pattern.substr(1), text.substr(1));
}

std::pair<std::string_view, std::string_view> SplitAtDot(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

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

// The program's user and group, asked each time: a root run becomes the game directory's
// owner at its start (root_run.h).
uid_t EffectiveUser() { return ::geteuid(); }
gid_t EffectiveGroup() { return ::getegid(); }

// Writes the pieces in order, all of them; IoError naming `name` when the system refuses or
// stores nothing.
void WritePieces(int fd, std::span<const std::span<const std::uint8_t>> pieces, const std::string& name) {
  if (pieces.size() == 1) {
    WriteFully(fd, pieces.front(), name);
    return;
  }
  std::vector<struct iovec> vectors;
  vectors.reserve(pieces.size());
  for (const auto& piece : pieces) {
    if (!piece.empty()) vectors.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
  }
  std::size_t next = 0;
  while (next < vectors.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
    const ssize_t n = ::writev(fd, vectors.data() + next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno, name, "cannot write");
    }
    if (n == 0) throw IoError(kErrorShortWrite, name, "short write (disk full?)");
    // Past the pieces written whole; a piece written in part goes on from where it stopped.
    auto left = static_cast<std::size_t>(n);
    while (next < vectors.size() && left >= vectors[next].iov_len) left -= vectors[next++].iov_len;
    if (left > 0) {
      vectors[next].iov_base = static_cast<std::uint8_t*>(vectors[next].iov_base) + left;
      vectors[next].iov_len -= left;
    }
  }
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

bool SameFileName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCase(x) == UpperCase(y);
         });
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const auto [patternBase, patternExtension] = SplitAtDot(pattern);
  const auto [nameBase, nameExtension] = SplitAtDot(name);
  return MatchPart(patternBase, nameBase) && MatchPart(patternExtension, nameExtension);
}

std::optional<std::string> GameDirectory::FindExisting(std::string_view name) const {
  const std::string upper = UpperCase(name);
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

GameDirectory::Listing GameDirectory::ReadListing() const {
  Listing listing;
  for (const auto& entry : std::filesystem::directory_iterator(root_, listing.error)) {
    std::error_code statError;
    listing.files.push_back({entry.path().filename().string(), entry.is_regular_file(statError)});
  }
  return listing;
}

GameDirectory::Listing GameDirectory::List() const { return listing_ ? *listing_ : ReadListing(); }

void GameDirectory::KeepListing() const {
  listing_ = ReadListing();
  if (!twins_) NoteTwins(*listing_);
}

void GameDirectory::NoteTwins(const Listing& listing) const {
  std::map<std::string, std::vector<std::string>> byFolded;
  for (const ListedFile& file : listing.files) byFolded[Folded(file.name)].push_back(file.name);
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
  const auto twins = twins_->find(Folded(name));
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
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string foldedA = Folded(a);
    const std::string foldedB = Folded(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
  });
  return names;
}

namespace {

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

}  // namespace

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
  resolved = UpperCase(name);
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

void GameDirectory::CheckCanCreateFiles() const {
  // A file with no name is made and dropped: the same test of the directory as a scratch
  // file, and nothing to clear away whatever happens.
  int fd = ::open(root_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  int error = errno;
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
    // A file system that cannot make a file with no name: its permissions say as much.
    if (::access(root_.c_str(), W_OK | X_OK) == 0) return;
    error = errno;
  }
  const uid_t user = ::geteuid();
  const struct passwd* account = ::getpwuid(user);
  const std::string who = "user " + (account ? std::string(account->pw_name) + " (uid " : std::string("(uid ")) +
                          std::to_string(user) + ")";
  const IoError refused = IoError::FromErrno(error, AbsolutePathOf(root_), "cannot create files here as " + who);
  throw IoError(error, refused.File(),
                refused.Reason() + "; every data file is replaced through a new file in this directory, so nothing "
                                   "was changed");
}

void GameDirectory::RefuseLargerThan(std::string_view name, std::uint64_t largest) const {
  const auto resolved = FindExisting(name);
  struct stat info {};
  if (resolved && ::stat((root_ / *resolved).c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) > largest) {
    throw TooLarge(*resolved, static_cast<std::uint64_t>(info.st_size), largest);
  }
}

const struct stat& GameDirectory::StatusRead(const std::string& resolved) const { return readStatus_.at(resolved).info; }

namespace {

// Reads at most `maxBytes` of the open regular file `fd` (of status `info`) into `bytes`.
// With `arrived`, at most a stretch is read at a time and each is handed over (as the bytes
// read so far) while it is still in the cache.
template <typename Bytes>
void ReadOpened(int fd, const struct stat& info, std::size_t maxBytes, const std::string& name, Bytes& bytes,
                const std::function<void(std::span<std::uint8_t>)>* arrived = nullptr) {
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
    const ssize_t n = ::read(fd, bytes.data() + have, ask);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno, name, "cannot read");
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (arrived) (*arrived)(std::span<std::uint8_t>(bytes.data(), have));
  }
  bytes.resize(have);
}

}  // namespace

FileRead GameDirectory::Read(std::string_view name, std::size_t maxBytes, std::uint64_t refuseAbove) const {
  FileRead result;
  Descriptor fd(OpenForReading(name, result.name, refuseAbove));
  if (fd.Get() < 0) {
    result.openError = errno;
    return result;
  }
  std::vector<std::uint8_t> bytes;
  ReadOpened(fd.Get(), StatusRead(result.name), maxBytes, result.name, bytes);
  result.bytes = std::move(bytes);
  return result;
}

LargeFileRead GameDirectory::ReadLarge(std::string_view name,
                                      const std::function<void(std::span<std::uint8_t>)>& arrived,
                                      std::uint64_t refuseAbove) const {
  LargeFileRead result;
  Descriptor fd(OpenForReading(name, result.name, refuseAbove));
  if (fd.Get() < 0) {
    result.openError = errno;
    return result;
  }
  LargeFileBytes bytes;
  ReadOpened(fd.Get(), StatusRead(result.name), kWholeFile, result.name, bytes, arrived ? &arrived : nullptr);
  result.bytes = std::move(bytes);
  return result;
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
  for (bool end = false; !end;) {
    std::size_t have = 0;
    while (have < buffer.size()) {
      const ssize_t n = ::read(fd.Get(), buffer.data() + have, buffer.size() - have);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw IoError::FromErrno(errno, result.name, "cannot read");
      }
      if (n == 0) {
        end = true;
        break;
      }
      have += static_cast<std::size_t>(n);
    }
    if (have == 0) break;
    if (!arrived(std::span<std::uint8_t>(buffer.data(), have))) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

LargeFileBytes LargeFileRead::BytesOrThrow() && {
  if (!bytes) throw IoError::FromErrno(openError, name, "cannot open");
  return std::move(*bytes);
}

void FileRead::ThrowIfNotOpened() const {
  if (!bytes) throw IoError::FromErrno(openError, name, "cannot open");
}

std::vector<std::uint8_t> FileRead::BytesOrThrow() && {
  ThrowIfNotOpened();
  return std::move(*bytes);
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

IoError GameDirectory::ShortRecord(const std::string& name, std::size_t have, std::size_t need) {
  return IoError(kErrorShortRead, name,
                 "file is too short: " + std::to_string(have) + " bytes, a record needs " +
                     std::to_string(need));
}

GameDirectory::ScratchFile GameDirectory::WriteScratch(const std::string& resolved, const std::optional<struct stat>& old,
                                                       std::span<const std::span<const std::uint8_t>> pieces,
                                                       Durability durability, bool wantFileNumber) const {
  ScratchFile scratch;
  Descriptor fd(CreateScratch(resolved, old, scratch.path));
  try {
    WritePieces(fd.Get(), pieces, resolved);
    if (durability == Durability::Synced && ::fsync(fd.Get()) != 0) {
      throw IoError::FromErrno(errno, resolved, "cannot flush to disk");
    }
    if (wantFileNumber) {
      struct stat written {};
      if (::fstat(fd.Get(), &written) != 0) throw IoError::FromErrno(errno, resolved, "cannot check the scratch file");
      scratch.fileNumber = written.st_ino;
    }
    if (fd.Close() != 0) throw IoError::FromErrno(errno, resolved, "cannot close");
  } catch (...) {
    ::unlink(scratch.path.c_str());
    throw;
  }
  return scratch;
}

int GameDirectory::CreateScratch(const std::string& resolved, const std::optional<struct stat>& old,
                                 std::string& path) const {
  path = (root_ / ("." + resolved + ".XXXXXX")).string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) throw IoError::FromErrno(errno, resolved, "cannot create a scratch file");
  try {
    if (old) {
      // Never a setuid, setgid or sticky bit: a scratch file gets the permission bits alone.
      if (::fchmod(fd, old->st_mode & 0777) != 0) {
        throw IoError::FromErrno(errno, resolved, "cannot keep the permission bits");
      }
      // Root keeps the old file's owner; anybody else can only make files of their own.
      const bool sameOwner = old->st_uid == EffectiveUser() && old->st_gid == EffectiveGroup();
      if (!sameOwner && EffectiveUser() == 0 && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        throw IoError::FromErrno(errno, resolved, "cannot keep the owner");
      }
    } else {
      if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
        throw IoError::FromErrno(errno, resolved, "cannot set the permission bits");
      }
      GiveDirectoryOwner(fd, resolved);
    }
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  return fd;
}

GameDirectory::ScratchWriter GameDirectory::StartScratch(std::string_view name) const {
  std::optional<struct stat> old;
  std::string resolved = Lookup(name, old);
  if (old) RefuseWriteProtected(resolved, *old);
  std::string path;
  const int fd = CreateScratch(resolved, old, path);
  return ScratchWriter(std::move(resolved), std::move(path), fd);
}

GameDirectory::ScratchWriter::ScratchWriter(ScratchWriter&& other) noexcept
    : resolved_(std::move(other.resolved_)), path_(std::exchange(other.path_, {})), fd_(std::exchange(other.fd_, -1)) {}

GameDirectory::ScratchWriter::~ScratchWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

void GameDirectory::ScratchWriter::Append(std::span<const std::span<const std::uint8_t>> pieces) {
  WritePieces(fd_, pieces, resolved_);
}

void GameDirectory::ScratchWriter::WriteAt(std::size_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + written, bytes.size() - written, static_cast<off_t>(offset + written));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno, resolved_, "cannot write");
    }
    if (n == 0) throw IoError(kErrorShortWrite, resolved_, "short write (disk full?)");
    written += static_cast<std::size_t>(n);
  }
}

GameDirectory::StagedReplacement GameDirectory::ScratchWriter::Finish() {
  if (::fsync(fd_) != 0) throw IoError::FromErrno(errno, resolved_, "cannot flush to disk");
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) throw IoError::FromErrno(errno, resolved_, "cannot close");
  return StagedReplacement(std::move(resolved_), std::exchange(path_, {}));
}

void GameDirectory::GiveDirectoryOwner(int fd, const std::string& name) const {
  // Run as root (cron's root crontab), a new file would belong to root, and the game door,
  // running as the user who owns the game directory, could no longer rewrite it.
  if (EffectiveUser() != 0) return;
  struct stat directory {};
  if (::stat(root_.c_str(), &directory) != 0) {
    throw IoError::FromErrno(errno, name, "cannot find the owner of its folder");
  }
  if (::fchown(fd, directory.st_uid, directory.st_gid) != 0) {
    throw IoError::FromErrno(errno, name, "cannot give it the owner of its folder");
  }
}

void GameDirectory::SyncDirectory() const {
  // A rename is durable once the directory itself is on disk.
  Descriptor directory(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0) ::fsync(directory.Get());
}

void GameDirectory::Replace(std::string_view name, std::span<const std::uint8_t> data,
                            Durability durability) const {
  const Replacement replacement{name, data};
  ReplaceTogether(std::span(&replacement, 1), durability);
}

void GameDirectory::ReplaceTogether(std::span<const Replacement> replacements, Durability durability) const {
  std::vector<std::string> resolved;
  std::vector<ScratchFile> scratches;
  std::vector<std::uint64_t> sizes;
  try {
    for (const Replacement& replacement : replacements) {
      std::optional<struct stat> old;
      resolved.push_back(Lookup(replacement.name, old));
      if (old) RefuseWriteProtected(resolved.back(), *old);
      // Only a journal needs the scratch files' inode numbers.
      scratches.push_back(WriteScratch(resolved.back(), old, std::span(&replacement.data, 1), durability,
                                       replacements.size() > 1));
      sizes.push_back(replacement.data.size());
    }
  } catch (...) {
    for (const ScratchFile& scratch : scratches) ::unlink(scratch.path.c_str());
    throw;
  }
  PutScratchesInPlace(scratches, resolved, sizes, durability);
}

void GameDirectory::PutScratchesInPlace(const std::vector<ScratchFile>& scratches, const std::vector<std::string>& resolved,
                                        const std::vector<std::uint64_t>& sizes, Durability durability,
                                        std::span<const std::string> removals) const {
  auto removeScratches = [&] {
    for (const ScratchFile& scratch : scratches) ::unlink(scratch.path.c_str());
  };
  // One file needs no journal: its rename alone is all or nothing.
  const bool journaled = scratches.size() + removals.size() > 1;
  if (journaled) {
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i < scratches.size(); ++i) {
      entries.push_back({std::filesystem::path(scratches[i].path).filename().string(), resolved[i], sizes[i],
                         scratches[i].fileNumber});
    }
    for (const std::string& name : removals) entries.push_back(JournalEntry::Removal(name));
    try {
      WriteJournal(entries);
    } catch (...) {
      removeScratches();
      throw;
    }
  }
  for (std::size_t i = 0; i < scratches.size(); ++i) {
    if (::rename(scratches[i].path.c_str(), (root_ / resolved[i]).c_str()) == 0) continue;
    const int error = errno;
    if (i == 0) {
      // Nothing has changed yet: the change is dropped whole.
      removeScratches();
      if (journaled) ::unlink((root_ / kJournalFileName).c_str());
      throw IoError::FromErrno(error, resolved[i], "cannot rename the scratch file over it");
    }
    // Part of the change stands: the journal stays, so that the next program to work here
    // finishes it.
    throw IoError::FromErrno(error, resolved[i],
                             "cannot rename the scratch file over it (the change of " + NameList(resolved) +
                                 " is finished by the next program that works here)");
  }
  if (durability == Durability::Synced) SyncDirectory();
  if (!removals.empty()) {
    for (const std::string& name : removals) RemoveUnlessWriteProtected(name);
    if (durability == Durability::Synced) SyncDirectory();
  }
  if (journaled) {
    RemoveJournal();
    if (durability == Durability::Synced) SyncDirectory();
  }
}

GameDirectory::StagedReplacement& GameDirectory::StagedReplacement::operator=(StagedReplacement&& other) noexcept {
  if (this != &other) {
    Drop();
    resolved_ = std::move(other.resolved_);
    scratchPath_ = std::exchange(other.scratchPath_, {});
  }
  return *this;
}

void GameDirectory::StagedReplacement::Drop() {
  if (!scratchPath_.empty()) ::unlink(scratchPath_.c_str());
  scratchPath_.clear();
}

GameDirectory::StagedReplacement GameDirectory::Stage(std::string_view name, std::span<const std::uint8_t> data) const {
  return Stage(name, std::span(&data, 1));
}

GameDirectory::StagedReplacement GameDirectory::Stage(std::string_view name,
                                                      std::span<const std::span<const std::uint8_t>> pieces) const {
  std::optional<struct stat> old;
  std::string resolved = Lookup(name, old);
  if (old) RefuseWriteProtected(resolved, *old);
  ScratchFile scratch = WriteScratch(resolved, old, pieces, Durability::Synced, false);
  return StagedReplacement(std::move(resolved), std::move(scratch.path));
}

void GameDirectory::PutInPlace(std::span<StagedReplacement> staged) const {
  bool renamed = false;
  for (StagedReplacement& file : staged) {
    if (file.scratchPath_.empty()) continue;
    if (::rename(file.scratchPath_.c_str(), (root_ / file.resolved_).c_str()) != 0) {
      const int error = errno;
      for (StagedReplacement& rest : staged) rest.Drop();
      if (renamed) SyncDirectory();
      throw IoError::FromErrno(error, file.resolved_, "cannot rename the scratch file over it");
    }
    file.scratchPath_.clear();
    renamed = true;
  }
  if (renamed) SyncDirectory();
}

void GameDirectory::PutInPlaceTogether(std::span<StagedReplacement> staged, std::span<const std::string> removals) const {
  for (const std::string& name : removals) {
    // Anything else would make a journal that the next program drops as not ours.
    if (!IsRemovableByChange(name)) throw std::invalid_argument("a change removes only fish files: " + name);
  }
  std::vector<ScratchFile> scratches;
  std::vector<std::string> resolved;
  std::vector<std::uint64_t> sizes;
  for (StagedReplacement& file : staged) {
    if (file.scratchPath_.empty()) continue;
    struct stat written {};
    if (::stat(file.scratchPath_.c_str(), &written) != 0) {
      const int error = errno;
      for (StagedReplacement& each : staged) each.Drop();
      throw IoError::FromErrno(error, file.resolved_, "cannot check the scratch file");
    }
    scratches.push_back({file.scratchPath_, written.st_ino});
    resolved.push_back(file.resolved_);
    sizes.push_back(static_cast<std::uint64_t>(written.st_size));
  }
  // The scratch files are the change's own from here: it renames them or removes them.
  for (StagedReplacement& file : staged) file.scratchPath_.clear();
  PutScratchesInPlace(scratches, resolved, sizes, Durability::Synced, removals);
}

void GameDirectory::CreateNew(std::string_view name, std::span<const std::uint8_t> data) const {
  const std::string spelled(name);
  if (FindExisting(name)) throw IoError::FromErrno(EEXIST, spelled, "cannot create");
  CreateExclusively(spelled, data, "cannot create");
}

void GameDirectory::CreateExclusively(const std::string& name, std::span<const std::uint8_t> data,
                                      const std::string& createAction) const {
  const std::filesystem::path path = root_ / name;
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.Get() < 0) throw IoError::FromErrno(errno, name, createAction);
  try {
    GiveDirectoryOwner(fd.Get(), name);
    WriteFully(fd.Get(), data, name);
    if (::fsync(fd.Get()) != 0) throw IoError::FromErrno(errno, name, "cannot flush to disk");
    if (fd.Close() != 0) throw IoError::FromErrno(errno, name, "cannot close");
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  SyncDirectory();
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

void GameDirectory::RemoveEverySpelling(std::string_view name) const {
  for (const std::string& spelling : AllSpellings(name)) RemoveUnlessWriteProtected(spelling);
}

void GameDirectory::RemoveUnlessWriteProtected(const std::string& name) const {
  struct stat info {};
  if (::lstat((root_ / name).c_str(), &info) != 0 || IsWriteProtected(name, info)) return;
  ::unlink((root_ / name).c_str());
}

std::string GameDirectory::Lookup(std::string_view name, std::optional<struct stat>& info) const {
  // The upper-case spelling first, as every lookup; a file made anew gets the name as asked.
  std::string resolved = UpperCase(name);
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

bool GameDirectory::IsWriteProtected(const std::string& resolved, const struct stat& info) const {
  if (!S_ISREG(info.st_mode)) return false;
  // Root may write anything, so the write bits themselves decide for it; others ask the system.
  return EffectiveUser() == 0 ? (info.st_mode & 0222) == 0 : ::access((root_ / resolved).c_str(), W_OK) != 0;
}

void GameDirectory::RefuseWriteProtected(const std::string& resolved, const struct stat& info) const {
  if (IsWriteProtected(resolved, info)) throw IoError::FromErrno(EACCES, resolved, "cannot open for writing");
}

}  // namespace mirelund
