/*
 * Runs Druckfile on files in a test directory and compares the listing byte for byte with the
 * expected text, page header included. The fixture writes the source, opens both files, runs the
 * listing and reads the result back after closing them; the returned line count stays in zeilen
 * for the test to check. The footer is also tested alone, without files.
 */
#include "listing/druckfile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_test_util.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "tests/test_dir.h"

namespace {

using engine_test::Woerterbuch_Aus;

// Date and path must agree with what Listing passes to Druckfile, or no comparison with this
// header can hold.
const std::string kKopf =
    ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n"
    ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 9.4.2024\tSeite - # -\t"
    "Datei : C:\\TP\\PROGRAMM\\DEMO.PAS\r\n";

class DruckfileTest : public ::testing::Test {
 protected:
  // The listing of the source text, printed on 9 April 2024.
  std::string Listing(const std::string& text, const Woerterbuch& wb) {
    dir.Put("DEMO.PAS", text);
    dos::TextFile quelle, ziel;
    quelle.Assign("DEMO.PAS", lesebuf);
    ziel.Assign("DEMO.TXT", schreibuf);
    // EXPECT rather than ASSERT, because a fatal assertion may only stand in a function returning
    // void.
    EXPECT_EQ(quelle.Reset(), dos::kOk);
    EXPECT_EQ(ziel.Rewrite(), dos::kOk);
    zeilen = Druckfile(quelle, ziel, wb, dos::Datum{9, 4, 2024},
                       "C:\\TP\\PROGRAMM\\DEMO.PAS");
    EXPECT_EQ(quelle.Close(), dos::kOk);
    EXPECT_EQ(ziel.Close(), dos::kOk);
    return dir.Get("DEMO.TXT");
  }

  TestDir dir;
  // Handed to Assign; as members they outlive the two files, which are local to Listing.
  dos::Textpuffer lesebuf{}, schreibuf{};
  std::uint64_t zeilen = 0;
};

TEST_F(DruckfileTest, WholeListingByteForByte) {
  const Woerterbuch wb = Woerterbuch_Aus({"begin", "end", "WriteLn"});
  const std::string quelle =
      "program Demo;\r\n"
      "\r\n"
      "begin\r\n"
      "  WriteLn('begin [\x84]'); { end }\r\n"
      "end.\r\n";
  const std::string D = "\x04";
  const std::string erwartet = kKopf +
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
  EXPECT_EQ(Listing(quelle, wb), erwartet);
  EXPECT_EQ(zeilen, 5u);
}

TEST_F(DruckfileTest, EndDotEndsTheListingOnlyWhenEndIsNoDictionaryWord) {
  const std::string quelle =
      "x\r\nEND.\r\nrest\r\n\x1A"
      "after\r\n";
  EXPECT_EQ(Listing(quelle, Woerterbuch_Aus({"x"})),
            kKopf + "   1: \x04x\x04\r\n   2: END.\r\n");
  EXPECT_EQ(Listing(quelle, Woerterbuch_Aus({"END"})),
            kKopf +
                "   1: x\r\n   2: \x04"
                "END\x04.\r\n   3: rest\r\n");
}

TEST_F(DruckfileTest, EmptySourceGivesTheHeaderAlone) {
  // Eof is true at the first question, so the loop ends before a line is counted.
  EXPECT_EQ(Listing("", Woerterbuch(1000)), kKopf);
  EXPECT_EQ(zeilen, 0u);
}

TEST_F(DruckfileTest, LineNumbersGoOnPast65535) {
  std::string quelle;
  for (int i = 0; i < 70000; ++i) quelle += "x\r\n";
  const std::string listing = Listing(quelle, Woerterbuch(1000));
  EXPECT_EQ(zeilen, 70000u);
  // The line end directly in front of each number shows that neither is padded.
  EXPECT_NE(listing.find("\r\n9999: x\r\n10000: x\r\n"), std::string::npos);
  EXPECT_NE(listing.find("\r\n65536: x\r\n"), std::string::npos);
  EXPECT_TRUE(listing.ends_with("\r\n70000: x\r\n"));
}

TEST(FusszeileTest, DateWithoutLeadingZeros) {
  EXPECT_EQ(Fusszeile(dos::Datum{31, 12, 1999}, "A:\\X.PAS"),
            ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 31.12.1999\tSeite - # -\t"
            "Datei : A:\\X.PAS");
}

}  // namespace
