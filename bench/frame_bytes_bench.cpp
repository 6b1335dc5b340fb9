// Bytes sent to the terminal per frame: nothing for an unchanged screen, little more than
// the glyphs for a small change, and what the first full frame of a typical edit screen
// costs, also in seconds on a 9600 baud line (10 bits a byte).
#include <benchmark/benchmark.h>

#include <string>

#include "console/crt.h"
#include "console/frame_renderer.h"
#include "console/headless_console.h"
#include "console/screen_window.h"

namespace mirelund {
namespace {

constexpr double kBitsPerSecond = 9600.0;
constexpr double kBitsPerByte = 10.0;  // start bit, 8 data bits, stop bit

// An edit screen like the lake editor's: two framed map boxes of coloured cover glyphs on
// the right, key panels and descriptions in several colours on the left.
TextScreen TypicalEditScreen() {
  HeadlessConsole backend;
  Crt crt(backend);
  crt.ClrScr();
  const char glyphs[] = {'\xB0', '\xB1', '\xB2', '\x18', '\xF7', '\xDB', ' ', '\xFE'};
  for (const int top : {2, 14}) {
    crt.Window(49, top, 80, top + 10);
    DrawFrame(crt, "", kSingleFrame, 0x08, 0x08);
    for (int y = 1; y <= 9; ++y) {
      for (int x = 1; x <= 30; x += 2) {
        const auto glyph = static_cast<std::uint8_t>(glyphs[(x * 7 + y * 3 + top) % 8]);
        FillRun(crt, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 2, glyph,
                static_cast<std::uint8_t>(0x10 | (2 + (x + y) % 5)));
      }
    }
    ExpandWindow(crt);
  }
  crt.Window(1, 1, 80, 25);
  const char* panel[] = {"  A - Open Water", "  B - Lily Pads", "  C - Weed Bed", "  D - Standing Timber",
                         "  E - Wooden Dock", "  F - Brush", "  X - Land"};
  for (int i = 0; i < 7; ++i) {
    crt.GotoXY(1, 3 + i);
    crt.TextColor(11);
    crt.Write(std::string(panel[i]).substr(0, 3));
    crt.TextColor(8);
    crt.Write(" -");
    crt.TextColor(3);
    crt.Write(std::string(panel[i]).substr(5));
  }
  crt.GotoXY(1, 14);
  crt.TextColor(3);
  crt.Write("  Surface    : ");
  crt.TextColor(14);
  crt.Write("Weed Bed       ");
  crt.GotoXY(1, 15);
  crt.TextColor(3);
  crt.Write("  Underwater : ");
  crt.TextColor(14);
  crt.Write("Rocky Bottom    ");
  crt.GotoXY(1, 16);
  crt.TextColor(3);
  crt.Write("  Depth      : ");
  crt.TextColor(14);
  crt.Write("12'   ");
  const char* keys[] = {"  1 - Select Surface Insert Mode", "  2 - Select Submerged Insert Mode",
                        "  3 - Select Depth Insert Mode", "  4 - Display Lake Type Map", "  5 - Display Large Map"};
  for (int i = 0; i < 5; ++i) {
    crt.GotoXY(1, 20 + i);
    crt.TextColor(3);
    crt.Write(keys[i]);
  }
  return crt.Screen();
}

const CursorPlacement kHidden{0, 0, false};

void ReportBytes(benchmark::State& state, std::size_t bytes) {
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
  state.counters["seconds_at_9600_baud"] = static_cast<double>(bytes) * kBitsPerByte / kBitsPerSecond;
}

void FirstFullFrame(benchmark::State& state, TerminalEncoding encoding) {
  const TextScreen screen = TypicalEditScreen();
  std::size_t bytes = 0;
  for (auto _ : state) {
    FrameRenderer renderer(encoding);
    const std::string frame = renderer.Render(screen, kHidden);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  ReportBytes(state, bytes);
}

void BM_FirstFullFrameUtf8(benchmark::State& state) { FirstFullFrame(state, TerminalEncoding::Utf8); }
void BM_FirstFullFrameCp437(benchmark::State& state) { FirstFullFrame(state, TerminalEncoding::Cp437); }

void BM_NoChangeFrame(benchmark::State& state) {
  const TextScreen screen = TypicalEditScreen();
  FrameRenderer renderer;
  renderer.Render(screen, kHidden);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string frame = renderer.Render(screen, kHidden);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  ReportBytes(state, bytes);
}

// One run of 30 cells changes (a map row of the upper box scrolls), then changes back.
void BM_ThirtyCellRun(benchmark::State& state) {
  const TextScreen screen = TypicalEditScreen();
  TextScreen changed = screen;
  std::size_t glyphBytes = 0;
  for (int column = 49; column < 79; ++column) {
    const std::uint8_t glyph = column % 2 == 0 ? 0xB2 : 0x18;
    changed.Set(column, 6, Cell{glyph, 0x1E});
    glyphBytes += FrameRenderer().Glyph(glyph).size();
  }
  FrameRenderer renderer;
  renderer.Render(screen, kHidden);
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const std::string frame = renderer.Render(flip ? changed : screen, kHidden);
    if (flip) bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  ReportBytes(state, bytes);
  state.counters["glyph_bytes"] = static_cast<double>(glyphBytes);
}

BENCHMARK(BM_FirstFullFrameUtf8);
BENCHMARK(BM_FirstFullFrameCp437);
BENCHMARK(BM_NoChangeFrame);
BENCHMARK(BM_ThirtyCellRun);

}  // namespace
}  // namespace mirelund

BENCHMARK_MAIN();
