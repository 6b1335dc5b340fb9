// The bulletin run: reads the tournament and record fish files whole, then writes the
// plain and the colour bulletin, or shows the usage screen for a wrong argument count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/game_directory.h"
#include "common/line_console.h"

namespace mirelund {

// The data files are read from `directory`; relative bulletin paths are taken from there
// too. Returns the exit code of a planned end: 0, or 64 (EX_USAGE) after the usage screen for
// a wrong argument count; a file error throws IoError.
int RunCreelog(const std::vector<std::string>& arguments, LineConsole& console, const GameDirectory& directory);

// The usage screen, which --help and a wrong command line show, and the closing line.
void ShowCreelogUsage(LineConsole& console);

// Writes a bulletin whole through a scratch file renamed into place, so a BBS showing it
// meanwhile never sees half of it and a failed run leaves the previous one whole.
// `path` is relative to `directory` or absolute, and may name a subfolder.
void WriteBulletin(const GameDirectory& directory, const std::string& path, std::string_view content);

// The folder a bulletin path names, relative to the game directory.
GameDirectory BulletinFolder(const GameDirectory& directory, const std::string& path);

// Ends the run's console use: an open line closed, the terminal's colours back.
void RestoreConsole(LineConsole& console);

}  // namespace mirelund
