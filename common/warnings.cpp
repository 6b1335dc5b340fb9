#include "common/warnings.h"

#include <cerrno>
#include <iostream>
#include <set>
#include <vector>

#include "common/cp437.h"

namespace mirelund {

namespace {

struct WarningState {
  std::set<std::string> given;
  bool holding = false;
  std::vector<std::string> held;
};

WarningState& State() {
  static WarningState state;
  return state;
}

// A warning names files and quotes data, whose bytes are shown as their glyphs so that none
// acts on the terminal; our own texts are plain ASCII, which the glyphs leave as it is.
void Write(const std::string& text) {
  std::cerr << program_invocation_short_name << ": warning: " << Cp437ToUtf8(text) << std::endl;
}

}  // namespace

void Warn(const std::string& text) {
  WarningState& state = State();
  if (!state.given.insert(text).second) return;
  if (state.holding) {
    state.held.push_back(text);
  } else {
    Write(text);
  }
}

void HoldWarnings() { State().holding = true; }

void ReleaseWarnings() {
  WarningState& state = State();
  state.holding = false;
  for (const std::string& text : state.held) Write(text);
  state.held.clear();
}

}  // namespace mirelund
