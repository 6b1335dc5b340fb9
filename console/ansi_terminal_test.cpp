/*
 * Checks that Restore gives back each terminal's own modes when the keyboard and the screen are
 * separate pseudo-terminals. The keyboard's terminal is made raw and then restored, and the
 * screen's terminal is left as it was.
 */
#include "console/ansi_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace mirelund {
namespace {

// A pseudo-terminal of 80 x 25: the program's side and the side that plays the terminal.
struct PseudoTerminal {
  int master = -1;
  int slave = -1;

  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // On any failure the slave stays -1, which the test's ASSERT_GE then reports.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    winsize size{};
    // At exactly 80 x 25, Start has no reason to wait for the terminal to be enlarged.
    size.ws_col = 80;
    size.ws_row = 25;
    ::ioctl(slave, TIOCSWINSZ, &size);
  }
  ~PseudoTerminal() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  termios Modes() const {
    termios modes{};
    ::tcgetattr(slave, &modes);
    return modes;
  }
};

bool SameModes(const termios& a, const termios& b) {
  // Only the four flag words are compared, not the control characters or the speeds.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag;
}

TEST(AnsiTerminalTest, KeyboardAndScreenOnDifferentTerminalsAreBothGivenBack) {
  PseudoTerminal keyboard;
  PseudoTerminal screen;
  ASSERT_GE(keyboard.slave, 0);
  ASSERT_GE(screen.slave, 0);
  const termios keyboardBefore = keyboard.Modes();
  const termios screenBefore = screen.Modes();

  // Input comes from one pseudo-terminal and output goes to the other, so each side's modes can be
  // checked on its own.
  AnsiTerminal terminal(TerminalEncoding::Utf8, keyboard.slave, screen.slave);
  ASSERT_TRUE(terminal.Start()) << "an 80 x 25 terminal starts at once";
  EXPECT_EQ(keyboard.Modes().c_lflag & ICANON, 0u) << "the keyboard is read raw";
  terminal.Restore();

  EXPECT_TRUE(SameModes(keyboard.Modes(), keyboardBefore)) << "the keyboard's terminal is not left raw";
  EXPECT_TRUE(SameModes(screen.Modes(), screenBefore)) << "the screen's terminal keeps its own modes";
}

}  // namespace
}  // namespace mirelund
