#include "common/utf8.h"

namespace mirelund {

Utf8Decoder::Step Utf8Decoder::Feed(std::uint8_t byte) {
  const bool continuation = (byte & 0xC0) == 0x80;
  if (remaining_ != 0) {
    if (!continuation) {
      remaining_ = 0;
      return Step::Interrupted;
    }
    character_ = character_ << 6 | (byte & 0x3F);
    if (--remaining_ != 0) return Step::More;
    const bool shortest = character_ >= least_;
    const bool surrogate = character_ >= 0xD800 && character_ <= 0xDFFF;
    return shortest && !surrogate && character_ <= 0x10FFFF ? Step::Character : Step::Broken;
  }
  if (byte < 0x80) {
    character_ = byte;
    return Step::Character;
  }
  // The lead byte's form: its payload bits, how many bytes follow, and the smallest
  // character that needs that many.
  struct Form {
    std::uint8_t mask, lead, payload;
    int following;
    char32_t least;
  };
  constexpr Form kForms[] = {{0xE0, 0xC0, 0x1F, 1, 0x80}, {0xF0, 0xE0, 0x0F, 2, 0x800}, {0xF8, 0xF0, 0x07, 3, 0x10000}};
  for (const Form& form : kForms) {
    if ((byte & form.mask) != form.lead) continue;
    character_ = byte & form.payload;
    least_ = form.least;
    remaining_ = form.following;
    return Step::More;
  }
  return Step::Broken;  // a continuation byte, or one no form begins with
}

std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text, std::size_t at) {
  Utf8Decoder decoder;
  for (std::size_t end = at; end < text.size(); ++end) {
    switch (decoder.Feed(static_cast<std::uint8_t>(text[end]))) {
      case Utf8Decoder::Step::More:
        continue;
      case Utf8Decoder::Step::Character:
        return std::pair{decoder.Character(), end - at + 1};
      case Utf8Decoder::Step::Broken:
      case Utf8Decoder::Step::Interrupted:
        return std::nullopt;
    }
  }
  return std::nullopt;  // cut short by the end of the text
}

}  // namespace mirelund
