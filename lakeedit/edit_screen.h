// The lake editor's screens, drawn from the lake and the editor state: the edit screen with
// its two windows of cells around the cursor and its mode panels, the lake type map and the
// pages of the large map; and how a cell is described and drawn (its glyphs and colours are
// in common/cell_glyphs.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/cell_glyphs.h"
#include "common/lake_map.h"
#include "console/crt.h"
#include "lakeedit/editor_state.h"

namespace mirelund {

// Where the edit screen's two windows of cells around the cursor stand: 15 cells of two
// columns from screen column 50, 9 rows around screen row 7 (the surface or bottom) and 19
// (the depth).
constexpr int kCellWindowColumn = 50;
constexpr int kCellWindowHalfWidth = 7;
constexpr int kCellWindowHalfHeight = 4;
constexpr int kUpperCellWindowRow = 7;
constexpr int kLowerCellWindowRow = 19;

// The descriptions of the cell under the cursor: 15 characters for the surface, 16 for the
// bottom, and the depth label ("Land", or the depth and a foot mark).
std::string SurfaceDescription(unsigned surfaceCode);
std::string BottomDescription(unsigned bottomCode);
std::string DepthLabel(unsigned depthCode);

// The whole edit screen; it shows the surface panel, so the insert mode is the surface's and
// the repeat is off.
void DrawEditScreen(Crt& crt, const LakeMapRecord& lake, EditorState& state);
// The windows of cells around the cursor, the cell's descriptions, the cursor's place and
// the repeat key.
void DrawCursorWindows(Crt& crt, const LakeMapRecord& lake, const EditorState& state);
// The panel of a mode's keys; each sets its insert mode and turns the repeat off.
void ShowSurfacePanel(Crt& crt, EditorState& state);
void ShowSubmergedPanel(Crt& crt, EditorState& state);
void ShowDepthPanel(Crt& crt, EditorState& state);
// The lake in half blocks with the boat start and the lake type's species.
void DrawLakeTypeMap(Crt& crt, const LakeMapRecord& lake);
// Half of the lake, two characters a cell, in view 0 (surface), 1 (submerged) or 2 (depth).
void DrawLargeMapPage(Crt& crt, const LakeMapRecord& lake, bool lowerHalf, int view);

// Text in a colour, at the cursor or at a place on the screen.
void WriteIn(Crt& crt, int textColour, std::string_view text);
void WriteAtIn(Crt& crt, int column, int row, int textColour, std::string_view text);

}  // namespace mirelund
