#include "common/dos_names.h"

#include <algorithm>
#include <utility>

#include "common/text_fields.h"

namespace mirelund {

namespace {

// Matches one part (name or extension) of a DOS pattern.
bool MatchPart(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (MatchPart(pattern.substr(1), text.substr(skip))) return true;
      if (skip < text.size() && text[skip] == '.') break;  // a DOS name has one dot at most
    }
    return false;
  }
  if (pattern[0] == '?') {
    // A question mark takes one character, or none once the text has run out.
    if (text.empty()) return MatchPart(pattern.substr(1), text);
    if (text[0] == '.') return false;  // a DOS name has one dot at most
    return MatchPart(pattern.substr(1), text.substr(1));
  }
  return !text.empty() && UpperCase(pattern[0]) == UpperCase(text[0]) &&
         MatchPart(pattern.substr(1), text.substr(1));
}

std::pair<std::string_view, std::string_view> SplitAtDot(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCase(x) == UpperCase(y);
         });
}

std::string FoldedName(std::string_view name) { return UpperCase(name); }

bool ListedBefore(std::string_view a, std::string_view b) {
  const std::string foldedA = FoldedName(a);
  const std::string foldedB = FoldedName(b);
  return foldedA != foldedB ? foldedA < foldedB : a < b;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const auto [patternBase, patternExtension] = SplitAtDot(pattern);
  const auto [nameBase, nameExtension] = SplitAtDot(name);
  return MatchPart(patternBase, nameBase) && MatchPart(patternExtension, nameExtension);
}

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace mirelund
