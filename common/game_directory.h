// The data files of a game directory as the DOS game sees them: names match without regard to
// case, an existing file keeps its spelling, a new one gets the spelling asked for, and where
// two spellings of one name stand side by side one rule picks the same file in every program.
// Lookup, listing and reads live here; writing a file is file_replacement.h's work, on top.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/dos_names.h"
#include "common/io_error.h"

namespace mirelund {

// A byte buffer for whole large data files: its new bytes are left unset, so a read that fills
// the buffer does not clear it first. (A player file of 100,000 players is 7.8 MB.)
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <typename U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}

  // A new element without a value: left as the memory holds it.
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

using LargeFileBytes = std::vector<std::uint8_t, UnclearedAllocator<std::uint8_t>>;

// The IoError of a file that could not be opened.
[[noreturn]] void ThrowOpenError(int openError, const std::string& name);

// What a read found: the file's spelling in the directory and its first bytes, or why it
// could not be opened. `Bytes` is a plain vector, or LargeFileBytes for a file of megabytes.
template <typename Bytes>
struct FileReadOf {
  std::string name;            // the directory's spelling; the name as asked when there is none
  std::optional<Bytes> bytes;  // nothing when the file could not be opened
  int openError = 0;           // the system's error number of a failed open

  // No such file: the one failure a data file's reader may take for "start anew".
  bool Missing() const { return !bytes && openError == ENOENT; }
  // The IoError of the failed open, when the file could not be opened.
  void ThrowIfNotOpened() const {
    if (!bytes) ThrowOpenError(openError, name);
  }
  // The bytes, or the IoError of the failed open.
  Bytes BytesOrThrow() && {
    ThrowIfNotOpened();
    return std::move(*bytes);
  }
  // The first N bytes as one record: the IoError of the failed open, or error 100 naming the
  // file when it is shorter.
  template <std::size_t N>
  std::array<std::uint8_t, N> Record() const;
};
using FileRead = FileReadOf<std::vector<std::uint8_t>>;
using LargeFileRead = FileReadOf<LargeFileBytes>;

// A read of the whole file, however long.
constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max() / 2;
// No size refused.
constexpr std::uint64_t kAnySize = std::numeric_limits<std::uint64_t>::max();

class GameDirectory {
 public:
  explicit GameDirectory(std::filesystem::path root = ".") : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }

  // The directory's spelling of `name`, if such a file exists. Two or more spellings are
  // named in a warning, once per run, with the one that is used.
  std::optional<std::string> FindExisting(std::string_view name) const;

  // Every spelling of `name` the directory holds, in sorted order.
  std::vector<std::string> AllSpellings(std::string_view name) const;

  // Regular files (not hidden) whose names match a DOS wildcard, sorted by case-folded name.
  std::vector<std::string> FindMatching(std::string_view pattern) const;

  // The names in the directory, each with whether it is a regular file, and the error of a
  // directory that could not be read.
  struct ListedFile {
    std::string name;
    bool regular = false;
  };
  struct Listing {
    std::vector<ListedFile> files;
    std::error_code error;
  };
  // The kept listing (KeptListing), or the directory read now.
  Listing List() const;

  // Every read below opens only a regular file (a FIFO, a device or a directory is looked at,
  // never opened: error EINVAL, or EISDIR), and exactly the file it looked at; a name that is
  // a symbolic link is read through it, but such a file is never replaced. The file's owner
  // and mode as read are what a later replacement keeps. A file larger than `refuseAbove`
  // bytes, a size the game never writes there, throws IoError EFBIG before a byte is read.

  // Reads at most `maxBytes` from the start of the file, resolving its name and opening it
  // once. A file that cannot be opened is no error here: the result says why. A failing
  // read throws IoError.
  FileRead Read(std::string_view name, std::size_t maxBytes = kWholeFile, std::uint64_t refuseAbove = kAnySize) const;

  // Read of the whole file into a buffer that is not cleared before the bytes are read into
  // it, for files of megabytes. `arrived`, when given, sees the bytes read so far after each
  // stretch of a quarter megabyte, while that stretch is still in the cache: a caller that
  // works on every record does so without another pass over the memory. It may change the
  // bytes it is given; a later stretch never changes an earlier one.
  LargeFileRead ReadLarge(std::string_view name, const std::function<void(std::span<std::uint8_t>)>& arrived = {},
                          std::uint64_t refuseAbove = kAnySize) const;

  // Reads the whole file a stretch at a time through one buffer of `stretchSize` bytes, for a
  // caller that works on a file as it comes in and never holds it whole. Each stretch but
  // the last fills the buffer; `arrived` may change it, and returns false to stop reading.
  // A file that cannot be opened is no error here: the result says why. A failing read
  // throws IoError.
  struct StretchRead {
    std::string name;  // the directory's spelling; the name as asked when there is none
    bool opened = false;
    int openError = 0;     // the system's error number of a failed open
    bool stopped = false;  // `arrived` stopped the read
  };
  StretchRead ReadInStretches(std::string_view name, std::size_t stretchSize,
                              const std::function<bool(std::span<std::uint8_t>)>& arrived,
                              std::uint64_t refuseAbove = kAnySize) const;

  // Reads the whole file; IoError when it cannot be opened or read.
  std::vector<std::uint8_t> ReadAll(std::string_view name) const { return Read(name).BytesOrThrow(); }

  // Reads the first N bytes of the file as one record; a shorter file is error 100.
  template <std::size_t N>
  std::array<std::uint8_t, N> ReadRecord(std::string_view name) const {
    return Read(name, N).template Record<N>();
  }

  // What became of a file read before through this directory (by Read and the rest), looked
  // at now by its name in any spelling: still the file read, as it was read (same file, size
  // and time of change); gone; or changed (another file renamed over it, or its bytes
  // rewritten). A name never read counts as changed.
  enum class SinceRead { Unchanged, Changed, Gone };
  SinceRead LookSinceRead(std::string_view name) const;
  // Takes the file `name` as it stands now as the one read, for LookSinceRead (and the owner
  // and mode a replacement keeps): for a program that wrote it itself (a new file, a save).
  void RememberAsRead(std::string_view name) const;

  // IoError EFBIG, as a read would throw it, when the file `name` (in any spelling) is larger
  // than `largest` bytes: for a program that checks before it starts work it cannot finish.
  void RefuseLargerThan(std::string_view name, std::uint64_t largest) const;
  static IoError TooLarge(const std::string& name, std::uint64_t size, std::uint64_t largest);

  // The first N bytes of a file's `bytes` as one record; error 100 naming the file when it is
  // shorter.
  template <std::size_t N>
  static std::array<std::uint8_t, N> ToRecord(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < N) throw ShortRecord(name, bytes.size(), N);
    std::array<std::uint8_t, N> record{};
    std::copy_n(bytes.begin(), N, record.begin());
    return record;
  }
  static IoError ShortRecord(const std::string& name, std::size_t have, std::size_t need);

  // The file a replacement of `name` puts its new content under: the directory's spelling
  // (the name as asked for a new file) and, for an existing file, the status whose owner and
  // mode the new file keeps; for a file read before, the status of what was read, unless it
  // is still that very file. Looked at without following a link: a name that is a symbolic
  // link, or was read through one, is error 40 (ELOOP), as it is never replaced. A name that
  // cannot be looked at is an error of its own, never a made-up status.
  std::string LookUpForReplacement(std::string_view name, std::optional<struct stat>& info) const;

 private:
  friend class KeptListing;

  // Another spelling of `name` when the exact one is not there: the first in sorted order.
  std::optional<std::string> OtherSpelling(std::string_view name) const;
  // Opens the regular file `name` (any spelling) for reading and notes its status for a later
  // replacement; -1 with errno when it cannot be opened; IoError EFBIG above `refuseAbove`.
  int OpenForReading(std::string_view name, std::string& resolved, std::uint64_t refuseAbove) const;
  // Reads the whole file, or at most `maxBytes` of it, into a new buffer of `Bytes`.
  template <typename Bytes>
  FileReadOf<Bytes> ReadInto(std::string_view name, std::size_t maxBytes, std::uint64_t refuseAbove,
                             const std::function<void(std::span<std::uint8_t>)>* arrived) const;
  // Warns once that `name` has several spellings here, and which one is `used`.
  void WarnOfTwins(std::string_view name, const std::string& used) const;
  void NoteTwins(const Listing& listing) const;
  Listing ReadListing() const;

  std::filesystem::path root_;
  // The files read, by their spelling: the status of what was read, and whether the name was
  // a symbolic link.
  struct ReadStatus {
    struct stat info {};
    bool throughLink = false;
  };
  mutable std::map<std::string, ReadStatus> readStatus_;
  // The names of the directory that differ only in case, by their upper-case form; read at
  // the first use.
  mutable std::optional<std::map<std::string, std::vector<std::string>>> twins_;
  mutable std::optional<Listing> listing_;
};

// Reads the directory once for every search made while it lives (FindMatching, the check for
// names that differ only in case, the clean-up of scratch files), and drops that listing at
// its end, however the scope is left: for a program that renames and creates nothing in
// between, as the maintenance run before its jobs (removing scratch files meanwhile is no
// harm: no search takes hidden names).
class KeptListing {
 public:
  explicit KeptListing(const GameDirectory& directory);
  KeptListing(const KeptListing&) = delete;
  KeptListing& operator=(const KeptListing&) = delete;
  ~KeptListing() { directory_.listing_.reset(); }

 private:
  const GameDirectory& directory_;
};

// Opens the file at `path` for reading only when it is a regular file: its status is taken
// before anything is opened for reading, so a FIFO or a device (or a file of /proc or /sys)
// is never opened, nor can it hang the program, and the file opened is the very one looked
// at, whatever is renamed under the name meanwhile. -1 with errno otherwise (EISDIR for a
// directory, EINVAL for anything else). `throughLink` tells a name that is a symbolic link,
// followed for reading.
int OpenRegularFile(const std::filesystem::path& path, struct stat& info, bool& throughLink);
// The same for a file of our own (the journal, the lock file), which is never a link: a link
// is refused with ELOOP.
int OpenOwnRegularFile(const std::filesystem::path& path);

// For a program given a file by its path: the game directory that holds the file (its folder,
// or the current one), and an error about a file there named with the folder as given.
GameDirectory DirectoryOf(const std::filesystem::path& file);
// The path made absolute, for a message ("." is the current directory's path).
std::string AbsolutePathOf(const std::filesystem::path& path);
IoError NamedInFolder(const IoError& error, const std::filesystem::path& folder);

template <typename Bytes>
template <std::size_t N>
std::array<std::uint8_t, N> FileReadOf<Bytes>::Record() const {
  ThrowIfNotOpened();
  return GameDirectory::ToRecord<N>(*bytes, name);
}

}  // namespace mirelund
