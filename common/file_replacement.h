// Writing the data files of a game directory. A file that replaces another is written whole to
// a hidden scratch file in the same directory (".PLAYER.DAT.p0Lk2W"), flushed to disk, renamed
// over the old file, and the directory synced, so a crash or a power cut leaves the old file
// or the new one, never half of either. Several files replaced as one change go through the
// journal, on top of this (update_journal.h).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/game_directory.h"

namespace mirelund {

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
void Replace(const GameDirectory& directory, std::string_view name, std::span<const std::uint8_t> data,
             Durability durability = Durability::Synced);

// Writes `bytes` as the file at `path` (taken from the folder `base`), a file the program
// makes anew whenever it is asked for (a bulletin, a picture): replaced without waiting for
// the disk, as the rename alone keeps a reader from ever seeing half of one. Every error
// names `path` as given, folder included; an empty path is error 2 ("a <what> needs a file
// name"), and a path that names a folder error 21.
void WriteMadeFile(const std::filesystem::path& base, const std::string& path, std::string_view what,
                   std::span<const std::uint8_t> bytes);

// A new content written to its scratch file and flushed to disk, waiting to be renamed over
// its file by PutInPlace (or, with others as one change, by PutInPlaceTogether). One dropped
// without that has its scratch file removed.
class StagedReplacement {
 public:
  StagedReplacement(std::string target, std::string scratchPath)
      : target_(std::move(target)), scratchPath_(std::move(scratchPath)) {}
  StagedReplacement(StagedReplacement&& other) noexcept
      : target_(std::move(other.target_)), scratchPath_(std::exchange(other.scratchPath_, {})) {}
  StagedReplacement& operator=(StagedReplacement&& other) noexcept;
  StagedReplacement(const StagedReplacement&) = delete;
  StagedReplacement& operator=(const StagedReplacement&) = delete;
  ~StagedReplacement() { Drop(); }

  // The directory's spelling of the file it replaces.
  const std::string& Target() const { return target_; }
  // Its scratch file; empty once renamed, dropped or released.
  const std::string& ScratchPath() const { return scratchPath_; }
  // Removes the scratch file.
  void Drop();
  // Hands the scratch file over to the caller, who renames or removes it.
  void Release() { scratchPath_.clear(); }

 private:
  std::string target_;
  std::string scratchPath_;
};

// The first half of Replace (Synced): the scratch file is written and flushed, and every
// error Replace reports before its rename is reported here.
StagedReplacement Stage(const GameDirectory& directory, std::string_view name, std::span<const std::uint8_t> data);
// The same for a content given as pieces, written in order (no copy of them joined).
StagedReplacement Stage(const GameDirectory& directory, std::string_view name,
                        std::span<const std::span<const std::uint8_t>> pieces);

// The second half: renames the staged scratch files over their files in the order given,
// then syncs the directory once for all of them. Each file is replaced all or nothing, as
// by Replace; they are not one change (no journal), so a run cut short may leave the first
// replaced and not the next. A failed rename drops the scratch files not yet renamed; the
// files renamed before it stay replaced and are synced.
void PutInPlace(const GameDirectory& directory, std::span<StagedReplacement> staged);

// A scratch file written piece by piece, for a content made as it is read: StartScratch
// makes it (every error Replace reports before writing is reported there), Finish flushes
// it to disk and stages it for PutInPlace. One dropped unfinished is removed.
class ScratchWriter {
 public:
  ScratchWriter(std::string target, std::string path, int fd)
      : target_(std::move(target)), path_(std::move(path)), fd_(fd) {}
  ScratchWriter(ScratchWriter&& other) noexcept;
  ScratchWriter& operator=(ScratchWriter&&) = delete;
  ~ScratchWriter();
  // Adds the pieces at the end.
  void Append(std::span<const std::span<const std::uint8_t>> pieces);
  // Writes over bytes already written (or beyond the end).
  void WriteAt(std::size_t offset, std::span<const std::uint8_t> bytes);
  StagedReplacement Finish();

 private:
  std::string target_;
  std::string path_;  // empty once finished
  int fd_ = -1;
};
ScratchWriter StartScratch(const GameDirectory& directory, std::string_view name);

// Creates a new file holding `data`, flushed to disk; never touches an existing file of that
// name in any spelling (error 17, EEXIST). A failed write leaves no file behind. Run as root,
// the file gets the owner and group of the directory.
void CreateNew(const GameDirectory& directory, std::string_view name, std::span<const std::uint8_t> data);

// Deletes the file in every spelling it has, leaving write-protected ones in place.
// Nothing is reported: a file that is not there or cannot go is simply left.
void RemoveEverySpelling(const GameDirectory& directory, std::string_view name);

// Checks that the running user may create files in the directory, as every replacement
// must (through a new file beside the old one), for a program that checks before it claims
// any work: IoError with the system's error number, naming the directory and the user,
// when it may not. Leaves nothing behind.
void CheckCanCreateFiles(const GameDirectory& directory);

// The scratch files a killed program leaves in the game directory are never used again. The
// maintenance removes those older than an hour; a younger one may still be being written.
constexpr std::chrono::hours kStaleScratchAge{1};

// The file a scratch file of ours replaces: "PLAYER.DAT" for ".PLAYER.DAT.p0Lk2W"; nothing for
// a name our scratch files never have.
std::optional<std::string> ScratchTarget(std::string_view scratchName);

// True for the name of a scratch file of a file our programs replace in the game directory:
// "." + its name (any case) + "." + the six letters and digits of mkstemp.
bool IsDataFileScratchName(std::string_view name);

// Removes the regular files of the directory whose names are scratch names and that were
// last changed more than kStaleScratchAge before `now`; their names, in sorted order.
std::vector<std::string> RemoveStaleScratchFiles(const GameDirectory& directory,
                                                 std::chrono::system_clock::time_point now);

// The pieces a change of several files (update_journal.h) is built from.

// A scratch file written whole, and its inode number when it was asked for.
struct ScratchFile {
  std::string path;
  ino_t fileNumber = 0;
};
// Writes the pieces to a new scratch file beside the file `name` replaces, as Replace does
// (every error Replace reports before its rename is reported here); its directory spelling
// in `target`. The scratch file is removed again when writing it fails.
ScratchFile WriteScratch(const GameDirectory& directory, std::string_view name,
                         std::span<const std::span<const std::uint8_t>> pieces, Durability durability,
                         bool wantFileNumber, std::string& target);
// Makes a new file holding `data` (never over an existing one; the open's failure is
// `createAction`), flushed, with the directory's owner under root, the directory synced. A
// failed write leaves no file behind.
void CreateExclusively(const GameDirectory& directory, const std::string& name, std::span<const std::uint8_t> data,
                       const std::string& createAction);
// Error 13 when the existing file `name` (of status `info`) may not be written to: no write
// bit, as DOS marks a file read-only.
void RefuseWriteProtected(const GameDirectory& directory, const std::string& name, const struct stat& info);
// Deletes the file unless it is write-protected; a file not there, or that cannot go, is left.
void RemoveUnlessWriteProtected(const GameDirectory& directory, const std::string& name);
// Makes the renames and removals done so far durable: they are on disk once the directory is.
void SyncDirectory(const GameDirectory& directory);

}  // namespace mirelund
