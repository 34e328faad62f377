#include "wordstar/text_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "wordstar/wordstar_test_util.h"

namespace wordstar {
namespace {

using testing::Marked;

TEST(TextDecoderTest, PrintControlsExtendedCharactersTabsAndControlBytes) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      // The listing's keywords, and the other two print controls.
      {"   1: \x04"
       "begin\x04 x;",
       "   1: {d:begin} x;"},
      {"\x02"
       "bold\x02 \x13"
       "under\x13 \x02\x13"
       "both\x13\x02",
       "{b:bold} {u:under} {bu:both}"},
      {"\x04"
       "open to the end",
       "{d:open to the end}"},
      // Extended characters: ESC, the code page 437 code, FS.
      {"M\x1B\x81\x1Cnchen \x1B\xC9\x1C\x1B\xCD\x1C\x1B\xBB\x1C",
       "M\xC3\xBCnchen \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"\x04\x1B\x8E\x1C\x04", "{d:\xC3\x84}"},
      // A control code behind ESC is a character, not a print control.
      {"\x1B\x04\x1C", "\xE2\x99\xA6"},
      // Sequences cut short: the ESC is shown, what follows as it comes.
      {"a\x1B", "a\xE2\x86\x90"},
      {"\x1B\x81", "\xE2\x86\x90\xC3\xBC"},
      {"\x1B\x81x\x1C", "\xE2\x86\x90\xC3\xBCx\xE2\x88\x9F"},
      // Tabs go to the next stop of eight columns, with the emphasis.
      {"ab\tc", "ab      c"},
      {"1234567\tx", "1234567 x"},
      {"12345678\tx", "12345678        x"},
      {"\x13"
       "a\tb\x13",
       "{u:a       b}"},
      // NUL and the binding space are blanks; other control bytes, DEL
      // and the bytes of 0x80 and above show as the PC shows them.
      {std::string("a\0b\x0F"
                   "c",
                   5),
       "a b c"},
      {"\x0C\x01\x7F\x81\xE1",
       "\xE2\x99\x80\xE2\x98\xBA\xE2\x8C\x82\xC3\xBC\xC3\x9F"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Marked(DecodeText(c.bytes)), c.shown) << c.bytes;
  }
}

}  // namespace
}  // namespace wordstar
