// The key test screen: shows the PC key codes each key press arrives as, so that a sysop
// (or a test) can see that a terminal's keys are understood.
#pragma once

#include <cstdint>
#include <string>

#include "console/crt.h"

namespace mirelund {

// "0 72 Up", "13 Enter", "65 A": the codes of one key and its name.
std::string DescribeKey(std::uint8_t key, std::uint8_t scanCode);

// Runs the screen until "q" is pressed; returns the exit code.
int RunKeyTest(Crt& crt);

}  // namespace mirelund
