#include "creelog/bulletin_run.h"

#include <cerrno>
#include <filesystem>
#include <span>

#include "common/command_line.h"
#include "common/pc_colours.h"
#include "common/record_fish.h"
#include "common/text_fields.h"
#include "common/tournament.h"
#include "common/update_journal.h"
#include "common/version.h"
#include "common/writer_lock.h"
#include "creelog/bulletin_text.h"
#include "creelog/bulletins.h"
#include "creelog/command_line.h"
#include "creelog/console_colours.h"

namespace mirelund {

namespace {

using colour::kLightMagenta;
using colour::kMagenta;
using colour::kWhite;

void WriteTitle(LineConsole& console) {
  console.WriteLine(Spaces(10) + "Creelog High Score Bulletin for Mirelund");
  console.WriteLine(Spaces(10) + "creelog version " + std::string(kVersion) + ", high score bulletins for Linux BBS hosts");
}

void WriteClosingLine(LineConsole& console) {
  SetTextColour(console, kMagenta);
  console.Write(Spaces(8) + "---=");
  SetTextColour(console, kLightMagenta);
  console.Write("===(");
  SetTextColour(console, kWhite);
  console.Write("Thanks for Using Mirelund");
  SetTextColour(console, kLightMagenta);
  console.Write(")===");
  SetTextColour(console, kMagenta);
  console.Write("=---");
  console.WriteLine();
}

void ShowUsage(LineConsole& console) {
  console.ClearScreen();
  Beep(console, 800, 175);
  SetTextColour(console, kWhite);
  WriteTitle(console);
  console.WriteLine("Correct Syntax is:");
  console.WriteLine();
  console.WriteLine("Creelog <ASCII Path and FileName> <ANSI Path and FileName>");
  console.WriteLine();
  console.WriteLine("Where <ASCII Path and FileName> is the complete Path and Filename");
  console.WriteLine("of the ASCII bulletin you want generated.");
  console.WriteLine("and <ANSI Path and FileName> is the complete Path and Filename of");
  console.WriteLine("the ANSI bulletin you want generated.");
  console.WriteLine("Example:");
  console.WriteLine();
  console.WriteLine("Creelog C:\\BBS\\TXTFILES\\HIGHFISH.ASC C:\\BBS\\TXTFILES\\HIGHFISH.ANS");
  // Pointers from the example down to its three parts: 179 a vertical bar, 192 a corner.
  constexpr std::string_view kBar = "\xB3";
  constexpr std::string_view kCorner = "\xC0";
  console.WriteCp437(Spaces(3) + std::string(kBar) + Spaces(19) + std::string(kBar) + Spaces(26) + std::string(kBar));
  console.WriteLine();
  console.WriteCp437(Spaces(3) + std::string(kCorner) + ">Executable file" + Spaces(3) + std::string(kBar) +
                     Spaces(26) + std::string(kBar));
  console.WriteLine();
  console.WriteCp437(Spaces(23) + std::string(kCorner) + ">ASCII bulletin generated" + Spaces(1) + std::string(kBar));
  console.WriteLine();
  console.WriteCp437(Spaces(50) + std::string(kCorner) + ">ANSI bulletin generated");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine("If no Path or Filename is given Creelog will write two files called");
  console.WriteLine("CREELOG.ASC (ASCII) and CREELOG.ANS (ANSI) in the Current Directory");
  console.WriteLine();
}

// The bulletin paths come from the command line: their bytes are shown as glyphs.
void WriteCreatingLine(LineConsole& console, const std::string& path, std::string_view what) {
  console.Write("Creating ");
  console.WriteCp437(path);
  console.WriteLine(what);
}

void MakeBulletins(const BulletinNames& names, LineConsole& console, const GameDirectory& directory) {
  console.WriteLine();
  console.WriteLine();
  WriteTitle(console);
  console.WriteLine();
  // No other program of ours writes in the game directory meanwhile, and the tournament file
  // is read as a finished update left it.
  const WriterLock lock = WriterLock::Take(directory);
  FinishInterruptedUpdateReporting(directory, console);
  // A bulletin is replaced through a new file in its folder: a folder that takes no new file
  // ends the run before it claims a bulletin.
  for (const std::string& path : {names.plain, names.colour}) {
    try {
      CheckCanCreateFiles(BulletinFolder(directory, path));
    } catch (const IoError& error) {
      // A bulletin path whose folder is missing is reported as the write would report it.
      if (error.Code() != ENOENT) throw;
    }
  }
  WriteCreatingLine(console, names.plain, " - MRL report file");
  console.Flush();

  // Both data files are read whole before any bulletin is touched.
  const TournamentTable tournament =
      TournamentTable::Decode(directory.ReadRecord<kTournamentFileSize>(kBulletinTournamentFileName));
  const RecordFishTable recordFish =
      RecordFishTable::Decode(directory.ReadRecord<kRecordFishTableSize>(kRecordFishFileName));

  WriteBulletin(directory, names.plain, PlainBulletin(tournament, recordFish));
  console.WriteLine();
  WriteCreatingLine(console, names.colour, " - MRL Color Report File");
  console.Flush();
  WriteBulletin(directory, names.colour, ColourBulletin(tournament, recordFish));
}

}  // namespace

GameDirectory BulletinFolder(const GameDirectory& directory, const std::string& path) {
  const std::filesystem::path full = directory.Root() / std::filesystem::path(path);
  return GameDirectory(full.has_parent_path() ? full.parent_path() : std::filesystem::path("."));
}

void WriteBulletin(const GameDirectory& directory, const std::string& path, std::string_view content) {
  // A bulletin is made anew from the data files every night.
  WriteMadeFile(directory.Root(), path, "bulletin",
                std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

void RestoreConsole(LineConsole& console) {
  console.EndOpenLine();
  ResetColours(console);
}

void ShowCreelogUsage(LineConsole& console) {
  ShowUsage(console);
  WriteClosingLine(console);
  RestoreConsole(console);
}

int RunCreelog(const std::vector<std::string>& arguments, LineConsole& console, const GameDirectory& directory) {
  const std::optional<BulletinNames> names = BulletinNamesFromArguments(arguments);
  if (!names) {
    ShowCreelogUsage(console);
    return kExitUsage;
  }
  SetTextColour(console, kWhite);
  MakeBulletins(*names, console, directory);
  WriteClosingLine(console);
  RestoreConsole(console);
  return 0;
}

}  // namespace mirelund
