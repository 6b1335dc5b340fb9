// A text of at most N characters as the data files hold it: one length byte, then N
// character bytes in code page 437. The bytes after the length are kept as they were read,
// so that a record read and written back is byte-identical where nothing changed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mirelund {

template <std::size_t N>
struct PascalText {
  static_assert(N <= 255);
  static constexpr std::size_t kFieldSize = N + 1;

  std::array<std::uint8_t, kFieldSize> raw{};

  // The significant characters: never more than the field holds.
  std::size_t Length() const { return std::min<std::size_t>(raw[0], N); }

  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(raw.data() + 1), Length());
  }

  // Sets the text, cut to N characters; the bytes after it are left as they were.
  void SetText(std::string_view text) {
    const std::size_t length = std::min(text.size(), N);
    raw[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, raw.begin() + 1);
  }

  static PascalText Decode(std::span<const std::uint8_t> bytes) {
    PascalText result;
    std::copy_n(bytes.begin(), kFieldSize, result.raw.begin());
    return result;
  }

  void Encode(std::span<std::uint8_t> bytes) const {
    std::copy(raw.begin(), raw.end(), bytes.begin());
  }

  bool operator==(const PascalText&) const = default;
};

}  // namespace mirelund
