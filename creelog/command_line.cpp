#include "creelog/command_line.h"

namespace mirelund {

// The paths are used whole: a path cut short would put the bulletin somewhere the sysop
// never asked for.
std::optional<BulletinNames> BulletinNamesFromArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return BulletinNames{};
  if (arguments.size() == 2) return BulletinNames{arguments[0], arguments[1]};
  return std::nullopt;
}

}  // namespace mirelund
