/*
 * Runs CommitPlayerFile in both Joined ways, with the other file either staged or failing. After
 * each run it checks which PLAYER.DAT stands, whether OTHER.DAT exists, and how many names the
 * directory holds.
 */
#include "nightmaint/player_file.h"

#include <cerrno>

#include "common/io_error.h"
#include "nightmaint/job_test_fixture.h"

namespace mirelund {
namespace {

class CommitPlayerFileTest : public JobTest {};

TEST_F(CommitPlayerFileTest, TheOtherFileGoesInWithThePlayerFileOrTheyPartAsJoinedSays) {
  const std::vector<std::uint8_t> oldPlayers(kPlayerRecordSize, 1);
  const std::vector<std::uint8_t> newPlayers(2 * kPlayerRecordSize, 2);
  const std::vector<std::uint8_t> other = {3, 4, 5};
  struct Case {
    const char* what;
    Joined joined;
    bool otherFails;
    bool playersWritten;
  } cases[] = {
      {"with the news", Joined::AfterIt, false, true},
      {"with news that cannot be made: the player file alone", Joined::AfterIt, true, true},
      {"with the standings", Joined::AsOneChange, false, true},
      {"with standings that cannot be written: neither", Joined::AsOneChange, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // OTHER.DAT is removed before each case so that the existence check reports only this case's
    // outcome.
    std::filesystem::remove(root_ / "OTHER.DAT");
    WriteFile("PLAYER.DAT", oldPlayers);
    auto stageOther = [&] {
      if (c.otherFails) throw IoError(EIO, "OTHER.DAT", "cannot be made");
      return Stage(directory_, "OTHER.DAT", other);
    };
    PlayerFileUpdate players(PlayerFileBytes(newPlayers, "PLAYER.DAT"));
    if (c.otherFails) {
      EXPECT_THROW(CommitPlayerFile(directory_, std::move(players), stageOther, c.joined), IoError);
    } else {
      CommitPlayerFile(directory_, std::move(players), stageOther, c.joined);
    }
    // With AfterIt, the player file goes in even though the news throws. With AsOneChange, the
    // staged player file is dropped along with the rest, so the old single record stays.
    EXPECT_EQ(ReadFile("PLAYER.DAT"), c.playersWritten ? newPlayers : oldPlayers);
    EXPECT_EQ(Exists("OTHER.DAT"), !c.otherFails);
    EXPECT_EQ(Names().size(), c.otherFails ? 1u : 2u) << "no scratch file or journal left";
  }
}

}  // namespace
}  // namespace mirelund
