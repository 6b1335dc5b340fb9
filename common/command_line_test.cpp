/*
 * Checks how ReadCommandLine turns argument lists into Run, Help, Version or Wrong, and what
 * AnswerCommandLine then prints and returns. Each case runs the real getopt_long over a built
 * argv, so these tests also cover its reordering, grouped short options and the `--` marker.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/version.h"

namespace mirelund {
namespace {

// A command line as main receives it, the program's name first.
CommandLine Read(std::vector<std::string> words, std::span<const ProgramOption> options, std::size_t mostOperands) {
  // ReadCommandLine expects argv[0] to be the program's name.
  words.insert(words.begin(), "program");
  std::vector<char*> pointers;
  // The pointers point into `words`, which outlives the call. getopt_long may reorder these
  // pointers but never the strings.
  for (std::string& word : words) pointers.push_back(word.data());
  return ReadCommandLine(static_cast<int>(pointers.size()), pointers.data(), options, mostOperands);
}

TEST(ReadCommandLine, TheFormsOfGetoptLongAndHelpAndVersionWhereverTheyStand) {
  using Asks = CommandLine::Asks;
  // Covers each way the option table is built: a short option with a value, a long-only option
  // with a value, and a long-only flag.
  static constexpr ProgramOption kOptions[] = {{"output", 'o', true}, {"ans", '\0', true}, {"cp437", '\0', false}};
  const struct {
    std::vector<std::string> words;
    Asks asks;
    std::string wrong;
    std::vector<std::string> operands;
  } cases[] = {
      {{}, Asks::Run, "", {}},
      {{"--help"}, Asks::Help, "", {}},
      {{"extra", "--help"}, Asks::Help, "", {"extra"}},
      {{"--bogus", "--version"}, Asks::Version, "", {}},
      {{"--version", "--help"}, Asks::Version, "", {}},
      {{"--", "--help"}, Asks::Run, "", {"--help"}},
      {{"--bogus"}, Asks::Wrong, "unknown argument: --bogus", {}},
      {{"--cp437=yes"}, Asks::Wrong, "unknown argument: --cp437=yes", {}},
      {{"-h"}, Asks::Wrong, "unknown argument: -h", {}},
      {{"-ox", "-z"}, Asks::Wrong, "unknown argument: -z", {}},
      {{"a", "b", "c"}, Asks::Wrong, "unknown argument: c", {"a", "b", "c"}},
      {{"a", "-o"}, Asks::Wrong, "an option needs a file name: -o", {"a"}},
      {{"a", "--ans"}, Asks::Wrong, "an option needs a file name: --ans", {"a"}},
      {{"-", "b", "--cp437"}, Asks::Run, "", {"-", "b"}},
      {{"--ans=x.ans", "a", "-oy.png"}, Asks::Run, "", {"a"}},
      {{"--", "-a", "-"}, Asks::Run, "", {"-a", "-"}},
  };
  // With two operands at most, "a b c" is refused at "c". "-ox -z" gives "x" to -o and reports the
  // unknown "-z" alone. "--cp437=yes" is refused whole because the flag takes no value.
  for (const auto& [words, asks, wrong, operands] : cases) {
    SCOPED_TRACE(testing::PrintToString(words));
    const CommandLine line = Read(words, kOptions, 2);
    EXPECT_EQ(line.asks, asks);
    EXPECT_EQ(line.wrong, wrong);
    EXPECT_EQ(line.operands, operands);
  }
  // Repeated options are kept in order, and Value picks the last one, here the joined form
  // "-osecond.png".
  const CommandLine line = Read({"--output", "first.png", "a", "--ans", "x.ans", "-osecond.png", "--cp437"}, kOptions, 2);
  EXPECT_EQ(line.Value("output"), "second.png") << "the last one counts";
  EXPECT_EQ(line.Value("ans"), "x.ans");
  EXPECT_TRUE(line.Has("cp437"));
  EXPECT_FALSE(Read({"a"}, kOptions, 2).Has("cp437"));
}

TEST(AnswerCommandLine, VersionInGnusFormHelpWithWhereToReportAndAWrongLineOnStandardError) {
  const struct {
    std::vector<std::string> words;
    int code;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--version"}, 0,
       "program (Mirelund support programs) " + std::string(kVersion) + "\n" + std::string(kCopyright) + "\n" +
           std::string(kLicence) +
           "\nThis is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n",
       ""},
      {{"--help"}, 0,
       "Usage: program\n\nReport bugs to: <" + std::string(kBugReport) + ">\nHome page: <" + std::string(kHomepage) +
           ">\n",
       ""},
      {{"x"}, 64, "", "program: unknown argument: x\n\nUsage: program\n" + HelpTrailer()},
  };
  for (const auto& [words, code, said, complained] : cases) {
    std::ostringstream out, err;
    // With no options and no operands allowed, "x" is an unknown argument, so the exit code is 64,
    // the EX_USAGE of kExitUsage.
    EXPECT_EQ(AnswerCommandLine(Read(words, {}, 0), "program", "Usage: program\n", out, err), code);
    EXPECT_EQ(out.str(), said);
    EXPECT_EQ(err.str(), complained);
  }
  std::ostringstream out, err;
  // A line with nothing in it asks to run, so AnswerCommandLine gives no exit code.
  EXPECT_EQ(AnswerCommandLine(Read({}, {}, 0), "program", "Usage: program\n", out, err), std::nullopt);
}

}  // namespace
}  // namespace mirelund
