#include "project/unified_diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "project/subprocess.h"
#include "project/temp_dir_test_util.h"

namespace project {
namespace {

// n lines "line 1\n" to "line n\n", with the lines named in upper case.
std::string Numbered(int n, const std::vector<int>& changed = {}) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    const bool upper =
        std::find(changed.begin(), changed.end(), i) != changed.end();
    text += (upper ? "LINE " : "line ") + std::to_string(i) + "\n";
  }
  return text;
}

// The hunk headers of a diff, in order.
std::vector<std::string> Headers(const std::string& diff) {
  std::vector<std::string> headers;
  for (std::size_t at = 0;
       (at = diff.find("\n@@ ", at)) != std::string::npos;) {
    ++at;
    headers.push_back(diff.substr(at, diff.find('\n', at) - at));
  }
  return headers;
}

TEST(UnifiedDiff, WritesHeadersContextAndMarks) {
  EXPECT_EQ(UnifiedDiff("f.pas", "a\nb\nc\nd\ne\n", "a\nb\nC\nd\ne\n"),
            "--- f.pas\n+++ f.pas\n@@ -1,5 +1,5 @@\n a\n b\n-c\n+C\n d\n e\n");
  EXPECT_EQ(UnifiedDiff("f.pas", "a\nb", "a\nc"),
            "--- f.pas\n+++ f.pas\n@@ -1,2 +1,2 @@\n a\n"
            "-b\n\\ No newline at end of file\n"
            "+c\n\\ No newline at end of file\n");
  EXPECT_EQ(UnifiedDiff("f.pas", "x\r\n", "x\n"),
            "--- f.pas\n+++ f.pas\n@@ -1 +1 @@\n-x\r\n+x\n");
  EXPECT_EQ(UnifiedDiff("f.pas", "same\r\n", "same\r\n"), "");
  EXPECT_EQ(UnifiedDiff("f.pas", "", ""), "");
}

TEST(UnifiedDiff, CountsTheLinesOfEachHunkAsPatchReadsThem) {
  struct Case {
    std::string old_text;
    std::string new_text;
    std::vector<std::string> headers;
  };
  const Case cases[] = {
      {"", "a\nb\n", {"@@ -0,0 +1,2 @@"}},
      {"a\nb\n", "", {"@@ -1,2 +0,0 @@"}},
      {"a\n", "b\n", {"@@ -1 +1 @@"}},
      {Numbered(9), Numbered(9, {1}), {"@@ -1,4 +1,4 @@"}},
      {Numbered(9), Numbered(9, {9}), {"@@ -6,4 +6,4 @@"}},
      // An insertion behind line 4 and a deletion of line 6.
      {"1\n2\n3\n4\n5\n6\n7\n", "1\n2\n3\n4\nnew\n5\n7\n", {"@@ -2,6 +2,6 @@"}},
      // Six equal lines between two changes: one hunk; seven: two.
      {Numbered(20), Numbered(20, {3, 10}), {"@@ -1,13 +1,13 @@"}},
      {Numbered(20),
       Numbered(20, {3, 11}),
       {"@@ -1,6 +1,6 @@", "@@ -8,7 +8,7 @@"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Headers(UnifiedDiff("f.pas", c.old_text, c.new_text)), c.headers)
        << c.old_text << "->" << c.new_text;
  }
}

TEST(UnifiedDiff, QuotesPathsThatPatchWouldReadOtherwise) {
  struct Case {
    std::string path;
    std::string written;
  };
  const Case cases[] = {
      {"src/a.pas", "src/a.pas"},      {"a b.pas", "\"a b.pas\""},
      {"tab\there", "\"tab\\there\""}, {"line\nend", "\"line\\nend\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},    {"\xC3\xBC.pas", "\"\\303\\274.pas\""},
  };
  for (const Case& c : cases) {
    const std::string diff = UnifiedDiff(c.path, "a\n", "b\n");
    EXPECT_EQ(diff.substr(0, diff.find("\n@@")),
              "--- " + c.written + "\n+++ " + c.written);
  }
}

// GNU patch applies the diff to the old text, in the directory the path is
// relative to.
class PatchTest : public testing::TempDir {
 protected:
  void ExpectPatchGives(const std::string& path, const std::string& old_text,
                        const std::string& new_text) {
    Write(path, old_text);
    const std::string diff = UnifiedDiff(path, old_text, new_text);
    Write("the.diff", diff);
    const ProgramResult r =
        RunProgram({"patch", "-p0", "--batch", "--silent", "-i", "the.diff"});
    ASSERT_EQ(r.failure, "") << "the tests need GNU patch (Debian: patch)";
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err << diff;
    EXPECT_EQ(Read(path), new_text) << diff;
    EXPECT_FALSE(std::filesystem::exists(path + ".orig"));
    EXPECT_FALSE(std::filesystem::exists(path + ".rej"));
  }
};

TEST_F(PatchTest, GivesTheNewTextByteForByte) {
  std::string high_bytes;
  for (int b = 0x80; b <= 0xFF; ++b) high_bytes += static_cast<char>(b);
  const std::string nul("a\0b\r\n", 5);
  struct Case {
    const char* what;
    std::string old_text;
    std::string new_text;
  };
  const Case cases[] = {
      {"CR LF", "begin\r\n  x;\r\nend.\r\n", "BEGIN\r\n  X;\r\nEND.\r\n"},
      {"CR LF to LF", "a\r\nb\r\n", "a\nb\n"},
      {"lone CR", "a\rb\rc\r", "a\rB\rc\r"},
      {"lone CR among lines", "a\nb\rc\nd\n", "a\nb\rC\nd\n"},
      {"no final line end, old", "a\nb", "a\nb\n"},
      {"no final line end, new", "a\nb\n", "a\nb"},
      {"no final line end, both", "a\nb", "A\nb"},
      {"bytes 0x80 to 0xFF", high_bytes + "\n" + high_bytes, high_bytes + "\n"},
      {"NUL", nul + nul, nul + "x\r\n" + nul},
      {"empty old", "", "a\r\nb\r\n"},
      {"empty new", "a\r\nb\r\n", ""},
      {"Ctrl-Z behind", "end.\r\n\x1A", "END.\r\n\x1A"},
      {"lines that look like diff lines", "--- a\n+++ b\n@@ -1 +1 @@\n",
       "--- a\n+++ c\n\\ No newline at end of file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPatchGives("a.pas", c.old_text, c.new_text);
  }
}

TEST_F(PatchTest, FindsFilesWhateverTheirNames) {
  for (const std::string path :
       {"sub dir/with blanks.pas", "q\"uote's.pas", "tab\there.pas",
        "\xFC"
        "ml\xC3\xA4ut.pas",
        "back\\slash.pas"}) {
    SCOPED_TRACE(path);
    ExpectPatchGives(path, "a\r\nb\r\n", "a\r\nB\r\n");
  }
}

TEST_F(PatchTest, AppliesManyHunksOfAnyShape) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::string old_text;
    std::string new_text;
    for (int i = 0; i < 400; ++i) {
      const std::string line = std::to_string(random() % 50) + "\r\n";
      const unsigned what = random() % 16;  // mostly kept
      if (what != 0) old_text += line;
      if (what != 1) new_text += what == 2 ? "changed\r\n" : line;
    }
    SCOPED_TRACE(round);
    ExpectPatchGives("a.pas", old_text, new_text);
  }
}

}  // namespace
}  // namespace project
