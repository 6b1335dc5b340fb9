#include "common/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include <cerrno>

#include "common/update_journal.h"
#include "common/warnings.h"

namespace mirelund {

namespace {

// The lock file, made on first use; it stays for good, as removing a lock file would let two
// programs lock two different files of one name. A descriptor of -1 means there is nothing
// to lock: a directory we may not create a file in is one we cannot replace files in either.
Descriptor OpenLockFile(const GameDirectory& directory) {
  const std::string name(kLockFileName);
  const std::filesystem::path path = directory.Root() / name;
  Descriptor file(OpenOwnRegularFile(path));
  if (file.Get() >= 0) return file;
  if (errno != ENOENT) throw IoError::FromErrno(errno, name, "cannot open the lock file");
  try {
    // Made like every new file: run as root, it gets the owner and group of the directory.
    CreateNew(directory, name, {});
  } catch (const IoError& error) {
    if (error.Code() == EACCES || error.Code() == EROFS) return Descriptor(-1);
    if (error.Code() != EEXIST) throw;  // another program made it first
  }
  Descriptor made(OpenOwnRegularFile(path));
  if (made.Get() < 0) throw IoError::FromErrno(errno, name, "cannot open the lock file");
  return made;
}

// True when the lock was taken; false when another program holds it.
bool TryLock(const Descriptor& file) {
  if (file.Get() < 0) return true;
  while (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) throw IoError::FromErrno(errno, std::string(kLockFileName), "cannot lock");
  }
  return true;
}

}  // namespace

std::optional<WriterLock> WriterLock::TryTake(const GameDirectory& directory) {
  Descriptor file = OpenLockFile(directory);
  if (!TryLock(file)) return std::nullopt;
  return WriterLock(std::move(file));
}

WriterLock WriterLock::Take(const GameDirectory& directory, std::chrono::milliseconds patience) {
  Descriptor file = OpenLockFile(directory);
  // flock cannot wait for a limited time; a look every 20 ms is quick enough beside a save.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!TryLock(file)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
      // Short enough for one line of the editors' error boxes.
      throw IoError(EAGAIN, std::string(kLockFileName),
                    "another program is writing in this directory; waited " + std::to_string(seconds) +
                        (seconds == 1 ? " second" : " seconds"));
    }
    const timespec pause{0, 20'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return WriterLock(std::move(file));
}

std::optional<MaintenanceLock> MaintenanceLock::TryTake(const GameDirectory& directory) {
  // A directory this system cannot open or lock gets a lock that holds nothing: the run then
  // keeps to the writers' lock alone, as it always could.
  Descriptor folder(::open(directory.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return MaintenanceLock(Descriptor(-1));
  while (::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    if (errno != EINTR) return MaintenanceLock(Descriptor(-1));
  }
  return MaintenanceLock(std::move(folder));
}

WriterLock LockForSave(const GameDirectory& directory) {
  WriterLock lock = WriterLock::Take(directory);
  if (const std::string report = FinishInterruptedUpdate(directory).Report(); !report.empty()) Warn(report);
  return lock;
}

}  // namespace mirelund
