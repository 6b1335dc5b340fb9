#include "creelog/console_colours.h"

#include "common/pc_colours.h"

namespace mirelund {

// Sequences go straight to the stream: they take no column on the console.
void SetTextColour(LineConsole& console, int colour) {
  if (console.IsTerminal()) console.Stream() << BoldColourSequence(colour);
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
