/*
 * Builds the lake's ANSI picture as one string: a title line, then the cover map and then the fish
 * map, with each map row followed by the legend line for that row. AnsiText collects the bytes,
 * writes an SGR sequence only when the colour pair changes, and counts the visible column so
 * MoveTo can pad out to the legend. PutCoverCell and PutFishCell draw the cells. The fish map
 * reads the per-cell species lists from FishByCell and the counts from CountFish, and legend text
 * is clipped with Fitted so no row passes kAnsiWidestLine. Finish appends the reset and moves the
 * string out, so the AnsiText is not used after it.
 */
#include "lakeview/ansi_picture.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/cell_glyphs.h"
#include "common/cp437.h"
#include "common/text_fields.h"

namespace mirelund {

namespace {

constexpr std::uint8_t kWaterDot = 250;
constexpr std::uint8_t kSwatchBlock = 219;
constexpr int kLegendColumn = 43;  // where the legend beside a map starts, counted from 1

// Colours well apart on black, for the species of one lake.
constexpr std::array<int, 13> kSpeciesPalette = {colour::kYellow,     colour::kLightRed,  colour::kLightGreen,
                                                 colour::kLightCyan,  colour::kLightMagenta,      colour::kWhite,
                                                 colour::kBrown,      colour::kLightBlue, colour::kRed,
                                                 colour::kGreen,      colour::kMagenta,           colour::kCyan,
                                                 colour::kLightGrey};

// Text in colours: a colour change costs an SGR sequence only when the colour changes.
class AnsiText {
 public:
  // The first call always writes a sequence, because foreground_ and background_ start at -1,
  // which no colour equals. Each sequence starts with a reset and adds bold for a foreground of 8
  // or more. column_ counts only the text's bytes and not the SGR bytes, so it follows the visible
  // column: each code page 437 byte is one glyph.
  void Put(int foreground, int background, std::string_view text) {
    if (foreground != foreground_ || background != background_) {
      SgrSequence sequence{sgr::kReset};
      if (foreground >= 8) sequence.Add(sgr::kBold);
      text_ += sequence.Add(sgr::Foreground(foreground)).Add(sgr::Background(background)).Text();
      foreground_ = foreground;
      background_ = background;
    }
    text_ += text;
    column_ += static_cast<int>(text.size());
  }
  // The one-byte view points at the parameter itself and is consumed before the call returns.
  void Put(int foreground, int background, std::uint8_t character) {
    Put(foreground, background, std::string_view(reinterpret_cast<const char*>(&character), 1));
  }
  // Spaces on black up to the column (counted from 1) where the next text goes.
  void MoveTo(int column) {
    // The next text goes at column_ + 1, so column - 1 - column_ spaces are put. For example,
    // column_ 40 and column 43 give 2 spaces. At or past the column nothing is put, since text
    // cannot be moved back.
    if (column_ + 1 < column) Put(colour::kLightGrey, colour::kBlack, std::string(static_cast<std::size_t>(column - 1 - column_), ' '));
  }
  // Only the column is reset, not the colours, so a next line that starts in the same colours
  // costs no new sequence.
  void EndLine() {
    text_ += "\r\n";
    column_ = 0;
  }
  // Called after the last EndLine, the reset forms a line of its own at the end of the picture.
  std::string Finish() {
    text_ += "\x1b[0m";
    return std::move(text_);
  }

 private:
  std::string text_;
  int foreground_ = -1;
  int background_ = -1;
  int column_ = 0;
};

// The background of a water cell on the cover map: a band of depths.
int DepthBackground(unsigned depthCode) {
  // Depth codes 0 to 2 are cyan, 3 to 5 are blue, and 6 and up are black, matching the three bands
  // of the cover legend.
  if (depthCode <= 2) return colour::kCyan;
  if (depthCode <= 5) return colour::kBlue;
  return colour::kBlack;
}

// A text of at most `width` characters, code page 437 bytes as they are, but for the bytes a
// caller's terminal would act on, which are neutralised as in the colour bulletin.
std::string Fitted(std::string_view text, std::size_t width) {
  // The text is cut to width bytes first and only then passed through NameForAnsiFile.
  return NameForAnsiFile(text.substr(0, std::min(width, text.size())));
}

// Land (in the glyph given) or a depth code the editor never writes, as both maps show them;
// false, and nothing put, for water.
bool PutNotWater(AnsiText& out, std::uint16_t cell, const CellGlyph& land) {
  // Land and unknown depth are both drawn on black; each caller draws water itself, with its own
  // background.
  switch (GroundOf(cell)) {
    case Ground::Land:
      out.Put(land.colour, colour::kBlack, land.first);
      return true;
    case Ground::UnknownDepth:
      out.Put(kUnknownCodeGlyph.colour, colour::kBlack, kUnknownCodeGlyph.first);
      return true;
    case Ground::Water:
      break;
  }
  return false;
}

// The order decides what wins. Land or an unknown depth is drawn first, so a boat start on land
// shows as land. The boat mark then hides any cover. A surface cover hides the bottom, and the
// bottom glyph is used only when the surface code is 0. A glyph whose colour is kKeepColour is
// drawn in light grey.
void PutCoverCell(AnsiText& out, const LakeMapRecord& lake, int row, int column) {
  const std::uint16_t cell = lake.CellAt(row, column);
  const int index = CellIndex(row, column);
  if (PutNotWater(out, cell, SurfaceGlyph(kLandCode))) return;
  const int background = DepthBackground(DepthCode(cell));
  if (index == lake.boatStart) {
    out.Put(colour::kWhite, background, kBoatMark);
    return;
  }
  const unsigned surface = SurfaceCode(cell);
  const CellGlyph glyph = surface != 0 ? SurfaceGlyph(surface) : BottomGlyph(BottomCode(cell));
  out.Put(glyph.colour == kKeepColour ? colour::kLightGrey : glyph.colour, background, glyph.first);
}

// The species most often on the cell, the lowest number among equals; 0 when none is known.
int MostNumerous(const std::vector<int>& species) {
  // max_element returns the first of equal largest counts, so the lowest species number wins ties:
  // {2, 14} gives 2, and {2, 14, 14} gives 14. Numbers outside the species range are not counted,
  // so a cell with only those gives 0, which is drawn in dark grey.
  std::array<int, kSpeciesCount + 1> count{};
  for (const int one : species) {
    if (IsSpecies(one)) ++count[static_cast<std::size_t>(one)];
  }
  const auto most = std::max_element(count.begin() + 1, count.end());
  return *most == 0 ? 0 : static_cast<int>(most - count.begin());
}

void PutFishCell(AnsiText& out, const LakeMapRecord& lake, const std::vector<int>& fish, const FishCounts& counts,
                 int row, int column) {
  const std::uint16_t cell = lake.CellAt(row, column);
  if (!fish.empty()) {
    // Counts of 1 to 9 are shown as their digit and 10 or more as '+': twelve fish show '+'. Fish
    // are shown even on a land cell.
    const std::uint8_t shown = fish.size() <= 9 ? static_cast<std::uint8_t>('0' + fish.size()) : '+';
    const int species = MostNumerous(fish);
    out.Put(species == 0 ? colour::kDarkGrey : AnsiSpeciesColour(counts, species), colour::kBlack, shown);
    return;
  }
  // Land is shown with the depth view's land glyph; water without fish is shown as a dot in its
  // depth's colour.
  if (!PutNotWater(out, cell, DepthGlyph(kLandCode))) {
    out.Put(DepthGlyph(DepthCode(cell)).colour, colour::kBlack, kWaterDot);
  }
}

// One legend line: a glyph (or none) and its words.
struct LegendLine {
  int glyphColour = colour::kLightGrey;
  int glyphBackground = colour::kBlack;
  std::string glyph;  // code page 437
  int textColour = colour::kLightGrey;
  std::string text;   // code page 437
};

// row counts from 1, so legend[row - 1] is its line. A row past the legend's end puts nothing, not
// even padding. The room is 79 - 43 + 1 = 37 columns, less the glyph and its space.
void PutLegend(AnsiText& out, const std::vector<LegendLine>& legend, int row) {
  if (static_cast<std::size_t>(row - 1) >= legend.size()) return;
  const LegendLine& line = legend[static_cast<std::size_t>(row - 1)];
  out.MoveTo(kLegendColumn);
  std::size_t room = static_cast<std::size_t>(kAnsiWidestLine - kLegendColumn + 1);
  if (!line.glyph.empty()) {
    out.Put(line.glyphColour, line.glyphBackground, line.glyph);
    out.Put(colour::kLightGrey, colour::kBlack, " ");
    room -= line.glyph.size() + 1;
  }
  out.Put(line.textColour, colour::kBlack, Fitted(line.text, room));
}

std::string Cp437Of(std::uint8_t byte) { return std::string(1, static_cast<char>(byte)); }

// Each entry becomes one row beside the map, in this order: a heading, seven bottom covers on
// blue, land, the unknown code, the boat start, a blank line, and the three depth bands.
std::vector<LegendLine> CoverLegend(const LakeMapRecord& lake) {
  std::vector<LegendLine> legend;
  legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kYellow, "Cover"});
  constexpr std::array<std::pair<unsigned, std::string_view>, 7> kCovers = {{
      {1, "Lily pads (stems)"},
      {2, "Weed bed, weeds"},
      {3, "Standing timber"},
      {4, "Boat dock, pilings"},
      {5, "Brush pile"},
      {6, "Rocky bottom"},
      {7, "Large boulders"},
  }};
  for (const auto& [code, name] : kCovers) {
    const CellGlyph glyph = BottomGlyph(code);
    legend.push_back({glyph.colour, colour::kBlue, Cp437Of(glyph.first), colour::kLightGrey, std::string(name)});
  }
  const CellGlyph land = SurfaceGlyph(kLandCode);
  legend.push_back({land.colour, colour::kBlack, Cp437Of(land.first), colour::kLightGrey, "Land"});
  legend.push_back({kUnknownCodeGlyph.colour, colour::kBlack, Cp437Of(kUnknownCodeGlyph.first), colour::kLightGrey,
                    "Code the editor never writes"});
  std::string start = BoatStartText(lake);
  legend.push_back({colour::kWhite, colour::kBlue, Cp437Of(kBoatMark), colour::kLightGrey, "Boat start: " + start});
  legend.push_back({});
  legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kYellow, "Depth (background)"});
  legend.push_back({colour::kLightGrey, colour::kCyan, "  ", colour::kLightGrey, "5 to 15 ft"});
  legend.push_back({colour::kLightGrey, colour::kBlue, "  ", colour::kLightGrey, "20 to 30 ft"});
  // The black band is shown with a dark-grey glyph pair, because a bare black background would
  // look like no swatch at all.
  legend.push_back({colour::kDarkGrey, colour::kBlack, Cp437Of(177) + Cp437Of(177), colour::kLightGrey,
                    "35 to 40 ft (black)"});
  return legend;
}

// Without a fish file, only a line naming the absent file stands before the depth heading. Species
// lines appear only for species with fish, in species order, and take the same colours as the map.
// The last entry is left empty: AnsiPicture draws the depth glyphs in that row instead.
std::vector<LegendLine> FishLegend(const LakePicture& picture, const FishCounts& counts) {
  std::vector<LegendLine> legend;
  legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kYellow, "Fish"});
  if (!picture.fish) {
    legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kLightGrey, "No fish file (" + picture.fishFileName + ")"});
  } else {
    legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kLightGrey, "1-9, + for more: fish in a cell,"});
    legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kLightGrey, "in the colour of the most numerous"});
    legend.push_back({});
    for (int species = 1; species <= kSpeciesCount; ++species) {
      const int count = counts.bySpecies[static_cast<std::size_t>(species)];
      if (count == 0) continue;
      legend.push_back({AnsiSpeciesColour(counts, species), colour::kBlack, Cp437Of(kSwatchBlock), colour::kLightGrey,
                        std::to_string(count) + " " +
                            std::string(kBulletinSpeciesNames[static_cast<std::size_t>(species)])});
    }
    if (counts.unknownSpecies > 0) {
      legend.push_back({colour::kDarkGrey, colour::kBlack, Cp437Of(kSwatchBlock), colour::kLightGrey,
                        std::to_string(counts.unknownSpecies) + " of unknown species"});
    }
    legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kWhite,
                      std::to_string(counts.total) + " fish in " + picture.fishFileName});
    if (counts.onLand > 0) {
      legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kLightRed, std::to_string(counts.onLand) + " on land"});
    }
    if (counts.offMap > 0) {
      legend.push_back(
          {colour::kLightGrey, colour::kBlack, "", colour::kLightRed, std::to_string(counts.offMap) + " off the map"});
    }
  }
  legend.push_back({});
  legend.push_back({colour::kLightGrey, colour::kBlack, "", colour::kYellow, "Depth of water without fish"});
  LegendLine depths{colour::kLightGrey, colour::kBlack, "", colour::kLightGrey, ""};
  legend.push_back(depths);
  return legend;
}

}  // namespace

// The place is the number of species present in the lake with a lower number. With only species 2
// and 14 present, 2 takes place 0 (yellow) and 14 takes place 1 (light red). A species' colour
// therefore depends on which species the lake holds. A number outside the species range gets dark
// grey, as in PutFishCell.
int AnsiSpeciesColour(const FishCounts& counts, int species) {
  if (!IsSpecies(species)) return colour::kDarkGrey;
  int place = 0;
  for (int before = 1; before < species; ++before) {
    if (counts.bySpecies[static_cast<std::size_t>(before)] > 0) ++place;
  }
  return kSpeciesPalette[static_cast<std::size_t>(place) % kSpeciesPalette.size()];
}

std::string AnsiPicture(const LakePicture& picture) {
  const LakeMapRecord& lake = picture.lake;
  // Without a fish file all counts are zero and every cell's list stays empty, so the fish map
  // shows only land and depths.
  const FishCounts counts = picture.fish ? CountFish(lake, *picture.fish) : FishCounts{};
  std::array<std::vector<int>, kCellCount> fishByCell;
  if (picture.fish) fishByCell = FishByCell(*picture.fish);

  AnsiText out;
  // The name is cut to 25 bytes before it is neutralised.
  const std::string name = Fitted(lake.lakeName.Text(), 25);
  const std::string type = IsLakeType(lake.lakeType) ? "Type " + std::to_string(lake.lakeType) + ": " +
                                                           std::string(LakeTypeLabel(lake.lakeType))
                                                     : "Type " + std::to_string(lake.lakeType) + " (unknown)";
  out.Put(colour::kLightCyan, colour::kBlack, " Mirelund lake ");
  out.Put(colour::kYellow, colour::kBlack, name);
  out.Put(colour::kLightGrey, colour::kBlack, "   " + type);
  out.EndLine();
  out.EndLine();

  const std::vector<LegendLine> coverLegend = CoverLegend(lake);
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) PutCoverCell(out, lake, row, column);
    PutLegend(out, coverLegend, row);
    out.EndLine();
  }
  out.EndLine();

  const std::vector<LegendLine> fishLegend = FishLegend(picture, counts);
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      // CellIndex counts from 1, and FishByCell puts cell k at index k - 1.
      PutFishCell(out, lake, fishByCell[static_cast<std::size_t>(CellIndex(row, column) - 1)], counts, row, column);
    }
    // The row equal to the legend's size is the row of its last, empty entry.
    if (static_cast<std::size_t>(row) == fishLegend.size()) {
      // The depths, each in its own colour.
      out.MoveTo(kLegendColumn);
      // Eight depth codes, each shown as two glyph bytes and a space, take 24 columns, from 43 to
      // 66.
      for (unsigned depth = 0; depth < 8; ++depth) {
        const CellGlyph glyph = DepthGlyph(depth);
        out.Put(glyph.colour, colour::kBlack, std::string{static_cast<char>(glyph.first), static_cast<char>(glyph.second), ' '});
      }
    } else {
      PutLegend(out, fishLegend, row);
    }
    out.EndLine();
  }
  return out.Finish();
}

}  // namespace mirelund
