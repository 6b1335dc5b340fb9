// The key test program: shows the PC key codes that the terminal's keys arrive as.
#include "console/key_echo.h"
#include "console/terminal_program.h"

int main(int argc, char** argv) { return mirelund::RunOnTerminal("keytest", argc, argv, mirelund::RunKeyEcho); }
