#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

std::vector<int> Keys(KeyDecoder& decoder, KeyDecoder::Millis now) {
  std::vector<int> keys;
  for (int key = decoder.Next(now); key >= 0; key = decoder.Next(now)) {
    keys.push_back(key);
  }
  return keys;
}

// Everything fed at once, and long enough ago that nothing waits any more.
std::vector<int> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  return Keys(decoder, 1000);
}

struct Case {
  const char* terminal;
  std::string bytes;
  std::vector<int> keys;
};

TEST(KeyDecoder, SequencesBecomeTheBiosSecondCodes) {
  const Case cases[] = {
      {"xterm", "\x1b[A", {0, 72}},     {"xterm", "\x1b[B", {0, 80}},
      {"xterm", "\x1b[C", {0, 77}},     {"xterm", "\x1b[D", {0, 75}},
      {"xterm", "\x1b[H", {0, 71}},     {"xterm", "\x1b[F", {0, 79}},
      {"xterm", "\x1bOA", {0, 72}},     {"xterm", "\x1bOB", {0, 80}},
      {"xterm", "\x1bOC", {0, 77}},     {"xterm", "\x1bOD", {0, 75}},
      {"xterm", "\x1bOH", {0, 71}},     {"xterm", "\x1bOF", {0, 79}},
      {"xterm", "\x1b[2~", {0, 82}},    {"xterm", "\x1b[3~", {0, 83}},
      {"xterm", "\x1b[5~", {0, 73}},    {"xterm", "\x1b[6~", {0, 81}},
      {"xterm", "\x1bOP", {0, 59}},     {"xterm", "\x1bOQ", {0, 60}},
      {"xterm", "\x1bOR", {0, 61}},     {"xterm", "\x1bOS", {0, 62}},
      {"xterm", "\x1b[15~", {0, 63}},   {"xterm", "\x1b[17~", {0, 64}},
      {"xterm", "\x1b[18~", {0, 65}},   {"xterm", "\x1b[19~", {0, 66}},
      {"xterm", "\x1b[20~", {0, 67}},   {"xterm", "\x1b[21~", {0, 68}},
      {"xterm", "\x1b[1;5D", {0, 115}}, {"xterm", "\x1b[1;5C", {0, 116}},
      {"xterm", "\x1b[1;5F", {0, 117}}, {"xterm", "\x1b[6;5~", {0, 118}},
      {"xterm", "\x1b[1;5H", {0, 119}}, {"xterm", "\x1b[5;5~", {0, 132}},
      {"xterm", "\x1b[1;2A", {0, 72}},  {"xterm", "\x1b[1;3B", {0, 160}},
      {"xterm", "\x1b[1;2P", {0, 84}},  {"xterm", "\x1b[21;5~", {0, 103}},
      {"xterm", "\x1b[Z", {0, 15}},     {"vt220", "\x1b[1~", {0, 71}},
      {"vt220", "\x1b[4~", {0, 79}},    {"vt220", "\x1b[11~", {0, 59}},
      {"vt220", "\x1b[12~", {0, 60}},   {"vt220", "\x1b[13~", {0, 61}},
      {"vt220", "\x1b[14~", {0, 62}},   {"vt220", "\x1b[2~", {0, 82}},
      {"linux", "\x1b[[A", {0, 59}},    {"linux", "\x1b[[B", {0, 60}},
      {"linux", "\x1b[[C", {0, 61}},    {"linux", "\x1b[[D", {0, 62}},
      {"linux", "\x1b[[E", {0, 63}},    {"linux", "\x1b[1~", {0, 71}},
      {"linux", "\x1b[4~", {0, 79}},    {"rxvt", "\x1b[7~", {0, 71}},
      {"rxvt", "\x1b[8~", {0, 79}},     {"rxvt", "\x1b[5^", {0, 132}},
      {"rxvt", "\x1b[6^", {0, 118}},    {"rxvt", "\x1b[7^", {0, 119}},
      {"rxvt", "\x1b[8^", {0, 117}},    {"rxvt", "\x1bOd", {0, 115}},
      {"rxvt", "\x1bOc", {0, 116}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys)
        << c.terminal << " " << c.bytes.substr(1);
  }
}

TEST(KeyDecoder, AltWithAKeyGivesThePcScanCode) {
  const Case cases[] = {
      {"", "\x1bq", {0, 16}},
      {"", "\x1bp", {0, 25}},
      {"",
       "\x1b"
       "a",
       {0, 30}},
      {"", "\x1bl", {0, 38}},
      {"", "\x1bz", {0, 44}},
      {"", "\x1bm", {0, 50}},
      {"", "\x1bQ", {0, 16}},
      {"", "\x1b=", {0, 131}},
      {"",
       "\x1b"
       "1",
       {0, 120}},
      {"",
       "\x1b"
       "0",
       {0, 129}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecoder, SingleBytesAndUtf8) {
  const Case cases[] = {
      {"Backspace", "\x7f", {8}},
      {"Ctrl+H", "\x08", {8}},
      {"Enter", "\r", {13}},
      {"Ctrl+C", "\x03", {3}},
      {"Ctrl+S", "\x13", {19}},
      {"Ctrl+\\", "\x1c", {28}},
      {"Tab", "\t", {9}},
      {"text", "aZ", {'a', 'Z'}},
      {"umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", {0x84, 0x94, 0x81, 0xE1}},
      {"capitals", "\xC3\x84\xC3\x96\xC3\x9C", {0x8E, 0x99, 0x9A}},
      {"box", "\xE2\x95\x94", {0xC9}},
      {"no code",
       "\xE2\x82\xAC"
       "x\xF0\x9F\x98\x80",
       {'x'}},
      {"broken", "\xA4\xC3x\xFFy", {'x', 'y'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.terminal;
}

TEST(KeyDecoder, UnknownSequencesAreDroppedAndWhatFollowsStays) {
  const Case cases[] = {
      {"paste", "\x1b[200~x", {'x'}},  {"report", "\x1b[?1;2cx", {'x'}},
      {"final", "\x1b[1;5Xx", {'x'}},  {"linux", "\x1b[[Zx", {'x'}},
      {"number", "\x1b[99~x", {'x'}},  {"ss3", "\x1bO~x", {'x'}},
      {"kitty", "\x1b[97;5ux", {'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.terminal;
}

// A control byte ends whatever sequence it meets, which is decoded as if
// nothing had followed, and is a key of its own: Ctrl+\ (28) typed behind an
// Esc or into a broken sequence is never taken into it.
TEST(KeyDecoder, AControlByteIsNeverPartOfASequence) {
  const Case cases[] = {
      {"Esc", "\x1b\x1c", {27, 28}},
      {"Esc Esc", "\x1b\x1b\x1c", {27, 27, 28}},
      {"CSI", "\x1b[\x1c", {0, 26, 28}},
      {"SS3", "\x1bO\x1c", {0, 24, 28}},
      {"parameters", "\x1b[1;5\x1c", {28}},
      {"Ctrl+A", "\x1b[1\x01x", {1, 'x'}},
      {"Alt+Ctrl+A", "\x1b\x01x", {27, 1, 'x'}},
      {"UTF-8", "\xC3\x1c", {28}},
      {"complete before", "\x1b[A\x1c", {0, 72, 28}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.terminal;
  // Waiting for the rest of an Esc does not hold a Ctrl+\ back.
  KeyDecoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("\x1c", 1);
  EXPECT_TRUE(decoder.TakeKey(28));
}

TEST(KeyDecoder, LoneEscIsDecidedAfterTheWait) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  EXPECT_EQ(decoder.Next(110), -1);
  EXPECT_EQ(decoder.WaitMs(110), 15);
  EXPECT_EQ(decoder.Next(100 + KeyDecoder::kEscapeWait), 27);
  EXPECT_EQ(decoder.WaitMs(200), -1);
  // Esc, then a letter after the wait: two keys, not Alt.
  decoder.Feed("\x1b", 300);
  EXPECT_EQ(Keys(decoder, 400), std::vector<int>{27});
  decoder.Feed("q", 400);
  EXPECT_EQ(Keys(decoder, 400), std::vector<int>{'q'});
  // Esc pressed twice.
  decoder.Feed("\x1b\x1b", 500);
  EXPECT_EQ(Keys(decoder, 501), std::vector<int>{27});
  EXPECT_EQ(Keys(decoder, 600), std::vector<int>{27});
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheirRest) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("[1;", 20);
  EXPECT_EQ(decoder.Next(40), -1);  // 20 ms after its last byte: still waiting
  decoder.Feed("5C\xC3", 41);
  EXPECT_EQ(Keys(decoder, 42), (std::vector<int>{0, 116}));
  decoder.Feed("\xA4", 50);
  EXPECT_EQ(Keys(decoder, 50), std::vector<int>{0x84});
}

TEST(KeyDecoder, IntroducersAloneAreAltKeysAndUnfinishedSequencesAreDropped) {
  EXPECT_EQ(Decode("\x1bO"), (std::vector<int>{0, 24}));
  EXPECT_EQ(Decode("\x1b["), (std::vector<int>{0, 26}));
  KeyDecoder decoder;
  decoder.Feed("\x1b[1;5", 0);
  EXPECT_EQ(Keys(decoder, 100), std::vector<int>{});
  decoder.Feed("C", 100);
  EXPECT_EQ(Keys(decoder, 100), std::vector<int>{'C'});
}

TEST(KeyDecoder, TakeKeyFindsOnlyOneCodeKeys) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[AxH", 0);  // Up is 0, 72; 'H' is 72 too
  EXPECT_TRUE(decoder.TakeKey('H'));
  EXPECT_FALSE(decoder.TakeKey('H'));
  EXPECT_EQ(Keys(decoder, 0), (std::vector<int>{0, 72, 'x'}));
}

}  // namespace
}  // namespace console
