// What the lake editor remembers between commands for the whole run.
#pragma once

#include <cstdint>

#include "console/crt.h"
#include "lakeedit/cell_edit.h"

namespace mirelund {

enum class View { Surface, Submerged };

struct EditorState {
  int cursorRow = 6;     // kept within 2..29
  int cursorColumn = 6;  // kept within 2..39
  View view = View::Surface;
  InsertMode insertMode = InsertMode::Surface;
  bool repeatOn = false;
  std::uint8_t repeatKey = 0;
  bool quitRequested = false;
  CursorShape savedCursorShape;
};

}  // namespace mirelund
