// The real terminal behind the console: raw keyboard input through termios, the screen
// drawn with ANSI sequences, only the cells that changed sent before each wait. While the
// terminal is smaller than the screen, keys are dropped, so none acts unseen. The
// terminal is given back as it was found on every way out: the normal end, the error
// report, SIGTERM, SIGHUP, SIGINT, SIGQUIT, an abort, and a terminal that went away.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "console/console_backend.h"
#include "console/frame_renderer.h"
#include "console/key_decoder.h"

namespace mirelund {

// The program cannot run here: its input or output is no terminal.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How long a lone Escape waits for the rest of a sequence that never comes.
constexpr std::chrono::milliseconds kEscapeTimeout{100};

class AnsiTerminal : public ConsoleBackend {
 public:
  explicit AnsiTerminal(TerminalEncoding encoding, int inputFd = 0, int outputFd = 1);
  ~AnsiTerminal() override;
  AnsiTerminal(const AnsiTerminal&) = delete;
  AnsiTerminal& operator=(const AnsiTerminal&) = delete;

  // Takes the terminal over. Throws TerminalUnavailable, leaving it untouched, when input
  // or output is not a terminal. A terminal smaller than 80 x 25 shows the notice it shows
  // when shrunk until it is big enough; Escape, q or Ctrl-C meanwhile gives the terminal
  // back and returns false: the program ends before it began.
  bool Start();
  // Gives the terminal back: its own modes, colours, visible cursor, automatic margins,
  // and the cursor on a fresh line below the picture. Safe to call more than once.
  void Restore();

  void Present(const TextScreen& screen, CursorPlacement cursor) override;
  std::uint8_t ReadKey() override;
  bool KeyWaiting() override;
  std::optional<MouseEvent> LastMouseEvent() const override { return decoder_.LastMouseEvent(); }
  void Bell() override;
  void Sleep(std::chrono::milliseconds duration) override;


 private:
  void Send(const std::string& bytes);
  // Reads what the terminal has sent into the decoder; waits up to `timeoutMs` (-1: for
  // ever) for the first byte. False when nothing came in time.
  bool Receive(int timeoutMs);
  void HandleResize();
  void ShowTooSmall(int columns, int rows);
  // At the start, while the terminal is too small: true once it is big enough, false when
  // the user chose to leave.
  bool WaitUntilBigEnough();
  // While the terminal is too small: waits up to `timeoutMs` for input and drops it.
  void DropKeysWhileTooSmall(int timeoutMs);
  // Drops the keys received and not yet read, and those decoded and not yet taken.
  void DropWaitingKeys();
  void Repaint();
  [[noreturn]] void TerminalLost();

  int inputFd_;
  int outputFd_;
  bool started_ = false;
  bool tooSmall_ = false;
  termios saved_{};
  KeyDecoder decoder_;
  FrameRenderer renderer_;
  TextScreen lastScreen_;
  CursorPlacement lastCursor_;
  bool havePicture_ = false;
};

}  // namespace mirelund
