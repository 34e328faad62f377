#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
  const char* what;
  std::string bytes;
  bool valid;
  bool multi_byte;
};

const Utf8Case kCases[] = {
    {"ASCII", "begin end.", true, false},
    {"nothing", "", true, false},
    {"two bytes", "M\xC3\xBCnchen", true, true},
    {"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", true, true},
    {"last of the range", "\xF4\x8F\xBF\xBF", true, true},
    {"code page 437", "M\x81nchen", false, true},
    {"code page 437 a", "\x84", false, true},
    {"overlong two", "\xC0\xAF", false, true},
    {"overlong three", "\xE0\x80\xAF", false, true},
    {"overlong four", "\xF0\x8F\xBF\xBF", false, true},
    {"surrogate", "\xED\xA0\x80", false, true},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, true},
    {"no lead byte", "\xF5\x80\x80\x80", false, true},
    {"cut at the end", "ab\xC3", false, true},
    {"cut by ASCII", "\xE2\x82x", false, true},
};

TEST(Utf8Validator, TellsWellFormedTextFedWholeOrByteByByte) {
  for (const Utf8Case& c : kCases) {
    utf8::Validator whole;
    whole.Feed(c.bytes);
    EXPECT_EQ(whole.Valid(), c.valid) << c.what;
    if (c.valid) {
      EXPECT_EQ(whole.HadMultiByte(), c.multi_byte) << c.what;
    }
    // A sequence cut between two pieces is still one sequence.
    utf8::Validator pieces;
    for (const char b : c.bytes) pieces.Feed(std::string(1, b));
    EXPECT_EQ(pieces.Valid(), c.valid) << c.what << " byte by byte";
  }
}

}  // namespace
