#include "morandex/listing_file.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/text_file.h"
#include "engine/engine_test_util.h"
#include "runtime/errors.h"
#include "tests/test_dir.h"

namespace morandex {

namespace {

using engine::engine_testing::DictionaryOf;

const std::string kHeader =
    ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n"
    ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 9.4.2024\tSeite - # -\t"
    "Datei : C:\\TP\\PROGRAMM\\DEMO.PAS\r\n";

class ListingFileTest : public ::testing::Test {
 protected:
  // The listing of the source text, printed on 9 April 2024.
  std::string Listing(const std::string& text,
                      const dictionary::Dictionary& dictionary) {
    dir.Put("DEMO.PAS", text);
    dos::TextFile source, target;
    source.Assign("DEMO.PAS");
    target.Assign("DEMO.TXT");
    EXPECT_EQ(source.Reset(), runtime::kOk);
    EXPECT_EQ(target.Rewrite(), runtime::kOk);
    EXPECT_TRUE(WriteListingFile(source, target, dictionary,
                                 dos::Date{9, 4, 2024},
                                 "C:\\TP\\PROGRAMM\\DEMO.PAS", lines)
                    .ok());
    EXPECT_EQ(source.Close(), runtime::kOk);
    EXPECT_EQ(target.Close(), runtime::kOk);
    return dir.Get("DEMO.TXT");
  }

  TestDir dir;
  std::uint64_t lines = 0;
};

TEST_F(ListingFileTest, WholeListingByteForByte) {
  const dictionary::Dictionary dictionary =
      DictionaryOf({"begin", "end", "WriteLn"});
  const std::string source =
      "program Demo;\r\n"
      "\r\n"
      "begin\r\n"
      "  WriteLn('begin [\x84]'); { end }\r\n"
      "end.\r\n";
  const std::string D = "\x04";
  const std::string expected = kHeader +
                               "   1: program Demo;\r\n"
                               "   2: \r\n"
                               "   3: " +
                               D + "begin" + D +
                               "\r\n"
                               "   4:   " +
                               D + "WriteLn" + D +
                               "('begin [\x1B\x84\x1C]'); { end }\r\n"
                               "   5: " +
                               D + "end" + D + ".\r\n";
  EXPECT_EQ(Listing(source, dictionary), expected);
  EXPECT_EQ(lines, 5u);
}

TEST_F(ListingFileTest, EndDotEndsTheListingOnlyWhenEndIsNoDictionaryWord) {
  const std::string source =
      "x\r\nEND.\r\nrest\r\n\x1A"
      "after\r\n";
  EXPECT_EQ(Listing(source, DictionaryOf({"x"})),
            kHeader + "   1: \x04x\x04\r\n   2: END.\r\n");
  EXPECT_EQ(Listing(source, DictionaryOf({"END"})),
            kHeader +
                "   1: x\r\n   2: \x04"
                "END\x04.\r\n   3: rest\r\n");
}

TEST_F(ListingFileTest, EmptySourceGivesTheHeaderAlone) {
  EXPECT_EQ(Listing("", dictionary::Dictionary(1000)), kHeader);
  EXPECT_EQ(lines, 0u);
}

TEST_F(ListingFileTest, LineNumbersGoOnPast65535) {
  std::string source;
  for (int i = 0; i < 70000; ++i) source += "x\r\n";
  const std::string listing = Listing(source, dictionary::Dictionary(1000));
  EXPECT_EQ(lines, 70000u);
  EXPECT_NE(listing.find("\r\n9999: x\r\n10000: x\r\n"), std::string::npos);
  EXPECT_NE(listing.find("\r\n65536: x\r\n"), std::string::npos);
  EXPECT_TRUE(listing.ends_with("\r\n70000: x\r\n"));
}

TEST(FooterTest, DateWithoutLeadingZeros) {
  EXPECT_EQ(Footer(dos::Date{31, 12, 1999}, "A:\\X.PAS"),
            ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 31.12.1999\tSeite - # -\t"
            "Datei : A:\\X.PAS");
}

}  // namespace

}  // namespace morandex
