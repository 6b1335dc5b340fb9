// make_fuzz_seeds <source folder> <seed folder>: the seed inputs of every fuzz target, one
// folder each, made from the sample game directory (examples/game) and the inputs the unit
// tests use. The fish files are those a maintenance run leaves for the sample lakes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_directory.h"
#include "common/lake_files.h"
#include "common/lake_map.h"
#include "common/line_console.h"
#include "common/player.h"
#include "common/random.h"
#include "common/tournament.h"
#include "doorcfg/door_config.h"
#include "fuzz/fuzz_support.h"
#include "nightmaint/lake_job.h"
#include "tests/support/temporary_directory.h"

namespace mirelund::fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies each char of the text as one byte, with no terminating zero added; chars above 0x7F keep
// their byte values through the conversion.
Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes each seed as the file root/target/name, so every fuzz target gets its own folder under
// the seed folder; the root path is its only state.
class SeedWriter {
 public:
  explicit SeedWriter(fs::path root) : root_(std::move(root)) {}

  void Add(const std::string& target, const std::string& name, const Bytes& bytes) const {
    // Runs on every Add; create_directories does nothing for a folder that already exists, so the
    // first seed of a target makes its folder.
    fs::create_directories(root_ / target);
    WriteFile(root_ / target / name, bytes);
  }

 private:
  fs::path root_;
};

// The fish file a maintenance run leaves for a lake map.
Bytes FishFileOf(const Bytes& lakeMap, std::uint64_t seed) {
  // The lake is written under LAKEMAP.SEE in a scratch folder so that MaintainLake can be given
  // that name, and the fish file is read back from FISHDAT.SEE in the same folder.
  TemporaryDirectory scratch;
  scratch.WriteBytes("LAKEMAP.SEE", lakeMap);
  GameDirectory directory(scratch.Path());
  std::ostringstream output;
  LineConsole console(output, false);
  Random random(seed);
  // A fixed date rather than the clock, so the run does not depend on the day the seeds are made.
  MaintenanceRun run{directory, console, random, GameDate{2026, 12, 5, 6}, 2};
  FishPopulation population;
  MaintainLake(run, "LAKEMAP.SEE", population);
  return directory.ReadAll("FISHDAT.SEE");
}

// The key sequences of the terminals the decoder knows, and keys typed by hand.
const std::vector<std::vector<std::string>> kKeyBursts = {
    {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOD", "\x1b[1;5C"},
    {"\x1bOP", "\x1bOS", "\x1b[1;2P", "\x1b[[A", "\x1b[[E", "\x1b[11~", "\x1b[14~", "\x1b[15~", "\x1b[21;5~"},
    {"\x1b[21$", "\x1b[21^", "\x1b[H", "\x1b[F", "\x1bOH", "\x1b[1~", "\x1b[4~", "\x1b[7~", "\x1b[2~", "\x1b[6~"},
    {"\x1b[K", "\x1b[@", "\x1b[V", "\x1b[U", "\x7f", "\x08", "\r", "\x1bOM", "aQ1"},
    {"\x1b", "\x1bq", "\x1b\x1b", "\x1b\x1b[A", "\x1b[Ax\x1bOP", "\x1b[99~a", "\x1b[5;5G", "\x1b[", "\x1bO"},
    {"\x1b[" + std::string(40, '1') + "~z", "\x1b", "[2", "1~"},
    {"\xc3\xa9", "\xe2\x96\x91", "\xe2\x82\xac" "a", "\xf0\x9f\x98\x80", "\xc3" "a", "\xff\xfe", "\x82\xb0"},
};

// Keys of the lake editor: past the title screen, Enter on the first lake of the list, then
// moves, paint, the boxes and maps, saves, a new lake, and the end.
const std::string kDown = std::string(1, '\0') + "\x50";
// An arrow key is sent as a zero byte and then its scan code, the pair DoCommand reads as an
// extended key.
const std::string kRight = std::string(1, '\0') + "\x4d";
// Scan code 58 plus the key number: F1 gives 59 and F10 gives 68.
std::string FunctionKey(int number) { return std::string(1, '\0') + static_cast<char>(58 + number); }
// Each string is one lake_editor seed's key file. "x" passes the title screen, since any key does,
// and "\r" takes the first lake of the list.
const std::vector<std::string> kEditorKeys = {
    "x\r" + kDown + kDown + kRight + "a3b" + FunctionKey(9) + FunctionKey(10) + "y",
    "x\r" + FunctionKey(1) + "x" + FunctionKey(2) + "Deep Pond\r" + FunctionKey(3) + "7\r" + FunctionKey(4) + "4x5xx",
    "x\r" + FunctionKey(5) + "2" + FunctionKey(6) + "c" + FunctionKey(8) + "\0\x48\rNEW\ry" + FunctionKey(10) + "n",
};

// The seed's first byte is 1 for the raw code page and 0 otherwise. Then each burst follows as one
// length byte and its bytes. The longest burst here is 2 + 40 + 2 = 44 bytes, well inside the
// one-byte length.
Bytes KeySeed(bool rawCodePage, const std::vector<std::string>& bursts) {
  Bytes seed{static_cast<std::uint8_t>(rawCodePage ? 1 : 0)};
  for (const std::string& burst : bursts) {
    // The cast keeps only the low eight bits of the length, so a burst of 256 bytes or more would
    // be given a wrong length.
    seed.push_back(static_cast<std::uint8_t>(burst.size()));
    seed.insert(seed.end(), burst.begin(), burst.end());
  }
  return seed;
}

// Bytes of a small generator: the renderer's target makes its screens of any bytes.
Bytes ScrambledBytes(std::size_t count, std::uint32_t state) {
  // A linear congruential step per byte, wrapping modulo 2^32 in unsigned arithmetic. Each byte is
  // bits 16 to 23 of the new state. For state 64, the step gives 1905511289, and 1905511289 >> 16
  // = 29075, whose low byte is 147.
  Bytes bytes(count);
  for (std::uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

void MakeSeeds(const fs::path& source, const SeedWriter& seeds) {
  const GameDirectory game(source / "examples" / "game");
  const Bytes players = game.ReadAll("PLAYER.DAT");
  const Bytes tournament = game.ReadAll("TOURMENT.DAT");
  const Bytes recordFish = game.ReadAll("score.dat");
  const Bytes news = game.ReadAll("FISHNEWS.DAT");

  // One lake each, and its fish.
  std::uint8_t settings = 0;
  // The counter serves both as the random seed of the lake's fish file and as the lake_job
  // settings byte, so each lake found gets a different value.
  for (const std::string& lakeFile : FindLakeMapFiles(game, 20)) {
    const Bytes lake = game.ReadAll(lakeFile);
    // The fish file is made by a real maintenance run over this lake, so it matches the lake.
    const Bytes fish = FishFileOf(lake, settings);
    seeds.Add("lake_map", lakeFile, lake);
    seeds.Add("fish_file", FishFileName(LakeTagOf(lakeFile)), fish);
    // JoinFiles puts the settings byte first and then the files, the layout SplitIntoFiles takes
    // apart in the fuzz targets.
    seeds.Add("lake_job", lakeFile, JoinFiles(settings, {lake, fish}));
    // A second lake_job seed with no fish file at all and bit 3 set in its settings byte.
    seeds.Add("lake_job", lakeFile + ".new", JoinFiles(static_cast<std::uint8_t>(settings | 8), {lake, std::nullopt}));
    // Settings byte 0, since the lake_picture target does not read it.
    seeds.Add("lake_picture", lakeFile, JoinFiles(0, {lake, fish}));
    // Only the first two lakes found get editor seeds, three key files each.
    if (settings < 2) {
      for (std::size_t i = 0; i < kEditorKeys.size(); ++i) {
        seeds.Add("lake_editor", lakeFile + ".keys" + std::to_string(i), JoinFiles(0, {lake, FromText(kEditorKeys[i])}));
      }
    }
    ++settings;
  }
  // Lake texts: the sample lakes' drawings.
  for (const auto& entry : fs::directory_iterator(source / "examples" / "lakes")) {
    // A GameDirectory over the entry's own folder, so that ReadAll can be given the bare file
    // name; each file becomes a lake_text seed under its own name.
    const GameDirectory lakes(entry.path().parent_path());
    seeds.Add("lake_text", entry.path().filename().string(), lakes.ReadAll(entry.path().filename().string()));
  }
  const LakeMapBytes newLake = LakeMapRecord::NewLake().Encode();
  seeds.Add("lake_map", "new_lake", Bytes(newLake.begin(), newLake.end()));
  // Exactly kFishPopulationSize zero bytes: the smallest fish file the lake_picture target does
  // not count as short.
  seeds.Add("fish_file", "empty", Bytes(kFishPopulationSize, 0));

  // The player file as the game leaves it, one with a player marked for removal, a header alone.
  Bytes marked = players;
  // The third record's first two bytes become a one-character name "#", the name the player_file
  // target checks as a removal mark; the file needs at least three records for this.
  marked[2 * kPlayerRecordSize] = 1;
  marked[2 * kPlayerRecordSize + 1] = '#';
  Bytes rolled = players;
  // Sets one byte at the rollover field's offset in the first record, the header.
  rolled[player_field::kRolloverFlag] = 255;
  seeds.Add("player_file", "PLAYER.DAT", players);
  seeds.Add("player_file", "marked", marked);
  // The first record alone.
  seeds.Add("player_file", "header", Bytes(players.begin(), players.begin() + kPlayerRecordSize));

  const TournamentBytes empty = TournamentTable::AllEmpty().Encode();
  seeds.Add("tournament_file", "TOURMENT.DAT", tournament);
  // A table in which every entry is empty, encoded as a file.
  seeds.Add("tournament_file", "empty", Bytes(empty.begin(), empty.end()));
  seeds.Add("record_fish_file", "score.dat", recordFish);

  // News texts: the sample's, and the shapes the unit tests read.
  const std::string top = "    \xda" + std::string(42, '\xc4') + "\xbf";
  // Frame lines of 48 bytes each: four spaces, a corner byte, 42 repeats of one byte, and a
  // closing corner byte.
  const std::string bottom = "    \xc0" + std::string(42, '\xc4') + "\xd9";
  // The news shapes range from an empty text to texts with LF-only line ends, 0x1A bytes inside or
  // at the end, a 90-byte line, and several boxes in a row.
  const std::vector<std::string> newsTexts = {
      "",
      bottom + "\r\n" + bottom + "\r\n",
      "abcd\xc0 news line of the door\r\n",
      "\xc0\xc0\xc0\xc0\r\n",
      bottom + "\n" + bottom,
      bottom + "\r\n\x1a" + bottom + "\r\n",
      std::string(90, 'x') + "\r\n" + bottom,
      "New Mirelund Herald\r\n\r\n\r\n" + top + "\r\n" + bottom + "\r\n\r\n" + top + "\r\n" + bottom + "\r\n" + top +
          "\r\n" + bottom + "\r\nlast\x1a",
  };
  seeds.Add("news_file", "FISHNEWS.DAT", news);
  for (std::size_t i = 0; i < newsTexts.size(); ++i) seeds.Add("news_file", "text" + std::to_string(i), FromText(newsTexts[i]));

  // Configuration files: the sample's, the one doorcfg writes, and the shapes the tests read.
  const std::vector<std::string> configTexts = {
      ConfigFileText(DoorConfig{}),
      "My BBS\nY\nN\n30\n",
      ";remark\r\n\r\nYes\rNo\r\n9999 minutes\r\nextra\r\n",
      "Name\x1a\r\nY\r\n",
      std::string(100, 'B') + "\r\n" + std::string(5, 'Y'),
  };
  seeds.Add("door_config", "PLINE.CFG", game.ReadAll("PLINE.CFG"));
  for (std::size_t i = 0; i < configTexts.size(); ++i) seeds.Add("door_config", "text" + std::to_string(i), FromText(configTexts[i]));

  // Keys for the configuration editor; the first seed has no keys at all.
  const std::vector<std::string> configKeys = {"", "1Lakeside\r234\r90\r", "1\r4123456\x08\r22", "1;remark\r"};
  for (std::size_t i = 0; i < configKeys.size(); ++i) {
    seeds.Add("door_config_editor", "keys" + std::to_string(i), JoinFiles(0, {game.ReadAll("PLINE.CFG"), FromText(configKeys[i])}));
  }
  // The configuration file is absent, and only the keys are given.
  seeds.Add("door_config_editor", "no_file", JoinFiles(0, {std::nullopt, FromText(configKeys[1])}));

  // Every burst list is seeded twice, with the first byte 0 (named utf8) and with 1 (named cp437).
  for (std::size_t i = 0; i < kKeyBursts.size(); ++i) {
    seeds.Add("key_decoder", "utf8_" + std::to_string(i), KeySeed(false, kKeyBursts[i]));
    seeds.Add("key_decoder", "cp437_" + std::to_string(i), KeySeed(true, kKeyBursts[i]));
  }

  // Three sizes by two encodings give six seeds; each stream starts from size + encoding, so no
  // two are alike.
  for (const std::size_t size : {64u, 256u, 1024u}) {
    for (const std::uint8_t encoding : {0, 1}) {
      Bytes bytes = ScrambledBytes(size, static_cast<std::uint32_t>(size + encoding));
      // The first byte is overwritten with the encoding, whatever the generator gave.
      bytes[0] = encoding;
      seeds.Add("frame_renderer", "screens_" + std::to_string(size) + "_" + std::to_string(encoding), bytes);
    }
  }

  seeds.Add("daily_jobs", "sample", JoinFiles(0, {players, tournament, news}));
  seeds.Add("daily_jobs", "rolled", JoinFiles(1, {rolled, tournament, news}));
  // Settings byte 10, with bits 1 and 3 set, over the player file that has a marked player.
  seeds.Add("daily_jobs", "marked_lower_case", JoinFiles(8 | 2, {marked, tournament, news}));
  // All three files are absent.
  seeds.Add("daily_jobs", "new_game", JoinFiles(0, {std::nullopt, std::nullopt, std::nullopt}));

  seeds.Add("bulletins", "sample", JoinFiles(0, {tournament, recordFish}));
  // Settings byte 8 with the all-empty tournament table.
  seeds.Add("bulletins", "lower_case", JoinFiles(8, {Bytes(empty.begin(), empty.end()), recordFish}));
}

}  // namespace
}  // namespace mirelund::fuzz

// Exits with 2 on a wrong argument count, with 1 after any std::exception from making the seeds,
// and with 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_fuzz_seeds <source folder> <seed folder>\n";
    return 2;
  }
  try {
    // Both arguments are turned into paths; the SeedWriter temporary lives until MakeSeeds
    // returns.
    mirelund::fuzz::MakeSeeds(argv[1], mirelund::fuzz::SeedWriter(argv[2]));
  } catch (const std::exception& error) {
    std::cerr << "make_fuzz_seeds: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
