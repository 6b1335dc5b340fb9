// Byte runs that look like UTF-8 but hold no character: overlong forms, surrogates, numbers
// past U+10FFFF, stray and impossible bytes, characters cut short. Every reader of UTF-8
// refuses each of them the same way.
#pragma once

#include <array>
#include <string_view>

namespace mirelund {

struct BrokenUtf8 {
  std::string_view what;
  std::string_view bytes;
};

inline constexpr std::array<BrokenUtf8, 14> kBrokenUtf8 = {{
    {"overlong slash in two bytes", "\xC0\xAF"},
    {"overlong A in two bytes", "\xC1\x81"},
    {"overlong slash in three bytes", "\xE0\x80\xAF"},
    {"overlong U+07FF in three bytes", "\xE0\x9F\xBF"},
    {"overlong slash in four bytes", "\xF0\x80\x80\xAF"},
    {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF"},
    {"high surrogate", "\xED\xA0\x80"},
    {"low surrogate", "\xED\xBF\xBF"},
    {"past U+10FFFF", "\xF4\x90\x80\x80"},
    {"stray continuation byte", "\x80"},
    {"byte no form begins with", "\xFF"},
    {"two-byte form cut short", "\xC3"},
    {"three-byte form cut short", "\xE2\x96"},
    {"four-byte form cut short", "\xF0\x9F\x98"},
}};

}  // namespace mirelund
