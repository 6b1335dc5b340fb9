/*
 * Names the PC key codes a key press arrives as and shows them as a wrapping log. RunKeyTest reads
 * a key, reads a second key as the scan code when the first is 0, and writes DescribeKey's text on
 * the next log row.
 */
#include "console/keytest.h"

#include <array>
#include <string_view>

#include "common/pc_colours.h"

namespace mirelund {

namespace {

struct ScanName {
  std::uint8_t scanCode;
  std::string_view name;
};

constexpr std::array<ScanName, 24> kScanNames = {{
    {scan::kF1, "F1"}, {scan::kF2, "F2"}, {scan::kF3, "F3"}, {scan::kF4, "F4"}, {scan::kF5, "F5"},
    {scan::kF6, "F6"}, {scan::kF7, "F7"}, {scan::kF8, "F8"}, {scan::kF9, "F9"}, {scan::kF10, "F10"},
    {scan::kF11, "F11"}, {scan::kF12, "F12"}, {scan::kShiftTab, "Shift-Tab"},
    {scan::kHome, "Home"}, {scan::kUp, "Up"}, {scan::kPageUp, "PgUp"}, {scan::kLeft, "Left"},
    {scan::kRight, "Right"}, {scan::kEnd, "End"}, {scan::kDown, "Down"}, {scan::kPageDown, "PgDn"},
    {scan::kInsert, "Ins"}, {scan::kDelete, "Del"}, {0, ""},
}};

constexpr int kFirstLogRow = 3;
constexpr int kLastLogRow = 24;

}  // namespace

std::string DescribeKey(std::uint8_t key, std::uint8_t scanCode) {
  if (key == 0) {
    std::string text = "0 " + std::to_string(scanCode);
    for (const ScanName& entry : kScanNames) {
      // The closing entry has an empty name, so it never names scan code 0, which falls through to
      // "(unknown)".
      if (entry.scanCode == scanCode && !entry.name.empty()) return text + " " + std::string(entry.name);
    }
    return text + " (unknown)";
  }
  std::string text = std::to_string(key) + " ";
  switch (key) {
    case kKeyBackspace: return text + "Backspace";
    case 9: return text + "Tab";
    case kKeyEnter: return text + "Enter";
    case kKeyEscape: return text + "Escape";
    case ' ': return text + "Space";
    default:
      // Other control characters are named by adding '@': key 3 gives "3 Ctrl-C".
      if (key < 32) return text + "Ctrl-" + static_cast<char>('@' + key);
      return text + static_cast<char>(key);
  }
}

int RunKeyTest(Crt& crt) {
  crt.SetCursorShape(kHiddenCursor);
  crt.TextBackground(colour::kBlack);
  crt.TextColor(colour::kLightGrey);
  crt.ClrScr();
  crt.TextColor(colour::kWhite);
  crt.Write("Key test: press keys to see the PC codes they arrive as.  q ends.");
  crt.TextColor(colour::kLightGrey);
  int count = 0;
  for (;;) {
    const std::uint8_t key = crt.ReadKey();
    // Only a plain 'q' ends the test; a scan code equal to 'q' is read as the second key below.
    if (key == 'q') return 0;
    const std::uint8_t scanCode = key == 0 ? crt.ReadKey() : 0;
    ++count;
    // The log cycles through the 22 rows 3 to 24: entry 1 goes on row 3, entry 22 on row 24 and
    // entry 23 back on row 3, and ClrEol erases what the earlier entry left there.
    const int row = kFirstLogRow + (count - 1) % (kLastLogRow - kFirstLogRow + 1);
    crt.GotoXY(1, row);
    crt.Write("Key " + std::to_string(count) + ": " + DescribeKey(key, scanCode));
    crt.ClrEol();
  }
}

}  // namespace mirelund
