// The command line of the bulletin run: no argument, or the plain and colour bulletin paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mirelund {

struct BulletinNames {
  std::string plain = "CREELOG.ASC";
  std::string colour = "CREELOG.ANS";

  bool operator==(const BulletinNames&) const = default;
};

// The bulletin names of the arguments (without the program name); nothing when the
// count is neither 0 nor 2, which asks for the usage screen.
std::optional<BulletinNames> BulletinNamesFromArguments(const std::vector<std::string>& arguments);

}  // namespace mirelund
