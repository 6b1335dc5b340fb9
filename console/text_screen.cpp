#include "console/text_screen.h"

#include "common/cp437.h"

namespace mirelund {

std::string TextScreen::RowBytes(int row) const {
  std::string bytes;
  for (int column = 0; column < kScreenColumns; ++column) bytes += static_cast<char>(At(column, row).character);
  return bytes;
}

std::string TextScreen::RowText(int row) const {
  std::string bytes = RowBytes(row);
  // Blank cells (space, 0 and 255 all show as nothing) at the end of the row are not text.
  while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0' || bytes.back() == '\xFF')) bytes.pop_back();
  return Cp437ToUtf8(bytes);
}

}  // namespace mirelund
