// The formatter behind --lsp on documents of a scratch tree: the settings
// found from each document's path, the keyword files, the failures that
// stay the request's own, and the new text against what the formatter's
// pass makes of the same bytes.
#include "formatter/document_formatter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "formatter/source_text.h"
#include "kavendor/dictionary_capacity.h"
#include "runtime/errors.h"
#include "tests/test_dir.h"

namespace formatter {
namespace {

// One word of each kind the case modes tell apart, on lines that the
// nesting indents.
constexpr std::string_view kText = "Begin\r\nWriteLn(Zahl);\r\nEnd;\r\n";

// The options with the settings args give, as the command line reads them.
Options Given(const std::vector<std::string>& args) {
  Options options;
  options.dictionary_capacity = kavendor::kKavendorMaximum;
  for (const std::string& arg : args) {
    std::string refusal;
    EXPECT_TRUE(settings::ReadSettingsOption(arg, options.settings, refusal))
        << arg;
    EXPECT_EQ(refusal, "") << arg;
  }
  return options;
}

// The same under the classic rules, which spell every word by the case mode.
Options Classic(std::vector<std::string> args) {
  args.insert(args.begin(), "--style=classic");
  return Given(args);
}

class DocumentFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DOSDRIVE_C");
    dos::ResetDrives();
    runtime::UseOneLineReports("kavendor");
  }
  void TearDown() override { runtime::UseOneLineReports(""); }

  // The document's path below the scratch directory; empty stays empty.
  std::string PathOf(const std::string& rel) const {
    return rel.empty() ? rel : dir.path() + "/" + rel;
  }

  static lsp::FormatResult Format(DocumentFormatter& formatter,
                                  const std::string& path,
                                  std::string_view text,
                                  std::optional<lsp::LineRange> lines = {}) {
    const std::string uri =
        path.empty() ? "untitled:Untitled-1" : "file://" + path;
    return formatter.Format(lsp::FormatRequest{uri, path, text, lines});
  }

  // The second line of the new text, which shows both the case mode and
  // the indentation; the error where there is no text.
  static std::string SecondLine(const lsp::FormatResult& result) {
    if (!result.text) return "error: " + result.error;
    const std::size_t start = result.text->find('\n') + 1;
    return result.text->substr(start, result.text->find('\r', start) - start);
  }

  TestDir dir;
};

struct SettingsCase {
  const char* name;
  std::vector<std::string> given;
  std::string path;  // below the scratch directory; empty: none
  std::string cwd;   // below the scratch directory
  std::string second_line;
};

TEST_F(DocumentFormatterTest, SettingsAreThoseOfTheDocumentsPathAndTheGiven) {
  dir.Put("kavendor.toml", "case = \"G\"\n");
  dir.Put("sub/kavendor.toml", "case = \"K\"\nindent = false\n");
  dir.Put("A.PAS", "");
  dir.Put("other.toml", "case = \"N\"\n");
  const std::vector<std::string> none;
  const SettingsCase kCases[] = {
      {"its directory's", none, "A.PAS", "", "  WRITELN(ZAHL);"},
      {"the nearest one governs alone", none, "sub/B.PAS", "",
       "writeln(zahl);"},
      {"directories not there hold none", none, "sub/new/deeper/C.PAS", "",
       "writeln(zahl);"},
      {"a file where a directory should be", none, "A.PAS/inner.pas", "",
       "  WRITELN(ZAHL);"},
      {"no path: the current directory's", none, "", "sub", "writeln(zahl);"},
      {"the given over the file's",
       {"--case=N", "--indent"},
       "sub/B.PAS",
       "",
       "  Writeln(Zahl);"},
      {"--config for every document",
       {"--config=" + dir.path() + "/other.toml"},
       "sub/B.PAS",
       "",
       "  Writeln(Zahl);"},
      {"--no-config: the built-in defaults",
       {"--no-config"},
       "sub/B.PAS",
       "",
       "  WriteLn(Zahl);"},
  };
  for (const SettingsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::current_path(dir.path() + "/" + c.cwd);
    DocumentFormatter formatter(Classic(c.given));
    EXPECT_EQ(SecondLine(Format(formatter, PathOf(c.path), kText)),
              c.second_line);
  }
}

TEST_F(DocumentFormatterTest, AFailureIsTheRequestsAndNothingIsWritten) {
  dir.Put("kavendor.toml", "case = \"G\"\n");
  dir.Put("bad/kavendor.toml", "case = \"G\"\nindent = 7\n");
  dir.Put("nokeys/kavendor.toml", "keys = \"NONE.KEY\"\n");
  const std::string untidy = "WriteLn\r\nbegin\r\nwriteln\r\n";
  dir.Put("TP.KEY", untidy);
  DocumentFormatter formatter(Classic({}));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(SecondLine(Format(formatter, PathOf("bad/A.PAS"), kText)),
              "error: kavendor: " + dir.path() +
                  "/bad/kavendor.toml:2: indent must be true or false");
    EXPECT_EQ(SecondLine(Format(formatter, PathOf("nokeys/A.PAS"), kText)),
              "error: kavendor: the keyword file " + dir.path() +
                  "/nokeys/NONE.KEY does not exist. (Runtime error 2 at "
                  "Lese_Schluessel)");
    // The keyword file of the current directory spells its words.
    EXPECT_EQ(SecondLine(Format(formatter, PathOf("A.PAS"), kText)),
              "  WriteLn(ZAHL);");
  }
  EXPECT_EQ(dir.Get("TP.KEY"), untidy);
}

TEST_F(DocumentFormatterTest, GivenKeysOverrideTheSettingsFiles) {
  dir.Put("kavendor.toml", "case = \"G\"\nkeys = \"own.key\"\n");
  dir.Put("own.key", "zAhl\r\n");
  dir.Put("given.key", "WriteLN\r\n");
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given);
    DocumentFormatter formatter(
        Classic(given ? std::vector<std::string>{"--keys=given.key"}
                      : std::vector<std::string>{}));
    EXPECT_EQ(SecondLine(Format(formatter, PathOf("A.PAS"), kText)),
              given ? "  WriteLN(ZAHL);" : "  WRITELN(zAhl);");
  }
}

struct TextCase {
  const char* name;
  std::string text;
  std::optional<lsp::LineRange> lines;
  // What the document's new text is beside the pass's: the same, or with
  // the last line end the pass added taken off again.
  bool last_line_open;
};

TEST_F(DocumentFormatterTest, TheNewTextIsThePasssWithTheDocumentsLineEnds) {
  const TextCase kCases[] = {
      {"CR LF", "begin\r\nx;\r\nend;\r\n", std::nullopt, false},
      {"LF", "begin\nx;\nend;\n", std::nullopt, false},
      {"LF first, then CR LF", "begin\nx;\r\nend;\r\n", std::nullopt, false},
      {"the last line without a line end", "begin\nx;\nend;", std::nullopt,
       true},
      {"one line without a line end", "begin x; end;", std::nullopt, true},
      {"Ctrl-Z behind the last line", "begin\r\nx;\r\nend;\x1a", std::nullopt,
       false},
      {"text behind END.", "begin\r\nx;\r\nEND.\r\n  behind", std::nullopt,
       false},
      {"empty", "", std::nullopt, false},
      {"a range", "begin\r\nx;\r\n y;\r\nend;\r\n", lsp::LineRange{2, 2},
       false},
      {"a range over the open last line", "begin\nx;\n y;",
       lsp::LineRange{3, 3}, true},
  };
  const Options options = Classic({"--no-config"});
  DocumentFormatter formatter(options);
  const settings::SettingValues classic =
      settings::SettingsFor(nullptr, options.settings.given).values;
  const dictionary::Dictionary dictionary(kavendor::kKavendorMaximum);
  const dictionary::KeyIndex keys(dictionary);
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<project::LineRange> lines;
    if (c.lines) {
      lines.push_back({static_cast<long long>(c.lines->first),
                       static_cast<long long>(c.lines->last)});
    }
    std::string pass;
    ASSERT_TRUE(FormatBytes(c.text, classic, keys, lines, pass).ok());
    if (c.last_line_open) {
      ASSERT_TRUE(pass.ends_with('\n'));
      pass.pop_back();
      if (pass.ends_with('\r')) pass.pop_back();
    }
    const lsp::FormatResult result =
        Format(formatter, PathOf("A.PAS"), c.text, c.lines);
    ASSERT_TRUE(result.text) << result.error;
    EXPECT_EQ(*result.text, pass);
  }
  // Indented, and the range alone changed.
  EXPECT_EQ(*Format(formatter, "", "begin\nx;").text, "begin\n  x;");
  EXPECT_EQ(
      *Format(formatter, "", "begin\r\nx;\r\n y;\r\n", lsp::LineRange{2, 2})
           .text,
      "begin\r\n  x;\r\n y;\r\n");
}

// The structured style, the default: every byte but the leading whitespace
// and the reserved words' letters as it was, line ends, a last line
// without one and what follows a Ctrl-Z included; a range indented by the
// nesting of the whole document.
TEST_F(DocumentFormatterTest, TheStructuredStyleKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::vector<std::string> given;
    std::string text;
    std::optional<lsp::LineRange> lines;
    std::string new_text;
  };
  const Case kCases[] = {
      {"mixed line ends, the last open",
       {},
       "begin\r\nif a then\rbegin\nx;\nend;\nend.",
       std::nullopt,
       "begin\r\n  if a then\r  begin\n    x;\n  end;\nend."},
      {"Ctrl-Z and behind it",
       {},
       "begin\nx;\nend.\n\x1a   junk\n  more",
       std::nullopt,
       "begin\n  x;\nend.\n\x1a   junk\n  more"},
      {"a range two levels in",
       {},
       "begin\nif a then\nbegin\nx;\nend;\nend.\n",
       lsp::LineRange{4, 4},
       "begin\nif a then\nbegin\n    x;\nend;\nend.\n"},
      {"the case of reserved words",
       {"--case=G"},
       "begin\nwriteln(x);\nend.",
       std::nullopt,
       "BEGIN\n  writeln(x);\nEND."},
      {"every word",
       {"--case=G", "--respell=all"},
       "begin\nwriteln(x);\nend.",
       std::nullopt,
       "BEGIN\n  WRITELN(X);\nEND."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> given = c.given;
    given.push_back("--no-config");
    DocumentFormatter formatter(Given(given));
    const lsp::FormatResult result =
        Format(formatter, PathOf("A.PAS"), c.text, c.lines);
    ASSERT_TRUE(result.text) << result.error;
    EXPECT_EQ(*result.text, c.new_text);
  }
}

// A stage of the classic rules that a settings file turns on fails each of
// its documents in the structured style, in the line the formatter's run
// gives; under the classic rules it is applied.
TEST_F(DocumentFormatterTest,
       AClassicStageUnderTheStructuredStyleFailsTheRequest) {
  dir.Put("kavendor.toml", "compact = true\n");
  const std::string text = "begin\nx  :=  1;\nend.\n";
  DocumentFormatter structured(Given({}));
  EXPECT_EQ(Format(structured, PathOf("A.PAS"), text).error,
            "kavendor: " + dir.path() +
                "/kavendor.toml: compact = true is a stage of the classic "
                "rules, which the structured style (the default) has not: add "
                "style = \"classic\" there, or give --style=classic");
  DocumentFormatter classic(Classic({}));
  EXPECT_EQ(Format(classic, PathOf("A.PAS"), text).text,
            "begin\n  x:=1;\nend.\n");
}

// A text that does not read as UTF-8 gets its converted umlauts in code
// page 437 from --stdout; the editor's document is UTF-8 all the same.
TEST_F(DocumentFormatterTest, ConvertedUmlautsComeInUtf8) {
  constexpr std::string_view kCpc = "begin\r\nwriteln('M}nchen');\r\nend;\r\n";
  const Options options = Classic({"--no-config", "--umlauts"});
  DocumentFormatter formatter(options);
  EXPECT_EQ(SecondLine(Format(formatter, PathOf("A.PAS"), kCpc)),
            "  writeln('M\xC3\xBCnchen');");
  const dictionary::Dictionary dictionary(kavendor::kKavendorMaximum);
  std::string stdout_text;
  ASSERT_TRUE(
      FormatBytes(kCpc,
                  settings::SettingsFor(nullptr, options.settings.given).values,
                  dictionary::KeyIndex(dictionary), {}, stdout_text)
          .ok());
  EXPECT_NE(stdout_text.find("M\x81nchen"), std::string::npos);
}

struct StartCase {
  const char* name;
  std::vector<std::string> given;
  int status;
  std::string report;
};

TEST_F(DocumentFormatterTest,
       ABadConfigOrMissingKeysKeepTheServerFromStarting) {
  dir.Put("bad.toml", "case = \"X\"\n");
  dir.Put("good.toml", "case = \"G\"\n");
  dir.Put("TP.KEY", "begin\r\n");
  const StartCase kCases[] = {
      {"nothing given", {}, 0, ""},
      {"a good --config and --keys",
       {"--config=good.toml", "--keys=TP.KEY"},
       0,
       ""},
      {"a bad --config",
       {"--config=bad.toml"},
       2,
       "kavendor: bad.toml:1: case must be \"U\", \"N\", \"G\" or \"K\"\n"},
      {"--keys not there",
       {"--keys=NONE.KEY"},
       2,
       "kavendor: the keyword file NONE.KEY does not exist. (Runtime error 2 "
       "at Lese_Schluessel)\n"},
  };
  for (const StartCase& c : kCases) {
    SCOPED_TRACE(c.name);
    DocumentFormatter formatter(Given(c.given));
    const SetupFailure failure = formatter.StartFailure();
    EXPECT_EQ(failure.status, c.status);
    EXPECT_EQ(failure.report, c.report);
  }
}

}  // namespace
}  // namespace formatter
