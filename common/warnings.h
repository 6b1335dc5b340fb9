// Warnings to the sysop on standard error, for things a run goes on despite: each is given
// once per run. A full-screen program holds them while it has the terminal, so that none is
// written into its picture, and gives them when the terminal is back.
#pragma once

#include <string>

namespace mirelund {

// "program: warning: text" on standard error, unless the same text was given before. The text
// is code page 437 bytes (file names and names from the data files as they are); every byte
// is written as its glyph, so a hostile name reaches the terminal as characters, never as
// control codes.
void Warn(const std::string& text);

// From now on warnings wait until ReleaseWarnings.
void HoldWarnings();
// Writes the warnings held so far, and writes later ones at once again.
void ReleaseWarnings();
// For a handler of a signal that ends a program holding warnings, once the terminal is given
// back: writes the warnings held so far to standard error, as ReleaseWarnings would have, with
// async-signal-safe calls only. Writes them once, however often it is called.
void WriteHeldWarningsFromSignal();

}  // namespace mirelund
