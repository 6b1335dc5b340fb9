#include "common/writer_lock.h"

#include <gtest/gtest.h>

#include "common/temporary_directory.h"

namespace mirelund {
namespace {

TEST(WriterLock, OneWriterAtATime) {
  const TemporaryDirectory temporary;
  const GameDirectory directory(temporary.Path());
  {
    const std::optional<WriterLock> first = WriterLock::TryTake(directory);
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::filesystem::exists(temporary.Path() / kLockFileName));
    EXPECT_FALSE(WriterLock::TryTake(directory)) << "the maintenance never waits";
    try {
      WriterLock::Take(directory, std::chrono::milliseconds(100));
      ADD_FAILURE() << "two writers at once";
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), EAGAIN);
      EXPECT_EQ(error.File(), kLockFileName);
    }
  }
  // Let go, it is there for the next writer; the lock file stays.
  EXPECT_TRUE(WriterLock::TryTake(directory));
  const WriterLock waited = WriterLock::Take(directory, std::chrono::milliseconds(0));
  EXPECT_TRUE(std::filesystem::exists(temporary.Path() / kLockFileName));
}

}  // namespace
}  // namespace mirelund
