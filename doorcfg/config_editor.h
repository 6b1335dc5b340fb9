// The configuration program's screen: the settings as a numbered menu, one change per key,
// and the file written back when the sysop quits.
#pragma once

#include "common/game_directory.h"
#include "console/crt.h"
#include "doorcfg/door_config.h"

namespace mirelund {

void ShowConfigMenu(Crt& crt, const DoorConfig& config);
void EnterBbsName(Crt& crt, DoorConfig& config);
void EnterMaxMinutes(Crt& crt, DoorConfig& config);

// Shows why the file could not be saved in the prompt rows, and what the sysop can do.
void ShowSaveFailure(Crt& crt, const IoError& error);

// The whole program: reads the file, runs the menu until Q, writes the file. A save that
// fails is shown and the menu comes back with every change kept; Q tries again, and Ctrl-C
// then gives up, throwing the failed save's error. Returns the exit code.
int RunDoorConfig(Crt& crt, const GameDirectory& directory);

}  // namespace mirelund
