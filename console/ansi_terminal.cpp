#include "console/ansi_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "common/warnings.h"
#include "console/crt.h"

namespace mirelund {

namespace {

// Mouse reporting off, default colours, visible cursor, automatic margins on, cursor to the
// bottom row and one line further, so the shell's prompt starts on a clean line below the
// picture.
constexpr char kRestoreSequence[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n";
// Hidden cursor and no automatic margins while the program draws; the mouse reported while
// a button is held (clicks, drags, the wheel), in the SGR form that has no limit on columns.
constexpr char kStartSequence[] = "\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h";

// What a signal handler needs to give the terminal back: plain data, set before the
// handlers are installed.
volatile std::sig_atomic_t gRawModeActive = 0;
volatile std::sig_atomic_t gResized = 0;
int gRestoreOutputFd = -1;  // where the picture went: the restoring sequence goes there
int gRestoreModesFd = -1;   // the keyboard's terminal, whose modes were changed
termios gSavedModes{};

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};

void RestoreFromAnywhere() {
  if (gRawModeActive == 0) return;
  // Only async-signal-safe calls: write and tcsetattr. The flag is cleared last, so an ending
  // signal that lands halfway through restores again (twice does no harm) before it ends us.
  [[maybe_unused]] const ssize_t written = ::write(gRestoreOutputFd, kRestoreSequence, sizeof kRestoreSequence - 1);
  ::tcsetattr(gRestoreModesFd, TCSANOW, &gSavedModes);
  gRawModeActive = 0;
}

// Restores the terminal and lets the signal end the program as it would have.
extern "C" void OnEndingSignal(int signalNumber) {
  RestoreFromAnywhere();
  // Below the picture, as when the program ends by itself.
  WriteHeldWarningsFromSignal();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

extern "C" void OnResize(int) { gResized = 1; }

extern "C" void RestoreAtExit() { RestoreFromAnywhere(); }

// The dispositions found at start-up, given back when the terminal is.
struct sigaction gPreviousActions[std::size(kEndingSignals)];
struct sigaction gPreviousResizeAction;

void InstallHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &gPreviousActions[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (gPreviousActions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
  struct sigaction resize {};
  sigemptyset(&resize.sa_mask);
  resize.sa_handler = OnResize;  // no SA_RESTART: a wait for a key wakes up and repaints
  sigaction(SIGWINCH, &resize, &gPreviousResizeAction);
}

void RemoveHandlers() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
  sigaction(SIGWINCH, &gPreviousResizeAction, nullptr);
}

bool TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool BigEnough(int columns, int rows) { return columns >= kScreenColumns && rows >= kScreenRows; }

std::string TooSmallMessage(int columns, int rows) {
  return "This program needs a terminal of at least 80 x 25 characters; this one is " + std::to_string(columns) +
         " x " + std::to_string(rows) + ".";
}

}  // namespace

AnsiTerminal::AnsiTerminal(TerminalEncoding encoding, int inputFd, int outputFd)
    : inputFd_(inputFd), outputFd_(outputFd), decoder_(encoding), renderer_(encoding) {}

AnsiTerminal::~AnsiTerminal() { Restore(); }

bool AnsiTerminal::Start() {
  if (::isatty(inputFd_) != 1 || ::isatty(outputFd_) != 1) {
    throw TerminalUnavailable("This program needs a terminal: its input and output must not be redirected.");
  }
  if (::tcgetattr(inputFd_, &saved_) != 0) throw TerminalUnavailable("This program cannot set up the terminal.");
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  gSavedModes = saved_;
  gRestoreOutputFd = outputFd_;
  gRestoreModesFd = inputFd_;
  InstallHandlers();
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(RestoreAtExit);
    atExitRegistered = true;
  }
  if (::tcsetattr(inputFd_, TCSAFLUSH, &raw) != 0) {
    RemoveHandlers();
    throw TerminalUnavailable("This program cannot set up the terminal.");
  }
  gRawModeActive = 1;
  started_ = true;
  Send(kStartSequence);
  renderer_.Invalidate();
  int columns = 0;
  int rows = 0;
  if (TerminalSize(outputFd_, columns, rows) && !BigEnough(columns, rows)) {
    ShowTooSmall(columns, rows);
    if (!WaitUntilBigEnough()) {
      Restore();
      return false;
    }
  }
  return true;
}

bool AnsiTerminal::WaitUntilBigEnough() {
  // The program has drawn nothing yet, so no key can act on it: every key is dropped but the
  // few that mean "leave".
  constexpr int kResizeCheckMs = 250;
  for (;;) {
    if (gResized != 0) {
      HandleResize();
      if (!tooSmall_) return true;
    }
    if (!Receive(decoder_.Pending() ? static_cast<int>(kEscapeTimeout.count()) : kResizeCheckMs) &&
        gResized == 0 && decoder_.Pending()) {
      decoder_.TimedOut();
    }
    while (decoder_.HasKey()) {
      const std::uint8_t key = decoder_.NextKey();
      if (key == 0 && decoder_.HasKey()) {
        decoder_.NextKey();  // the scan code of an extended key (PgDn's is the code of "Q")
      } else if (key == kKeyEscape || key == 'q' || key == 'Q' || key == kKeyCtrlC) {
        return false;
      }
    }
    // A resize that a signal did not announce (it came before the handler was in place).
    int columns = 0;
    int rows = 0;
    if (TerminalSize(outputFd_, columns, rows) && BigEnough(columns, rows)) gResized = 1;
  }
}

void AnsiTerminal::ShowTooSmall(int columns, int rows) {
  // One clear message instead of a broken picture, until the terminal is big enough. Keys
  // typed meanwhile would act on a screen nobody sees: they are dropped, those waiting too.
  tooSmall_ = true;
  DropWaitingKeys();
  // Automatic margins are on for it, so that a line longer than a narrow terminal wraps
  // instead of writing over its own last column.
  Send("\x1b[0m\x1b[2J\x1b[H\x1b[?7h" + TooSmallMessage(columns, rows) + "\r\nPlease enlarge it.\x1b[?7l");
}

void AnsiTerminal::Restore() {
  if (!started_) return;
  started_ = false;
  RestoreFromAnywhere();
  RemoveHandlers();
}

void AnsiTerminal::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(outputFd_, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{outputFd_, POLLOUT, 0};
      ::poll(&wait, 1, 100);
    } else {
      TerminalLost();
    }
  }
}

void AnsiTerminal::Present(const TextScreen& screen, CursorPlacement cursor) {
  lastScreen_ = screen;
  lastCursor_ = cursor;
  havePicture_ = true;
  if (!started_) return;
  if (gResized != 0) HandleResize();
  if (tooSmall_) return;
  Send(renderer_.Render(screen, cursor));
}

void AnsiTerminal::HandleResize() {
  gResized = 0;
  int columns = kScreenColumns;
  int rows = kScreenRows;
  TerminalSize(outputFd_, columns, rows);
  renderer_.Invalidate();
  if (!BigEnough(columns, rows)) {
    ShowTooSmall(columns, rows);
    return;
  }
  // Keys still unread were typed while the terminal was too small (the program may have been
  // busy, not waiting for a key): they go before the picture comes back.
  if (tooSmall_) DropWaitingKeys();
  tooSmall_ = false;
  Repaint();
}

void AnsiTerminal::DropWaitingKeys() {
  ::tcflush(inputFd_, TCIFLUSH);
  decoder_.Discard();
}

void AnsiTerminal::Repaint() {
  if (havePicture_ && !tooSmall_) Send(renderer_.Render(lastScreen_, lastCursor_));
}

bool AnsiTerminal::Receive(int timeoutMs) {
  pollfd wait{inputFd_, POLLIN, 0};
  const int ready = ::poll(&wait, 1, timeoutMs);
  if (ready < 0) {
    if (errno == EINTR) return false;
    TerminalLost();
  }
  if (ready == 0) return false;
  if ((wait.revents & POLLIN) == 0 && (wait.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) TerminalLost();
  char bytes[256];
  const ssize_t count = ::read(inputFd_, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) TerminalLost();
  for (ssize_t i = 0; i < count; ++i) decoder_.Feed(static_cast<std::uint8_t>(bytes[i]));
  return true;
}

void AnsiTerminal::DropKeysWhileTooSmall(int timeoutMs) {
  // A key read before the resize that ends this state was noticed is dropped too: the picture
  // it would act on is not on the screen yet.
  Receive(timeoutMs);
  decoder_.Discard();
}

std::uint8_t AnsiTerminal::ReadKey() {
  for (;;) {
    if (gResized != 0 && started_) HandleResize();
    if (tooSmall_) {
      DropKeysWhileTooSmall(-1);
    } else if (decoder_.HasKey()) {
      return decoder_.NextKey();
    } else if (decoder_.Pending()) {
      if (!Receive(static_cast<int>(kEscapeTimeout.count())) && gResized == 0) decoder_.TimedOut();
    } else {
      Receive(-1);
    }
  }
}

bool AnsiTerminal::KeyWaiting() {
  if (gResized != 0 && started_) HandleResize();
  if (tooSmall_) {
    DropKeysWhileTooSmall(0);
    return false;
  }
  while (!decoder_.HasKey() && Receive(0)) {
  }
  if (!decoder_.HasKey() && decoder_.Pending()) {
    if (!Receive(static_cast<int>(kEscapeTimeout.count()))) decoder_.TimedOut();
  }
  return decoder_.HasKey();
}

void AnsiTerminal::Bell() {
  if (started_) Send("\a");
}

void AnsiTerminal::Sleep(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
    timespec pause{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
    ::nanosleep(&pause, nullptr);
    if (gResized != 0 && started_) HandleResize();
  }
}

void AnsiTerminal::TerminalLost() {
  // The terminal is gone (hung up, closed): end as a hang-up ends a terminal program.
  Restore();
  WriteHeldWarningsFromSignal();
  std::signal(SIGHUP, SIG_DFL);
  std::raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

}  // namespace mirelund
