/*
 * Tests FrameRenderer by feeding its bytes into a libvterm-based EmulatedTerminal and comparing
 * what that shows with the TextScreen cell by cell through ShowsCell. Other tests bound the number
 * of bytes a change costs, check that an unchanged screen costs none, and scan raw code page 437
 * output for bytes a terminal would take as controls. Each renderer starts with an unknown
 * picture, so its first Render clears the terminal and draws every differing cell.
 */
#include "console/frame_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/cp437.h"
#include "console/emulated_terminal.h"

namespace mirelund {
namespace {

// Compares what the emulator shows with the screen, cell by cell.
void ExpectShows(const EmulatedTerminal& terminal, const TextScreen& screen) {
  // Every cell is counted, but only the first five mismatches are described, so a broken frame
  // cannot flood the log.
  int mismatches = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // The && stops early, so the counter only grows for cells that do not match.
      if (!ShowsCell(terminal, screen, column, row, TerminalEncoding::Utf8) && ++mismatches <= 5) {
        const Cell expected = screen.At(column, row);
        ADD_FAILURE() << "cell " << column << "," << row << ": expected character " << int(expected.character)
                      << " attribute " << int(expected.attribute) << ", shown U+" << std::hex
                      << int(terminal.CellAt(column, row).chars[0]);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// A small deterministic generator for screens full of variety.
struct Scramble {
  // The fixed seed makes every run produce the same screens.
  std::uint32_t state = 12345;
  std::uint32_t Next() {
    state = state * 1103515245u + 12345u;
    // The high half is returned because the low bits of this kind of generator repeat with short
    // periods.
    return state >> 16;
  }
};

void WriteText(TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) screen.Set(column++, row, Cell{static_cast<std::uint8_t>(c), attribute});
}

TEST(FrameRendererTest, AnEmulatedTerminalShowsEveryFrameExactly) {
  EmulatedTerminal terminal;
  FrameRenderer renderer;
  TextScreen screen;
  Scramble scramble;
  for (int frame = 0; frame < 12; ++frame) {
    // Each frame changes scattered cells, runs and whole rows, every character and colour.
    const int changes = frame == 0 ? 2000 : 40;
    for (int i = 0; i < changes; ++i) {
      const int column = static_cast<int>(scramble.Next() % kScreenColumns);
      const int row = static_cast<int>(scramble.Next() % kScreenRows);
      const int length = static_cast<int>(scramble.Next() % 12) + 1;
      // One run in four is spaces, so blanks, whose foreground may go unsent, are well covered.
      const auto character = static_cast<std::uint8_t>(scramble.Next() % 4 == 0 ? ' ' : scramble.Next());
      const auto attribute = static_cast<std::uint8_t>(scramble.Next());
      for (int k = 0; k < length; ++k) screen.Set(column + k, row, Cell{character, attribute});
    }
    // The cursor moves every frame, so PlaceCursor's relative and absolute moves are both checked.
    const CursorPlacement cursor{static_cast<int>(scramble.Next() % 80), static_cast<int>(scramble.Next() % 25), true};
    terminal.Feed(renderer.Render(screen, cursor));
    ExpectShows(terminal, screen);
    EXPECT_EQ(terminal.Cursor().col, cursor.column);
    EXPECT_EQ(terminal.Cursor().row, cursor.row);
  }
}

TEST(FrameRendererTest, AFullRepaintAfterInvalidateShowsTheScreenOnAnyPicture) {
  EmulatedTerminal terminal;
  // The stale picture, with a coloured background and an absolute move, must be wiped by the first
  // frame's clear.
  terminal.Feed("\x1b[44mgarbage everywhere\x1b[10;10Hmore");
  FrameRenderer renderer;
  TextScreen screen;
  // 30 characters plus 50 dots fill the bottom row to column 79. After that cell the renderer no
  // longer knows where the cursor stands.
  WriteText(screen, 0, 24, "bottom row, to the last column" + std::string(50, '.'), 0x1E);
  // Ten characters from column 70 end at the last column of the top row.
  WriteText(screen, 70, 0, "top right!", 0x4F);
  terminal.Feed(renderer.Render(screen, CursorPlacement{0, 0, false}));
  ExpectShows(terminal, screen);
}

TEST(FrameRendererTest, SendsNothingWhenNothingChangedAndLittleForASmallChange) {
  FrameRenderer renderer;
  TextScreen screen;
  WriteText(screen, 0, 0, "Mirelund - Lake Maker", 0x0A);
  const CursorPlacement hidden{0, 0, false};
  EXPECT_FALSE(renderer.Render(screen, hidden).empty());
  // The screen and the cursor both equal what was last sent, so Render returns nothing.
  EXPECT_EQ(renderer.Render(screen, hidden), "");

  // One run of 30 changed cells: at most twice the bytes of its glyphs and a small constant.
  std::string run;
  // The characters 176 to 178 take several bytes each in UTF-8, so the bound scales with their
  // encoded size.
  for (int i = 0; i < 30; ++i) run += static_cast<char>(176 + i % 3);
  WriteText(screen, 20, 12, run, 0x1B);
  const std::string bytes = renderer.Render(screen, hidden);
  EXPECT_LE(bytes.size(), 2 * Cp437ToUtf8(run).size() + 24) << bytes.size();
  EXPECT_EQ(renderer.Render(screen, hidden), "");

  // One cell elsewhere costs a cursor move, a colour change and its glyph.
  WriteText(screen, 5, 5, "x", 0x07);
  // An absolute move such as "\x1b[6;6H" takes 6 bytes, leaving room for a colour change and the
  // 1-byte glyph.
  EXPECT_LE(renderer.Render(screen, hidden).size(), 16u);
}

TEST(FrameRendererTest, ABlankWhoseForegroundAloneChangesIsNotSent) {
  struct Case {
    Cell before;
    Cell after;
    bool sent;
  };
  // The field sent says whether the second Render must produce any bytes. In 0x9E to 0x97 the high
  // nibble stays 9, so the blank looks unchanged.
  const Case cases[] = {
      {{' ', 0x1E}, {' ', 0x17}, false},  // only the foreground of a space
      {{' ', 0x1E}, {0, 0x12}, false},    // character 0 is blank too
      {{0, 0x9E}, {' ', 0x97}, false},    // the blink bit belongs to the background
      {{' ', 0x1E}, {' ', 0x2E}, true},   // the background shows
      {{' ', 0x1E}, {' ', 0x9E}, true},
      {{'x', 0x1E}, {'x', 0x17}, true},   // a glyph shows its foreground
      {{' ', 0x1E}, {'x', 0x1E}, true},
  };
  for (const TerminalEncoding encoding : {TerminalEncoding::Utf8, TerminalEncoding::Cp437}) {
    for (const Case& c : cases) {
      // Each case gets a fresh terminal and renderer, so every case starts from a cleared picture.
      EmulatedTerminal terminal(encoding == TerminalEncoding::Utf8);
      FrameRenderer renderer(encoding);
      TextScreen screen;
      for (int column = 30; column < 40; ++column) screen.Set(column, 10, c.before);
      const CursorPlacement hidden{0, 0, false};
      terminal.Feed(renderer.Render(screen, hidden));
      // The changed cells sit inside an unchanged run, so the renderer must reach them mid-row.
      for (int column = 32; column < 36; ++column) screen.Set(column, 10, c.after);
      const std::string bytes = renderer.Render(screen, hidden);
      EXPECT_EQ(!bytes.empty(), c.sent) << int(c.after.character) << " " << int(c.after.attribute);
      terminal.Feed(bytes);
      // ExpectShows always compares as UTF-8, so the raw encoding is checked only by byte count
      // here.
      if (encoding == TerminalEncoding::Utf8) ExpectShows(terminal, screen);
      // Cells skipped as alike are still recorded as shown, so a third Render finds nothing to
      // send.
      EXPECT_EQ(renderer.Render(screen, hidden), "");
    }
  }
}

TEST(FrameRendererTest, RawCodePage437ColoursReachAnAnsiBbsTerminal) {
  EmulatedTerminal terminal(false);
  FrameRenderer renderer(TerminalEncoding::Cp437);
  TextScreen screen;
  Scramble scramble;
  for (int frame = 0; frame < 6; ++frame) {
    for (int i = 0; i < 300; ++i) {
      const int column = static_cast<int>(scramble.Next() % kScreenColumns);
      const int row = static_cast<int>(scramble.Next() % kScreenRows);
      // Only letters are used, since in raw code page 437 the emulator can check only printable
      // ASCII.
      screen.Set(column, row, Cell{static_cast<std::uint8_t>('A' + scramble.Next() % 26), static_cast<std::uint8_t>(scramble.Next())});
    }
    terminal.Feed(renderer.Render(screen, CursorPlacement{0, 0, false}));
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const Cell expected = screen.At(column, row);
        const VTermScreenCell shown = terminal.CellAt(column, row);
        ASSERT_EQ(shown.chars[0] == 0 ? U' ' : shown.chars[0], expected.character) << column << "," << row;
        if (expected.character != ' ') {
          // Bold brightens colours 8 to 15 in this emulator, which matches TerminalColourIndex
          // adding 8.
          ASSERT_EQ(shown.fg.indexed.idx, TerminalColourIndex(expected.attribute & 0x0F)) << column << "," << row;
        }
        // The bright background is blink, which the emulator keeps apart from the colour.
        ASSERT_EQ(shown.bg.indexed.idx, TerminalColourIndex((expected.attribute >> 4) & 7)) << column << "," << row;
        // Bit 7 of the attribute must reach the terminal as blink.
        ASSERT_EQ(shown.attrs.blink, expected.attribute >> 7) << column << "," << row;
      }
    }
  }
}

TEST(FrameRendererTest, RawCodePage437NeverSendsAControlByteAsAGlyph) {
  FrameRenderer renderer(TerminalEncoding::Cp437);
  TextScreen screen;
  for (int character = 0; character < 256; ++character) {
    // The 256 characters fill 64 columns of rows 0 to 3, so bytes 176 to 178 sit side by side on
    // row 2.
    screen.Set(character % 64, character / 64, Cell{static_cast<std::uint8_t>(character), 0x1F});
  }
  const std::string bytes = renderer.Render(screen, CursorPlacement{0, 0, false});
  // Outside the escape sequences only glyph bytes (and the renderer's own CR LF moves) remain.
  bool inSequence = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (inSequence) {
      // A sequence ends at a final byte from 0x40 to 0x7E. The byte straight after ESC is skipped
      // because '[' lies in that range but opens the sequence.
      if (byte >= 0x40 && byte <= 0x7E && bytes[i - 1] != '\x1b') inSequence = false;
      continue;
    }
    if (byte == 0x1b) {
      inSequence = true;
      continue;
    }
    // ANSI-BBS clients show most bytes below 32 as their glyphs, but these act as controls.
    const bool control = byte == 0 || (byte >= 7 && byte <= 15 && byte != '\r' && byte != '\n');
    EXPECT_FALSE(control) << "byte " << int(byte) << " at " << i;
  }
  // The three adjacent shades share an attribute, so they go out as one run with no sequence
  // between them.
  EXPECT_NE(bytes.find("\xB0\xB1\xB2"), std::string::npos) << "shades go out as their own bytes";
}

}  // namespace
}  // namespace mirelund
