#include "creelog/console_colours.h"

namespace mirelund {

std::string AnsiColour(int colour) {
  // PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI's.
  static constexpr char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  const int bright = (colour & 8) ? 1 : 0;
  return std::string("\x1b[") + static_cast<char>('0' + bright) + ";3" + kAnsiDigit[colour & 7] + "m";
}

// Sequences go straight to the stream: they take no column on the console.
void SetTextColour(LineConsole& console, int colour) {
  if (console.IsTerminal()) console.Stream() << AnsiColour(colour);
}

void ResetColours(LineConsole& console) {
  if (console.IsTerminal()) console.Stream() << "\x1b[0m";
  console.Flush();
}

void Beep(LineConsole& console, std::uint16_t /*frequency*/, std::uint16_t /*milliseconds*/) {
  if (!console.IsTerminal()) return;
  console.Stream() << '\a';
  console.Flush();
}

}  // namespace mirelund
