/*
 * Checks KeyDecoder against the byte strings terminals send. Decode and DecodeMouse feed a whole
 * string at once, call TimedOut when a sequence is left unfinished and drain every key, so each
 * case also exercises the timeout path. DecodeMouse additionally separates pointer events from the
 * other keys. The tests cover many terminals' key sequences, sequences split across reads, UTF-8
 * and raw code page 437 input, and SGR and older mouse reports, including malformed and cut-short
 * ones.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "tests/support/broken_utf8.h"

namespace mirelund {
namespace {

// Stands for one read followed by a wait with nothing more arriving, so "\x1b[" ends in Csi state
// and TimedOut replays it as the keys 27 and '['.
std::vector<int> Decode(const std::string& bytes, TerminalEncoding encoding = TerminalEncoding::Utf8) {
  KeyDecoder decoder(encoding);
  decoder.Feed(bytes);
  if (decoder.Pending()) decoder.TimedOut();
  std::vector<int> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  return keys;
}

struct SequenceCase {
  const char* terminal;
  std::string bytes;
  std::vector<int> keys;
};

TEST(KeyDecoderTest, KeySequencesOfEveryKnownTerminalBecomeThePcKeys) {
  // Only the first parameter counts: ESC [ 21 ; 5 ~ reads 21 and gives F10 (68). ESC [ 1 ; 5 C is
  // taken as a letter key only because that parameter is 1, while ESC [ 5 ; 5 G is dropped. In
  // "\x1b\x1b[A" the second Escape emits the first and begins a new sequence.
  const std::vector<SequenceCase> cases = {
      // Arrows in normal and application keypad mode (xterm, vt220, tmux, linux, rxvt).
      {"xterm", "\x1b[A", {0, 72}}, {"xterm", "\x1b[B", {0, 80}}, {"xterm", "\x1b[C", {0, 77}},
      {"xterm", "\x1b[D", {0, 75}}, {"app keypad", "\x1bOA", {0, 72}}, {"app keypad", "\x1bOD", {0, 75}},
      {"xterm ctrl", "\x1b[1;5C", {0, 77}},
      // Function keys.
      {"xterm", "\x1bOP", {0, 59}}, {"xterm", "\x1bOS", {0, 62}}, {"xterm shift", "\x1b[1;2P", {0, 59}},
      {"linux", "\x1b[[A", {0, 59}}, {"linux", "\x1b[[E", {0, 63}},
      {"rxvt", "\x1b[11~", {0, 59}}, {"rxvt", "\x1b[14~", {0, 62}},
      {"xterm", "\x1b[15~", {0, 63}}, {"xterm", "\x1b[17~", {0, 64}}, {"xterm", "\x1b[20~", {0, 67}},
      {"xterm", "\x1b[21~", {0, 68}}, {"xterm ctrl", "\x1b[21;5~", {0, 68}}, {"rxvt shift", "\x1b[21$", {0, 68}},
      {"rxvt ctrl", "\x1b[21^", {0, 68}},
      // Editing keys.
      {"xterm", "\x1b[H", {0, 71}}, {"xterm", "\x1b[F", {0, 79}}, {"app keypad", "\x1bOH", {0, 71}},
      {"app keypad", "\x1bOF", {0, 79}}, {"vt220 tmux", "\x1b[1~", {0, 71}}, {"vt220 tmux", "\x1b[4~", {0, 79}},
      {"rxvt", "\x1b[7~", {0, 71}}, {"rxvt", "\x1b[8~", {0, 79}}, {"vt220", "\x1b[2~", {0, 82}},
      {"vt220", "\x1b[3~", {0, 83}}, {"vt220", "\x1b[5~", {0, 73}}, {"vt220", "\x1b[6~", {0, 81}},
      // ANSI-BBS clients.
      {"ansi-bbs", "\x1b[K", {0, 79}}, {"ansi-bbs", "\x1b[@", {0, 82}}, {"ansi-bbs", "\x1b[V", {0, 73}},
      {"ansi-bbs", "\x1b[U", {0, 81}},
      // Plain keys.
      {"backspace", "\x7f", {8}}, {"backspace", "\x08", {8}}, {"enter", "\r", {13}}, {"keypad enter", "\x1bOM", {13}},
      {"letters", "aQ1", {'a', 'Q', '1'}}, {"lone escape", "\x1b", {27}},
      {"escape then key", "\x1bq", {27, 'q'}}, {"two escapes", "\x1b\x1b", {27, 27}},
      {"escape then arrow", "\x1b\x1b[A", {27, 0, 72}},
      {"keys run together", "\x1b[Ax\x1bOP", {0, 72, 'x', 0, 59}},
      // Unknown complete sequences are dropped; unfinished ones were typed by hand.
      {"unknown", "\x1b[99~a", {'a'}}, {"unknown letter", "\x1b[5;5G", {}},
      {"escape bracket typed", "\x1b[", {27, '['}}, {"escape O typed", "\x1bO", {27, 'O'}},
      {"over-long sequence", "\x1b[" + std::string(40, '1') + "~z", {'z'}},
  };
  // In the over-long case the 17th parameter byte switches to discarding until the final '~', so
  // only 'z' comes out.
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.terminal << " sequence for keys";
  }
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsStillDecode) {
  KeyDecoder decoder;
  // A lone Escape may still begin a sequence, so the decoder holds it as pending rather than
  // giving a key.
  decoder.Feed(std::string("\x1b"));
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed(std::string("[2"));
  decoder.Feed(std::string("1~"));
  EXPECT_FALSE(decoder.Pending());
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.NextKey(), 0);
  EXPECT_EQ(decoder.NextKey(), 68);
}

TEST(KeyDecoderTest, TypedUtf8BecomesCodePage437) {
  EXPECT_EQ(Decode("\xc3\xa9"), (std::vector<int>{0x82}));      // é
  EXPECT_EQ(Decode("\xe2\x96\x91"), (std::vector<int>{176}));   // light shade
  EXPECT_EQ(Decode("\xe2\x82\xac" "a"), (std::vector<int>{'a'}));  // the euro sign is not in code page 437
  EXPECT_EQ(Decode("\xf0\x9f\x98\x80"), (std::vector<int>{}));   // nor are emoji
  EXPECT_EQ(Decode("\xc3" "a"), (std::vector<int>{'a'}));        // a broken character is dropped
  // Neither byte can begin a UTF-8 character, and the test expects no key from either.
  EXPECT_EQ(Decode("\xff\xfe"), (std::vector<int>{}));
}

TEST(KeyDecoderTest, BrokenUtf8IsDroppedAndWhatFollowsIsTyped) {
  // Each broken sequence must give nothing on its own, must not swallow a following 'x' and must
  // not spoil a following valid é.
  for (const BrokenUtf8& broken : kBrokenUtf8) {
    EXPECT_EQ(Decode(std::string(broken.bytes)), (std::vector<int>{})) << broken.what;
    EXPECT_EQ(Decode(std::string(broken.bytes) + "x"), (std::vector<int>{'x'})) << broken.what;
    EXPECT_EQ(Decode(std::string(broken.bytes) + "\xc3\xa9"), (std::vector<int>{0x82})) << broken.what;
  }
}

TEST(KeyDecoderTest, RawCodePage437BytesPassThrough) {
  // In code page 437 mode, bytes of 0x80 and above skip the UTF-8 path and arrive unchanged.
  EXPECT_EQ(Decode("\x82\xb0", TerminalEncoding::Cp437), (std::vector<int>{0x82, 0xb0}));
  EXPECT_EQ(Decode("\x1b[A", TerminalEncoding::Cp437), (std::vector<int>{0, 72}));
}

struct MouseCase {
  const char* what;
  std::string bytes;
  std::vector<MouseEvent> events;  // in order, each arriving as the keys 0 and scan::kMouse
};

// What the decoder gives for `bytes`: the pointer events, and the other keys in order.
std::pair<std::vector<MouseEvent>, std::vector<int>> DecodeMouse(const std::string& bytes,
                                                                 TerminalEncoding encoding) {
  // A 0 followed by a key that sets LastMouseEvent counts as one event, and that key must be
  // scan::kMouse. Any other 0 pair, or a 0 with nothing after it, is kept among the plain keys.
  KeyDecoder decoder(encoding);
  decoder.Feed(bytes);
  if (decoder.Pending()) decoder.TimedOut();
  std::vector<MouseEvent> events;
  std::vector<int> keys;
  while (decoder.HasKey()) {
    const std::uint8_t key = decoder.NextKey();
    if (key == 0 && decoder.HasKey()) {
      const std::uint8_t scanCode = decoder.NextKey();
      if (const auto& event = decoder.LastMouseEvent()) {
        EXPECT_EQ(scanCode, scan::kMouse);
        events.push_back(*event);
        continue;
      }
      keys.push_back(0);
      keys.push_back(scanCode);
      continue;
    }
    EXPECT_FALSE(decoder.LastMouseEvent()) << "a plain key carries no pointer event";
    keys.push_back(key);
  }
  return {events, keys};
}

TEST(KeyDecoderTest, MouseReportsBecomePointerEventsBesideTheKeys) {
  using enum MouseAction;
  // In the older form each byte is its number plus 32: 0x20, 0x2c and 0x25 give 0, 12 and 5. Code
  // 3 (0x23) means a release with button 0. Code 48 is 32 (motion) plus 16 (Control) with button
  // 0, so it becomes Motion.
  const std::vector<MouseCase> cases = {
      {"left press", "\x1b[<0;12;5M", {{Press, 0, 12, 5}}},
      {"left release", "\x1b[<0;12;5m", {{Release, 0, 12, 5}}},
      {"right press", "\x1b[<2;80;25M", {{Press, 2, 80, 25}}},
      {"drag with the left button", "\x1b[<32;13;6M", {{Motion, 0, 13, 6}}},
      {"drag with Control held", "\x1b[<48;13;6M", {{Motion, 0, 13, 6}}},
      {"wheel up", "\x1b[<64;40;10M", {{WheelUp, 0, 40, 10}}},
      {"wheel down", "\x1b[<65;40;10M", {{WheelDown, 0, 40, 10}}},
      {"a wide terminal", "\x1b[<0;300;100M", {{Press, 0, 300, 100}}},
      {"older form, press", "\x1b[M\x20\x2c\x25", {{Press, 0, 12, 5}}},
      {"older form, release", "\x1b[M\x23\x2c\x25", {{Release, 0, 12, 5}}},
      {"press, drag, release",
       "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<0;2;1m",
       {{Press, 0, 1, 1}, {Motion, 0, 2, 1}, {Release, 0, 2, 1}}},
      // Malformed reports are dropped whole and what follows them decodes as ever.
      {"sideways wheel", "\x1b[<66;1;1M", {}},
      {"column 0", "\x1b[<0;0;5M", {}},
      {"two numbers", "\x1b[<0;5M", {}},
      {"four numbers", "\x1b[<0;5;5;5M", {}},
      {"empty number", "\x1b[<0;;5M", {}},
      {"huge number", "\x1b[<0;99999;5M", {}},
      {"a stray sign inside", "\x1b[<0;1?;5M", {}},
      {"wrong final", "\x1b[<0;1;5~", {}},
      {"over-long", "\x1b[<" + std::string(40, '1') + ";1;1M", {}},
  };
  for (const TerminalEncoding encoding : {TerminalEncoding::Utf8, TerminalEncoding::Cp437}) {
    for (const MouseCase& c : cases) {
      // The "a" and Up arrow after each report show that a report, whether kept or dropped,
      // neither swallows nor spoils the keys that follow it.
      EXPECT_EQ(DecodeMouse(c.bytes + "a\x1b[A", encoding),
                std::make_pair(c.events, std::vector<int>{'a', 0, 72}))
          << c.what;
    }
  }
}

TEST(KeyDecoderTest, MouseReportsCutShortGiveNoPointerEvent) {
  // An unfinished legacy report is dropped by TimedOut, while an unfinished SGR report is replayed
  // as typed bytes beginning with Escape, '[' and '<', so only the event list is checked.
  for (const std::string bytes : {"\x1b[<0;12", "\x1b[<", "\x1b[M\x20", "\x1b[M"}) {
    EXPECT_TRUE(DecodeMouse(bytes, TerminalEncoding::Utf8).first.empty()) << bytes.substr(1);
  }
}

// Bytes taken as plain keys carry no pointer mark, so LastMouseEvent stays empty even though the
// pair looks like 0 followed by scan::kMouse.
TEST(KeyDecoderTest, PlainKeysWithTheMouseScanCodeAreNoPointerEvents) {
  // Code page 437's byte 240 typed after a NUL (Ctrl-Space) is two keys, not a mouse report.
  EXPECT_EQ(DecodeMouse(std::string("\0\xf0", 2), TerminalEncoding::Cp437),
            std::make_pair(std::vector<MouseEvent>{}, std::vector<int>{0, 240}));
}

}  // namespace
}  // namespace mirelund
