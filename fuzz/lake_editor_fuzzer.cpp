// The lake editor, whole, on a fuzzed lake map and fuzzed keys in a scratch game directory:
// the list reads the map's header, Enter loads it, and the keys paint, open the boxes and
// maps, save, create other lakes and quit, until they run out. Input: a settings byte (not
// used yet), then the lake map LAKEMAP.FUZ and the keys, one byte per key press (an extended
// key is 0 and its scan code), see SplitIntoFiles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/game_directory.h"
#include "common/lake_map.h"
#include "console/crt.h"
#include "console/headless_console.h"
#include "fuzz/fuzz_support.h"
#include "lakeedit/lake_editor.h"
#include "lakeedit/lake_save.h"

namespace mirelund::fuzz {
namespace {

constexpr const char* kLakeMapName = "LAKEMAP.FUZ";

// A map the editor saved: the record prepared as every save prepares it (so preparing it
// again changes nothing), and the bytes after the record as the file had them.
void CheckSavedMap(const std::vector<std::uint8_t>& saved, const std::vector<std::uint8_t>& before) {
  Expect(saved.size() == before.size() && std::equal(before.begin() + kLakeMapRecordSize, before.end(),
                                                     saved.begin() + kLakeMapRecordSize),
         "a save keeps the bytes after the record");
  const LakeMapRecord lake = LakeMapRecord::Decode(GameDirectory::ToRecord<kLakeMapRecordSize>(saved, kLakeMapName));
  LakeMapRecord again = lake;
  PrepareLakeForSave(again);
  Expect(again == lake, "a saved lake is prepared for the game");
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const SplitInput input = SplitIntoFiles({data, size}, 2);
  const FileBytes& map = input.files[0];
  const auto& root = ScratchDirectory::Fresh();
  if (map) WriteFile(root / kLakeMapName, *map);

  HeadlessConsole keyboard;
  if (input.files[1]) keyboard.TypeKeys(std::string(input.files[1]->begin(), input.files[1]->end()));
  Crt crt(keyboard);
  const GameDirectory directory(root);
  LakeEditor editor(crt, directory);
  try {
    Expect(editor.Run() == 0, "the editor ends with 0");
  } catch (const NoMoreKeys&) {
    // The keys ran out while the editor waited for the next one.
  }

  const auto savedName = directory.FindExisting(kLakeMapName);
  Expect(map.has_value() == savedName.has_value(), "the editor never removes a lake map");
  if (map && map->size() >= kLakeMapRecordSize) {
    const std::vector<std::uint8_t> saved = directory.ReadAll(*savedName);
    if (saved != *map) CheckSavedMap(saved, *map);
  }
  return 0;
}
