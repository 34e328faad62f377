// The edits between two texts, applied back to the old text, give exactly
// the new one, in each encoding, and touch only what changed.
#include "lsp/text_edits.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/test_apply_edits.h"

namespace lsp {
namespace {

using testing::ApplyEdits;

constexpr PositionEncoding kEncodings[] = {PositionEncoding::kUtf8,
                                           PositionEncoding::kUtf16,
                                           PositionEncoding::kUtf32};

struct TextPair {
  const char* name;
  std::string old_text;
  std::string new_text;
};

const TextPair kPairs[] = {
    {"nothing changes", "begin\r\n  x;\r\nend.\r\n",
     "begin\r\n  x;\r\nend.\r\n"},
    {"from empty", "", "begin\nend.\n"},
    {"to empty", "begin\nend.\n", ""},
    {"a word in CR LF text", "BEGIN\r\n  X := 1;\r\nEND.\r\n",
     "BEGIN\r\n  x := 1;\r\nEND.\r\n"},
    {"indentation of LF lines", "begin\nx;\ny;\nend.\n",
     "begin\n  x;\n  y;\nend.\n"},
    {"lines inserted and removed", "a\nb\nc\nd\n", "a\nx\ny\nb\nd\n"},
    {"CR LF to LF", "a\r\nb\r\nc\r\n", "a\nb\nc\n"},
    {"LF to CR LF", "a\nb\nc", "a\r\nb\r\nc\r\n"},
    {"CR LF where a lone CR was", "a\rb\r\n", "a\r\nb\r\n"},
    {"a line end only", "a\r\n", "a\r"},
    {"final line end added", "a\nb", "a\nb\n"},
    {"final line end dropped", "a\nb\n", "a\nb"},
    {"umlauts", "x := '\xC3\xA4\xC3\xB6';\n", "X := '\xC3\xA4\xC3\xB6';\n"},
    {"characters sharing their first byte", "s := '\xC3\xA9';\n",
     "s := '\xC3\xA8';\n"},
    {"astral characters sharing three bytes", "{ \xF0\x9F\x98\x80 } a\n",
     "{ \xF0\x9F\x98\x81 } a\n"},
    {"after an astral character", "{\xF0\x9D\x84\x9E} begin\n",
     "{\xF0\x9D\x84\x9E} BEGIN\n"},
    {"an astral character inserted", "ab\r\ncd\r\n",
     "ab\r\nc\xF0\x9D\x84\x9E"
     "d\r\n"},
};

TEST(EditsBetweenTest, AppliedEditsGiveTheNewText) {
  for (const TextPair& p : kPairs) {
    for (PositionEncoding e : kEncodings) {
      const std::vector<TextEdit> edits =
          EditsBetween(p.old_text, p.new_text, e);
      EXPECT_EQ(ApplyEdits(p.old_text, edits, e), p.new_text)
          << p.name << " in " << NameOf(e);
      if (p.old_text == p.new_text) {
        EXPECT_TRUE(edits.empty()) << p.name;
      }
    }
  }
}

std::string NumberedLines(int count, int changed_a, int changed_b) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const bool changed = i == changed_a || i == changed_b;
    text += (changed ? "  line " : "line ") + std::to_string(i) + "\r\n";
  }
  return text;
}

// An editor keeps its marks on the lines that stay, so an edit must not
// cover them.
TEST(EditsBetweenTest, ScatteredChangedLinesGiveAnEditEachCoveringOnlyThem) {
  const std::string old_text = NumberedLines(1000, -1, -1);
  const std::string new_text = NumberedLines(1000, 10, 500);
  const std::vector<TextEdit> edits =
      EditsBetween(old_text, new_text, PositionEncoding::kUtf16);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].start, (Position{10, 0}));
  EXPECT_EQ(edits[0].end, (Position{10, 0}));
  EXPECT_EQ(edits[0].new_text, "  ");
  EXPECT_EQ(edits[1].start, (Position{500, 0}));
  EXPECT_EQ(edits[1].end, (Position{500, 0}));
}

TEST(EditsBetweenTest, RunsOfChangedLinesCloseTogetherAreOneEdit) {
  std::string old_text, new_text;
  for (int i = 0; i < 100; ++i) {
    old_text += "x;\n";
    new_text += i % 2 == 0 ? "x;\n" : "  x;\n";
  }
  const std::vector<TextEdit> edits =
      EditsBetween(old_text, new_text, PositionEncoding::kUtf16);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].start, (Position{1, 0}));
  EXPECT_EQ(edits[0].end, (Position{99, 0}));
  EXPECT_EQ(ApplyEdits(old_text, edits, PositionEncoding::kUtf16), new_text);
}

TEST(EditsBetweenTest, ChangedLineCountGivesOneEditFromFirstToLastChange) {
  const std::string old_text = "a\nb\nc\nd\ne\n";
  const std::string new_text = "a\nB\nc\nd\nE\nf\n";
  const std::vector<TextEdit> edits =
      EditsBetween(old_text, new_text, PositionEncoding::kUtf16);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].start, (Position{1, 0}));
  EXPECT_EQ(edits[0].end, (Position{4, 1}));  // behind the e
  EXPECT_EQ(ApplyEdits(old_text, edits, PositionEncoding::kUtf16), new_text);
}

}  // namespace
}  // namespace lsp
