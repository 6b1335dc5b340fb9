// The key test program: shows the PC key codes that the terminal's keys arrive as.
#include "console/keytest.h"
#include "console/terminal_program.h"

int main(int argc, char** argv) {
  constexpr mirelund::TerminalProgram kProgram{
      "keytest",
      "Shows, for every key pressed, the PC key code the full-screen programs receive;\n"
      "q ends it.\n"};
  return mirelund::RunOnTerminal(kProgram, argc, argv, mirelund::RunKeyTest);
}
