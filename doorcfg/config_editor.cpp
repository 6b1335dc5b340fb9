#include "doorcfg/config_editor.h"

#include <optional>
#include <string>

#include "common/text_fields.h"
#include "common/writer_lock.h"

namespace mirelund {

namespace {

constexpr int kMenuRow = 5;
constexpr int kPromptRow = 19;
constexpr int kEntryRow = 20;
constexpr int kLastPromptRow = 24;
constexpr std::uint8_t kLightShade = 176;
constexpr int kLightRed = 12;


// A click on a menu line acts as its key: the lines ShowConfigMenu writes from kMenuRow.
constexpr PointerRegion kMenuLines[] = {
    PointerKey(1, kMenuRow, kScreenColumns, kMenuRow, '1'),
    PointerKey(1, kMenuRow + 2, kScreenColumns, kMenuRow + 2, '2'),
    PointerKey(1, kMenuRow + 3, kScreenColumns, kMenuRow + 3, '3'),
    PointerKey(1, kMenuRow + 5, kScreenColumns, kMenuRow + 5, '4'),
    PointerKey(1, kMenuRow + 7, kScreenColumns, kMenuRow + 7, 'Q'),
};

bool IsMenuKey(std::uint8_t key) { return key == '1' || key == '2' || key == '3' || key == '4' || key == 'Q'; }

// Reads keys until one is a menu key (or, once a save has failed, Ctrl-C). The two bytes of
// an extended key count one by one, so PgDn (0, then 81, the code of "Q") quits too.
std::uint8_t ReadMenuKey(Crt& crt, bool saveFailed) {
  const PointerRegionsInForce pointer(crt, kMenuLines);
  for (;;) {
    const std::uint8_t key = UpperCase(crt.ReadKey());
    if (IsMenuKey(key) || (saveFailed && key == kKeyCtrlC)) return key;
  }
}

void ToggleFlag(std::string& flag) { flag = IsYes(flag) ? "N" : "Y"; }

void ClearPromptRows(Crt& crt) {
  for (int row = kPromptRow; row <= kLastPromptRow; ++row) {
    crt.GotoXY(1, row);
    crt.ClrEol();
  }
}

}  // namespace

void ShowConfigMenu(Crt& crt, const DoorConfig& config) {
  crt.GotoXY(1, kMenuRow);
  crt.Write("  (1) BBS Name : ");
  crt.ClrEol();
  crt.WriteLine(config.BbsName);
  crt.WriteLine();
  crt.WriteLine(std::string("  (2) Using Multi Nodes             : ") + (IsYes(config.MultiNode) ? "Yes" : "No "));
  crt.WriteLine(std::string("  (3) Local Screen Blanking         : ") + (IsYes(config.ScreenBlanking) ? "Yes" : "No "));
  crt.WriteLine();
  crt.WriteLine("  (4) Maximum Time Allowed In Door  : " + config.MaxMinutes + " minutes       ");
  crt.WriteLine();
  crt.WriteLine("  (Q)uit and save PORTLINE.CFG");  // the screen's own name for PLINE.CFG, kept
}

void EnterBbsName(Crt& crt, DoorConfig& config) {
  const std::string kept = config.BbsName;
  crt.WriteLine(" Enter the name of your BBS.  [60 chars]");
  crt.Write(">" + std::string(kMaxBbsName, static_cast<char>(kLightShade)) + "\r>");
  const std::string line = crt.ReadLine();
  config.BbsName = line.substr(0, kMaxBbsName);
  if (config.BbsName.empty()) config.BbsName = kept;
}

void EnterMaxMinutes(Crt& crt, DoorConfig& config) {
  const std::string kept = config.MaxMinutes;
  config.MaxMinutes.clear();
  crt.WriteLine("Enter the maximum number of minutes a user can be in the door.");
  crt.Write(">");
  for (;;) {
    const std::uint8_t key = crt.ReadKey();
    if (key >= '0' && key <= '9') {
      if (config.MaxMinutes.size() < kMaxMinutesLength) config.MaxMinutes += static_cast<char>(key);
    } else if (key == kKeyBackspace) {
      if (!config.MaxMinutes.empty()) config.MaxMinutes.pop_back();
    } else if (key != kKeyEnter) {
      continue;
    }
    crt.GotoXY(1, kEntryRow);
    crt.ClrEol();
    crt.Write(">" + config.MaxMinutes);
    if (key == kKeyEnter) break;
  }
  if (config.MaxMinutes.size() < 2) config.MaxMinutes = kept;
}

void ShowSaveFailure(Crt& crt, const IoError& error) {
  crt.GotoXY(1, kPromptRow);
  const std::uint8_t attribute = crt.TextAttribute();
  crt.TextColor(kLightRed);
  crt.WriteLine(error.RuntimeErrorLine());
  crt.WriteLine(error.File() + ": " + error.Reason());
  crt.SetTextAttribute(attribute);
  crt.WriteLine();
  crt.WriteLine(std::string(kConfigFileName) + " was not saved; your changes are kept. Fix the cause and press Q");
  crt.Write("to save again, or press Ctrl-C to leave without saving.");
}

int RunDoorConfig(Crt& crt, const GameDirectory& directory) {
  DoorConfig config = ReadConfigFile(directory);
  crt.ClrScr();
  crt.GotoXY(18, 2);
  crt.WriteLine("Portline - Door Driver Configure Program v1.0");
  std::optional<IoError> failedSave;
  for (;;) {
    ShowConfigMenu(crt, config);
    const std::uint8_t key = ReadMenuKey(crt, failedSave.has_value());
    // Leaving after a failed save ends the program as the failed save would have.
    if (key == kKeyCtrlC) throw *failedSave;
    ClearPromptRows(crt);
    crt.GotoXY(1, kPromptRow);
    switch (key) {
      case '1': EnterBbsName(crt, config); break;
      case '2': ToggleFlag(config.MultiNode); break;
      case '3': ToggleFlag(config.ScreenBlanking); break;
      case '4': EnterMaxMinutes(crt, config); break;
      default: break;
    }
    ClearPromptRows(crt);
    if (key != 'Q') continue;
    try {
      // A wait for another program that does not end fails the save like any other cause.
      const WriterLock lock = LockForSave(directory);
      WriteConfigFile(directory, config);
      break;
    } catch (const IoError& error) {
      // The settings stay in memory: the sysop may fix the cause and save again.
      failedSave = error;
      ShowSaveFailure(crt, error);
    }
  }
  crt.Flush();
  return 0;
}

}  // namespace mirelund
