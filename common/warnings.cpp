#include "common/warnings.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include "common/cp437.h"

namespace mirelund {

namespace {

struct WarningState {
  std::set<std::string> given;
  bool holding = false;
  std::vector<std::string> held;
  // The held warnings as the lines a signal handler writes: each new warning makes a new
  // text, which is then published whole, so a handler never sees one half appended. Every
  // text stays alive until the warnings are released.
  std::vector<std::unique_ptr<const std::string>> lines;
};

// What a signal handler may write: the last text published, or nothing.
std::atomic<const std::string*> gHeldLines{nullptr};
static_assert(std::atomic<const std::string*>::is_always_lock_free, "a signal handler may only use a lock-free atomic");

WarningState& State() {
  static WarningState state;
  return state;
}

// A warning names files and quotes data, whose bytes are shown as their glyphs so that none
// acts on the terminal; our own texts are plain ASCII, which the glyphs leave as it is.
std::string Line(const std::string& text) {
  return std::string(program_invocation_short_name) + ": warning: " + Cp437ToUtf8(text) + "\n";
}

void Write(const std::string& text) { std::cerr << Line(text) << std::flush; }

}  // namespace

void Warn(const std::string& text) {
  WarningState& state = State();
  if (!state.given.insert(text).second) return;
  if (state.holding) {
    state.held.push_back(text);
    const std::string* before = state.lines.empty() ? nullptr : state.lines.back().get();
    state.lines.push_back(std::make_unique<const std::string>((before ? *before : std::string()) + Line(text)));
    gHeldLines.store(state.lines.back().get());
  } else {
    Write(text);
  }
}

void HoldWarnings() { State().holding = true; }

void ReleaseWarnings() {
  WarningState& state = State();
  state.holding = false;
  // Taken from the signal handlers first: a signal from now on writes nothing twice.
  gHeldLines.store(nullptr);
  for (const std::string& text : state.held) Write(text);
  state.held.clear();
  state.lines.clear();
}

void WriteHeldWarningsFromSignal() {
  const std::string* lines = gHeldLines.exchange(nullptr);
  if (lines == nullptr) return;
  const char* next = lines->data();
  std::size_t left = lines->size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, next, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    next += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace mirelund
