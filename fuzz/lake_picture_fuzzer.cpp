// lakeview's reading and drawing decisions on a fuzzed lake map and fish file in a scratch game
// directory: the files are read as the program reads them (a short file ends in the error
// report), the legend's counts add up, every fish mark lies inside its cell, and the ANSI
// picture keeps to its 79 columns. (The PNG is drawn by Cairo from these same marks.)
// Input: a settings byte (not used yet), then LAKEMAP.FUZ and FISHDAT.FUZ, see SplitIntoFiles.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "fuzz/fuzz_support.h"
#include "lakeview/ansi_picture.h"
#include "lakeview/lake_picture.h"
#include "lakeview/lakeview_run.h"
#include "tests/support/ansi_text.h"

namespace mirelund::fuzz {
namespace {

// The columns a line of the ANSI picture takes on the screen: its bytes less the colour codes.
void CheckAnsiLines(const std::string& picture) {
  std::size_t start = 0;
  while (start < picture.size()) {
    std::size_t end = picture.find("\r\n", start);
    if (end == std::string::npos) end = picture.size();
    const std::string shown = WithoutColours(std::string_view(picture).substr(start, end - start));
    Expect(shown.find('\x1b') == std::string::npos, "every escape starts a whole colour code");
    Expect(shown.find_first_of("\r\n") == std::string::npos, "no line end inside a line");
    Expect(shown.size() <= static_cast<std::size_t>(kAnsiWidestLine), "an ANSI line keeps to 79 columns");
    start = end + 2;
  }
  Expect(picture.ends_with("\x1b[0m\r\n") || picture.ends_with("\x1b[0m"), "the colours are reset at the end");
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const SplitInput input = SplitIntoFiles({data, size}, 2);
  const auto& directory = ScratchDirectory::Fresh();
  if (input.files[0]) WriteFile(directory / "LAKEMAP.FUZ", *input.files[0]);
  if (input.files[1]) WriteFile(directory / "FISHDAT.FUZ", *input.files[1]);

  LakePicture picture;
  try {
    picture = ReadLakePicture((directory / "LAKEMAP.FUZ").string());
  } catch (const IoError& error) {
    const bool shortMap = !input.files[0] || input.files[0]->size() < kLakeMapRecordSize;
    const bool shortFish = input.files[1] && input.files[1]->size() < kFishPopulationSize;
    Expect(shortMap || shortFish, "only a missing or short file is refused");
    return 0;
  }
  if (picture.fish) {
    const FishCounts counts = CountFish(picture.lake, *picture.fish);
    int counted = counts.unknownSpecies + counts.offMap;
    for (const int n : counts.bySpecies) counted += n;
    Expect(counted == counts.total, "every fish is counted once");
    const auto byCell = FishByCell(*picture.fish);
    for (const auto& species : byCell) {
      const auto marks = LayOutFish(species);
      Expect(marks.size() <= static_cast<std::size_t>(kMostMarksInACell), "at most 16 marks in a cell");
      Expect(species.empty() == marks.empty(), "a cell with fish has marks");
      for (const FishMark& mark : marks) {
        Expect(mark.radius > 0 && mark.x - mark.radius >= 0 && mark.x + mark.radius <= 1 &&
                   mark.y - mark.radius >= 0 && mark.y + mark.radius <= 1,
               "a fish mark lies inside its cell");
      }
    }
  }
  CheckAnsiLines(AnsiPicture(picture));
  (void)PictureFacts(picture);
  (void)SummaryLine("LAKE.PNG", picture);
  return 0;
}
