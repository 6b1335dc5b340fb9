// Lake maps as text a person can read, edit and diff: a few "key: value" lines for the name,
// type and boat start, then a grid of depths and a grid of covers, one character per cell.
//
// Every lake map has a text, and the text gives back the same 2430 bytes. An ordinary lake
// (land ring, known codes, the ratings the editor's save computes) shows as nothing more than
// the two grids; whatever else a file holds is carried in extra lines that only such a file
// needs: a grid of ratings, the cells the grids cannot show, the bytes after the name.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/lake_map.h"

namespace mirelund {

// A fault in a lake text, with the line and column (both from 1) where it lies.
class LakeTextError : public std::runtime_error {
 public:
  LakeTextError(int line, int column, const std::string& message)
      : std::runtime_error(message), line_(line), column_(column) {}
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_;
  int column_;
};

// The text of a lake map, in UTF-8. `source` names the file in the opening remark.
std::string LakeToText(const LakeMapBytes& bytes, std::string_view source = "");

// The lake map of a text (UTF-8, LF or CR LF line ends). Where the text carries no ratings,
// they are computed as the editor's save computes them. Throws LakeTextError.
LakeMapBytes LakeFromText(std::string_view text);

}  // namespace mirelund
