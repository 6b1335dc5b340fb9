#include "common/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <ostream>

#include "common/cp437.h"
#include "common/version.h"

namespace mirelund {

namespace {

// getopt_long's values for options without a short name, and for --help and --version.
constexpr int kLongOnly = 256;
constexpr int kHelp = kLongOnly - 2;
constexpr int kVersionOption = kLongOnly - 1;

}  // namespace

bool CommandLine::Has(std::string_view longName) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& option) { return option.first == longName; });
}

std::optional<std::string> CommandLine::Value(std::string_view longName) const {
  const auto found = std::find_if(options.rbegin(), options.rend(),
                                  [&](const auto& option) { return option.first == longName; });
  if (found == options.rend()) return std::nullopt;
  return found->second;
}

CommandLine ReadCommandLine(int argc, char** argv, std::span<const ProgramOption> options, std::size_t mostOperands) {
  // getopt_long wants NUL-ended names and one table; the names live in `names` meanwhile.
  std::vector<std::string> names;
  names.reserve(options.size());
  std::vector<option> table;
  std::string shortOptions = ":";  // ':' first: a missing value is told apart, and getopt says nothing itself
  for (std::size_t index = 0; index < options.size(); ++index) {
    const ProgramOption& given = options[index];
    names.emplace_back(given.longName);
    const int value = given.shortName != '\0' ? given.shortName : kLongOnly + static_cast<int>(index);
    table.push_back({names.back().c_str(), given.takesValue ? required_argument : no_argument, nullptr, value});
    if (given.shortName != '\0') shortOptions += std::string(1, given.shortName) + (given.takesValue ? ":" : "");
  }
  table.push_back({"help", no_argument, nullptr, kHelp});
  table.push_back({"version", no_argument, nullptr, kVersionOption});
  table.push_back({nullptr, 0, nullptr, 0});

  const auto byValue = [&](int value) -> const ProgramOption* {
    for (std::size_t index = 0; index < options.size(); ++index) {
      const ProgramOption& given = options[index];
      if (value == (given.shortName != '\0' ? given.shortName : kLongOnly + static_cast<int>(index))) return &given;
    }
    return nullptr;
  };
  // How the sysop wrote what getopt_long stopped at: a short option may stand inside a group
  // (`-xo`), anything else is the whole argument just read.
  const auto spelled = [&](int got) -> std::string {
    if (got == '?' && optopt > 0 && optopt < kHelp) return std::string("-") + static_cast<char>(optopt);
    return optind > 0 && optind <= argc ? std::string(argv[optind - 1]) : std::string();
  };

  CommandLine line;
  std::optional<CommandLine::Asks> answer;
  opterr = 0;
  optind = 0;  // glibc starts afresh, so a second reading in one process works
  for (int got; (got = getopt_long(argc, argv, shortOptions.c_str(), table.data(), nullptr)) != -1;) {
    if (got == kHelp || got == kVersionOption) {
      if (!answer) answer = got == kHelp ? CommandLine::Asks::Help : CommandLine::Asks::Version;
    } else if (got == '?' || got == ':') {
      if (line.wrong.empty()) {
        // Every option of ours that takes a value takes a file name.
        line.wrong = (got == ':' ? "an option needs a file name: " : "unknown argument: ") +
                     spelled(got);
      }
    } else if (const ProgramOption* given = byValue(got)) {
      line.options.emplace_back(given->longName, optarg != nullptr ? optarg : "");
    }
  }
  for (int index = optind; index < argc; ++index) line.operands.emplace_back(argv[index]);
  if (line.wrong.empty() && line.operands.size() > mostOperands) {
    line.wrong = "unknown argument: " + line.operands[mostOperands];
  }
  if (answer) line.wrong.clear();
  line.asks = answer ? *answer : line.wrong.empty() ? CommandLine::Asks::Run : CommandLine::Asks::Wrong;
  return line;
}

std::string VersionLine(std::string_view programName) {
  return std::string(programName) + " (Mirelund support programs) " + std::string(kVersion);
}

std::string VersionText(std::string_view programName) {
  return VersionLine(programName) + "\n" + std::string(kCopyright) + "\n" + std::string(kLicence) +
         "\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string HelpTrailer() {
  return "\nReport bugs to: <" + std::string(kBugReport) + ">\nHome page: <" + std::string(kHomepage) + ">\n";
}

int RefuseCommandLine(std::string_view programName, std::string_view what, std::string_view usage, std::ostream& err) {
  // The arguments are echoed as glyphs: bytes given on a command line are no safer than a file's.
  err << programName << ": " << Cp437ToUtf8(what) << "\n\n" << usage << HelpTrailer() << std::flush;
  return kExitUsage;
}

std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view programName, std::string_view usage,
                                     std::ostream& out, std::ostream& err) {
  switch (line.asks) {
    case CommandLine::Asks::Run:
      return std::nullopt;
    case CommandLine::Asks::Help:
      out << usage << HelpTrailer() << std::flush;
      return 0;
    case CommandLine::Asks::Version:
      out << VersionText(programName) << std::flush;
      return 0;
    case CommandLine::Asks::Wrong:
      break;
  }
  return RefuseCommandLine(programName, line.wrong, usage, err);
}

}  // namespace mirelund
