// The lake editor: the real terminal wired to the editor, working on the lakes of the
// current directory.
#include "common/data_files.h"
#include "console/terminal_program.h"
#include "lakeedit/lake_editor.h"

int main(int argc, char** argv) {
  return mirelund::RunOnTerminal("lakeedit", argc, argv, [](mirelund::Crt& crt) {
    const mirelund::GameDirectory directory(".");
    return mirelund::LakeEditor(crt, directory).Run();
  });
}
