// The lake editor: the real terminal wired to the editor, working on the lakes of the
// current directory.
#include "common/game_directory.h"
#include "console/terminal_program.h"
#include "lakeedit/lake_editor.h"

int main(int argc, char** argv) {
  constexpr mirelund::TerminalProgram kProgram{
      "lakeedit",
      "Edits the lake maps (LAKEMAP.*) of the game in the current directory: depth, bottom,\n"
      "cover, the lake's name and type and the boat's start, cell by cell.\n",
      true};
  return mirelund::RunOnTerminal(kProgram, argc, argv, [](mirelund::Crt& crt) {
    const mirelund::GameDirectory directory(".");
    return mirelund::LakeEditor(crt, directory).Run();
  });
}
