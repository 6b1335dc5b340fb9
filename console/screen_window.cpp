#include "console/screen_window.h"

#include <algorithm>

namespace mirelund {

namespace {

// A run's place on the screen, or nothing when it falls outside the window.
struct Run {
  int column;
  int row;
  int count;
};

bool PlaceRun(const TextWindow& window, std::uint8_t x, std::uint8_t y, std::size_t count, Run& run) {
  // The sums are bytes, as they were on the PC: one that overflows lands nowhere.
  const int column = window.left + x - 1;
  const int row = window.top + y - 1;
  if (x == 0 || y == 0 || column > 255 || row > 255) return false;
  if (column > window.right || row > window.bottom) return false;
  if (count == 0) return false;
  run = Run{column, row, static_cast<int>(std::min<std::size_t>(count, window.right - column + 1))};
  return true;
}

// A terminal shows no snow, so a run is stored straight into the cells: there is no retrace
// to wait for, as there was on the PC's colour adapter.
void StoreRun(Crt& crt, const Run& run, auto cellAt) {
  TextScreen& screen = crt.Screen();
  for (int i = 0; i < run.count; ++i) screen.Set(run.column + i, run.row, cellAt(i));
}

}  // namespace

void WriteAt(Crt& crt, std::uint8_t x, std::uint8_t y, std::string_view s, std::uint8_t attr) {
  Run run{};
  if (!PlaceRun(crt.CurrentWindow(), x, y, s.size(), run)) return;
  StoreRun(crt, run, [&](int i) { return Cell{static_cast<std::uint8_t>(s[static_cast<std::size_t>(i)]), attr}; });
}

void FillRun(Crt& crt, std::uint8_t x, std::uint8_t y, std::uint8_t count, std::uint8_t ch, std::uint8_t attr) {
  Run run{};
  if (!PlaceRun(crt.CurrentWindow(), x, y, count, run)) return;
  StoreRun(crt, run, [&](int) { return Cell{ch, attr}; });
}

void DrawFrame(Crt& crt, std::string_view title, const FrameChars& frame, std::uint8_t titleAttr,
               std::uint8_t frameAttr) {
  title = title.substr(0, std::min(title.size(), kMaxFrameTitle));
  const TextWindow& window = crt.CurrentWindow();
  // Width and height are bytes too; a degenerate window draws what the placing rules allow.
  const auto width = static_cast<std::uint8_t>(window.right - window.left + 1);
  const auto height = static_cast<std::uint8_t>(window.bottom - window.top + 1);
  const auto inner = static_cast<std::uint8_t>(width - 2);

  FillRun(crt, 1, 1, 1, frame[0], frameAttr);
  FillRun(crt, 2, 1, inner, frame[1], frameAttr);
  FillRun(crt, width, 1, 1, frame[2], frameAttr);

  if (title.size() > inner) title = title.substr(0, inner);
  const auto titleX = static_cast<std::uint8_t>((width - title.size()) / 2 + 1);
  WriteAt(crt, titleX, 1, title, titleAttr);

  for (int y = 2; y <= height - 1; ++y) {
    FillRun(crt, 1, static_cast<std::uint8_t>(y), 1, frame[3], frameAttr);
    FillRun(crt, width, static_cast<std::uint8_t>(y), 1, frame[4], frameAttr);
  }

  FillRun(crt, 1, height, 1, frame[5], frameAttr);
  FillRun(crt, 2, height, inner, frame[6], frameAttr);
  FillRun(crt, width, height, 1, frame[7], frameAttr);

  crt.ShrinkWindow();
}

void ExpandWindow(Crt& crt) { crt.GrowWindow(); }

void SaveWindowArea(const Crt& crt, std::span<std::uint8_t> buffer) {
  const TextWindow& window = crt.CurrentWindow();
  std::size_t position = 0;
  for (int row = window.top; row <= window.bottom; ++row) {
    for (int column = window.left; column <= window.right; ++column) {
      if (position + 2 > buffer.size()) return;
      const Cell cell = crt.Screen().At(column, row);
      buffer[position++] = cell.character;
      buffer[position++] = cell.attribute;
    }
  }
}

void RestoreWindowArea(Crt& crt, std::span<const std::uint8_t> buffer) {
  const TextWindow& window = crt.CurrentWindow();
  std::size_t position = 0;
  for (int row = window.top; row <= window.bottom; ++row) {
    if (position + 2 > buffer.size()) return;
    const std::size_t rowStart = position;
    const int count = static_cast<int>(std::min<std::size_t>(window.Width(), (buffer.size() - rowStart) / 2));
    StoreRun(crt, Run{window.left, row, count}, [&](int i) {
      const std::size_t at = rowStart + static_cast<std::size_t>(i) * 2;
      return Cell{buffer[at], buffer[at + 1]};
    });
    position += static_cast<std::size_t>(window.Width()) * 2;
  }
}

}  // namespace mirelund

