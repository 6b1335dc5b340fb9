#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirelund {
namespace {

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
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.terminal << " sequence for keys";
  }
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsStillDecode) {
  KeyDecoder decoder;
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
  EXPECT_EQ(Decode("\xff\xfe"), (std::vector<int>{}));
}

TEST(KeyDecoderTest, RawCodePage437BytesPassThrough) {
  EXPECT_EQ(Decode("\x82\xb0", TerminalEncoding::Cp437), (std::vector<int>{0x82, 0xb0}));
  EXPECT_EQ(Decode("\x1b[A", TerminalEncoding::Cp437), (std::vector<int>{0, 72}));
}

}  // namespace
}  // namespace mirelund
