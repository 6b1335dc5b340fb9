// Access to the data files of a game directory, as the DOS game sees them: names match
// without regard to case, an existing file keeps its spelling, and a file that replaces
// another is written whole to a scratch file first, so a crash leaves the old or the new.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/data_files_bytes.h"
#include "common/io_error.h"
#include "common/update_journal.h"

namespace mirelund {

// Compares two file names without regard to case (ASCII letters only, as DOS did).
bool SameFileName(std::string_view a, std::string_view b);

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<std::string>& names);

// DOS wildcard matching of a file name: '?' matches one character or none at the end of
// the name or extension part, '*' any run; the name and extension are matched separately.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// What a read found: the file's spelling in the directory and its first bytes, or why it
// could not be opened.
struct FileRead {
  std::string name;  // the directory's spelling; the name as asked when there is none
  std::optional<std::vector<std::uint8_t>> bytes;  // nothing when the file could not be opened
  int openError = 0;  // the system's error number of a failed open

  // No such file: the one failure a data file's reader may take for "start anew".
  bool Missing() const { return !bytes && openError == ENOENT; }
  // The bytes, or the IoError of the failed open.
  std::vector<std::uint8_t> BytesOrThrow() &&;
  // The first N bytes as one record: the IoError of the failed open, or error 100 naming the
  // file when it is shorter.
  template <std::size_t N>
  std::array<std::uint8_t, N> Record() const;
  // The IoError of the failed open, when the file could not be opened.
  void ThrowIfNotOpened() const;
};

// A read of a whole large file into a buffer that is not cleared first (ReadLarge).
struct LargeFileRead {
  std::string name;  // the directory's spelling; the name as asked when there is none
  std::optional<LargeFileBytes> bytes;  // nothing when the file could not be opened
  int openError = 0;  // the system's error number of a failed open

  bool Missing() const { return !bytes && openError == ENOENT; }
  // The bytes, or the IoError of the failed open.
  LargeFileBytes BytesOrThrow() &&;
};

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
  // The kept listing (KeepListing), or the directory read now.
  Listing List() const;
  // Reads the directory once for every search that follows (FindMatching, the check for
  // names that differ only in case, the clean-up of scratch files) until ForgetListing: for
  // a program that renames and creates nothing in between, as the maintenance run before its
  // jobs (removing scratch files meanwhile is no harm: no search takes hidden names).
  void KeepListing() const;
  void ForgetListing() const { listing_.reset(); }

  // Every read below opens only a regular file (a FIFO, a device or a directory is looked at,
  // never opened: error EINVAL, or EISDIR), and exactly the file it looked at; a name that is
  // a symbolic link is read through it, but such a file is never replaced (Replace). The
  // file's owner and mode as read are what a later replacement keeps. A file larger than
  // `refuseAbove` bytes, a size the game never writes there, throws IoError EFBIG before a
  // byte is read.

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

  // What became of a file read before through this directory (by Read and the rest), looked
  // at now by its name in any spelling: still the file read, as it was read (same file, size
  // and time of change); gone; or changed (another file renamed over it, or its bytes
  // rewritten). A name never read counts as changed.
  enum class SinceRead { Unchanged, Changed, Gone };
  SinceRead LookSinceRead(std::string_view name) const;
  // Takes the file `name` as it stands now as the one read, for LookSinceRead (and the owner
  // and mode a replacement keeps): for a program that wrote it itself (a new file, a save).
  void RememberAsRead(std::string_view name) const;

  // Checks that the running user may create files in the directory, as every replacement
  // must (through a new file beside the old one), for a program that checks before it claims
  // any work: IoError with the system's error number, naming the directory and the user,
  // when it may not. Leaves nothing behind.
  void CheckCanCreateFiles() const;

  // IoError EFBIG, as a read would throw it, when the file `name` (in any spelling) is larger
  // than `largest` bytes: for a program that checks before it starts work it cannot finish.
  void RefuseLargerThan(std::string_view name, std::uint64_t largest) const;

  // Reads the whole file; IoError when it cannot be opened or read.
  std::vector<std::uint8_t> ReadAll(std::string_view name) const { return Read(name).BytesOrThrow(); }

  // Reads the first N bytes of the file as one record; a shorter file is error 100.
  template <std::size_t N>
  std::array<std::uint8_t, N> ReadRecord(std::string_view name) const {
    return Read(name, N).template Record<N>();
  }
  template <std::size_t N>
  static std::array<std::uint8_t, N> ToRecord(const std::vector<std::uint8_t>& bytes,
                                              const std::string& name) {
    if (bytes.size() < N) throw ShortRecord(name, bytes.size(), N);
    std::array<std::uint8_t, N> record{};
    std::copy_n(bytes.begin(), N, record.begin());
    return record;
  }
  static IoError ShortRecord(const std::string& name, std::size_t have, std::size_t need);
  static IoError TooLarge(const std::string& name, std::uint64_t size, std::uint64_t largest);

  // How far a replacement waits for the disk.
  enum class Durability {
    // Flushed to disk before the rename, and the directory synced after it: a crash or a
    // power cut leaves the old file or the new one.
    Synced,
    // Renamed without waiting for the disk: a crashed program leaves the old file or the new
    // one; a power cut is covered by file systems that write a file renamed over another
    // before the rename (ext4, btrfs). For files rewritten in bulk every day.
    RenameOnly,
  };

  // Replaces the file (or creates it) with exactly `data`, written to a hidden scratch file in
  // the same directory and renamed over the old file. The new file keeps the old one's
  // permission bits (never setuid, setgid or sticky: masked to 0777), and its owner when run
  // as root; the old one's as read, for a file read before, else as it stands now. A file
  // made where none was gets, when run as root, the owner and group of the directory. A
  // write-protected file (no write bit, as DOS marks a file read-only) is never replaced:
  // error 13, as the game would fail to open it for writing. A name that is a symbolic link
  // is never replaced (the link would become a file, the file it names left stale): error
  // 40 (ELOOP). A name that cannot be looked at is an error of its own.
  void Replace(std::string_view name, std::span<const std::uint8_t> data,
               Durability durability = Durability::Synced) const;

  // Replaces several files as one change: every new content is written to its scratch file
  // first; then the journal (update_journal.h) names them all and goes to disk; then the
  // scratch files are renamed over their files in the order given, and the journal is
  // removed. A failure before the first rename leaves every file as it was; a run killed
  // after it leaves the journal, and the next program to work here finishes the change
  // (FinishInterruptedUpdate). A journal already there, of a change nobody finished, is never
  // written over: the new change ends with error 17 (EEXIST) before any file changes.
  struct Replacement {
    std::string_view name;
    std::span<const std::uint8_t> data;
  };
  void ReplaceTogether(std::span<const Replacement> replacements,
                       Durability durability = Durability::Synced) const;

  // A new content written to its scratch file and flushed to disk, waiting to be renamed
  // over its file by PutInPlace. One dropped without that has its scratch file removed.
  class StagedReplacement {
   public:
    StagedReplacement(StagedReplacement&& other) noexcept
        : resolved_(std::move(other.resolved_)), scratchPath_(std::exchange(other.scratchPath_, {})) {}
    StagedReplacement& operator=(StagedReplacement&& other) noexcept;
    StagedReplacement(const StagedReplacement&) = delete;
    StagedReplacement& operator=(const StagedReplacement&) = delete;
    ~StagedReplacement() { Drop(); }

   private:
    friend class GameDirectory;
    StagedReplacement(std::string resolved, std::string scratchPath)
        : resolved_(std::move(resolved)), scratchPath_(std::move(scratchPath)) {}
    void Drop();

    std::string resolved_;
    std::string scratchPath_;  // empty once renamed or dropped
  };
  // The first half of Replace (Synced): the scratch file is written and flushed, and every
  // error Replace reports before its rename is reported here.
  StagedReplacement Stage(std::string_view name, std::span<const std::uint8_t> data) const;
  // The same for a content given as pieces, written in order (no copy of them joined).
  StagedReplacement Stage(std::string_view name, std::span<const std::span<const std::uint8_t>> pieces) const;
  // The second half: renames the staged scratch files over their files in the order given,
  // then syncs the directory once for all of them. Each file is replaced all or nothing, as
  // by Replace; they are not one change (no journal), so a run cut short may leave the first
  // replaced and not the next. A failed rename drops the scratch files not yet renamed; the
  // files renamed before it stay replaced and are synced.
  void PutInPlace(std::span<StagedReplacement> staged) const;
  // The same as one change under a journal, as ReplaceTogether puts its files in place: the
  // journal names every staged file and goes to disk before the first rename, and is
  // removed after the last. A failure before the first rename drops every staged file and
  // changes nothing. The files named in `removals` (fish files: IsRemovableByChange) are
  // removed after the last rename, in the same change: a run killed at any moment leaves
  // them beside the old files, or the new files without them once the next program has
  // finished the change. A write-protected one is left in place, as RemoveEverySpelling
  // leaves it.
  void PutInPlaceTogether(std::span<StagedReplacement> staged, std::span<const std::string> removals = {}) const;

  // A scratch file written piece by piece, for a content made as it is read: StartScratch
  // makes it (every error Replace reports before writing is reported there), Finish flushes
  // it to disk and stages it for PutInPlace. One dropped unfinished is removed.
  class ScratchWriter {
   public:
    ScratchWriter(ScratchWriter&& other) noexcept;
    ScratchWriter& operator=(ScratchWriter&&) = delete;
    ~ScratchWriter();
    // Adds the pieces at the end.
    void Append(std::span<const std::span<const std::uint8_t>> pieces);
    // Writes over bytes already written (or beyond the end).
    void WriteAt(std::size_t offset, std::span<const std::uint8_t> bytes);
    StagedReplacement Finish();

   private:
    friend class GameDirectory;
    ScratchWriter(std::string resolved, std::string path, int fd)
        : resolved_(std::move(resolved)), path_(std::move(path)), fd_(fd) {}

    std::string resolved_;
    std::string path_;  // empty once finished
    int fd_ = -1;
  };
  ScratchWriter StartScratch(std::string_view name) const;

  // Finishes a change of several files that a killed program left half done: the scratch
  // files its journal names that are not renamed yet are renamed over their files, in order,
  // and the journal is removed; run again after a kill, it ends the same way. A journal that
  // is torn, or whose scratch files are missing or not as it recorded them, is never
  // followed: it is removed with the scratch files it names, and the files stay as they
  // are. Every program that reads or writes the files such a change replaces calls this
  // first, holding the writer lock (writer_lock.h).
  JournalRecovery FinishInterruptedUpdate() const;

  // Creates a new file holding `data`, flushed to disk; never touches an existing file of that
  // name in any spelling (error 17, EEXIST). A failed write leaves no file behind. Run as root,
  // the file gets the owner and group of the directory.
  void CreateNew(std::string_view name, std::span<const std::uint8_t> data) const;

  // Every spelling of `name` the directory holds, in sorted order.
  std::vector<std::string> AllSpellings(std::string_view name) const;

  // Deletes the file in every spelling it has, leaving write-protected ones in place.
  // Nothing is reported: a file that is not there or cannot go is simply left.
  void RemoveEverySpelling(std::string_view name) const;

 private:

  struct ScratchFile {
    std::string path;
    ino_t fileNumber = 0;
  };
  // Writes `data` to a new scratch file beside `resolved` with the permission bits (and, for
  // root, the owner) of the file it replaces, `old`; its inode number when `wantFileNumber`.
  ScratchFile WriteScratch(const std::string& resolved, const std::optional<struct stat>& old,
                           std::span<const std::span<const std::uint8_t>> pieces, Durability durability,
                           bool wantFileNumber) const;
  // Makes the scratch file of `resolved` (its path in `path`) with the permission bits (and,
  // for root, the owner) of the file it replaces, `old`; returns it open for writing.
  int CreateScratch(const std::string& resolved, const std::optional<struct stat>& old, std::string& path) const;
  // Renames the scratch files over their files (`resolved`, `sizes`) in the order given,
  // under a journal naming them when there are several, then syncs (Synced) and removes the
  // journal. The scratch files are removed when the change fails before its first rename.
  // The files in `removals` are removed after the last rename, as part of the change.
  void PutScratchesInPlace(const std::vector<ScratchFile>& scratches, const std::vector<std::string>& resolved,
                           const std::vector<std::uint64_t>& sizes, Durability durability,
                           std::span<const std::string> removals = {}) const;
  // Deletes the file unless it is write-protected; a file not there, or that cannot go, is left.
  void RemoveUnlessWriteProtected(const std::string& name) const;
  // The journal of a change of several files: written and flushed, the directory synced.
  void WriteJournal(const std::vector<JournalEntry>& entries) const;
  void RemoveJournal() const;
  // Makes a new file holding `data` (never over an existing one; the open's failure is
  // `createAction`), flushed, with the directory's owner under root, the directory synced. A
  // failed write leaves no file behind.
  void CreateExclusively(const std::string& name, std::span<const std::uint8_t> data,
                         const std::string& createAction) const;
  void SyncDirectory() const;
  // The directory's spelling of `name` (the name itself for a new file) and, for an existing
  // file, its status: one stat for a name spelled as on disk.
  std::string Lookup(std::string_view name, std::optional<struct stat>& info) const;
  // Run as root, gives the new file `fd` the owner and group of the directory.
  void GiveDirectoryOwner(int fd, const std::string& name) const;
  // Whether the existing file `resolved` may not be written to (no write bit, as DOS marks a
  // file read-only); RefuseWriteProtected makes that error 13.
  bool IsWriteProtected(const std::string& resolved, const struct stat& info) const;
  void RefuseWriteProtected(const std::string& resolved, const struct stat& info) const;
  // Another spelling of `name` when the exact one is not there: the first in sorted order.
  std::optional<std::string> OtherSpelling(std::string_view name) const;
  // Opens the regular file `name` (any spelling) for reading and notes its status for a later
  // replacement; -1 with errno when it cannot be opened; IoError EFBIG above `refuseAbove`.
  int OpenForReading(std::string_view name, std::string& resolved, std::uint64_t refuseAbove) const;
  // The status of the file `resolved` as OpenForReading found it.
  const struct stat& StatusRead(const std::string& resolved) const;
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

template <std::size_t N>
std::array<std::uint8_t, N> FileRead::Record() const {
  ThrowIfNotOpened();
  return GameDirectory::ToRecord<N>(*bytes, name);
}

}  // namespace mirelund
