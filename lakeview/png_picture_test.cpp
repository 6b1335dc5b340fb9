/*
 * Checks PngPicture by decoding its bytes with Cairo's own PNG reader, then comparing the
 * picture's size and the middle pixel of chosen cells with the colours the map should give them. A
 * second test reads the text entries back and compares the legend's counts and the geometry. A
 * third feeds scrambled, out-of-range values and only asks for a valid PNG of the full width.
 * DecodedPng streams the vector into Cairo through ReadPart and keeps only the decoded surface.
 */
#include "lakeview/png_picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "lakeview/png_text.h"
#include "tests/support/png_text_entries.h"

namespace mirelund {
namespace {

// A PNG decoded by Cairo's own reader: its size and the colour of a pixel.
class DecodedPng {
 public:
  // Cairo pulls the PNG in pieces through ReadPart, with this object as its closure; at_ counts
  // the bytes handed out so far, and bytes_ is read only while this constructor runs.
  explicit DecodedPng(const std::vector<std::uint8_t>& png) : bytes_(png) {
    surface_.reset(cairo_image_surface_create_from_png_stream(&ReadPart, this));
  }
  // A stream that ran short, or bytes Cairo cannot decode, leave the surface in an error status;
  // the other methods assume Valid.
  bool Valid() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_.get()); }
  int Height() const { return cairo_image_surface_get_height(surface_.get()); }
  Rgb Pixel(int x, int y) const {
    // Rows of a Cairo image surface lie stride bytes apart, and each pixel is one 32-bit ARGB word
    // in the machine's byte order.
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb = 0;
    // Copying the word into a uint32 reads it in host order, so the shifts by 16, 8 and 0 give
    // red, green and blue on any byte order; alpha is dropped.
    std::memcpy(&argb, row + 4 * x, 4);
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
  }
  // The middle pixel of a cell.
  Rgb CellMiddle(int row, int column) const {
    // For cell (8, 20): x = 30 + 19 * 24 + 12 = 498, y = 26 + 7 * 24 + 12 = 206.
    return Pixel(kMapLeft + (column - 1) * kCellPixels + kCellPixels / 2, kMapTop + (row - 1) * kCellPixels + kCellPixels / 2);
  }

 private:
  static cairo_status_t ReadPart(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<DecodedPng*>(closure);
    // at_ grows only by lengths already checked against the size, so the subtraction never wraps;
    // a request past the end fails whole rather than copying part.
    if (self->bytes_.size() - self->at_ < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, self->bytes_.data() + self->at_, length);
    self->at_ += length;
    return CAIRO_STATUS_SUCCESS;
  }
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_{nullptr, &cairo_surface_destroy};
};

LakePicture TestPicture() {
  LakePicture picture;
  picture.lake = LakeMapRecord::NewLake();
  picture.lake.lakeName.SetText("Pixel Pond");
  picture.lake.lakeType = 3;
  picture.lake.CellAt(8, 20) = MakeCell(7, 0, 0, 10);   // 40 ft, nothing on it
  picture.lake.CellAt(9, 20) = MakeCell(0, 0, 0, 10);   // 5 ft
  picture.lake.CellAt(12, 12) = MakeCell(3, 0, 0, 10);  // one walleye
  picture.lake.boatStart = static_cast<std::uint16_t>(CellIndex(15, 30));
  picture.fishFileName = "FISHDAT.PIX";
  picture.fish = FishPopulation{};
  picture.fish->slots[0] = {static_cast<std::uint16_t>(CellIndex(12, 12)), 0x21, 20, 2};
  picture.fish->slots[1] = {static_cast<std::uint16_t>(CellIndex(15, 30)), 0x21, 20, 1};  // under the boat
  // Index 1250 lies beyond the 30 x 40 = 1200 cells of the map.
  picture.fish->slots[7] = {1250, 0x21, 20, 1};                                          // off the map
  return picture;
}

TEST(PngPicture, DecodesToThePictureSizeWithLandDepthFishAndBoatWhereTheyAre) {
  const DecodedPng png(PngPicture(TestPicture(), "pond.png"));
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.Width(), kPictureWidth);
  EXPECT_EQ(png.Height(), kPictureHeight);
  EXPECT_EQ(png.CellMiddle(1, 1), kLandColour);
  EXPECT_EQ(png.CellMiddle(8, 20), WaterShade(7));
  EXPECT_EQ(png.CellMiddle(9, 20), WaterShade(0));
  EXPECT_EQ(png.CellMiddle(12, 12), SpeciesColour(2));
  // Cell (15, 30) holds both the boat and a fish, and the boat's colour is what shows.
  EXPECT_EQ(png.CellMiddle(15, 30), kBoatColour);
}

TEST(PngPicture, TheLegendsCountsAndTheGeometryAreTextEntries) {
  const auto entries = TextEntriesOf(PngPicture(TestPicture(), "pond.png"));
  const std::map<std::string, std::string> facts(entries.begin(), entries.end());
  EXPECT_EQ(facts.at("Lake name"), "Pixel Pond");
  EXPECT_EQ(facts.at("Lake type"), "3");
  // All three fish count here, but the one off the map appears in neither species line below.
  EXPECT_EQ(facts.at("Fish"), "3");
  EXPECT_EQ(facts.at("Fish Walleye"), "1");
  EXPECT_EQ(facts.at("Fish Largemouth Bass"), "1");
  EXPECT_EQ(facts.at("Fish off the map"), "1");
  EXPECT_EQ(facts.at("Cell size"), std::to_string(kCellPixels));
  EXPECT_EQ(facts.at("Map origin"), std::to_string(kMapLeft) + " " + std::to_string(kMapTop));
}

TEST(PngPicture, CodesTheEditorNeverWritesAndAnEmptyNameStillMakeAPicture) {
  LakePicture picture = TestPicture();
  // Each cell code is scrambled, so cells carry codes outside the editor's range.
  for (std::uint16_t& cell : picture.lake.cells) cell = static_cast<std::uint16_t>(cell * 7919u + 13u);
  picture.lake.lakeName.raw.fill(0xFF);
  picture.lake.lakeType = 0;
  picture.lake.boatStart = 0;
  for (std::size_t slot = 0; slot < picture.fish->slots.size(); ++slot) {
    // Every third slot points at cell 600, the rest at their own slot number, with species and
    // size fields at their largest values.
    picture.fish->slots[slot] = {static_cast<std::uint16_t>(slot % 3 == 0 ? 600 : slot), 0xFFFF, 255,
                                 static_cast<std::uint8_t>(slot)};
  }
  const DecodedPng png(PngPicture(picture, "odd.png"));
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.Width(), kPictureWidth);
}

}  // namespace
}  // namespace mirelund
