/*
 * Puts text chunks into an existing PNG, right after its header chunk, and computes the chunk CRC
 * that PNG requires. WithTextEntries checks for the signature and a 13-byte IHDR, copies
 * everything through the IHDR's CRC, appends one chunk per entry, then copies the rest unchanged.
 * AppendChunk writes each chunk as length, type, data and a CRC over type and data, using a table
 * built at compile time.
 */
#include "lakeview/png_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace mirelund {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// 8 + 4 + 4 + 13 + 4 = 33 bytes, where the first chunk after the header starts.
constexpr std::size_t kHeaderChunkEnd = 8 + 4 + 4 + 13 + 4;  // signature, IHDR's length, type, data, CRC
constexpr std::size_t kLongestKeyword = 79;

// Each entry is the CRC of byte n after eight shifts with the reflected polynomial 0xEDB88320, so
// PngCrc can then take a whole byte per step.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  AppendText(out, type);
  out.insert(out.end(), data.begin(), data.end());
  // typeAt marks where the type begins, so the CRC covers type and data but not the length, as PNG
  // requires.
  AppendBigEndian32(out, PngCrc(std::span(out).subspan(typeAt)));
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool HasHeader(std::span<const std::uint8_t> png) {
  // The size check comes first so the reads at offsets 8 to 15 stay inside the span; the IHDR's
  // own CRC is not checked.
  return png.size() >= kHeaderChunkEnd && std::equal(kSignature.begin(), kSignature.end(), png.begin()) &&
         BigEndian32(png, 8) == 13 && std::string_view(reinterpret_cast<const char*>(png.data() + 12), 4) == "IHDR";
}

}  // namespace

std::uint32_t PngCrc(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  // The four bytes of "IEND" give 0xAE426082, the CRC every PNG end chunk carries.
  for (const std::uint8_t byte : bytes) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> WithTextEntries(std::span<const std::uint8_t> png,
                                          const std::vector<std::pair<std::string, std::string>>& entries) {
  if (!HasHeader(png)) return {png.begin(), png.end()};
  std::vector<std::uint8_t> out(png.begin(), png.begin() + kHeaderChunkEnd);
  for (const auto& [keyword, text] : entries) {
    // A text holds no NUL: the reader would take it for the end.
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    std::vector<std::uint8_t> data;
    // The NUL pushed next separates keyword from text in both chunk types.
    AppendText(data, std::string_view(keyword).substr(0, kLongestKeyword));
    data.push_back(0);
    // tEXt text is Latin-1, so any byte at 0x80 or above sends the entry to iTXt as UTF-8.
    if (IsAscii(shown)) {
      AppendText(data, shown);
      AppendChunk(out, "tEXt", data);
    } else {
      // Not compressed, no language tag, no translated keyword.
      data.insert(data.end(), {0, 0, 0, 0});
      AppendText(data, shown);
      AppendChunk(out, "iTXt", data);
    }
  }
  // The entries thus sit between the IHDR and whatever chunk followed it.
  out.insert(out.end(), png.begin() + kHeaderChunkEnd, png.end());
  return out;
}

}  // namespace mirelund
