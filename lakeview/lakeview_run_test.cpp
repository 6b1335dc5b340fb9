/*
 * Tests the lakeview command line and file handling with real argument vectors and files in a
 * temporary folder. It checks which lines are accepted and with what exit code and output. It
 * checks what each broken or missing file throws and which path the error names. It also checks
 * that a map is read by its fixed record, that the fish file is found in any case, and that a
 * failed write leaves the folder empty.
 */
#include "lakeview/lakeview_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "tests/support/expect_io_error.h"
#include "tests/support/temporary_directory.h"

namespace mirelund {
namespace {

// Zero bytes of the given length, used as file contents where only the size matters.
std::string Blank(std::size_t size) { return std::string(size, '\0'); }

// Arguments as main receives them, the program's name first.
struct Arguments {
  // The program name goes in first, and the pointers are taken after that. Taking them before the
  // insert would leave them pointing into strings the insert may move.
  explicit Arguments(std::vector<std::string> words) : strings(std::move(words)) {
    strings.insert(strings.begin(), "lakeview");
    for (std::string& word : strings) pointers.push_back(word.data());
  }
  int Count() const { return static_cast<int>(pointers.size()); }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

TEST(ParseLakeviewArguments, OptionsInAnyOrderAndEveryWrongLineEndsWithTheUsage) {
  const struct {
    std::vector<std::string> words;
    // The exit code: 0 for help, version and good lines, 64 for wrong ones.
    int code;
    // Whether a request comes back to be drawn.
    bool run;
    std::string_view said;  // the start of what standard output or standard error shows
  } cases[] = {
      {{"LAKEMAP.ABC", "-o", "abc.png"}, 0, true, ""},
      {{"--ans", "abc.ans", "LAKEMAP.ABC", "-o", "abc.png"}, 0, true, ""},
      {{"--help"}, 0, false, "Usage: lakeview"},
      {{"LAKEMAP.ABC", "--version"}, 0, false, "lakeview (Mirelund support programs)"},
      {{"LAKEMAP.ABC", "--bogus"}, 64, false, "lakeview: unknown argument: --bogus"},
      {{"LAKEMAP.ABC", "LAKEMAP.DEF", "-o", "x.png"}, 64, false, "lakeview: unknown argument: LAKEMAP.DEF"},
      {{"LAKEMAP.ABC"}, 64, false, "lakeview: no picture asked for"},
      {{"-o", "abc.png"}, 64, false, "lakeview: no lake map given"},
      {{"LAKEMAP.ABC", "-o"}, 64, false, "lakeview: an option needs a file name: -o"},
      {{"LAKEMAP.ABC", "--ans"}, 64, false, "lakeview: an option needs a file name: --ans"},
      {{"LAKEMAP.ABC", "-xo", "abc.png"}, 64, false, "lakeview: unknown argument: -x"},
      {{}, 64, false, "lakeview: no lake map given"},
      // --help and --version win wherever they stand, whatever else is wrong.
      {{"--bogus", "--help"}, 0, false, "Usage: lakeview"},
      {{"a", "b", "c", "--version"}, 0, false, "lakeview (Mirelund support programs)"},
      // The forms of getopt_long.
      {{"LAKEMAP.ABC", "--ans=abc.ans"}, 0, true, ""},
      {{"-oabc.png", "LAKEMAP.ABC"}, 0, true, ""},
      {{"--output", "abc.png", "--", "-LAKEMAP.ABC"}, 0, true, ""},
  };
  for (const auto& [words, code, run, said] : cases) {
    SCOPED_TRACE(testing::PrintToString(words));
    Arguments arguments(words);
    std::ostringstream out, err;
    const ParsedCommandLine parsed = ParseLakeviewArguments(arguments.Count(), arguments.pointers.data(), out, err);
    EXPECT_EQ(parsed.exitCode, code);
    EXPECT_EQ(parsed.request.has_value(), run);
    // With exit code 0 the text is looked for on out, with 64 on err; an empty `said` matches
    // anything.
    EXPECT_TRUE((code == 0 ? out : err).str().starts_with(said)) << out.str() << err.str();
    // Every refusal must carry the whole usage text on err.
    if (code == 64) {
      EXPECT_NE(err.str().find(kLakeviewUsage), std::string::npos);
    }
  }
  // The same request in three spellings: option values given separately or joined, and `--` before
  // the map.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--ans", "abc.ans", "maps/LAKEMAP.ABC", "-o", "abc.png"},
        std::vector<std::string>{"--ans=abc.ans", "maps/LAKEMAP.ABC", "-oabc.png"},
        std::vector<std::string>{"--output=abc.png", "--ans", "abc.ans", "--", "maps/LAKEMAP.ABC"}}) {
    Arguments both(words);
    std::ostringstream out, err;
    const auto request = ParseLakeviewArguments(both.Count(), both.pointers.data(), out, err).request;
    ASSERT_TRUE(request) << err.str();
    EXPECT_EQ(request->mapPath, "maps/LAKEMAP.ABC");
    EXPECT_EQ(request->pngPath, "abc.png");
    EXPECT_EQ(request->ansPath, "abc.ans");
  }
  Arguments dashed({"--output", "abc.png", "--", "-LAKEMAP.ABC"});
  std::ostringstream out, err;
  EXPECT_EQ(ParseLakeviewArguments(dashed.Count(), dashed.pointers.data(), out, err).request->mapPath, "-LAKEMAP.ABC")
      << "after --, an argument with a dash is the map";
}

TEST(ReadLakePicture, BrokenFilesEndInTheErrorReportNamingTheFile) {
  const struct {
    std::string what;
    std::function<void(const TemporaryDirectory&)> make;
    int code;
    std::string file;
  } cases[] = {
      {"short map", [](const TemporaryDirectory& d) { d.WriteFile("LAKEMAP.ABC", Blank(2429)); }, kErrorShortRead,
       "LAKEMAP.ABC"},
      {"short fish file",
       [](const TemporaryDirectory& d) {
         // A map of full size, so the read goes on to the fish file.
         d.WriteFile("LAKEMAP.ABC", Blank(2430));
         // The fish file is in lower case and one byte short, and the error must name it as it is
         // spelled on disk.
         d.WriteFile("fishdat.abc", Blank(8999));
       },
       kErrorShortRead, "fishdat.abc"},
      {"folder in place of the map",
       [](const TemporaryDirectory& d) { std::filesystem::create_directory(d.Path() / "LAKEMAP.ABC"); }, EISDIR,
       "LAKEMAP.ABC"},
      {"folder in place of the fish file",
       [](const TemporaryDirectory& d) {
         d.WriteFile("LAKEMAP.ABC", Blank(2430));
         std::filesystem::create_directory(d.Path() / "FISHDAT.ABC");
       },
       EISDIR, "FISHDAT.ABC"},
      {"missing map", [](const TemporaryDirectory&) {}, ENOENT, "LAKEMAP.ABC"},
  };
  for (const auto& [what, make, code, file] : cases) {
    SCOPED_TRACE(what);
    const TemporaryDirectory directory;
    make(directory);
    // Every case reads the same upper-case map path. Each must throw with the given code and name
    // the given file in the folder.
    ExpectIoError([&] { ReadLakePicture((directory.Path() / "LAKEMAP.ABC").string()); }, code,
                  (directory.Path() / file).string());
  }
}

TEST(ReadLakePicture, TheMapsFirst2430BytesAndTheFishFileInAnyCase) {
  const TemporaryDirectory directory;
  LakeMapRecord lake = LakeMapRecord::NewLake();
  lake.lakeName.SetText("Long File");
  const auto bytes = lake.Encode();
  // The bytes past the record are ignored. The file on disk is in lower case while the path asks
  // for upper case.
  directory.WriteFile("lakemap.abc", std::string(bytes.begin(), bytes.end()) + "tail bytes");
  const std::string path = (directory.Path() / "LAKEMAP.ABC").string();
  LakePicture picture = ReadLakePicture(path);
  EXPECT_EQ(picture.lake, lake);
  EXPECT_FALSE(picture.fish);
  // With no fish file the name is still set, so the picture can say which file was missing.
  EXPECT_EQ(picture.fishFileName, "FISHDAT.ABC");

  FishPopulation fish;
  fish.slots[4] = {100, 0x21, 10, 3};
  const auto fishBytes = fish.Encode();
  directory.WriteBytes("FishDat.Abc", fishBytes);
  picture = ReadLakePicture(path);
  ASSERT_TRUE(picture.fish);
  EXPECT_EQ(*picture.fish, fish);
  // The name given back is the one on disk, not the one built from the map's name.
  EXPECT_EQ(picture.fishFileName, "FishDat.Abc");
}

TEST(WritePicture, AFailedWriteLeavesNothingAndNamesThePath) {
  const TemporaryDirectory directory;
  const std::string missingFolder = (directory.Path() / "no" / "abc.png").string();
  // A folder that does not exist fails with ENOENT.
  ExpectIoError([&] { WritePicture(missingFolder, std::vector<std::uint8_t>{1, 2, 3}); }, ENOENT, missingFolder);
  // ".." names a folder, so writing to it fails with EISDIR.
  const std::string folderName = (directory.Path() / "..").string();
  ExpectIoError([&] { WritePicture(folderName, std::vector<std::uint8_t>{1}); }, EISDIR, folderName);
  // The folder is made readable and searchable for its owner only, so no new file can be made in
  // it.
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(directory.Path().c_str(), W_OK) != 0) {  // root may write anyway
    const std::string readOnly = (directory.Path() / "abc.png").string();
    ExpectIoError([&] { WritePicture(readOnly, std::vector<std::uint8_t>{1}); }, EACCES, readOnly);
  }
  // Rights are restored so the folder can be listed and removed. The emptiness check shows that no
  // scratch file was left by any failed write.
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
}

}  // namespace
}  // namespace mirelund
