// The PC's sixteen console colours, its attribute byte, and the ANSI sequences that show
// them on a terminal. The PC numbers its eight base colours black, blue, green, cyan, red,
// magenta, brown, light grey; ANSI numbers the same colours 0, 4, 2, 6, 1, 5, 3, 7. The
// bright half (8..15) is the same order again.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace mirelund {

// Console colours by number.
namespace colour {
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7;
constexpr int kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
              kYellow = 14, kWhite = 15;
}  // namespace colour

// The attribute byte of a cell: the background in bits 4-7, the foreground in bits 0-3.
constexpr std::uint8_t Attribute(int foreground, int background) {
  return static_cast<std::uint8_t>((background & 0x0F) << 4 | (foreground & 0x0F));
}

constexpr int AnsiColourNumber(int pcColour) {
  constexpr std::array<int, 8> kAnsiNumber = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiNumber[static_cast<std::size_t>(pcColour & 7)];
}

// Select-graphic-rendition parameters.
namespace sgr {
constexpr int kReset = 0;
constexpr int kBold = 1;   // a bright foreground, on an ANSI-BBS client
constexpr int kBlink = 5;  // a bright background, on an ANSI-BBS client
constexpr int Foreground(int pcColour) { return 30 + AnsiColourNumber(pcColour); }
constexpr int Background(int pcColour) { return 40 + AnsiColourNumber(pcColour); }
constexpr int BrightForeground(int pcColour) { return 90 + AnsiColourNumber(pcColour); }
constexpr int BrightBackground(int pcColour) { return 100 + AnsiColourNumber(pcColour); }
}  // namespace sgr

// An ANSI colour sequence, ESC [ and its parameters separated by ';', then m.
class SgrSequence {
 public:
  SgrSequence() = default;
  SgrSequence(std::initializer_list<int> parameters) {
    for (const int parameter : parameters) Add(parameter);
  }
  SgrSequence& Add(int parameter) {
    if (!parameters_.empty()) parameters_ += ';';
    parameters_ += std::to_string(parameter);
    return *this;
  }
  std::string Text() const { return "\x1b[" + parameters_ + "m"; }

 private:
  std::string parameters_;
};

// A PC colour as a terminal that knows only the eight ANSI colours shows it: bold for the
// bright half, then the colour; the background is left as it is.
inline std::string BoldColourSequence(int pcColour) {
  return SgrSequence{(pcColour & 8) ? sgr::kBold : sgr::kReset, sgr::Foreground(pcColour)}.Text();
}

}  // namespace mirelund
