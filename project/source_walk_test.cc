#include "project/source_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "project/temp_dir_test_util.h"

namespace project {
namespace {

TEST(IsPascalSourceName, TakesTheEndingsInAnyLetterCase) {
  for (const char* name : {"a.pas", "A.PAS", "b.Pp", "c.p", "d.INC", "e.lpr",
                           "f.Dpr", "g.dpk", "x.y.pas", "\xC3\xA4.pas"}) {
    EXPECT_TRUE(IsPascalSourceName(name)) << name;
  }
  for (const char* name : {"a.txt", "a.pas.bak", "pas", "a.pass", "a.ppu",
                           "a.p~", "a_pas", "TP.KEY", ""}) {
    EXPECT_FALSE(IsPascalSourceName(name)) << name;
  }
}

class SourceWalkTest : public testing::TempDir {
 protected:
  // Each entry as a line: its path, "missing PATH" or "error MESSAGE".
  std::vector<std::string> Walked(
      const std::vector<std::string>& args,
      settings::SettingsLookup lookup = settings::SettingsLookup()) {
    std::vector<std::string> lines;
    for (const SourceEntry& e : WalkSources(args, lookup)) {
      switch (e.kind) {
        case SourceEntry::Kind::kFile:
          lines.push_back(e.path);
          break;
        case SourceEntry::Kind::kMissing:
          lines.push_back("missing " + e.path);
          break;
        case SourceEntry::Kind::kError:
          lines.push_back("error " + e.message);
          break;
      }
    }
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(SourceWalkTest, WalksInByteOrderTakingPascalFilesOnly) {
  for (const char* name : {"b.pas", "B.PAS", "a.inc", "b/c.pas", "b/d/e.pp",
                           "b.txt", "\xC3\xA4.pas", "z/.hidden.pas",
                           ".git/x.pas", "q/x.Lpr", "q/y.pas.bak"}) {
    Write(std::string("src/") + name, "");
  }
  EXPECT_EQ(Walked({"src"}),
            (Lines{"src/B.PAS", "src/a.inc", "src/b/c.pas", "src/b/d/e.pp",
                   "src/b.pas", "src/q/x.Lpr", "src/\xC3\xA4.pas"}));
  EXPECT_EQ(Walked({"src/q/"}), (Lines{"src/q/x.Lpr"}));
  ASSERT_EQ(::chdir("src/b"), 0);
  // Without a "./" in front, however the directory is named.
  EXPECT_EQ(Walked({"."}), (Lines{"c.pas", "d/e.pp"}));
  EXPECT_EQ(Walked({"./", ".//d"}), (Lines{"c.pas", "d/e.pp", "d/e.pp"}));
}

TEST_F(SourceWalkTest, TakesOrdinaryFilesAndDirectoriesOnly) {
  Write("src/a.pas", "");
  Write("elsewhere/b.pas", "");
  ASSERT_EQ(::symlink("../elsewhere", "src/dir_link"), 0);
  ASSERT_EQ(::symlink("a.pas", "src/file_link.pas"), 0);
  ASSERT_EQ(::symlink("nothing", "src/dangling.pas"), 0);
  ASSERT_EQ(::mkfifo("src/pipe.pas", 0600), 0);
  EXPECT_EQ(Walked({"src"}), (Lines{"src/a.pas"}));
  // Named, a link is followed: to a directory walked, to a file taken.
  EXPECT_EQ(Walked({"src/dir_link", "src/file_link.pas"}),
            (Lines{"src/dir_link/b.pas", "src/file_link.pas"}));
}

TEST_F(SourceWalkTest, KeepsTheOrderOfTheArgumentsWithTheMissingOnesInPlace) {
  Write("notes.txt", "");
  Write("dir/a.pas", "");
  ASSERT_EQ(::symlink("nothing", "dangling.pas"), 0);
  EXPECT_EQ(
      Walked({"notes.txt", "gone.pas", "dir", "notes.txt/x.pas", "dangling.pas",
              "dir/a.pas"}),
      (Lines{"notes.txt", "missing gone.pas", "dir/a.pas",
             "missing notes.txt/x.pas", "missing dangling.pas", "dir/a.pas"}));
}

TEST_F(SourceWalkTest, DropsWhatTheGoverningSettingsExclude) {
  Write("kavendor.toml",
        "exclude = [\"old\", \"**/*.inc\", \"gen/*.pas\", \"notes.pas/\"]\n");
  for (const char* name : {"old/a.pas", "x.inc", "src/y.inc", "src/y.pas",
                           "gen/a.pas", "gen/sub/b.pas", "notes.pas"}) {
    Write(name, "");
  }
  // A nearer settings file governs its directory alone: its globs are
  // relative to it, and those further up no longer apply.
  Write("lib/.kavendor.toml", "exclude = [\"*.pas\"]\n");
  for (const char* name : {"lib/a.pas", "lib/b.inc", "lib/deep/c.pas"}) {
    Write(name, "");
  }
  EXPECT_EQ(Walked({"."}), (Lines{"gen/sub/b.pas", "lib/b.inc",
                                  "lib/deep/c.pas", "notes.pas", "src/y.pas"}));
  // A named file is taken whatever the globs say.
  EXPECT_EQ(Walked({"old/a.pas", "x.inc"}), (Lines{"old/a.pas", "x.inc"}));
}

// A file that git names is passed over where a walk of the current
// directory would leave it out, by a glob on it or on a directory above it.
TEST_F(SourceWalkTest, PassesOverWhatAWalkOfTheCurrentDirectoryLeavesOut) {
  Write("kavendor.toml", "exclude = [\"old\", \"**/*.INC\", \"gen/*.pas\"]\n");
  Write("lib/.kavendor.toml", "exclude = [\"*.pas\"]\n");
  Write("old/kavendor.toml",
        "colour = 1\n");  // not read: old is left out whole
  const Lines files = {"a.pas",     "old/a.pas",     "old/deep/b.pas",
                       "x.inc",     "src/y.inc",     "src/y.pas",
                       "gen/a.pas", "gen/sub/b.pas", "lib/a.pas",
                       "lib/b.inc", "lib/deep/c.pas"};
  for (const std::string& file : files) Write(file, "");
  const Lines walked = Walked({"."});
  EXPECT_EQ(walked, (Lines{"a.pas", "gen/sub/b.pas", "lib/b.inc",
                           "lib/deep/c.pas", "src/y.pas"}));
  settings::SettingsLookup lookup;
  for (const std::string& file : files) {
    const bool taken =
        std::find(walked.begin(), walked.end(), file) != walked.end();
    EXPECT_EQ(WalkPassesOver(file, lookup), !taken) << file;
  }
  EXPECT_TRUE(lookup.BadFiles().empty());
}

TEST_F(SourceWalkTest, GivesEachFileTheSettingsThatGovernIt) {
  Write("kavendor.toml", "case = \"G\"\n");
  Write("a.pas", "");
  Write("lib/kavendor.toml", "case = \"K\"\n");
  Write("lib/b.pas", "");
  Write("other/c.pas", "");
  settings::SettingsLookup lookup;
  const std::vector<SourceEntry> entries =
      WalkSources({".", "lib/b.pas"}, lookup);
  ASSERT_EQ(entries.size(), 4u);
  const std::string expected[] = {"/kavendor.toml", "/lib/kavendor.toml",
                                  "/kavendor.toml", "/lib/kavendor.toml"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ASSERT_NE(entries[i].settings, nullptr) << entries[i].path;
    EXPECT_EQ(entries[i].settings->path, root_ + expected[i])
        << entries[i].path;
  }
  settings::SettingsLookup none = settings::SettingsLookup::NoFile();
  for (const SourceEntry& e : WalkSources({"."}, none)) {
    EXPECT_EQ(e.settings, nullptr) << e.path;
  }
}

TEST_F(SourceWalkTest, OneSettingsFileExcludesRelativeToItsOwnDirectory) {
  Write("conf/all.toml", "exclude = [\"old\"]\n");
  Write("conf/old/a.pas", "");
  Write("old/b.pas", "");
  EXPECT_EQ(Walked({"conf", "old"},
                   settings::SettingsLookup::OneFile("conf/all.toml")),
            (Lines{"old/b.pas"}));
}

TEST_F(SourceWalkTest, ReportsABadSettingsFileOnceAndTakesNothingItGoverns) {
  Write("bad/kavendor.toml", "colour = 1\n");
  Write("bad/a.pas", "");
  Write("bad/sub/b.pas", "");
  Write("good/c.pas", "");
  const std::string error =
      "error " + root_ + "/bad/kavendor.toml:1: unknown setting \"colour\"";
  EXPECT_EQ(Walked({"bad", "good", "bad/sub/b.pas", "bad/sub"}),
            (Lines{error, "good/c.pas"}));
}

}  // namespace
}  // namespace project
