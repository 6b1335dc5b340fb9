// Code page 437, the PC character set of every text in the game, and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirelund {

// The glyph a PC screen shows for a byte, the control range included (1 is a smiling face).
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte of a Unicode character, where code page 437 has it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

void AppendUtf8(std::string& out, char32_t character);

// Code page 437 text as UTF-8, every byte as its glyph.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace mirelund
