// The door configuration program: the real terminal wired to the configuration screen,
// working on PLINE.CFG in the current directory.
#include "common/data_files.h"
#include "console/terminal_program.h"
#include "doorcfg/config_editor.h"

int main(int argc, char** argv) {
  return mirelund::RunOnTerminal("doorcfg", argc, argv, [](mirelund::Crt& crt) {
    return mirelund::RunDoorConfig(crt, mirelund::GameDirectory("."));
  });
}
