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

// What a control byte of a name becomes in a file that callers are shown (a bulletin, an
// ANSI picture): a byte every terminal prints, one column wide, so the layout stays exact.
constexpr char kNeutralByte = '?';

// The bytes of a name that an ANSI-BBS terminal acts on instead of showing a glyph: NUL, BEL,
// BS, TAB, LF, FF, CR, ESC and DEL move the cursor, clear the screen or start a control
// sequence, and SUB (26) ends a DOS text file, so a BBS would show nothing after it. Every
// other byte below 32 is shown as its code page 437 glyph (1 a smiling face, 3 a heart).
constexpr bool IsAnsiControl(unsigned char byte) {
  return byte == 0 || byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 12 || byte == 13 ||
         byte == 26 || byte == 27 || byte == 127;
}
constexpr bool IsControl(unsigned char byte) { return byte < 32 || byte == 127; }

// `name` with each byte that `isControl` picks replaced by kNeutralByte; the length stays.
inline std::string Neutralised(std::string_view name, bool (*isControl)(unsigned char)) {
  std::string shown(name);
  for (char& c : shown) {
    if (isControl(static_cast<unsigned char>(c))) c = kNeutralByte;
  }
  return shown;
}

// A name for an ANSI file for callers (the colour bulletin, the ANSI picture): the bytes the
// terminal acts on are neutralised, so a name can never form a control sequence nor leave its
// field; glyph bytes stay.
inline std::string NameForAnsiFile(std::string_view name) { return Neutralised(name, IsAnsiControl); }

// A name for a plain text file for callers (the plain bulletin), which holds no control byte
// but its line ends: every byte below 32 and 127 is neutralised.
inline std::string NameForPlainFile(std::string_view name) { return Neutralised(name, IsControl); }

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
