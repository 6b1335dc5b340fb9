// UTF-8 read one byte at a time, for text that arrives in pieces (a terminal's keys) as well
// as text read whole (a lake as text). Only the shortest form of a character is taken: an
// overlong form, a surrogate or a number past U+10FFFF is no character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace mirelund {

class Utf8Decoder {
 public:
  enum class Step {
    More,         // the byte began or continued a character
    Character,    // the byte completed a character: Character() holds it
    Broken,       // the bytes so far, this one included, are no character
    Interrupted,  // a character begun was cut short by this byte, which is not part of it
  };

  Step Feed(std::uint8_t byte);
  char32_t Character() const { return character_; }
  // A character has begun and is not complete.
  bool Pending() const { return remaining_ != 0; }
  void Reset() { remaining_ = 0; }

 private:
  char32_t character_ = 0;
  char32_t least_ = 0;  // the smallest character of the form begun
  int remaining_ = 0;
};

// One UTF-8 character of `text` at `at`: its code point and byte count, or nothing when the
// bytes there are not UTF-8.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace mirelund
