// The formatter's transform of a source in each style, every way a new text
// is made of it: in memory as the read-ahead's workers make it, into a room
// of fixed size, and streamed from a source at its turn, each the text that
// FormatBytes gives; and the lines counted where they are asked for.
#include "formatter/source_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "dos/memory_text.h"
#include "kavendor/dictionary_capacity.h"
#include "rewrite/made_ahead.h"

namespace formatter {
namespace {

// Every kind of line end, an open last line behind a Ctrl-Z and text behind
// it; the nesting indents the inner lines in either style.
constexpr std::string_view kText =
    "begin\r\nif a then\rbegin\nx;\nend;\nend.\n\x1a junk\n  x";

TEST(SourceFormatTest, EveryWayInGivesTheSameNewTextInEachStyle) {
  struct Case {
    const char* name;
    settings::Style style;
    std::optional<std::vector<project::LineRange>> ranges;
    long long counted;  // the lines a counting transform reads
  };
  const Case kCases[] = {
      {"classic", settings::Style::kClassic, std::nullopt, 6},
      {"classic, a range", settings::Style::kClassic,
       std::vector<project::LineRange>{{4, 4}}, 6},
      {"classic, no line", settings::Style::kClassic,
       std::vector<project::LineRange>{}, 0},
      {"structured", settings::Style::kStructured, std::nullopt, 6},
      {"structured, a range", settings::Style::kStructured,
       std::vector<project::LineRange>{{4, 4}}, 6},
      {"structured, no line", settings::Style::kStructured,
       std::vector<project::LineRange>{}, 0},
  };
  const dictionary::Dictionary dictionary(kavendor::kKavendorMaximum);
  const dictionary::KeyIndex keys(dictionary);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    settings::SettingValues values;
    values.style = c.style;
    const std::vector<project::LineRange>* ranges =
        c.ranges ? &*c.ranges : nullptr;
    // FormatBytes takes no ranges as every line.
    const bool no_line = c.ranges && c.ranges->empty();
    std::string expected(kText);
    if (!no_line) {
      ASSERT_TRUE(
          FormatBytes(kText, values, keys,
                      c.ranges.value_or(std::vector<project::LineRange>{}),
                      expected)
              .ok());
      EXPECT_NE(expected, kText);
    }

    const SourceFormat format(values, keys, ranges);
    // Into memory, the rest behind what the transform took as a copy keeps
    // it.
    std::string made;
    dos::StringSink made_sink(made);
    rewrite::Transformed transformed;
    ASSERT_TRUE(rewrite::MakeWhole(format, kText, made_sink, transformed).ok());
    EXPECT_EQ(made, expected);
    EXPECT_EQ(transformed.line_count, c.counted);

    // Into a room, as a worker makes it; one that is too small refuses it.
    rewrite::TextMadeAhead ahead;
    ahead.text = kText;
    std::string room(expected.size() + 1, '\0');
    ASSERT_TRUE(rewrite::MakeNewText(format, room, ahead));
    EXPECT_TRUE(ahead.made.ok());
    EXPECT_EQ(std::string(ahead.lines) + std::string(ahead.rest), expected);
    std::string small(expected.size() / 2, '\0');
    EXPECT_FALSE(rewrite::MakeNewText(format, small, ahead));

    // Streamed from a source, what it leaves unread copied behind.
    dos::TextInMemory source(kText);
    std::string streamed;
    dos::StringSink streamed_sink(streamed);
    rewrite::Transformed from_source;
    ASSERT_TRUE(format.Stream(source, streamed_sink, from_source).ok());
    ASSERT_EQ(source.CopyRestTo(streamed_sink), runtime::kOk);
    EXPECT_EQ(streamed, expected);
    EXPECT_EQ(from_source.line_count, c.counted);

    // The structured style counts the lines only where asked; the line pass
    // always does.
    const SourceFormat uncounted(values, keys, ranges,
                                 UmlautEncoding::kTheSources, false);
    rewrite::Transformed without;
    std::string again;
    dos::StringSink again_sink(again);
    ASSERT_TRUE(rewrite::MakeWhole(uncounted, kText, again_sink, without).ok());
    EXPECT_EQ(again, expected);
    EXPECT_EQ(without.line_count,
              c.style == settings::Style::kClassic ? c.counted : 0);
  }
}

}  // namespace
}  // namespace formatter
