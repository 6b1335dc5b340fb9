// DOS text files as the game reads them: the text ends at the first end-of-file mark (Ctrl-Z,
// which DOS editors leave after the last line), a line ends at CR LF, a lone CR or a lone LF
// (Linux editors), and a last line without an end counts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mirelund {

constexpr char kEndOfFileMark = '\x1A';

class DosTextLines {
 public:
  explicit DosTextLines(std::string_view text) : text_(text.substr(0, text.find(kEndOfFileMark))) {}
  explicit DosTextLines(std::span<const std::uint8_t> bytes)
      : DosTextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

  // The next line, without its end; false after the last.
  bool Next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find_first_of("\r\n", position_), text_.size());
    line = text_.substr(position_, end - position_);
    position_ = end;
    if (position_ < text_.size() && text_[position_] == '\r') ++position_;
    if (position_ < text_.size() && text_[position_] == '\n') ++position_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace mirelund
