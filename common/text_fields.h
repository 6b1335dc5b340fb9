// Small helpers for the fixed-column texts of the console lines, bulletins and news boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirelund {

// The game's upper case: a..z become A..Z and every other byte stays as it is, whatever the
// locale (names and keys are code page 437 bytes, not the locale's characters).
constexpr char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr std::uint8_t UpperCase(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c; }
inline std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCase(c);
  return result;
}

// A text for a terminal: control bytes (0..31 and 127) become '?', so none reaches it.
inline std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return shown;
}

inline std::string Spaces(std::size_t count) { return std::string(count, ' '); }

// `text` with spaces before it to fill `width`; a longer text stands alone, uncut.
inline std::string RightAligned(std::string_view text, std::size_t width) {
  return Spaces(width > text.size() ? width - text.size() : 0) + std::string(text);
}

// The entry of a name table, or the empty text for an index the table does not have.
template <typename Table>
std::string_view TableEntry(const Table& table, std::size_t index) {
  return index < table.size() ? std::string_view(table[index]) : std::string_view{};
}

}  // namespace mirelund
