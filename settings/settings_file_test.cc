/*
 * Checks how the text of a settings file becomes either a set of given settings or a single error
 * line, and which files are refused before their text is parsed. Most tests pass text straight to
 * ParseSettings through Parse, with a fixed path and directory, and look at single settings
 * through Gives. A bad text must leave the settings null and put the path and line in the error.
 * The last tests go through ReadSettingsFile instead, with real files named relative to the
 * fixture's temporary directory.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "project/temp_dir_test_util.h"

namespace settings {
namespace {

// Relative, unlike the directory that Parse passes: this path only labels the result and its
// errors, while keys is joined to the directory.
constexpr const char* kPath = "src/kavendor.toml";

// What the file gives the setting at kIndex, none where it gives none.
template <std::size_t kIndex>
auto Gives(const FileSettings& settings) {
  // The index is a template argument because each setting has a value type of its own.
  // SettingIndex is consteval, so a misspelt key in a test fails to compile.
  return ValueGiven<kIndex>(settings.given);
}

SettingsFileResult Parse(std::string_view text) {
  return ParseSettings(text, kPath, "/home/u/src");
}

TEST(ParseSettings, ReadsEverySetting) {
  const SettingsFileResult r = Parse(
      "# the defaults of this tree\n"
      "case = \"G\"\n"
      "indent = false\n"
      "compact = true\n"
      "umlauts = true\n"
      "keys = \"../tools/TP.KEY\"\n"
      "exclude = [\"old/**\", \"**/*.inc\"]\n");
  // Checked before the pointer, so that a failure prints the message; both are ASSERTs because the
  // lines below dereference settings.
  ASSERT_EQ(r.error, "");
  ASSERT_NE(r.settings, nullptr);
  const FileSettings& s = *r.settings;
  EXPECT_EQ(s.path, kPath);
  EXPECT_EQ(s.directory, "/home/u/src");
  EXPECT_EQ(Gives<SettingIndex("case")>(s), engine::CaseMode::kUpper);
  // Compares an optional with a bool: an empty optional is not equal to false, so this passes only
  // if the file's false was recorded as given.
  EXPECT_EQ(Gives<SettingIndex("indent")>(s), false);
  EXPECT_EQ(Gives<SettingIndex("compact")>(s), true);
  EXPECT_EQ(Gives<SettingIndex("umlauts")>(s), true);
  // The value is joined to the directory as text; the ".." stays in the path and is not resolved.
  EXPECT_EQ(Gives<SettingIndex("keys")>(s), "/home/u/src/../tools/TP.KEY");
  EXPECT_EQ(Gives<SettingIndex("exclude")>(s),
            (std::vector<std::string>{"old/**", "**/*.inc"}));
}

TEST(ParseSettings, LeavesUnsetWhatTheFileDoesNotSay) {
  // The compact given here is false, which must stay distinct from a setting left out, and the
  // keys path is absolute, so the directory is not put before it.
  const SettingsFileResult r =
      Parse("compact = false\nkeys = \"/etc/TP.KEY\"\n");
  ASSERT_NE(r.settings, nullptr);
  EXPECT_EQ(Gives<SettingIndex("case")>(*r.settings), std::nullopt);
  EXPECT_EQ(Gives<SettingIndex("indent")>(*r.settings), std::nullopt);
  EXPECT_EQ(Gives<SettingIndex("compact")>(*r.settings), false);
  EXPECT_EQ(Gives<SettingIndex("umlauts")>(*r.settings), std::nullopt);
  EXPECT_EQ(Gives<SettingIndex("keys")>(*r.settings), "/etc/TP.KEY");
  EXPECT_EQ(Gives<SettingIndex("exclude")>(*r.settings), std::nullopt);

  // An empty text is valid TOML: the result is a non-null FileSettings that gives nothing, not the
  // null that stands for an error.
  const SettingsFileResult empty = Parse("");
  ASSERT_NE(empty.settings, nullptr);
  EXPECT_EQ(Gives<SettingIndex("case")>(*empty.settings), std::nullopt);
  EXPECT_EQ(Gives<SettingIndex("keys")>(*empty.settings), std::nullopt);
}

TEST(ParseSettings, NamesTheLineOfWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"case = \"X\"",
       "src/kavendor.toml:1: case must be \"U\", \"N\", \"G\" or \"K\""},
      {"case = \"g\"",
       "src/kavendor.toml:1: case must be \"U\", \"N\", \"G\" or \"K\""},
      {"case = \"GK\"",
       "src/kavendor.toml:1: case must be \"U\", \"N\", \"G\" or \"K\""},
      {"\n\nindent = 1", "src/kavendor.toml:3: indent must be true or false"},
      {"compact = \"yes\"",
       "src/kavendor.toml:1: compact must be true or false"},
      {"umlauts = []", "src/kavendor.toml:1: umlauts must be true or false"},
      {"keys = 3", "src/kavendor.toml:1: keys must be a file name in quotes"},
      {"keys = \"\"",
       "src/kavendor.toml:1: keys must be a file name in quotes"},
      {"keys = \"a\\u0000b\"",
       "src/kavendor.toml:1: keys must be a file name in quotes"},
      {"exclude = \"old\"",
       "src/kavendor.toml:1: exclude must be a list of globs in quotes"},
      {"exclude = [\n  \"a\",\n  3,\n]",
       "src/kavendor.toml:3: exclude must hold globs in quotes, none empty"},
      {"exclude = [\"\"]",
       "src/kavendor.toml:1: exclude must hold globs in quotes, none empty"},
      {"exclude = [\"/old\"]",
       "src/kavendor.toml:1: exclude glob \"/old\" must be relative to the settings "
       "file's directory"},
      {"exclude = [\"ok\",\n  \"[\"]",
       "src/kavendor.toml:2: exclude glob \"[\" can never match: its [ is not "
       "closed by ]"},
      {"exclude = [\"a/[!]x\"]",
       "src/kavendor.toml:1: exclude glob \"a/[!]x\" can never match: its [ is "
       "not closed by ]"},
      {"exclude = [\"./src\"]",
       "src/kavendor.toml:1: exclude glob \"./src\" can never match: the paths "
       "below the settings file's directory hold no . or .. names"},
      {"exclude = [\"src/../old\"]",
       "src/kavendor.toml:1: exclude glob \"src/../old\" can never match: the "
       "paths below the settings file's directory hold no . or .. names"},
      {"exclude = [\"src\\\\old\"]",
       "src/kavendor.toml:1: exclude glob \"src\\old\" can never match: \\ "
       "makes only the next *, ?, [ or ] plain, and only / parts names"},
      {"exclude = ['old\\']",
       "src/kavendor.toml:1: exclude glob \"old\\\" can never match: \\ makes "
       "only the next *, ?, [ or ] plain, and only / parts names"},
      {"indent = true\ncolour = true",
       "src/kavendor.toml:2: unknown setting \"colour\""},
      {"[case]\nx = 1",
       "src/kavendor.toml:1: case must be \"U\", \"N\", \"G\" or \"K\""},
      {"[format]\ncase = \"G\"",
       "src/kavendor.toml:1: unknown setting \"format\""},
      // A line end in a key is written as an escape: the error is one line.
      {"\"a\\nb\" = 1", "src/kavendor.toml:1: unknown setting \"a\\nb\""},
      // The first in the text, though the table sorts "case" first.
      {"umlauts = 1\ncase = \"Q\"",
       "src/kavendor.toml:1: umlauts must be true or false"},
  };
  for (const Case& c : cases) {
    const SettingsFileResult r = Parse(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.settings, nullptr) << c.text;
  }
}

TEST(ParseSettings, TakesEveryGlobThatMayMatch) {
  // The TOML strings are in single quotes, so their backslashes reach the glob unchanged. A ] that
  // comes first in a set, also after !, is a member and does not close it: 'x[!]]' is closed by
  // its second ], whereas "a/[!]x" above has none left to close it.
  const SettingsFileResult r = Parse(
      "exclude = ['\\*.pas', '[]a]', 'x[!]]', 'a[\\]]b', '**/old/', "
      "'s?c/[a-c]*.inc']\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(Gives<SettingIndex("exclude")>(*r.settings),
            (std::vector<std::string>{"\\*.pas", "[]a]", "x[!]]", "a[\\]]b",
                                      "**/old/", "s?c/[a-c]*.inc"}));
}

TEST(ParseSettings, NamesTheLineWhereTheTextStopsBeingToml) {
  struct Case {
    const char* text;
    const char* starts;
  };
  const Case cases[] = {
      {"case = \"U\"\nindent = tru\n", "src/kavendor.toml:2: "},
      {"indent = true\n\nindent = false\n", "src/kavendor.toml:3: "},
      {"case = \"G\n", "src/kavendor.toml:1: "},
      {"a = 1\nb = \"\xFF\"\n", "src/kavendor.toml:2: "},
      {"\"unclosed\n", "src/kavendor.toml:1: "},
  };
  for (const Case& c : cases) {
    const SettingsFileResult r = Parse(c.text);
    // Only the start is compared, since the rest is toml++'s own wording; the next check makes
    // sure that some wording follows.
    EXPECT_EQ(r.error.rfind(c.starts, 0), 0u) << r.error;
    EXPECT_GT(r.error.size(), std::string(c.starts).size()) << c.text;
    // toml++ may quote the line end it stopped at, as with an unclosed string; OneLine must have
    // escaped it.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    EXPECT_EQ(r.settings, nullptr);
  }
}

using ReadSettingsFileTest = project::testing::TempDir;

TEST_F(ReadSettingsFileTest, TakesItsDirectoryAsARealPath) {
  Write("tree/sub/kavendor.toml", "keys = \"TP.KEY\"\n");
  ASSERT_EQ(::symlink("tree/sub", "link"), 0);
  const SettingsFileResult r = ReadSettingsFile("link/kavendor.toml");
  ASSERT_EQ(r.error, "");
  // The path stays as the caller gave it, through the link, while the directory is resolved. The
  // keyword file is therefore sought beside the real file, in tree/sub. The comparison needs root_
  // to be a real path itself.
  EXPECT_EQ(r.settings->path, "link/kavendor.toml");
  EXPECT_EQ(r.settings->directory, root_ + "/tree/sub");
  EXPECT_EQ(Gives<SettingIndex("keys")>(*r.settings),
            root_ + "/tree/sub/TP.KEY");
}

TEST_F(ReadSettingsFileTest, RefusesWhatIsNoOrdinaryFile) {
  MakeDir("dir.toml");
  // Nothing writes to this pipe, so a plain open for reading would block for good; ReadWhole opens
  // with O_NONBLOCK and then refuses it by its type.
  ASSERT_EQ(::mkfifo("pipe.toml", 0600), 0);
  // One byte over the limit: 1048576 bytes would still be read. The text is one long TOML comment,
  // so only its size can be the reason for the refusal.
  Write("large.toml", std::string((1 << 20) + 1, '#'));
  EXPECT_EQ(ReadSettingsFile("missing.toml").error,
            "missing.toml: cannot read: No such file or directory");
  // A directory can be opened for reading, so the refusal comes from the fstat check and not from
  // open.
  EXPECT_EQ(ReadSettingsFile("dir.toml").error,
            "dir.toml: not an ordinary file");
  EXPECT_EQ(ReadSettingsFile("pipe.toml").error,
            "pipe.toml: not an ordinary file");
  EXPECT_EQ(ReadSettingsFile("large.toml").error,
            "large.toml: larger than 1 MiB");
}

}  // namespace
}  // namespace settings
