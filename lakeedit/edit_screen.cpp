/*
 * Draws the lake editor's screens onto a Crt from the lake record and the editor state.
 * DrawEditScreen clears the screen and paints the two frames and the fixed labels. It then calls
 * DrawCursorWindows for everything that depends on the cursor, and ShowSurfacePanel last, so
 * drawing the edit screen also puts the editor in surface insert mode with the repeat off.
 * DrawCursorWindows writes only at fixed places, padding its texts to cover what the previous call
 * left there, so it can be called again on its own after a command. The lake type map and the
 * large map each take the whole screen; their LakeEditor members draw them and then read keys
 * until the one that leaves.
 */
#include "lakeedit/edit_screen.h"

#include <array>
#include <string>

#include "common/species.h"
#include "common/text_fields.h"
#include "lakeedit/lake_editor.h"

namespace mirelund {

namespace {

using colour::kBlack;
using colour::kBlue;
using colour::kCyan;
using colour::kDarkGrey;
using colour::kGreen;
using colour::kLightCyan;
using colour::kLightGrey;
using colour::kLightRed;
using colour::kWhite;
using colour::kYellow;

// Indexed by surface code 0 to 5. Each entry is padded to 15 characters, so a short description
// written over a longer one at the same screen place leaves no letters of the old one behind.
constexpr std::array<std::string_view, 6> kSurfaceDescriptions = {
    "Open Water     ", "Lily Pads      ", "Weed Bed       ", "Standing Timber", "Wooden Dock    ", "Brush          ",
};
// "Pilions" is the game's own spelling, kept as sysops have always seen it.
constexpr std::array<std::string_view, 8> kBottomDescriptions = {
    "Clear Bottom    ", "Lily Pad Stems  ", "Submerged Weeds ", "Submerged Timber",
    "Wooden Pilions  ", "Submerged Brush ", "Rocky Bottom    ", "Large Boulders  ",
};

std::string UnknownCodeDescription(unsigned code, std::size_t width) {
  std::string text = "?? code " + std::to_string(code);
  return text + Spaces(width > text.size() ? width - text.size() : 0);
}

// Writes a cell's two characters. A glyph whose colour is kKeepColour keeps the text colour the
// previous write left; the background is never touched here, so the caller's TextBackground
// applies.
void PutGlyph(Crt& crt, const CellGlyph& glyph) {
  if (glyph.colour != kKeepColour) crt.TextColor(glyph.colour);
  crt.Write(std::string{static_cast<char>(glyph.first), static_cast<char>(glyph.second)});
}

// Map rows and columns are 1-based. A cell failing this test is drawn as kOutsideGlyph and is
// never read from the lake.
bool OnMap(int row, int column) { return row >= 1 && row <= kMapRows && column >= 1 && column <= kMapColumns; }

// Builds the horizontal frame lines and the solid rows of the lake type map from one repeated
// byte.
std::string Repeated(std::uint8_t character, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(character));
}

// One of the two framed boxes of the edit screen, 32 columns wide at the right edge.
void DrawCursorBox(Crt& crt) {
  // 30 characters between two corners make the box 32 columns wide; right-aligned to the last
  // screen column, it spans columns 49 to 80.
  crt.WriteRightAligned("\xDA" + Repeated(196, 30) + "\xBF", kScreenColumns);
  // Nine inner rows, one for each row of the 9-row cell window. With the top edge on row 2, the
  // inner rows are 3 to 11, exactly rows 7-4 to 7+4 of the upper window.
  for (int row = 0; row < 9; ++row) crt.WriteRightAligned("\xB3" + Spaces(30) + "\xB3", kScreenColumns);
  crt.WriteRightAligned("\xC0" + Repeated(196, 30) + "\xD9", kScreenColumns);
}

// The 15 x 9 cells around the cursor in one of the edit screen's boxes, from column 50 of the
// screen rows around `middleRow`: `glyphOf(dr, dc)` shows the cell dr rows and dc columns
// away from the cursor's.
template <typename GlyphOf>
void DrawCellWindow(Crt& crt, int middleRow, GlyphOf glyphOf) {
  // dr runs -4..4 and dc runs -7..7: 9 rows of 15 cells, each cell two characters wide. A row
  // therefore fills columns 50 to 79, the 30 inner columns of a box.
  for (int dr = -kCellWindowHalfHeight; dr <= kCellWindowHalfHeight; ++dr) {
    // Each window row starts with its own GotoXY because the 15 glyphs of a row are written one
    // after another with no line break.
    crt.GotoXY(kCellWindowColumn, middleRow + dr);
    for (int dc = -kCellWindowHalfWidth; dc <= kCellWindowHalfWidth; ++dc) PutGlyph(crt, glyphOf(dr, dc));
  }
}

// Right below the cursor's cell in the upper box.
constexpr CellGlyph kCursorMark{'^', '^', kLightGrey};

// The panel of each insert mode in the upper left corner: its window's right column, its
// title and its keys. "Pilions" is the game's own spelling, kept as sysops have always seen it.
struct ModePanel {
  // The right column of the Crt window the panel is drawn in; the window always starts at column
  // 1, row 2.
  int right;
  std::string_view title;
  // Several lines separated by CR LF, written as one string inside the panel's window.
  std::string_view keys;
};
// ShowPanel indexes this array by the InsertMode value cast to an index, so the entries stand in
// the order of that enum's values: surface, submerged, depth.
constexpr std::array<ModePanel, 3> kModePanels = {{
    {45, "           - Surface View -",
     "    A \xFA Open Water     D \xFA Standing Timber\r\n"
     "    B \xFA Lily Pads      E \xFA Boat Dock  \r\n"
     "    C \xFA Weed Bed       F \xFA Brush Pile"},
    {46, "          \xFA Submerged View \xFA",
     "   A \xFA Sandy Bottom        E \xFA Wooden Pilions\r\n"
     "   B \xFA Lily Pad Stems      F \xFA Brush Pile\r\n"
     "   C \xFA Weeds               G \xFA Rocky Bottom\r\n"
     "   D \xFA Standing Timber     H \xFA Large Boulders"},
    {45, "           - Insert Depth -",
     "          A \xFA  5      E \xFA 25\r\n"
     "          B \xFA 10      F \xFA 30\r\n"
     "          C \xFA 15      G \xFA 35\r\n"
     "          D \xFA 20      H \xFA 40"},
}};

// Every mode change goes through here, so choosing any mode also drops a held repeat key.
void ShowPanel(Crt& crt, EditorState& state, InsertMode mode) {
  const ModePanel& panel = kModePanels[static_cast<std::size_t>(mode)];
  // Limits the Crt to rows 2 to 7 left of the cursor boxes (which start at column 49), so the
  // ClrScr below blanks only the old panel and leaves the boxes and the labels from row 8 on
  // untouched.
  crt.Window(1, 2, panel.right, 7);
  crt.ClrScr();
  crt.TextColor(kLightGrey);
  crt.Write(panel.title);
  crt.Write("\r\n\r\n");
  crt.TextColor(kLightCyan);
  crt.Write(panel.keys);
  // Gives back the whole screen; without this, later GotoXY calls would be taken relative to the
  // panel's window.
  crt.Window(1, 1, kScreenColumns, kScreenRows);
  state.insertMode = mode;
  state.repeatOn = false;
}

}  // namespace

// The colour stays set after the write, so the text that follows is in it too unless its own
// colour is set.
void WriteIn(Crt& crt, int textColour, std::string_view text) {
  crt.TextColor(textColour);
  crt.Write(text);
}

void WriteAtIn(Crt& crt, int column, int row, int textColour, std::string_view text) {
  crt.GotoXY(column, row);
  WriteIn(crt, textColour, text);
}

std::string SurfaceDescription(unsigned surfaceCode) {
  if (surfaceCode == kLandCode) return "Land           ";
  return surfaceCode < kSurfaceDescriptions.size() ? std::string(kSurfaceDescriptions[surfaceCode])
                                                   : UnknownCodeDescription(surfaceCode, 15);
}

// Works like SurfaceDescription, with 8 table entries and a width of 16.
std::string BottomDescription(unsigned bottomCode) {
  if (bottomCode == kLandCode) return "Land            ";
  return bottomCode < kBottomDescriptions.size() ? std::string(kBottomDescriptions[bottomCode])
                                                 : UnknownCodeDescription(bottomCode, 16);
}

// For water, the label is the two characters of the depth glyph followed by a foot mark, e.g. "
// 5'" for a new lake's depth. "Land" is one character longer, and DrawCursorWindows appends spaces
// to cover it.
std::string DepthLabel(unsigned depthCode) {
  if (depthCode == kLandCode) return "Land";
  const CellGlyph glyph = DepthGlyph(depthCode);
  return std::string{static_cast<char>(glyph.first), static_cast<char>(glyph.second), '\''};
}

// Screen layout: row 1 is left blank, the upper box covers rows 2 to 12 and the lower box rows 14
// to 24. The labels start at row 8, below the panel's rows 2 to 7.
void DrawEditScreen(Crt& crt, const LakeMapRecord& lake, EditorState& state) {
  crt.ClrScr();
  // The first box starts on row 2; the WriteLine between the two boxes leaves row 13 for the lake
  // name and the Col/Row line.
  crt.GotoXY(1, 2);
  crt.TextColor(kDarkGrey);
  DrawCursorBox(crt);
  crt.WriteLine();
  DrawCursorBox(crt);

  // Writes the land and clear keys, the repeat label on row 11, the name on row 13, and the
  // Surface, Underwater and Depth labels on rows 14 to 16. DrawCursorWindows writes its values at
  // these rows from column 16 or 25.
  crt.GotoXY(1, 8);
  crt.TextColor(kLightCyan);
  crt.WriteLine("               X \xFA Land");
  crt.WriteLine("               Z \xFA Clear Location");
  crt.WriteLine();
  crt.TextColor(kCyan);
  crt.WriteLine("  Repeating Character =");
  crt.WriteLine();
  WriteIn(crt, kCyan, "  Lake Name  : ");
  WriteIn(crt, kYellow, lake.lakeName.Text());
  crt.WriteLine();
  crt.TextColor(kCyan);
  crt.WriteLine("  Surface    :");
  crt.WriteLine("  Underwater :");
  crt.WriteLine("  Depth      :");
  crt.WriteLine();
  WriteIn(crt, kLightCyan, "  F1");
  WriteIn(crt, kDarkGrey, " :");
  WriteIn(crt, kCyan, " Help Screen");
  crt.WriteLine();
  crt.WriteLine();
  // Each entry is the key, its dash and its text, written in three colours. Entry 2 splits its
  // characters differently but prints the same "  2 -" as the others.
  constexpr std::array<std::array<std::string_view, 3>, 5> kModeKeys = {{
      {"  1 ", "-", " Select Surface Insert Mode"},
      {"  2", " -", " Select Submerged Insert Mode"},
      {"  3 ", "-", " Select Depth Insert Mode"},
      {"  4 ", "-", " Display Lake Type Map"},
      {"  5 ", "-", " Display Large Map"},
  }};
  for (const auto& [key, dash, text] : kModeKeys) {
    WriteIn(crt, kLightCyan, key);
    WriteIn(crt, kDarkGrey, dash);
    WriteIn(crt, kCyan, text);
    crt.WriteLine();
  }
  // The cursor windows come after the fixed text, and the panel comes last; the panel also sets
  // the state's insert mode and repeat.
  DrawCursorWindows(crt, lake, state);
  ShowSurfacePanel(crt, state);
}

// The two view titles are both 18 characters long, so at column 57 either one fully covers the
// other.
void DrawCursorWindows(Crt& crt, const LakeMapRecord& lake, const EditorState& state) {
  const int r = state.cursorRow;
  const int c = state.cursorColumn;
  crt.GotoXY(57, 2);
  crt.TextColor(kDarkGrey);
  crt.Write(state.view == View::Surface ? "\xC4\xB4 Surface View \xC3\xC4" : "\xB4 Submerged View \xC3");

  // The upper window is drawn on blue and the lower one on black; the background stays black after
  // the lower window for the texts that follow.
  crt.TextBackground(kBlue);
  DrawCellWindow(crt, kUpperCellWindowRow, [&](int dr, int dc) {
    // The cell right below the cursor is replaced by the cursor mark. For the cursor at dr 0, dc
    // 0, the mark lands on screen row 7+1 = 8 and column 50 + (0+7)*2 = 64.
    if (dr == 1 && dc == 0) return kCursorMark;
    // Cells are tested against the map before CellAt reads them, because the window reaches up to
    // 4 rows and 7 columns beyond the cursor, which stays 1 cell inside the map's edge.
    if (!OnMap(r + dr, c + dc)) return kOutsideGlyph;
    const std::uint16_t cell = lake.CellAt(r + dr, c + dc);
    // The upper window shows the surface or the bottom, as the state's view says; the lower window
    // always shows depth.
    return state.view == View::Surface ? SurfaceGlyph(SurfaceCode(cell)) : BottomGlyph(BottomCode(cell));
  });
  crt.TextBackground(kBlack);
  DrawCellWindow(crt, kLowerCellWindowRow, [&](int dr, int dc) {
    if (!OnMap(r + dr, c + dc)) return kOutsideGlyph;
    CellGlyph glyph = DepthGlyph(DepthCode(lake.CellAt(r + dr, c + dc)));
    // Only the colour of the cursor's own cell changes; its characters stay those of its depth.
    if (dr == 0 && dc == 0) glyph.colour = kYellow;
    return glyph;
  });

  const std::uint16_t cell = lake.CellAt(r, c);
  crt.TextColor(kYellow);
  // Three spaces after the depth label cover the longer "Land": writing " 5'   " over "Land"
  // leaves nothing of it. Both descriptions are already padded to full width.
  crt.GotoXY(16, 16);
  crt.Write(DepthLabel(DepthCode(cell)) + "   ");
  crt.GotoXY(16, 14);
  crt.Write(SurfaceDescription(SurfaceCode(cell)));
  crt.GotoXY(16, 15);
  crt.Write(BottomDescription(BottomCode(cell)));

  // WriteNumber pads to two places, so column 2 shows as "Col :  2" and a two-digit column covers
  // it.
  crt.GotoXY(54, 13);
  WriteIn(crt, kLightCyan, "Col ");
  WriteIn(crt, kDarkGrey, ": ");
  crt.TextColor(kYellow);
  crt.WriteNumber(c, 2);
  WriteIn(crt, kDarkGrey, "  \xFE\xFE  ");
  WriteIn(crt, kLightCyan, "Row ");
  WriteIn(crt, kDarkGrey, ": ");
  crt.TextColor(kYellow);
  crt.WriteNumber(r, 2);

  // The three texts are each 12 characters wide ("No Char Held", "[SPACE]" with 5 spaces, and a
  // space, the key and 10 spaces), so each fully covers the one shown before.
  crt.GotoXY(25, 11);
  if (!state.repeatOn) {
    crt.Write("No Char Held");
  } else if (state.repeatKey == ' ') {
    crt.Write("[SPACE]     ");
  } else {
    crt.Write(std::string(" ") + static_cast<char>(state.repeatKey) + Spaces(10));
  }
}

void ShowSurfacePanel(Crt& crt, EditorState& state) { ShowPanel(crt, state, InsertMode::Surface); }
void ShowSubmergedPanel(Crt& crt, EditorState& state) { ShowPanel(crt, state, InsertMode::Submerged); }
void ShowDepthPanel(Crt& crt, EditorState& state) { ShowPanel(crt, state, InsertMode::Depth); }

// Each text row shows two map rows in half blocks: full when both are land, upper or lower half
// when only one is, blank when neither is. The frame rows are 42 wide, the map's width plus one
// frame character on each side.
void DrawLakeTypeMap(Crt& crt, const LakeMapRecord& lake) {
  crt.ClrScr();
  crt.TextColor(kGreen);
  crt.WriteLine(Repeated(219, 42));
  // upper takes 1, 3, 5 and so on, and its partner row is upper+1. A 30-row map thus fills text
  // rows 2 to 16 between the frame rows 1 and 17.
  for (int upper = 1; upper < kMapRows; upper += 2) {
    crt.Write("\xDB");
    for (int column = 1; column <= kMapColumns; ++column) {
      const int upperIndex = CellIndex(upper, column);
      const int lowerIndex = CellIndex(upper + 1, column);
      // The boat start in either row of the pair shows the boat mark in white, whatever the other
      // row holds. The colour goes back to green for the cells after it.
      if (lake.boatStart == upperIndex || lake.boatStart == lowerIndex) {
        WriteIn(crt, kWhite, std::string(1, static_cast<char>(kBoatMark)));
        crt.TextColor(kGreen);
        continue;
      }
      // Only the exact kLandCell value counts as land here; a cell whose codes merely say land in
      // part is drawn as water.
      const bool upperLand = lake.Cell(upperIndex) == kLandCell;
      const bool lowerLand = lake.Cell(lowerIndex) == kLandCell;
      // For a new lake's first text row (map rows 1 and 2), columns 3 to 39 get the upper half
      // block: row 1 is the land ring and row 2 is water.
      const char shown = upperLand && lowerLand ? '\xDB' : upperLand ? '\xDF' : lowerLand ? '\xDC' : ' ';
      crt.Write(std::string(1, shown));
    }
    crt.WriteLine("\xDB");
  }
  crt.Write(Repeated(219, 42));
  crt.TextColor(kWhite);
  // Two line breaks after the bottom frame put the legend on row 19, with the boat mark at column
  // 14.
  crt.Write("\r\n\r\n" + Spaces(13) + static_cast<char>(kBoatMark));
  WriteIn(crt, kBlue, " - ");
  WriteIn(crt, kCyan, "Boat Start");
  crt.GotoXY(50, 4);
  crt.Write(lake.lakeName.Text());
  crt.GotoXY(50, 6);
  WriteIn(crt, kBlue, "Lake contians");  // the game's own spelling, kept as sysops have always seen it
  // IsLakeType guards the index into kLakeTypeSpecies; any other type gets the two red lines
  // instead.
  if (IsLakeType(lake.lakeType)) {
    crt.TextColor(kYellow);
    // A species keeps its slot's row (8 to 17) even when an earlier slot is empty, so empty names
    // leave gaps instead of closing them up.
    for (int position = 1; position <= 10; ++position) {
      const std::string_view name = SpeciesName(kLakeTypeSpecies[lake.lakeType][position - 1]);
      if (name.empty()) continue;
      crt.GotoXY(50, 7 + position);
      crt.Write(name);
    }
  } else {
    // Only a file no save has passed through holds such a type; the save makes it type 1.
    crt.GotoXY(50, 8);
    WriteIn(crt, kLightRed, "no species: lake type " + std::to_string(lake.lakeType));
    crt.GotoXY(50, 9);
    crt.Write("is unknown (saved as 1)");
  }
  crt.GotoXY(28, 23);
  WriteIn(crt, kLightGrey, "[ Hit Any Key To Return ]");
  crt.WriteLine();
}

// Draws the map once, then waits in ReadKeyOnLakeTypeMap for the key or click that leaves it.
void LakeEditor::ShowLakeTypeMap() {
  DrawLakeTypeMap(crt_, lake_);
  ReadKeyOnLakeTypeMap();
}

// Each screen row holds one map row of 40 two-character cells, 80 columns in all, so the rows
// follow one another without line breaks. The help lines start on row 21. View 2 draws on black,
// views 0 and 1 on blue.
void DrawLargeMapPage(Crt& crt, const LakeMapRecord& lake, bool lowerHalf, int view) {
  constexpr std::array<std::string_view, 3> kViewNames = {"Surface  ", "Submerged", "Depth    "};
  crt.ClrScr();
  crt.TextBackground(view == 2 ? kBlack : kBlue);
  // A page always shows 20 map rows: 1 to 20 for the upper half and 11 to 30 for the lower half.
  // Map rows 11 to 20 appear on both pages.
  const int firstRow = lowerHalf ? 11 : 1;
  for (int row = firstRow; row < firstRow + 20; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint16_t cell = lake.CellAt(row, column);
      PutGlyph(crt, view == 0   ? SurfaceGlyph(SurfaceCode(cell))
                     : view == 1 ? BottomGlyph(BottomCode(cell))
                                 : DepthGlyph(DepthCode(cell)));
    }
  }
  // Back to black before the help lines, so they are not drawn on the map's blue.
  crt.TextBackground(kBlack);
  WriteIn(crt, kLightCyan, " View : ");
  WriteIn(crt, kYellow, kViewNames[static_cast<std::size_t>(view)]);
  crt.WriteLine();
  WriteIn(crt, kCyan, " [SPACE]");
  WriteIn(crt, kLightCyan, " to toggle upper/lower map view");
  crt.WriteLine();
  WriteIn(crt, kCyan, " [T]");
  WriteIn(crt, kLightCyan, " to toggle through views");
  crt.WriteLine();
  WriteIn(crt, kCyan, " [ENTER]");
  WriteIn(crt, kLightCyan, " to Exit");
}

// Redraws the page only after a key that changes it. Other keys are read again without drawing,
// and Enter returns to the caller.
void LakeEditor::ShowLargeMap() {
  bool lowerHalf = false;
  int view = 0;  // surface, submerged, depth
  for (;;) {
    DrawLargeMapPage(crt_, lake_, lowerHalf, view);
    std::uint8_t key = 0;
    do {
      // ReadKeyOnLargeMap is told which half is shown so that a click can place the cursor on the
      // right map row; it reports such a click as Enter.
      key = ReadKeyOnLargeMap(lowerHalf);
    } while (key != ' ' && key != 'T' && key != kKeyEnter);
    if (key == kKeyEnter) return;
    if (key == ' ') lowerHalf = !lowerHalf;
    // The views cycle surface, submerged, depth and back to surface.
    if (key == 'T') view = (view + 1) % 3;
  }
}

}  // namespace mirelund
