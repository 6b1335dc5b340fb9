// Colours and the bell of the bulletin run's console. On a terminal the PC's console
// colours become ANSI colour sequences and a tone becomes the terminal bell; when the
// output goes to a file, a BBS event log or a cron mail, nothing but plain lines is written.
#pragma once

#include <cstdint>

#include "common/line_console.h"

namespace mirelund {

void SetTextColour(LineConsole& console, int colour);

// The terminal's own colours again, before the program hands the terminal back.
void ResetColours(LineConsole& console);

// A tone of the PC speaker. A terminal has only its bell, with its own pitch and length,
// so the frequency and duration are not used and the run does not wait for the tone.
void Beep(LineConsole& console, std::uint16_t frequency, std::uint16_t milliseconds);

}  // namespace mirelund
