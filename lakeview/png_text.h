// Text entries of a PNG file: the chunks that carry a keyword and a text beside the picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace mirelund {

// The CRC-32 of PNG chunks (ISO 3309), over a chunk's type and data.
std::uint32_t PngCrc(std::span<const std::uint8_t> bytes);

// The PNG file `png` with one chunk per entry right after its header chunk (IHDR): a tEXt
// chunk for an entry of plain ASCII, an iTXt chunk (UTF-8) for any other. A keyword is cut
// to the 79 characters PNG allows. Bytes that do not start with a PNG signature and a header
// chunk are given back unchanged.
std::vector<std::uint8_t> WithTextEntries(std::span<const std::uint8_t> png,
                                          const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace mirelund
