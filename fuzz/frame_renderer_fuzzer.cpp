// The frame renderer against an independent terminal emulator: random screens, each drawn over
// the one before, and after every frame the emulator must show exactly our cells and cursor.
// In raw code page 437 the screens hold the characters the emulator can show as a BBS client
// would (printable ASCII and character 0).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/emulated_terminal.h"
#include "console/frame_renderer.h"
#include "fuzz/fuzz_support.h"

namespace mirelund::fuzz {
namespace {

std::uint8_t Character(FuzzedDataProvider& input, TerminalEncoding encoding) {
  const auto character = input.ConsumeIntegral<std::uint8_t>();
  if (encoding == TerminalEncoding::Utf8 || character == 0) return character;
  return static_cast<std::uint8_t>(' ' + character % 95);
}

// Changes runs of cells, whole rows among them, to one character and attribute each.
void ChangeScreen(FuzzedDataProvider& input, TextScreen& screen, TerminalEncoding encoding) {
  const int runs = input.ConsumeIntegralInRange(0, 48);
  for (int run = 0; run < runs && input.remaining_bytes() > 0; ++run) {
    const int column = input.ConsumeIntegralInRange(0, kScreenColumns - 1);
    const int row = input.ConsumeIntegralInRange(0, kScreenRows - 1);
    const int length = input.ConsumeIntegralInRange(1, kScreenColumns);
    const Cell cell{Character(input, encoding), input.ConsumeIntegral<std::uint8_t>()};
    for (int k = 0; k < length; ++k) screen.Set(column + k, row, cell);
  }
}

// The comparison is the fuzzer's own work, not code under test: left out of the coverage
// feedback, which would otherwise cost most of the time.
__attribute__((no_sanitize("coverage"))) void ExpectShown(const EmulatedTerminal& terminal, const TextScreen& screen, CursorPlacement cursor,
                 TerminalEncoding encoding) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!ShowsCell(terminal, screen, column, row, encoding)) {
        Finding("the terminal shows cell " + std::to_string(column) + "," + std::to_string(row) +
                " otherwise than the screen");
      }
    }
  }
  if (cursor.visible) {
    Expect(terminal.Cursor().col == cursor.column && terminal.Cursor().row == cursor.row,
           "the terminal's cursor stands where the screen's does");
  }
}

}  // namespace
}  // namespace mirelund::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  FuzzedDataProvider input(data, size);
  const TerminalEncoding encoding = input.ConsumeBool() ? TerminalEncoding::Cp437 : TerminalEncoding::Utf8;
  EmulatedTerminal terminal(encoding == TerminalEncoding::Utf8);
  FrameRenderer renderer(encoding);
  TextScreen screen;
  do {
    ChangeScreen(input, screen, encoding);
    const CursorPlacement cursor{input.ConsumeIntegralInRange(0, kScreenColumns - 1),
                                 input.ConsumeIntegralInRange(0, kScreenRows - 1), input.ConsumeBool()};
    // Another program wrote over the picture, or the terminal was resized.
    if (input.ConsumeIntegralInRange(0, 15) == 0) {
      terminal.Feed("\x1b[44mwritten by another program\x1b[7;9Hand more");
      renderer.Invalidate();
    }
    terminal.Feed(renderer.Render(screen, cursor));
    ExpectShown(terminal, screen, cursor, encoding);
    Expect(renderer.Render(screen, cursor).empty(), "an unchanged frame sends nothing");
  } while (input.remaining_bytes() > 0);
  return 0;
}
