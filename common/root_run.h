// A program run as root (root's crontab, a sysop with sudo) in a game directory that belongs
// to the BBS user. That user's account faces the callers; whatever it can plant in the game
// directory (a link to a setuid program, a link to a root-only file, a FIFO) must stay as
// harmless to a root run as it is to the user itself. So a root run becomes the directory's
// owner before it opens any data file, and works with that user's rights alone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace mirelund {

// A root run in a directory others may write to, refused before any file is touched.
class RefusedRootRun : public std::runtime_error {
 public:
  explicit RefusedRootRun(const std::string& why) : std::runtime_error(why) {}
};

// Run as root, in a game directory owned by another user: becomes that user, for good, with
// that user's supplementary groups and the directory's group where the user belongs to it
// (else the user's own group), so that new files get the directory's owner as before.
// In a root-owned directory that its group or others may write to (or, for a directory
// named by a path, below a folder that another user owns or others may write to), the run
// is refused: RefusedRootRun. A root-owned directory only root may write is worked in as
// root. Not run as root: nothing happens. IoError when the directory cannot be opened: named
// as `file` (the file the program was given in it), when given, as opening that would fail.
void ActAsOwnerOf(const std::filesystem::path& directory, const std::string& file = {});

// What ActAsOwnerOf decides for a directory of this owner and mode, looked at by root.
struct RootRunDecision {
  enum class Action { StayRoot, BecomeOwner, Refuse };
  Action action = Action::StayRoot;
  std::string why;  // for Refuse
};
RootRunDecision DecideRootRun(uid_t owner, mode_t mode);

}  // namespace mirelund
