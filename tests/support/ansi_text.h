// A line of ANSI text as the screen shows it, for the tests and fuzz targets of the bulletins
// and pictures written with colour sequences.
#pragma once

#include <string>
#include <string_view>

namespace mirelund {

// The line with its colour sequences (ESC [ digits and semicolons m) taken out; any other
// escape byte stays, so a check can see it.
inline std::string WithoutColours(std::string_view line) {
  std::string shown;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line.substr(at, 2) == "\x1b[") {
      const std::size_t end = line.find_first_not_of("0123456789;", at + 2);
      if (end != std::string_view::npos && line[end] == 'm') {
        at = end;
        continue;
      }
    }
    shown += line[at];
  }
  return shown;
}

}  // namespace mirelund
