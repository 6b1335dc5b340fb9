// The door configuration program: the real terminal wired to the configuration screen,
// working on PLINE.CFG in the current directory.
#include "common/game_directory.h"
#include "console/terminal_program.h"
#include "doorcfg/config_editor.h"

int main(int argc, char** argv) {
  constexpr mirelund::TerminalProgram kProgram{
      "doorcfg",
      "Edits PLINE.CFG, the configuration of the door driver, in the current directory:\n"
      "the BBS name, multi-node use, local screen blanking and the longest time in the door.\n",
      true};
  return mirelund::RunOnTerminal(kProgram, argc, argv, [](mirelund::Crt& crt) {
    return mirelund::RunDoorConfig(crt, mirelund::GameDirectory("."));
  });
}
