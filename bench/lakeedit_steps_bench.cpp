// Bytes the terminal is sent per cursor step of the lake editor, next to the least an
// encoder could send for the same change of the picture.
//
// The real editor walks the cursor over the sample lake CLR in every view (surface,
// submerged) and insert mode (surface, submerged, depth). Keys are pressed one at a time,
// each only when the editor waits for a key with none left, as a person holding an arrow
// key on a slow line would see it: the editor drops type-ahead, so the bytes of one step
// decide how fast the cursor moves. A step's bytes are those of every frame presented from
// its key's arrival to the next key's.
//
// The least for a frame, from the picture the terminal shows to the new one:
//   - a cell counts as changed when it looks different: its glyph, its background, or the
//     foreground of a cell that is not blank (a space or character 0 shows only its
//     background);
//   - every changed cell's glyph: its UTF-8 length, or 1 byte in raw code page 437;
//   - one cursor move per run (changed cells side by side on one row), at the length of
//     the absolute move ESC[row;columnH with the run's real numbers;
//   - a colour change before every changed cell whose colours differ from those the
//     terminal holds at that point (those the last cell written left, in this frame or an
//     earlier one). A blank needs one only when its background differs, and keeps the
//     foreground. A change costs what the renderer's AttributeChange sends for it, which
//     names only the colours that change;
//   - the cursor's own sequences: showing or hiding it when that changes, and a move to it
//     when it shows and cells were written or it moved (the editor keeps it hidden).
// The renderer also moves the cursor relatively and writes short gaps of unchanged cells
// again instead of moving over them, so it can send less than that least. A second, tighter
// least ("least_rel") charges each run the cheapest way to get there from where the
// previous one ended: the absolute move, ESC[nC or ESC[nD on the same row, CR to the first
// column, CR LF (and ESC[nC) to the next row, or writing the unchanged cells between again,
// chosen run by run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/lake_map.h"
#include "tests/support/temporary_directory.h"
#include "console/crt.h"
#include "console/frame_renderer.h"
#include "console/headless_console.h"
#include "lakeedit/lake_editor.h"

namespace mirelund {
namespace {

namespace fs = std::filesystem;

constexpr double kBitsPerSecond = 9600.0;
constexpr double kBitsPerByte = 10.0;  // start bit, 8 data bits, stop bit

// The cursor's reach in the edit screen (rows and columns of the lake map).
constexpr int kTopRow = 2, kBottomRow = kMapRows - 1, kLeftColumn = 2, kRightColumn = kMapColumns - 1;

enum class KeyKind {
  Setup,     // the title screen and the lake list
  Step,      // an arrow key that moves the cursor
  Mode,      // a key that changes the view or the insert mode
  NoChange,  // a key that leaves the picture as it was
  Quit,      // F10 and N
};

struct KeyPress {
  std::vector<std::uint8_t> bytes;
  KeyKind kind;
};

// What one key press cost, from its arrival to the arrival of the next one.
struct KeyCost {
  KeyKind kind = KeyKind::Setup;
  std::size_t sent = 0;
  std::size_t least = 0;
  std::size_t leastRelative = 0;
  int bells = 0;
};

int Digits(int value) { return static_cast<int>(std::to_string(value).size()); }

bool Blank(Cell cell) { return cell.character == ' ' || cell.character == 0; }

bool LooksTheSame(Cell a, Cell b) {
  return a == b || (Blank(a) && Blank(b) && (a.attribute >> 4) == (b.attribute >> 4));
}

// The least bytes that bring a terminal from one frame to the next (see the top of the file).
class LeastEncoder {
 public:
  enum class Moves { Absolute, Cheapest };

  LeastEncoder(TerminalEncoding encoding, Moves moves) : encoding_(encoding), moves_(moves), colours_(encoding) {}

  std::size_t Frame(const TextScreen& screen, CursorPlacement cursor) {
    std::size_t bytes = 0;
    bool written = false;
    for (int row = 0; row < kScreenRows; ++row) {
      bool inRun = false;
      for (int column = 0; column < kScreenColumns; ++column) {
        const Cell cell = screen.At(column, row);
        if (LooksTheSame(cell, shown_.At(column, row))) {
          inRun = false;
          continue;
        }
        if (!inRun) bytes += Move(screen, column, row);
        inRun = true;
        written = true;
        bytes += Write(cell);
        shown_.Set(column, row, cell);
        cursorKnown_ = column + 1 < kScreenColumns;  // past the last column its place is uncertain
        cursorColumn_ = column + 1;
        cursorRow_ = row;
      }
    }
    if (cursor.visible != cursorVisible_) bytes += 6;  // ESC [ ? 2 5 h or l
    if (cursor.visible && (written || !cursorKnown_ || cursor.column != cursorColumn_ || cursor.row != cursorRow_)) {
      bytes += Move(screen, cursor.column, cursor.row);
      cursorKnown_ = true;
      cursorColumn_ = cursor.column;
      cursorRow_ = cursor.row;
    }
    cursorVisible_ = cursor.visible;
    return bytes;
  }

 private:
  static std::size_t Absolute(int column, int row) {
    return 4 + static_cast<std::size_t>(Digits(row + 1) + Digits(column + 1));  // ESC [ r ; c H
  }
  static std::size_t Relative(int distance) {  // ESC [ n C or D, the 1 left out
    return 3 + (distance == 1 ? 0 : static_cast<std::size_t>(Digits(distance)));
  }

  // The bytes that bring the cursor to a run's first cell.
  std::size_t Move(const TextScreen& screen, int column, int row) {
    std::size_t best = Absolute(column, row);
    if (moves_ == Moves::Absolute || !cursorKnown_) return best;
    if (row == cursorRow_ && column == cursorColumn_) return 0;
    if (row == cursorRow_) {
      if (column == 0) best = std::min<std::size_t>(best, 1);
      if (column != cursorColumn_) best = std::min(best, Relative(std::abs(column - cursorColumn_)));
      if (column > cursorColumn_) {
        const std::uint8_t before = attribute_;
        std::size_t rewrite = 0;
        for (int gap = cursorColumn_; gap < column; ++gap) rewrite += Write(screen.At(gap, row));
        if (rewrite < best) return rewrite;
        attribute_ = before;
      }
    } else if (row == cursorRow_ + 1) {
      best = std::min(best, 2 + (column == 0 ? 0 : Relative(column)));  // CR LF
    }
    return best;
  }

  std::size_t Write(Cell cell) {
    const auto wanted =
        Blank(cell) ? static_cast<std::uint8_t>((cell.attribute & 0xF0) | (attribute_ & 0x0F)) : cell.attribute;
    const std::size_t colour = colours_.AttributeChange(attribute_, wanted, true).size();
    attribute_ = wanted;
    if (encoding_ == TerminalEncoding::Cp437) return colour + 1;
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(cell.character));
    return colour + utf8.size();
  }

  TerminalEncoding encoding_;
  Moves moves_;
  FrameRenderer colours_;  // only for the length of its colour changes
  TextScreen shown_;       // blank in light grey on black, as the renderer clears the terminal
  std::uint8_t attribute_ = kDefaultAttribute;
  bool cursorVisible_ = true;
  bool cursorKnown_ = false;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
};

// The console as a terminal on a line: keys from a prepared list, one press at a time, and
// every presented screen rendered into the bytes the terminal would be sent.
class MeasuringConsole : public ConsoleBackend {
 public:
  MeasuringConsole(TerminalEncoding encoding, std::vector<KeyPress> presses)
      : renderer_(encoding),
        least_(encoding, LeastEncoder::Moves::Absolute),
        leastRelative_(encoding, LeastEncoder::Moves::Cheapest),
        presses_(std::move(presses)) {}

  void Present(const TextScreen& screen, CursorPlacement cursor) override {
    current_.sent += renderer_.Render(screen, cursor).size();
    current_.least += least_.Frame(screen, cursor);
    current_.leastRelative += leastRelative_.Frame(screen, cursor);
  }

  std::uint8_t ReadKey() override {
    while (arrived_.empty()) {
      if (next_ == presses_.size()) throw NoMoreKeys();
      costs_.push_back(current_);
      current_ = KeyCost{presses_[next_].kind};
      arrived_.assign(presses_[next_].bytes.begin(), presses_[next_].bytes.end());
      ++next_;
    }
    const std::uint8_t key = arrived_.front();
    arrived_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !arrived_.empty(); }
  void Bell() override { ++current_.bells; }
  void Sleep(std::chrono::milliseconds) override {}

  // The cost of every key press; the first entry is what was drawn before the first key.
  std::vector<KeyCost> Costs() const {
    std::vector<KeyCost> costs = costs_;
    costs.push_back(current_);
    return costs;
  }

 private:
  FrameRenderer renderer_;
  LeastEncoder least_;
  LeastEncoder leastRelative_;
  std::vector<KeyPress> presses_;
  std::size_t next_ = 0;
  std::deque<std::uint8_t> arrived_;
  KeyCost current_;
  std::vector<KeyCost> costs_;
};

// The keys of the walk, with the cursor, view and insert mode they leave the editor in.
class WalkPlan {
 public:
  WalkPlan() {
    Press({'x'}, KeyKind::Setup);   // the title screen
    Press({'\r'}, KeyKind::Setup);  // the first lake of the list
    for (const bool submerged : {false, true}) {
      if (submerged != submerged_) {
        Press({0, scan::kF6}, KeyKind::Mode);
        submerged_ = submerged;
      }
      for (const char mode : {'1', '2', '3'}) {
        Press({static_cast<std::uint8_t>(mode)}, mode == mode_ ? KeyKind::NoChange : KeyKind::Mode);
        mode_ = mode;
        Serpentine();
      }
    }
    Press({0, scan::kF10}, KeyKind::Quit);
    Press({'N'}, KeyKind::Quit);
  }

  const std::vector<KeyPress>& Presses() const { return presses_; }
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  void Press(std::vector<std::uint8_t> bytes, KeyKind kind) { presses_.push_back({std::move(bytes), kind}); }

  // An arrow key; against the edge of the map it only rings the bell.
  void Arrow(std::uint8_t scanCode) {
    const int row = row_ + (scanCode == scan::kDown) - (scanCode == scan::kUp);
    const int column = column_ + (scanCode == scan::kRight) - (scanCode == scan::kLeft);
    const bool moves = row >= kTopRow && row <= kBottomRow && column >= kLeftColumn && column <= kRightColumn;
    Press({0, scanCode}, moves ? KeyKind::Step : KeyKind::NoChange);
    if (moves) {
      row_ = row;
      column_ = column;
    }
  }

  // To the top-left corner and once against both its edges, then row by row to the bottom,
  // every other row leftwards, and once against the bottom edge.
  void Serpentine() {
    while (row_ > kTopRow) Arrow(scan::kUp);
    while (column_ > kLeftColumn) Arrow(scan::kLeft);
    Arrow(scan::kUp);
    Arrow(scan::kLeft);
    for (int row = kTopRow; row <= kBottomRow; ++row) {
      const bool rightwards = (row - kTopRow) % 2 == 0;
      for (int step = kLeftColumn; step < kRightColumn; ++step) Arrow(rightwards ? scan::kRight : scan::kLeft);
      if (row < kBottomRow) Arrow(scan::kDown);
    }
    Arrow(scan::kDown);
  }

  std::vector<KeyPress> presses_;
  int row_ = 6;  // where the editor starts
  int column_ = 6;
  bool submerged_ = false;
  char mode_ = '1';
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// How the bytes sent compare with one of the two leasts.
struct AgainstLeast {
  double medianLeast = 0;
  double medianRatio = 0;  // of the steps' own ratios
  double ratioOfMedians = 0;
  double worstRatio = 0;  // the step furthest above its least
};

struct WalkFigures {
  std::size_t steps = 0;
  double medianSent = 0;
  std::size_t mostSent = 0;
  AgainstLeast least;
  AgainstLeast leastRelative;
  std::size_t noChangeKeys = 0;
  std::size_t noChangeMostSent = 0;
  int noChangeBells = 0;
};

AgainstLeast Compare(const std::vector<double>& sent, const std::vector<double>& least) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (least[i] > 0) ratios.push_back(sent[i] / least[i]);
  }
  AgainstLeast against;
  against.worstRatio = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  against.medianLeast = Median(least);
  against.medianRatio = Median(ratios);
  against.ratioOfMedians = against.medianLeast > 0 ? Median(sent) / against.medianLeast : 0;
  return against;
}

WalkFigures Summarise(const std::vector<KeyCost>& costs) {
  WalkFigures figures;
  std::vector<double> sent, least, leastRelative;
  for (const KeyCost& cost : costs) {
    if (cost.kind == KeyKind::Step) {
      sent.push_back(static_cast<double>(cost.sent));
      least.push_back(static_cast<double>(cost.least));
      leastRelative.push_back(static_cast<double>(cost.leastRelative));
      figures.mostSent = std::max(figures.mostSent, cost.sent);
    } else if (cost.kind == KeyKind::NoChange) {
      ++figures.noChangeKeys;
      figures.noChangeMostSent = std::max(figures.noChangeMostSent, cost.sent);
      figures.noChangeBells += cost.bells;
    }
  }
  figures.steps = sent.size();
  figures.medianSent = Median(sent);
  figures.least = Compare(sent, least);
  figures.leastRelative = Compare(sent, leastRelative);
  return figures;
}

// The figures of each encoding's last run, for the table at the end.
std::map<std::string, WalkFigures>& Results() {
  static std::map<std::string, WalkFigures> results;
  return results;
}

void WalkTheLake(benchmark::State& state, TerminalEncoding encoding, const std::string& name) {
  const WalkPlan plan;
  std::vector<KeyCost> costs;
  for (auto _ : state) {
    state.PauseTiming();
    TemporaryDirectory temporary;
    fs::copy_file(fs::path(MIRELUND_SOURCE_DIR) / "examples/game/LAKEMAP.CLR", temporary.Path() / "LAKEMAP.CLR");
    const GameDirectory directory(temporary.Path());
    MeasuringConsole console(encoding, plan.Presses());
    Crt crt(console);
    LakeEditor editor(crt, directory);
    state.ResumeTiming();
    try {
      editor.Run();
    } catch (const NoMoreKeys&) {
      state.SkipWithError("the editor waited for a key after the walk: it did not end");
      return;
    }
    if (editor.CurrentLakeFile() != "LAKEMAP.CLR" || editor.State().cursorRow != plan.Row() ||
        editor.State().cursorColumn != plan.Column()) {
      state.SkipWithError("the editor did not walk the sample lake as planned");
      return;
    }
    costs = console.Costs();
  }
  for (const KeyCost& cost : costs) {
    if (cost.kind == KeyKind::NoChange && cost.least != 0) {
      state.SkipWithError("a key meant to change nothing changed the picture");
      return;
    }
  }
  const WalkFigures figures = Summarise(costs);
  state.counters["steps"] = static_cast<double>(figures.steps);
  state.counters["median_bytes"] = figures.medianSent;
  state.counters["most_bytes"] = static_cast<double>(figures.mostSent);
  state.counters["steps_per_s_9600"] = figures.medianSent > 0 ? kBitsPerSecond / kBitsPerByte / figures.medianSent : 0;
  state.counters["least"] = figures.least.medianLeast;
  state.counters["ratio"] = figures.least.medianRatio;
  state.counters["ratio_of_medians"] = figures.least.ratioOfMedians;
  state.counters["worst_ratio"] = figures.least.worstRatio;
  state.counters["least_rel"] = figures.leastRelative.medianLeast;
  state.counters["ratio_rel"] = figures.leastRelative.medianRatio;
  state.counters["ratio_of_medians_rel"] = figures.leastRelative.ratioOfMedians;
  state.counters["worst_ratio_rel"] = figures.leastRelative.worstRatio;
  state.counters["no_change_keys"] = static_cast<double>(figures.noChangeKeys);
  state.counters["no_change_most_bytes"] = static_cast<double>(figures.noChangeMostSent);
  state.counters["no_change_bells"] = figures.noChangeBells;
  Results()[name] = figures;
}

void BM_LakeEditorStepsUtf8(benchmark::State& state) { WalkTheLake(state, TerminalEncoding::Utf8, "utf-8"); }
void BM_LakeEditorStepsCp437(benchmark::State& state) { WalkTheLake(state, TerminalEncoding::Cp437, "cp437"); }

BENCHMARK(BM_LakeEditorStepsUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LakeEditorStepsCp437)->Unit(benchmark::kMillisecond);

void PrintSummary() {
  if (Results().empty()) return;
  std::fprintf(stderr,
               "\nLake editor, bytes sent per cursor step against the least: medians of the bytes, the median\n"
               "of the steps' own ratios, the ratio of the medians (r/m) and the worst step's ratio\n"
               "%-6s %5s %5s %5s | %5s %5s %5s %5s | %9s %5s %5s %5s | %s\n",
               "", "steps", "sent", "most", "least", "ratio", "r/m", "worst", "least_rel", "ratio", "r/m", "worst",
               "keys that change nothing: most sent");
  for (const auto& [name, f] : Results()) {
    std::fprintf(stderr, "%-6s %5zu %5.0f %5zu | %5.0f %5.3f %5.3f %5.3f | %9.0f %5.3f %5.3f %5.3f | %zu keys: %zu\n",
                 name.c_str(), f.steps, f.medianSent, f.mostSent, f.least.medianLeast, f.least.medianRatio,
                 f.least.ratioOfMedians, f.least.worstRatio, f.leastRelative.medianLeast, f.leastRelative.medianRatio,
                 f.leastRelative.ratioOfMedians, f.leastRelative.worstRatio, f.noChangeKeys, f.noChangeMostSent);
  }
}

}  // namespace
}  // namespace mirelund

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mirelund::PrintSummary();
  return 0;
}
