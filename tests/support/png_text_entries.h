// The text entries of a PNG file (tEXt and uncompressed iTXt chunks), in file order: how the
// tests read back what the pictures carry beside the picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirelund {

inline std::vector<std::pair<std::string, std::string>> TextEntriesOf(std::span<const std::uint8_t> png) {
  const auto bigEndian32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(png[at]) << 24 | static_cast<std::uint32_t>(png[at + 1]) << 16 |
           static_cast<std::uint32_t>(png[at + 2]) << 8 | png[at + 3];
  };
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  std::vector<std::pair<std::string, std::string>> entries;
  if (png.size() < kSignature.size() || std::string_view(reinterpret_cast<const char*>(png.data()), 8) != kSignature) {
    return entries;
  }
  std::size_t at = kSignature.size();
  while (png.size() - at >= 12) {
    const std::size_t length = bigEndian32(at);
    if (length > png.size() - at - 12) break;
    const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    const std::string_view data(reinterpret_cast<const char*>(png.data() + at + 8), length);
    const std::size_t end = data.find('\0');
    if (end != std::string_view::npos && type == "tEXt") {
      entries.emplace_back(data.substr(0, end), data.substr(end + 1));
    } else if (end != std::string_view::npos && type == "iTXt" && data.size() >= end + 3 && data[end + 1] == 0) {
      // Past the flags, the language tag and the translated keyword.
      std::size_t textAt = end + 3;
      for (int field = 0; field < 2 && textAt != std::string_view::npos; ++field) {
        const std::size_t fieldEnd = data.find('\0', textAt);
        textAt = fieldEnd == std::string_view::npos ? fieldEnd : fieldEnd + 1;
      }
      if (textAt != std::string_view::npos) entries.emplace_back(data.substr(0, end), data.substr(textAt));
    }
    at += length + 12;
  }
  return entries;
}

}  // namespace mirelund
