/*
 * Draws a lake picture with cairo. The map's cells are filled by depth colour and patterned by
 * cover, the fish of each cell become coloured marks, and the boat start, a frame and row and
 * column numbers are added. A legend of depths, covers and fish counts goes beside the map.
 * DrawMap and DrawLegend paint shapes straight onto one context but only collect their words in a
 * Words list, which is drawn afterwards in a context of its own. The finished surface is encoded
 * to PNG into a vector through a stream callback, and the picture's facts are then added as text
 * entries.
 */
#include "lakeview/png_picture.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>

#include "common/io_error.h"
#include "lakeview/png_text.h"

namespace mirelund {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Colours of the paper, the text and the patterns, given as 0 to 255 per channel.
constexpr Rgb kPaper{244, 241, 232};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kMutedInk{110, 110, 110};
constexpr Rgb kMarkOutline{20, 20, 20};
constexpr Rgb kLeafGreen{58, 120, 52};
constexpr Rgb kWeedGreen{40, 110, 40};
constexpr Rgb kWood{122, 78, 42};
constexpr Rgb kPlank{176, 128, 74};
constexpr Rgb kBrush{110, 96, 72};
constexpr Rgb kStone{125, 125, 120};
constexpr Rgb kHatch{208, 32, 32};

// Cairo takes channels from 0 to 1, so each byte is divided by 255.
void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0) {
  cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, alpha);
}

// A new sub-path stops the circle from being joined to the current point by a line, so several
// disks can be filled in one call.
void Disk(cairo_t* cr, double x, double y, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius, 0, 2 * std::numbers::pi);
}

// Only adds to the path; the caller strokes it, so several lines share one colour and width.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

// The cover's pattern over a cell of size `s` whose top left is (x, y). Bottoms under open
// water are drawn fainter than the surface covers.
void DrawCover(cairo_t* cr, Cover cover, double x, double y, double s) {
  // The save and restore keep this cell's translate, scale and clip from leaking into the next
  // drawing. All numbers below are fractions of the cell, and line widths scale with them, so 0.06
  // is about 1 pixel on a 16-pixel legend swatch.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (cover) {
    case Cover::None:
      break;
    case Cover::LilyPads:
      // Round leaves, each with its notch, as seen from above.
      SetColour(cr, kLeafGreen);
      for (const auto& [px, py, turn] : {std::tuple{0.3, 0.32, 0.3}, {0.7, 0.7, 2.2}}) {
        // Starting at the centre and closing the path makes a pie shape. The arc skips the 0.6
        // radians from turn - 0.1 to turn + 0.5, and that gap is the notch.
        cairo_move_to(cr, px, py);
        cairo_arc(cr, px, py, 0.22, turn + 0.5, turn + 2 * std::numbers::pi - 0.1);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      break;
    case Cover::LilyPadStems:
      SetColour(cr, kLeafGreen, 0.7);
      cairo_set_line_width(cr, 0.05);
      for (const double stem : {0.3, 0.55, 0.8}) {
        cairo_move_to(cr, stem, 0.95);
        cairo_curve_to(cr, stem - 0.12, 0.6, stem + 0.12, 0.4, stem, 0.1);
      }
      cairo_stroke(cr);
      break;
    case Cover::WeedBed:
    case Cover::SubmergedWeeds:
      // The surface weed bed is drawn at full strength and thicker. The bottom weeds use 0.55
      // alpha, as other bottoms under open water do.
      SetColour(cr, kWeedGreen, cover == Cover::WeedBed ? 1.0 : 0.55);
      cairo_set_line_width(cr, cover == Cover::WeedBed ? 0.09 : 0.07);
      for (const double weed : {0.22, 0.5, 0.78}) {
        cairo_move_to(cr, weed, 0.92);
        cairo_curve_to(cr, weed - 0.15, 0.7, weed + 0.15, 0.4, weed - 0.05, 0.12);
      }
      cairo_stroke(cr);
      break;
    case Cover::StandingTimber:
      SetColour(cr, kWood);
      cairo_set_line_width(cr, 0.1);
      Line(cr, 0.3, 0.9, 0.3, 0.12);
      Line(cr, 0.7, 0.9, 0.7, 0.25);
      cairo_set_line_width(cr, 0.06);
      Line(cr, 0.3, 0.45, 0.12, 0.3);
      Line(cr, 0.7, 0.55, 0.88, 0.4);
      cairo_stroke(cr);
      break;
    case Cover::SubmergedTimber:
      SetColour(cr, kWood, 0.6);
      cairo_set_line_width(cr, 0.1);
      Line(cr, 0.15, 0.8, 0.85, 0.35);
      cairo_set_line_width(cr, 0.06);
      Line(cr, 0.5, 0.58, 0.45, 0.25);
      cairo_stroke(cr);
      break;
    case Cover::BoatDock:
      SetColour(cr, kPlank);
      cairo_rectangle(cr, 0.08, 0.2, 0.84, 0.6);
      cairo_fill(cr);
      SetColour(cr, kWood);
      cairo_set_line_width(cr, 0.04);
      for (const double seam : {0.35, 0.5, 0.65}) Line(cr, 0.08, seam, 0.92, seam);
      cairo_stroke(cr);
      break;
    case Cover::WoodenPilings:
      SetColour(cr, kWood, 0.8);
      for (const double px : {0.25, 0.75}) {
        for (const double py : {0.25, 0.75}) Disk(cr, px, py, 0.09);
      }
      cairo_fill(cr);
      break;
    case Cover::BrushPile:
    case Cover::SubmergedBrush:
      SetColour(cr, kBrush, cover == Cover::BrushPile ? 1.0 : 0.55);
      cairo_set_line_width(cr, 0.06);
      Line(cr, 0.15, 0.8, 0.85, 0.25);
      Line(cr, 0.15, 0.3, 0.8, 0.85);
      Line(cr, 0.5, 0.1, 0.45, 0.9);
      Line(cr, 0.1, 0.55, 0.9, 0.5);
      cairo_stroke(cr);
      break;
    case Cover::RockyBottom:
      SetColour(cr, kStone, 0.85);
      for (const auto& [px, py] : {std::pair{0.2, 0.25}, {0.6, 0.2}, {0.4, 0.55}, {0.8, 0.6}, {0.25, 0.82}, {0.65, 0.85}}) {
        Disk(cr, px, py, 0.06);
      }
      cairo_fill(cr);
      break;
    case Cover::LargeBoulders:
      SetColour(cr, kStone, 0.9);
      Disk(cr, 0.32, 0.35, 0.2);
      Disk(cr, 0.7, 0.72, 0.16);
      cairo_fill(cr);
      break;
    case Cover::Unknown:
      SetColour(cr, kHatch);
      cairo_set_line_width(cr, 0.06);
      // Three diagonals run from lower left to upper right at offsets -0.5, 0 and 0.5. The outer
      // two start outside the cell and are cut by the clip.
      for (const double d : {-0.5, 0.0, 0.5}) Line(cr, d, 1.0, d + 1.0, 0.0);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

void DrawFishMarks(cairo_t* cr, const std::vector<FishMark>& marks, double x, double y, double s) {
  for (const FishMark& mark : marks) {
    // Mark positions and radii are fractions of the cell and are scaled here to pixels.
    const double cx = x + mark.x * s;
    const double cy = y + mark.y * s;
    const double radius = mark.radius * s;
    Disk(cr, cx, cy, radius);
    SetColour(cr, mark.species == kMoreFishMark ? Rgb{255, 255, 255} : SpeciesColour(mark.species));
    // fill_preserve keeps the disk's path, so the same circle is then outlined. The outline is 1
    // pixel wide because no scaling is in force here.
    cairo_fill_preserve(cr);
    SetColour(cr, kMarkOutline);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The more-fish mark is a white disk with a plus whose arms reach 0.6 of its radius.
    if (mark.species == kMoreFishMark) {
      Line(cr, cx - radius * 0.6, cy, cx + radius * 0.6, cy);
      Line(cr, cx, cy - radius * 0.6, cx, cy + radius * 0.6);
      cairo_stroke(cr);
    }
  }
}

// The boat start: a frame around the cell and a hull in its middle, over the fish.
void DrawBoat(cairo_t* cr, double x, double y, double s) {
  SetColour(cr, kBoatColour);
  cairo_set_line_width(cr, 3);
  // The path of the 3-pixel frame is inset by 1.5, so the whole stroke stays inside the cell's s
  // pixels.
  cairo_rectangle(cr, x + 1.5, y + 1.5, s - 3, s - 3);
  cairo_stroke(cr);
  // The hull is a trapezoid spanning 0.18 to 0.82 of the cell at the top and narrowing to 0.34 to
  // 0.66 at the bottom.
  cairo_move_to(cr, x + 0.18 * s, y + 0.38 * s);
  cairo_line_to(cr, x + 0.82 * s, y + 0.38 * s);
  cairo_line_to(cr, x + 0.66 * s, y + 0.68 * s);
  cairo_line_to(cr, x + 0.34 * s, y + 0.68 * s);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  SetColour(cr, Rgb{255, 255, 255});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void FillSquare(cairo_t* cr, Rgb colour, double x, double y, double s) {
  SetColour(cr, colour);
  cairo_rectangle(cr, x, y, s, s);
  cairo_fill(cr);
}

// Rows and columns count from 1, so column 1 sits at kMapLeft and each later one kCellPixels
// further right.
double CellX(int column) { return kMapLeft + (column - 1) * kCellPixels; }
double CellY(int row) { return kMapTop + (row - 1) * kCellPixels; }

// The words of the picture, drawn after everything else in a context of their own: a missing
// font then costs the words and nothing more.
struct Words {
  struct Item {
    double x, y, size;
    bool bold;
    Rgb colour;
    std::string text;
  };
  std::vector<Item> items;

  // Only records the text; nothing is drawn until Draw is called.
  void Add(double x, double y, double size, std::string text, bool bold = false, Rgb colour = kInk) {
    items.push_back({x, y, size, bold, colour, std::move(text)});
  }
  void Draw(cairo_surface_t* surface) const {
    // This context is separate, so an error while drawing text leaves the map's context and its
    // status check untouched.
    const Context cr(cairo_create(surface), &cairo_destroy);
    for (const Item& item : items) {
      cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                             item.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr.get(), item.size);
      SetColour(cr.get(), item.colour);
      cairo_move_to(cr.get(), item.x, item.y);
      cairo_show_text(cr.get(), item.text.c_str());
      // A cairo context in error ignores any later drawing, so the loop stops at the first
      // failure.
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return;
    }
  }
};

void DrawMap(cairo_t* cr, const LakePicture& picture, Words& words) {
  const LakeMapRecord& lake = picture.lake;
  // Every cell is filled with its depth colour and then given its cover pattern, before any fish
  // or the boat, which go on top.
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint16_t cell = lake.CellAt(row, column);
      FillSquare(cr, CellColour(cell), CellX(column), CellY(row), kCellPixels);
      DrawCover(cr, CoverOf(cell), CellX(column), CellY(row), kCellPixels);
    }
  }
  if (picture.fish) {
    // FishByCell is indexed from 0 while cells count from 1, hence index - 1.
    const auto fishByCell = FishByCell(*picture.fish);
    for (int index = 1; index <= kCellCount; ++index) {
      const auto& species = fishByCell[static_cast<std::size_t>(index - 1)];
      if (species.empty()) continue;
      DrawFishMarks(cr, LayOutFish(species), CellX(ColumnOfCell(index)), CellY(RowOfCell(index)), kCellPixels);
    }
  }
  // A boat start outside the map is not drawn, though the legend still names it.
  if (IsCellIndex(lake.boatStart)) {
    DrawBoat(cr, CellX(ColumnOfCell(lake.boatStart)), CellY(RowOfCell(lake.boatStart)), kCellPixels);
  }
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  // The half-pixel offset puts the 1-pixel frame on whole pixels, one pixel outside the cells, so
  // it draws sharp.
  cairo_rectangle(cr, kMapLeft - 0.5, kMapTop - 0.5, kMapColumns * kCellPixels + 1, kMapRows * kCellPixels + 1);
  cairo_stroke(cr);
  // Rows and columns numbered as the editor counts them: 1 and every fifth.
  for (int column = 1; column <= kMapColumns; ++column) {
    if (column == 1 || column % 5 == 0) {
      // One-digit numbers sit 3 pixels further right than two-digit ones, so both land near the
      // middle of their column.
      words.Add(CellX(column) + (column < 10 ? 8 : 5), kMapTop - 8, 10, std::to_string(column), false, kMutedInk);
    }
  }
  for (int row = 1; row <= kMapRows; ++row) {
    if (row == 1 || row % 5 == 0) {
      words.Add(row < 10 ? 14 : 8, CellY(row) + 16, 10, std::to_string(row), false, kMutedInk);
    }
  }
}

// The legend: the lake, the depths, the covers and the fish, top to bottom.
void DrawLegend(cairo_t* cr, const LakePicture& picture, Words& words) {
  constexpr double kSwatch = 16;
  constexpr double kLine = 19;
  constexpr double kColumnWidth = 140;
  const double left = kLegendLeft;
  double y = kMapTop + 4;
  const LakeMapRecord& lake = picture.lake;

  words.Add(left, y + 12, 17, LakeNameText(lake), true);
  y += 26;
  words.Add(left, y + 12, 12, LakeTypeText(lake));
  y += kLine;
  SetColour(cr, kBoatColour);
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, left + 1, y + 1, kSwatch - 2, kSwatch - 2);
  cairo_stroke(cr);
  words.Add(left + kSwatch + 6, y + 12, 12, "Boat start: " + BoatStartText(lake));
  y += kLine + 8;

  // Two columns of entries, each a swatch drawn by `swatch` and its words.
  const auto columns = [&](int count, const auto& swatch, const auto& label) {
    for (int entry = 0; entry < count; ++entry) {
      // Entries alternate between the two columns, so entry 5 goes in the right column of the
      // third row. Afterwards y moves past ceil(count / 2) rows plus an 8-pixel gap: 7 rows and
      // 141 pixels for the 13 covers.
      const double x = left + (entry % 2) * kColumnWidth;
      const double top = y + (entry / 2) * kLine;
      swatch(entry, x, top);
      words.Add(x + kSwatch + 6, top + 12, 11, label(entry));
    }
    y += ((count + 1) / 2) * kLine + 8;
  };

  words.Add(left, y + 12, 13, "Depth", true);
  y += kLine;
  columns(
      10,
      [&](int entry, double x, double top) {
        // Entries 0 to 7 are the depth shades, 8 is land, and 9 is the unknown colour hatched like
        // the unknown cover.
        const Rgb colour = entry < 8 ? WaterShade(static_cast<unsigned>(entry)) : entry == 8 ? kLandColour : kUnknownColour;
        FillSquare(cr, colour, x, top, kSwatch);
        if (entry == 9) DrawCover(cr, Cover::Unknown, x, top, kSwatch);
      },
      [](int entry) {
        if (entry == 8) return std::string("Land");
        if (entry == 9) return std::string("Unknown code");
        return std::to_string(DepthOfCode(static_cast<unsigned>(entry))) + " ft";
      });

  words.Add(left, y + 12, 13, "Cover", true);
  words.Add(left + 50, y + 12, 10, "(faint: bottom under open water)", false, kMutedInk);
  y += kLine;
  constexpr std::array<Cover, 13> kCovers = {
      Cover::LilyPads,     Cover::LilyPadStems,   Cover::WeedBed,        Cover::SubmergedWeeds, Cover::StandingTimber,
      Cover::SubmergedTimber, Cover::BoatDock,    Cover::WoodenPilings,  Cover::BrushPile,      Cover::SubmergedBrush,
      Cover::RockyBottom,  Cover::LargeBoulders,  Cover::Unknown};
  columns(
      static_cast<int>(kCovers.size()),
      [&](int entry, double x, double top) {
        // Each cover swatch sits on the water shade of depth code 2, so it is seen on water as in
        // the map.
        FillSquare(cr, WaterShade(2), x, top, kSwatch);
        DrawCover(cr, kCovers[static_cast<std::size_t>(entry)], x, top, kSwatch);
      },
      [&](int entry) { return std::string(CoverName(kCovers[static_cast<std::size_t>(entry)])); });

  words.Add(left, y + 12, 13, "Fish", true);
  y += kLine;
  // Without a fish population, the legend ends with the name of the file that was not found.
  if (!picture.fish) {
    words.Add(left, y + 12, 12, "No fish file (" + picture.fishFileName + ")");
    return;
  }
  const FishCounts counts = CountFish(lake, *picture.fish);
  const auto entry = [&](Rgb colour, const std::string& text) {
    Disk(cr, left + kSwatch / 2, y + kSwatch / 2, 6);
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    SetColour(cr, kMarkOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    words.Add(left + kSwatch + 6, y + 12, 12, text);
    y += kLine;
  };
  for (int species = 1; species <= kSpeciesCount; ++species) {
    // Only species with at least one fish are listed; bySpecies is indexed by species number from
    // 1.
    const int count = counts.bySpecies[species];
    if (count > 0) {
      entry(SpeciesColour(species),
            std::to_string(count) + "  " + std::string(kBulletinSpeciesNames[static_cast<std::size_t>(species)]));
    }
  }
  if (counts.unknownSpecies > 0) entry(kUnknownSpeciesColour, std::to_string(counts.unknownSpecies) + "  of unknown species");
  y += 4;
  words.Add(left, y + 12, 12, std::to_string(counts.total) + " fish in " + picture.fishFileName, true);
  y += kLine;
  if (counts.onLand > 0) {
    words.Add(left, y + 12, 12, std::to_string(counts.onLand) + " on land", false, kHatch);
    y += kLine;
  }
  if (counts.offMap > 0) {
    words.Add(left, y + 12, 12, std::to_string(counts.offMap) + " off the map (not drawn)", false, kHatch);
    y += kLine;
  }
  words.Add(left, y + 12, 10, "Up to 16 marks a cell; a white + says there are more", false, kMutedInk);
}

// A cairo failure becomes an IoError naming the picture: ENOMEM for lack of memory, EIO for any
// other status.
void CheckStatus(cairo_status_t status, const std::string& pictureName) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw IoError(status == CAIRO_STATUS_NO_MEMORY ? ENOMEM : EIO, pictureName,
                  std::string("cannot draw the picture: ") + cairo_status_to_string(status));
  }
}

// Cairo's write callback. The closure is the output vector, and each chunk is appended, so the PNG
// builds up in memory.
cairo_status_t AppendToVector(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::uint8_t> PngPicture(const LakePicture& picture, const std::string& pictureName) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight),
                        &cairo_surface_destroy);
  CheckStatus(cairo_surface_status(surface.get()), pictureName);
  Words words;
  {
    // The drawing context is destroyed at the end of this block, before the words get their own
    // context and before the surface is flushed.
    const Context cr(cairo_create(surface.get()), &cairo_destroy);
    // The paper fill covers the whole surface, since the square's side is the larger of its width
    // and height.
    FillSquare(cr.get(), kPaper, 0, 0, std::max(kPictureWidth, kPictureHeight));
    DrawMap(cr.get(), picture, words);
    DrawLegend(cr.get(), picture, words);
    // Status is checked once after all drawing, because cairo keeps the first error on the
    // context.
    CheckStatus(cairo_status(cr.get()), pictureName);
  }
  words.Draw(surface.get());
  cairo_surface_flush(surface.get());

  std::vector<std::uint8_t> png;
  CheckStatus(cairo_surface_write_to_png_stream(surface.get(), &AppendToVector, &png), pictureName);
  // Cairo and fontconfig keep the fonts of the legend for the life of the program; one
  // picture is drawn in a run, so they are let go here rather than left to the exit (where
  // the leak checker of a sanitizer build would count them).
  surface.reset();
  cairo_debug_reset_static_data();
  FcFini();
  auto facts = PictureFacts(picture);
  facts.emplace_back("Cell size", std::to_string(kCellPixels));
  facts.emplace_back("Map origin", std::to_string(kMapLeft) + " " + std::to_string(kMapTop));
  // The picture's facts, with the cell size and map origin added, go into the PNG as text entries.
  return WithTextEntries(png, facts);
}

}  // namespace mirelund
