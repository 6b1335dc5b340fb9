// One writer at a time in a game directory: every program of ours that replaces files there
// holds an advisory lock (flock) on the hidden file `.mirelund-lock` for as long as it writes.
// The maintenance holds it for its whole run and never waits for it; the editors hold it
// around a save and the bulletin run around its run, and they wait a few seconds for it. The
// game door takes no lock.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "common/game_directory.h"
#include "common/descriptor.h"

namespace mirelund {

constexpr std::string_view kLockFileName = ".mirelund-lock";

// How long the editors and the bulletin run wait for another writer to finish.
constexpr std::chrono::seconds kWriterLockPatience{5};

class WriterLock {
 public:
  // The lock, taken without waiting; nothing when another program holds it.
  static std::optional<WriterLock> TryTake(const GameDirectory& directory);
  // The lock, waiting up to `patience` for another program to let it go; error 11 (EAGAIN)
  // naming the lock file when it does not.
  static WriterLock Take(const GameDirectory& directory,
                         std::chrono::milliseconds patience = kWriterLockPatience);

  WriterLock(WriterLock&&) noexcept = default;

 private:
  explicit WriterLock(Descriptor file) : file_(std::move(file)) {}

  // The lock file, open for as long as the lock is held; closing it lets the lock go, and so
  // does the end of the process, however it ends.
  Descriptor file_;
};

// How long the maintenance waits for an editor's save or a bulletin run to finish.
constexpr std::chrono::seconds kMaintenancePatience{60};

// The maintenance run's own lock, an advisory lock (flock) on the game directory itself: held
// for the whole run, so that a second run ends at once even while the first still waits for
// the writers' lock. It tells a maintenance run from the editors' saves and the bulletins,
// which the maintenance waits for.
class MaintenanceLock {
 public:
  // The lock, taken without waiting; nothing when another maintenance run holds it. Where the
  // file system cannot lock a directory (some network file systems), a lock that holds
  // nothing, and `Held` says so.
  static std::optional<MaintenanceLock> TryTake(const GameDirectory& directory);
  bool Held() const { return directory_.Get() >= 0; }

  MaintenanceLock(MaintenanceLock&&) noexcept = default;

 private:
  explicit MaintenanceLock(Descriptor directory) : directory_(std::move(directory)) {}
  Descriptor directory_;
};

// The lock for a save of a full-screen program, taken with the usual wait, and an update
// that a killed program left half done finished first; what was done becomes a warning,
// given once the terminal is back.
WriterLock LockForSave(const GameDirectory& directory);

}  // namespace mirelund
