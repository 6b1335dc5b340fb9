/*
 * Tests the directory locks. A WriterLock admits one holder at a time through a lock file that
 * outlives it. A MaintenanceLock admits one run at a time without holding up writers. A save first
 * completes an update that its journal shows was interrupted. Each test works in its own temporary
 * directory and releases a lock by leaving the scope that holds it.
 */
#include "common/writer_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/update_journal.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

TEST(WriterLock, OneWriterAtATime) {
  const TemporaryDirectory temporary;
  const GameDirectory directory(temporary.Path());
  {
    const std::optional<WriterLock> first = WriterLock::TryTake(directory);
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::filesystem::exists(temporary.Path() / kLockFileName));
    // While another writer holds the lock, TryTake fails at once and returns an empty optional.
    EXPECT_FALSE(WriterLock::TryTake(directory)) << "the maintenance never waits";
    try {
      // A Take limited to 100 ms gives up by throwing, and the catch below checks an IoError with
      // EAGAIN that names the lock file.
      WriterLock::Take(directory, std::chrono::milliseconds(100));
      ADD_FAILURE() << "two writers at once";
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), EAGAIN);
      EXPECT_EQ(error.File(), kLockFileName);
    }
  }
  // Let go, it is there for the next writer; the lock file stays.
  EXPECT_TRUE(WriterLock::TryTake(directory));
  // The optional taken on the line before is a temporary, released at the end of its statement, so
  // even a zero wait finds the lock free here.
  const WriterLock waited = WriterLock::Take(directory, std::chrono::milliseconds(0));
  EXPECT_TRUE(std::filesystem::exists(temporary.Path() / kLockFileName));
}

TEST(MaintenanceLock, OneRunAtATimeAndApartFromTheWritersLock) {
  const TemporaryDirectory temporary;
  const GameDirectory directory(temporary.Path());
  {
    const std::optional<MaintenanceLock> first = MaintenanceLock::TryTake(directory);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(MaintenanceLock::TryTake(directory)) << "two maintenance runs at once";
    // The writer's lock is a different lock from the maintenance lock, so it is granted while a
    // run holds that one.
    EXPECT_TRUE(WriterLock::TryTake(directory)) << "an editor's save is not held up by a waiting run";
  }
  // The first run's lock was released when its scope ended.
  EXPECT_TRUE(MaintenanceLock::TryTake(directory));
}

TEST(WriterLock, ASaveFirstFinishesAnInterruptedUpdateAndSaysSoInAWarning) {
  const TemporaryDirectory temporary;
  const GameDirectory directory(temporary.Path());
  // A run killed after its renames, before it removed its journal.
  std::vector<JournalEntry> entries;
  for (const char* name : {"A.DAT", "B.DAT"}) {
    temporary.WriteFile(name, "new");
    struct stat info {};
    ASSERT_EQ(::stat((temporary.Path() / name).c_str(), &info), 0);
    // The journal records the temporary name (".A.DAT.Ab3dE9"), the final name, 3 (the length of
    // "new") and the inode of the file already in place, as a run leaves things after its renames.
    entries.push_back({std::string(".") + name + ".Ab3dE9", name, 3, info.st_ino});
  }
  temporary.WriteFile(std::string(kJournalFileName), EncodeJournal(entries));
  // Capturing starts before the lock is taken, so the warning written while it is taken is caught.
  testing::internal::CaptureStderr();
  { const WriterLock lock = LockForSave(directory); }
  // Both files are named in the order they stand in the journal.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "common_tests: warning: Finished an interrupted update: A.DAT, B.DAT\n");
  EXPECT_FALSE(std::filesystem::exists(temporary.Path() / kJournalFileName));
}

}  // namespace
}  // namespace mirelund
