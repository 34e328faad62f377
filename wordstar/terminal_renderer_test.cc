#include "wordstar/terminal_renderer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "wordstar/paginator.h"

namespace wordstar {
namespace {

// The text for the terminal of a document given as its lines, in lines.
std::vector<std::string> ShownLines(const std::vector<std::string>& document,
                                    const std::string& codeset = "UTF-8") {
  TerminalEncoding encoding(codeset);
  std::string text;
  TerminalRenderer terminal(encoding,
                            [&text](std::string_view page) { text += page; });
  Paginator paginator(terminal);
  for (const std::string& line : document) paginator.TakeLine(line);
  paginator.Finish();
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos;
       from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  EXPECT_EQ(from, text.size()) << "the text ends with a line end";
  return lines;
}

TEST(TerminalRendererTest, PagesWithTheirFootersAndARuleBetween) {
  std::vector<std::string> listing = {
      ".pl 66",
      ".po 6",
      ".rm 72",
      ".mt 0",
      ".mb 4",
      ".fo Ausdruck vom 25.12.2026\tSeite - # -\tDatei : C:\\DEMO.PAS"};
  for (int i = 1; i <= 70; ++i) {
    listing.push_back((i < 10 ? "   " : "  ") + std::to_string(i) +
                      ": \x04"
                      "begin\x04 x;");
  }
  const std::vector<std::string> lines = ShownLines(listing);
  ASSERT_EQ(lines.size(), 62u + 2 + 1 + 8 + 2);
  EXPECT_EQ(lines[0], "   1: \x1b[1mbegin\x1b[0m x;");
  EXPECT_EQ(lines[61], "  62: \x1b[1mbegin\x1b[0m x;");
  EXPECT_EQ(lines[62], "");
  EXPECT_EQ(lines[63],
            "Ausdruck vom 25.12.2026 Seite - 1 -     Datei : C:\\DEMO.PAS");
  EXPECT_EQ(lines[64], std::string(79, '-'));
  EXPECT_EQ(lines[65], "  63: \x1b[1mbegin\x1b[0m x;");
  EXPECT_EQ(lines[73], "");
  EXPECT_EQ(lines[74],
            "Ausdruck vom 25.12.2026 Seite - 2 -     Datei : C:\\DEMO.PAS");
}

TEST(TerminalRendererTest, HeaderEmphasisAndControlBytes) {
  const std::vector<std::string> lines =
      ShownLines({".he Kopf #", ".op",
                  "\x02"
                  "b\x02\x13u\x13\x02\x13"
                  "bu\x13\x02",
                  "a\x1b[31mred", std::string("n\0l\tx", 5)});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Kopf 1", "",
                       "\x1b[1mb\x1b[0m\x1b[4mu\x1b[0m\x1b[1;4mbu\x1b[0m",
                       // An ESC of the document is the PC's arrow, no code.
                       "a\xE2\x86\x90[31mred", "n l     x"}));
}

TEST(TerminalRendererTest, CharactersInTheTerminalsCharacterSet) {
  const std::string umlauts_and_box = "M\x1B\x81\x1Cll \x1B\xCD\x1C";
  EXPECT_EQ(ShownLines({".op", umlauts_and_box}, "UTF-8"),
            std::vector<std::string>{"M\xC3\xBCll \xE2\x95\x90"});
  EXPECT_EQ(ShownLines({".op", umlauts_and_box}, "ISO-8859-1"),
            std::vector<std::string>{"M\xFCll ?"});
  // Plain ASCII: nothing above 0x7F, whatever the transliteration.
  const std::vector<std::string> ascii =
      ShownLines({".op", umlauts_and_box}, "ANSI_X3.4-1968");
  ASSERT_EQ(ascii.size(), 1u);
  for (const char c : ascii[0]) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(ascii[0].substr(0, 1), "M");
  EXPECT_EQ(ascii[0].substr(ascii[0].size() - 4), "ll ?");
}

TEST(TerminalRendererTest, TheLocalesCharacterSetAsTheEnvironmentNamesIt) {
  struct Case {
    const char* lc_all;
    const char* lang;
    std::string codeset;
  };
  const Case cases[] = {
      {"C.UTF-8", "C", "UTF-8"},
      {"", "C.UTF-8", "UTF-8"},
      {"C", "C.UTF-8", "ANSI_X3.4-1968"},
      // Not installed: by the name alone.
      {"xx_YY.UTF-8", "C", "UTF-8"},
      {"xx_YY.utf8", "C", "UTF-8"},
      {"xx_YY.ISO-8859-1", "C.UTF-8", "ANSI_X3.4-1968"},
  };
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.lc_all, 1);
    ::unsetenv("LC_CTYPE");
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(TerminalEncoding::LocaleCodeset(), c.codeset) << c.lc_all;
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace wordstar
