// The edit screen, the mode panels and the two full-screen maps of the lake in memory.
#include "lakeedit/map_display.h"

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

// Indexed by the surface code and padded to 15 characters, the width every surface text written at
// that spot shares, so a shorter text never leaves the end of a longer one showing.
constexpr std::array<std::string_view, 6> kSurfaceDescriptions = {
    "Open Water     ", "Lily Pads      ", "Weed Bed       ", "Standing Timber", "Wooden Dock    ", "Brush          ",
};
// The bottom texts, padded alike to 16.
constexpr std::array<std::string_view, 8> kBottomDescriptions = {
    "Clear Bottom    ", "Lily Pad Stems  ", "Submerged Weeds ", "Submerged Timber",
    "Wooden Pilions  ", "Submerged Brush ", "Rocky Bottom    ", "Large Boulders  ",
};

std::string UnknownCodeDescription(unsigned code, std::size_t width) {
  std::string text = "?? code " + std::to_string(code);
  return text + Spaces(width > text.size() ? width - text.size() : 0);
}

// Each cell shows as two characters, so a row of cells takes twice its count in screen columns;
// the background is never touched here, and kKeepColour leaves the text colour in force.
void PutGlyph(Crt& crt, const CellGlyph& glyph) {
  if (glyph.colour != kKeepColour) crt.TextColor(glyph.colour);
  crt.Write(std::string{static_cast<char>(glyph.first), static_cast<char>(glyph.second)});
}

bool OnMap(int row, int column) { return row >= 1 && row <= kMapRows && column >= 1 && column <= kMapColumns; }

std::string Repeated(std::uint8_t character, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(character));
}

// One of the two framed boxes of the edit screen, 32 columns wide at the right edge.
void DrawCursorBox(Crt& crt) {
  // 30 box characters and two corners make the 32 columns; nine framed rows lie between the top
  // and bottom lines.
  crt.WriteRightAligned("\xDA" + Repeated(196, 30) + "\xBF", kScreenColumns);
  for (int row = 0; row < 9; ++row) crt.WriteRightAligned("\xB3" + Spaces(30) + "\xB3", kScreenColumns);
  crt.WriteRightAligned("\xC0" + Repeated(196, 30) + "\xD9", kScreenColumns);
}

// The 15 x 9 cells around the cursor in one of the edit screen's boxes, from column 50 of the
// screen rows around `middleRow`: `glyphOf(dr, dc)` shows the cell dr rows and dc columns
// away from the cursor's.
template <typename GlyphOf>
void DrawCellWindow(Crt& crt, int middleRow, GlyphOf glyphOf) {
  // Each of the 15 cells of a row is two characters wide, so a row fills the 30 columns inside a
  // box.
  for (int dr = -kCellWindowHalfHeight; dr <= kCellWindowHalfHeight; ++dr) {
    crt.GotoXY(kCellWindowColumn, middleRow + dr);
    for (int dc = -kCellWindowHalfWidth; dc <= kCellWindowHalfWidth; ++dc) PutGlyph(crt, glyphOf(dr, dc));
  }
}

// Right below the cursor's cell in the upper box.
constexpr CellGlyph kCursorMark{'^', '^', kLightGrey};

}  // namespace

// The colour stays in force after the text, and later writes without a colour of their own use it.
void WriteIn(Crt& crt, int textColour, std::string_view text) {
  crt.TextColor(textColour);
  crt.Write(text);
}

void WriteAtIn(Crt& crt, int column, int row, int textColour, std::string_view text) {
  crt.GotoXY(column, row);
  WriteIn(crt, textColour, text);
}

// Land is checked before the table, so the land code never shows as an unknown code.
std::string SurfaceDescription(unsigned surfaceCode) {
  if (surfaceCode == kLandCode) return "Land           ";
  return surfaceCode < kSurfaceDescriptions.size() ? std::string(kSurfaceDescriptions[surfaceCode])
                                                   : UnknownCodeDescription(surfaceCode, 15);
}

std::string BottomDescription(unsigned bottomCode) {
  if (bottomCode == kLandCode) return "Land            ";
  return bottomCode < kBottomDescriptions.size() ? std::string(kBottomDescriptions[bottomCode])
                                                 : UnknownCodeDescription(bottomCode, 16);
}

// Three characters for a depth, the glyph's two and a ', against four for "Land";
// DrawCursorWindows writes three blanks after it so the longer one is covered.
std::string DepthLabel(unsigned depthCode) {
  if (depthCode == kLandCode) return "Land";
  const CellGlyph glyph = DepthGlyph(depthCode);
  return std::string{static_cast<char>(glyph.first), static_cast<char>(glyph.second), '\''};
}

// Ends with the surface panel, and ShowPanel sets the insert mode and turns repeating off, so
// every freshly drawn edit screen starts in surface insert mode with no key held.
void LakeEditor::DrawEditScreen() {
  crt_.ClrScr();
  crt_.GotoXY(1, 2);
  crt_.TextColor(kDarkGrey);
  DrawCursorBox(crt_);
  crt_.WriteLine();
  DrawCursorBox(crt_);

  // From row 8 the lines fall so that the lake name is on row 13 and surface, underwater and depth
  // on rows 14 to 16, where DrawCursorWindows and DrawLakeName write their values at column 16.
  crt_.GotoXY(1, 8);
  crt_.TextColor(kLightCyan);
  crt_.WriteLine("               X \xFA Land");
  crt_.WriteLine("               Z \xFA Clear Location");
  crt_.WriteLine();
  crt_.TextColor(kCyan);
  crt_.WriteLine("  Repeating Character =");
  crt_.WriteLine();
  WriteIn(crt_, kCyan, "  Lake Name  : ");
  WriteIn(crt_, kYellow, lake_.lakeName.Text());
  crt_.WriteLine();
  crt_.TextColor(kCyan);
  crt_.WriteLine("  Surface    :");
  crt_.WriteLine("  Underwater :");
  crt_.WriteLine("  Depth      :");
  crt_.WriteLine();
  WriteIn(crt_, kLightCyan, "  F1");
  WriteIn(crt_, kDarkGrey, " :");
  WriteIn(crt_, kCyan, " Help Screen");
  crt_.WriteLine();
  crt_.WriteLine();
  constexpr std::array<std::array<std::string_view, 3>, 5> kModeKeys = {{
      {"  1 ", "-", " Select Surface Insert Mode"},
      {"  2", " -", " Select Submerged Insert Mode"},
      {"  3 ", "-", " Select Depth Insert Mode"},
      {"  4 ", "-", " Display Lake Type Map"},
      {"  5 ", "-", " Display Large Map"},
  }};
  for (const auto& [key, dash, text] : kModeKeys) {
    WriteIn(crt_, kLightCyan, key);
    WriteIn(crt_, kDarkGrey, dash);
    WriteIn(crt_, kCyan, text);
    crt_.WriteLine();
  }
  DrawCursorWindows();
  ShowSurfacePanel();
}

void LakeEditor::DrawCursorWindows() {
  const int r = state_.cursorRow;
  const int c = state_.cursorColumn;
  crt_.GotoXY(57, 2);
  crt_.TextColor(kDarkGrey);
  // Both titles are 18 characters wide, so either one fully covers the other when the view
  // changes.
  crt_.Write(state_.view == View::Surface ? "\xC4\xB4 Surface View \xC3\xC4" : "\xB4 Submerged View \xC3");

  // The background set here holds for the whole window, blue for the upper one and black for the
  // lower, because PutGlyph changes only the text colour.
  crt_.TextBackground(kBlue);
  DrawCellWindow(crt_, kUpperCellWindowRow, [&](int dr, int dc) {
    // Tested before the map bounds, so the mark shows even when the cell below lies off the map.
    if (dr == 1 && dc == 0) return kCursorMark;
    // Near the edge part of the window lies outside the map; those places get kOutsideGlyph rather
    // than a CellAt read out of range.
    if (!OnMap(r + dr, c + dc)) return kOutsideGlyph;
    const std::uint16_t cell = lake_.CellAt(r + dr, c + dc);
    return state_.view == View::Surface ? SurfaceGlyph(SurfaceCode(cell)) : BottomGlyph(BottomCode(cell));
  });
  crt_.TextBackground(kBlack);
  DrawCellWindow(crt_, kLowerCellWindowRow, [&](int dr, int dc) {
    if (!OnMap(r + dr, c + dc)) return kOutsideGlyph;
    CellGlyph glyph = DepthGlyph(DepthCode(lake_.CellAt(r + dr, c + dc)));
    // The lower box has no mark; the cursor's own depth glyph turns yellow instead.
    if (dr == 0 && dc == 0) glyph.colour = kYellow;
    return glyph;
  });

  const std::uint16_t cell = lake_.CellAt(r, c);
  crt_.TextColor(kYellow);
  crt_.GotoXY(16, 16);
  crt_.Write(DepthLabel(DepthCode(cell)) + "   ");
  crt_.GotoXY(16, 14);
  crt_.Write(SurfaceDescription(SurfaceCode(cell)));
  crt_.GotoXY(16, 15);
  crt_.Write(BottomDescription(BottomCode(cell)));

  crt_.GotoXY(54, 13);
  WriteIn(crt_, kLightCyan, "Col ");
  WriteIn(crt_, kDarkGrey, ": ");
  crt_.TextColor(kYellow);
  crt_.WriteNumber(c, 2);
  WriteIn(crt_, kDarkGrey, "  \xFE\xFE  ");
  WriteIn(crt_, kLightCyan, "Row ");
  WriteIn(crt_, kDarkGrey, ": ");
  crt_.TextColor(kYellow);
  crt_.WriteNumber(r, 2);

  // Each of the three texts is 12 characters wide, so the new one covers whatever was shown at row
  // 11, column 25, right after "  Repeating Character =".
  crt_.GotoXY(25, 11);
  if (!state_.repeatOn) {
    crt_.Write("No Char Held");
  } else if (state_.repeatKey == ' ') {
    crt_.Write("[SPACE]     ");
  } else {
    crt_.Write(std::string(" ") + static_cast<char>(state_.repeatKey) + Spaces(10));
  }
}

// Window narrows the screen to rows 2 to 7 from column 1 to `right`, so ClrScr wipes only the old
// panel and not the boxes at the right edge; the full screen comes back before returning, as later
// calls place text by whole-screen coordinates. Choosing a panel also drops any held repeating
// key.
void LakeEditor::ShowPanel(int right, std::string_view title, std::string_view keys, InsertMode mode) {
  crt_.Window(1, 2, right, 7);
  crt_.ClrScr();
  crt_.TextColor(kLightGrey);
  crt_.Write(title);
  crt_.Write("\r\n\r\n");
  crt_.TextColor(kLightCyan);
  crt_.Write(keys);
  crt_.Window(1, 1, kScreenColumns, kScreenRows);
  state_.insertMode = mode;
  state_.repeatOn = false;
}

void LakeEditor::ShowSurfacePanel() {
  ShowPanel(45, "           - Surface View -",
            "    A \xFA Open Water     D \xFA Standing Timber\r\n"
            "    B \xFA Lily Pads      E \xFA Boat Dock  \r\n"
            "    C \xFA Weed Bed       F \xFA Brush Pile",
            InsertMode::Surface);
}

void LakeEditor::ShowSubmergedPanel() {
  ShowPanel(46, "          \xFA Submerged View \xFA",
            "   A \xFA Sandy Bottom        E \xFA Wooden Pilions\r\n"
            "   B \xFA Lily Pad Stems      F \xFA Brush Pile\r\n"
            "   C \xFA Weeds               G \xFA Rocky Bottom\r\n"
            "   D \xFA Standing Timber     H \xFA Large Boulders",
            InsertMode::Submerged);
}

void LakeEditor::ShowDepthPanel() {
  ShowPanel(45, "           - Insert Depth -",
            "          A \xFA  5      E \xFA 25\r\n"
            "          B \xFA 10      F \xFA 30\r\n"
            "          C \xFA 15      G \xFA 35\r\n"
            "          D \xFA 20      H \xFA 40",
            InsertMode::Depth);
}

void LakeEditor::ShowLakeTypeMap() {
  crt_.ClrScr();
  crt_.TextColor(kGreen);
  crt_.WriteLine(Repeated(219, 42));
  // Two map rows share each screen line, shown as an upper half block, a lower half block, a full
  // block or a blank; 30 rows make 15 lines, and 40 columns with a border block at each side make
  // the 42 of the top and bottom lines.
  for (int upper = 1; upper < kMapRows; upper += 2) {
    crt_.Write("\xDB");
    for (int column = 1; column <= kMapColumns; ++column) {
      const int upperIndex = CellIndex(upper, column);
      const int lowerIndex = CellIndex(upper + 1, column);
      // The boat mark takes the whole character of its pair, hiding the other cell, and green is
      // set again for the land that follows.
      if (lake_.boatStart == upperIndex || lake_.boatStart == lowerIndex) {
        WriteIn(crt_, kWhite, std::string(1, static_cast<char>(kBoatMark)));
        crt_.TextColor(kGreen);
        continue;
      }
      const bool upperLand = lake_.Cell(upperIndex) == kLandCell;
      const bool lowerLand = lake_.Cell(lowerIndex) == kLandCell;
      const char shown = upperLand && lowerLand ? '\xDB' : upperLand ? '\xDF' : lowerLand ? '\xDC' : ' ';
      crt_.Write(std::string(1, shown));
    }
    crt_.WriteLine("\xDB");
  }
  crt_.Write(Repeated(219, 42));
  crt_.TextColor(kWhite);
  crt_.Write("\r\n\r\n" + Spaces(13) + static_cast<char>(kBoatMark));
  WriteIn(crt_, kBlue, " - ");
  WriteIn(crt_, kCyan, "Boat Start");
  crt_.GotoXY(50, 4);
  crt_.Write(lake_.lakeName.Text());
  crt_.GotoXY(50, 6);
  WriteIn(crt_, kBlue, "Lake contians");
  if (IsLakeType(lake_.lakeType)) {
    crt_.TextColor(kYellow);
    // Each species keeps its own row, 8 to 17, so an empty position leaves a gap rather than
    // moving later names up.
    for (int position = 1; position <= 10; ++position) {
      const std::string_view name = SpeciesName(LakeTypeSpecies[lake_.lakeType][position - 1]);
      if (name.empty()) continue;
      crt_.GotoXY(50, 7 + position);
      crt_.Write(name);
    }
  } else {
    // Only a file no save has passed through holds such a type; the save makes it type 1.
    crt_.GotoXY(50, 8);
    WriteIn(crt_, kLightRed, "no species: lake type " + std::to_string(lake_.lakeType));
    crt_.GotoXY(50, 9);
    crt_.Write("is unknown (saved as 1)");
  }
  crt_.GotoXY(28, 23);
  WriteIn(crt_, kLightGrey, "[ Hit Any Key To Return ]");
  crt_.WriteLine();
  ReadKeyOnLakeTypeMap();
}

// view is 0 for surface, 1 for submerged and 2 for depth, the index into kViewNames.
void LakeEditor::DrawLargeMapPage(bool lowerHalf, int view) {
  constexpr std::array<std::string_view, 3> kViewNames = {"Surface  ", "Submerged", "Depth    "};
  crt_.ClrScr();
  crt_.TextBackground(view == 2 ? kBlack : kBlue);
  // Either half shows 20 of the 30 rows, rows 1 to 20 or rows 11 to 30, so rows 11 to 20 are on
  // both pages.
  const int firstRow = lowerHalf ? 11 : 1;
  for (int row = firstRow; row < firstRow + 20; ++row) {
    // 40 cells of two characters each give 80 characters a row; no line break is written between
    // rows.
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint16_t cell = lake_.CellAt(row, column);
      PutGlyph(crt_, view == 0   ? SurfaceGlyph(SurfaceCode(cell))
                     : view == 1 ? BottomGlyph(BottomCode(cell))
                                 : DepthGlyph(DepthCode(cell)));
    }
  }
  crt_.TextBackground(kBlack);
  WriteIn(crt_, kLightCyan, " View : ");
  WriteIn(crt_, kYellow, kViewNames[static_cast<std::size_t>(view)]);
  crt_.WriteLine();
  WriteIn(crt_, kCyan, " [SPACE]");
  WriteIn(crt_, kLightCyan, " to toggle upper/lower map view");
  crt_.WriteLine();
  WriteIn(crt_, kCyan, " [T]");
  WriteIn(crt_, kLightCyan, " to toggle through views");
  crt_.WriteLine();
  WriteIn(crt_, kCyan, " [ENTER]");
  WriteIn(crt_, kLightCyan, " to Exit");
}

// Redraws the whole page after each Space, T or Enter; the inner loop ignores any other key.
void LakeEditor::ShowLargeMap() {
  bool lowerHalf = false;
  int view = 0;  // surface, submerged, depth
  for (;;) {
    DrawLargeMapPage(lowerHalf, view);
    std::uint8_t key = 0;
    do {
      key = ReadKeyOnLargeMap(lowerHalf);
    } while (key != ' ' && key != 'T' && key != kKeyEnter);
    if (key == kKeyEnter) return;
    if (key == ' ') lowerHalf = !lowerHalf;
    if (key == 'T') view = (view + 1) % 3;
  }
}

}  // namespace mirelund
