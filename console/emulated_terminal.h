// An independent terminal emulator (libvterm) that reads the renderer's bytes as a terminal
// would, and the comparison of what it shows with our own cells. For the renderer's tests and
// its fuzz target, which link libvterm; the console library itself does not.
#pragma once

#include <vterm.h>

#include <array>
#include <memory>
#include <string>

#include "common/cp437.h"
#include "common/pc_colours.h"
#include "console/key_decoder.h"
#include "console/text_screen.h"

namespace mirelund {

class EmulatedTerminal {
 public:
  explicit EmulatedTerminal(bool utf8 = true) : terminal_(vterm_new(kScreenRows, kScreenColumns), vterm_free) {
    vterm_set_utf8(terminal_.get(), utf8 ? 1 : 0);
    // As in an ANSI-BBS client, bold shows the bright colours.
    vterm_state_set_bold_highbright(vterm_obtain_state(terminal_.get()), 1);
    screen_ = vterm_obtain_screen(terminal_.get());
    vterm_screen_reset(screen_, 1);
  }

  void Feed(const std::string& bytes) { vterm_input_write(terminal_.get(), bytes.data(), bytes.size()); }

  VTermScreenCell CellAt(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }

  VTermPos Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_.get()), &position);
    return position;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> terminal_;
  VTermScreen* screen_;
};

// The terminal's colour index of a PC colour number.
inline int TerminalColourIndex(int pcColour) {
  return AnsiColourNumber(pcColour) + (pcColour >= 8 ? 8 : 0);
}

// Whether the emulator shows the screen's cell: its glyph, its background and, unless it is a
// blank (which shows only its background), its foreground. In UTF-8 the bright colours are
// colours of their own; an ANSI-BBS client shows a bright foreground as bold and a bright
// background as blink, which the emulator keeps apart from the colour. In raw code page 437
// only the printable ASCII characters and character 0 (sent as a space) can be checked: the
// emulator takes the other bytes for controls where a BBS client shows glyphs.
inline bool ShowsCell(const EmulatedTerminal& terminal, const TextScreen& screen, int column, int row,
                      TerminalEncoding encoding) {
  const Cell expected = screen.At(column, row);
  const VTermScreenCell shown = terminal.CellAt(column, row);
  const char32_t glyph = shown.chars[0] == 0 ? U' ' : shown.chars[0];
  const bool blank = expected.character == ' ' || expected.character == 0;
  if (!VTERM_COLOR_IS_INDEXED(&shown.fg) || !VTERM_COLOR_IS_INDEXED(&shown.bg)) return false;
  if (encoding == TerminalEncoding::Utf8) {
    return glyph == Cp437ToUnicode(expected.character) &&
           (blank || shown.fg.indexed.idx == TerminalColourIndex(expected.attribute & 0x0F)) &&
           shown.bg.indexed.idx == TerminalColourIndex(expected.attribute >> 4);
  }
  const char32_t sent = expected.character == 0 ? U' ' : expected.character;
  return glyph == sent && (blank || shown.fg.indexed.idx == TerminalColourIndex(expected.attribute & 0x0F)) &&
         shown.bg.indexed.idx == TerminalColourIndex((expected.attribute >> 4) & 7) &&
         static_cast<int>(shown.attrs.blink) == expected.attribute >> 7;
}

}  // namespace mirelund
