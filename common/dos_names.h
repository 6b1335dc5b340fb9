// The DOS rules for file names, as the game sees the names of its directory: a name matches
// another without regard to case, a wildcard matches the name and the extension apart, and
// names are listed in case-folded order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirelund {

// Compares two file names without regard to case (ASCII letters only, as DOS did).
bool SameFileName(std::string_view a, std::string_view b);

// The name as DOS keeps it: in upper case.
std::string FoldedName(std::string_view name);

// The order names are listed in: by case-folded name, and two spellings of one name in byte
// order (the upper-case one, where there is one, first).
bool ListedBefore(std::string_view a, std::string_view b);

// DOS wildcard matching of a file name: '?' matches one character or none at the end of
// the name or extension part, '*' any run; the name and extension are matched separately.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<std::string>& names);

}  // namespace mirelund
