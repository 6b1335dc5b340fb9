/*
 * Checks DecideRootRun. Any non-root owner is become, whatever the mode. A root-owned directory
 * that its group or others may write to is refused, with a reason naming which. Any other
 * root-owned directory is worked in as root.
 */
#include "common/root_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace mirelund {
namespace {

TEST(RootRun, TheDirectorysOwnerAndModeDecide) {
  using Action = RootRunDecision::Action;
  struct Case {
    uid_t owner;
    mode_t mode;
    Action action;
    const char* why;
  } cases[] = {
      {4321, 0755, Action::BecomeOwner, ""},
      {4321, 0777, Action::BecomeOwner, ""},  // the owner's rights are all a run gets there anyway
      {0, 0755, Action::StayRoot, ""},
      {0, 0700, Action::StayRoot, ""},
      {0, 0775, Action::Refuse, "it belongs to root but its group may write to it"},
      {0, 02775, Action::Refuse, "it belongs to root but its group may write to it"},
      {0, 0757, Action::Refuse, "it belongs to root but anybody may write to it"},
      {0, 01777, Action::Refuse, "it belongs to root but anybody may write to it"},
  };
  for (const Case& c : cases) {
    // S_IFDIR makes the mode look like one fstat returns for a directory. The setgid bit (02775)
    // and the sticky bit (01777) change nothing here.
    const RootRunDecision decision = DecideRootRun(c.owner, S_IFDIR | c.mode);
    EXPECT_EQ(decision.action, c.action) << c.owner << " " << std::oct << c.mode;
    EXPECT_EQ(decision.why, c.why);
  }
}

}  // namespace
}  // namespace mirelund
