/*
 * Tests SettingsLookup on real files and links in a temporary directory. The tests write settings
 * files, ask for a directory or file, and compare the one-letter code that CaseOf makes of the
 * answer, so that each settings file can be told from the others by its case value. Paths given to
 * ForFile and ForDirectory are mostly relative and need root_ as the current directory, while
 * ForRealDirectory gets full paths below root_.
 */
#include "settings/settings_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "project/temp_dir_test_util.h"

namespace settings {
namespace {

class SettingsLookupTest : public project::testing::TempDir {
 protected:
  // The case mode that governs the directory, 'U', 'N', 'G' or 'K'; '-'
  // for none, '!' for an error.
  static char CaseOf(const SettingsFileResult& r) {
    // The error comes first: a bad file has no settings to look into.
    if (!r.error.empty()) return '!';
    const std::optional<engine::CaseMode> mode =
        r.settings == nullptr
            ? std::nullopt
            : ValueGiven<SettingIndex("case")>(r.settings->given);
    // '-' stands both for no settings file and for one that leaves case out.
    if (!mode) return '-';
    switch (*mode) {
      case engine::CaseMode::kUnchanged:
        return 'U';
      case engine::CaseMode::kLower:
        return 'K';
      case engine::CaseMode::kUpper:
        return 'G';
      case engine::CaseMode::kCapitalized:
        return 'N';
    }
    return '?';
  }
  char CaseIn(SettingsLookup& lookup, const std::string& rel) {
    return CaseOf(lookup.ForRealDirectory(root_ + "/" + rel));
  }
};

TEST_F(SettingsLookupTest, TakesTheNearestFileInTheDirectoryOrAParent) {
  Write("kavendor.toml", "case = \"G\"\ncompact = true\n");
  Write("a/.kavendor.toml", "case = \"K\"\n");
  Write("a/b/c/x.pas", "");
  MakeDir("d");
  SettingsLookup lookup;
  // The climb from a/b/c ends at a, whose hidden file hides the one at the root; the question for
  // a is then answered from what was kept.
  EXPECT_EQ(CaseIn(lookup, "a/b/c"), 'K');
  EXPECT_EQ(CaseIn(lookup, "a"), 'K');
  EXPECT_EQ(CaseIn(lookup, "d"), 'G');
  EXPECT_EQ(lookup.ForRealDirectory(root_ + "/d").settings->path,
            root_ + "/kavendor.toml");
  // The nearest file governs alone: compact is not taken from further up.
  EXPECT_EQ(ValueGiven<SettingIndex("compact")>(
                lookup.ForRealDirectory(root_ + "/a/b").settings->given),
            std::nullopt);
  EXPECT_EQ(CaseOf(lookup.ForFile("a/b/c/x.pas")), 'K');
  // The file x.pas is never written: only its directory has to be found.
  EXPECT_EQ(CaseOf(lookup.ForFile("x.pas")), 'G');
  EXPECT_EQ(CaseOf(lookup.ForFile(root_ + "/d/y.pas")), 'G');
}

TEST_F(SettingsLookupTest, PrefersTheVisibleNameAndDoesNotReadTheHiddenOne) {
  Write("kavendor.toml", "case = \"G\"\n");
  // Reading this text would give '!' in place of 'G', which is how the test notices a read of the
  // hidden file.
  Write(".kavendor.toml", "not toml at all");
  SettingsLookup lookup;
  EXPECT_EQ(CaseIn(lookup, ""), 'G');
}

TEST_F(SettingsLookupTest, ReadsEachDirectoryOnce) {
  Write("kavendor.toml", "case = \"G\"\n");
  MakeDir("a/b");
  MakeDir("a/c");
  SettingsLookup lookup;
  // This keeps an answer for a/b, for a and for the root directory of the test.
  EXPECT_EQ(CaseIn(lookup, "a/b"), 'G');
  // What was found for the root and for a stays, even once the files
  // change: a sibling of b asks the disk only about itself.
  std::filesystem::remove(root_ + "/kavendor.toml");
  Write("a/b/kavendor.toml", "case = \"K\"\n");
  // a/c has no entry yet, so it is looked at on disk, then takes the kept answer of a, though the
  // file behind it is gone.
  EXPECT_EQ(CaseIn(lookup, "a/c"), 'G');
  // Still 'G' although a/b now has a file of its own: a kept answer is not checked against the
  // disk again.
  EXPECT_EQ(CaseIn(lookup, "a/b"), 'G');
  SettingsLookup fresh;
  // With no file left in a/c, a or the test's root, the climb goes on to the root of the file
  // system, so this needs a machine with no settings file above the temporary directory.
  EXPECT_EQ(CaseIn(fresh, "a/c"), '-');
}

TEST_F(SettingsLookupTest, GivesTheErrorOfABadFileToEveryDirectoryItGoverns) {
  Write("kavendor.toml", "\ncase = 7\n");
  MakeDir("a");
  SettingsLookup lookup;
  const std::string error =
      root_ + "/kavendor.toml:2: case must be \"U\", \"N\", \"G\" or \"K\"";
  EXPECT_EQ(lookup.ForRealDirectory(root_).error, error);
  EXPECT_EQ(lookup.ForRealDirectory(root_ + "/a").error, error);
  EXPECT_EQ(lookup.ForRealDirectory(root_ + "/a").settings, nullptr);
}

TEST_F(SettingsLookupTest, FollowsWhereADirectoryReallyLies) {
  Write("real/kavendor.toml", "case = \"K\"\n");
  Write("other/kavendor.toml", "case = \"G\"\n");
  // A link's target is taken from the link's own directory, so "../real" in other leads to real
  // beside it.
  ASSERT_EQ(::symlink("../real", "other/link"), 0);
  SettingsLookup lookup;
  EXPECT_EQ(CaseOf(lookup.ForFile("other/link/x.pas")), 'K');
  // The system's "..", the parent of real, not "other".
  EXPECT_EQ(CaseOf(lookup.ForFile("other/link/../x.pas")), '-');
  // A directory that is not there holds none: the nearest one that is
  // governs, as it will once the file is made.
  EXPECT_EQ(CaseOf(lookup.ForFile("real/missing/deeper/x.pas")), 'K');
  // A regular file used as a directory fails with ENOTDIR, which counts as missing, so the search
  // steps up to real.
  EXPECT_EQ(CaseOf(lookup.ForFile("real/kavendor.toml/x.pas")), 'K');
  EXPECT_EQ(CaseOf(lookup.ForDirectory("real/new")), 'K');
  EXPECT_EQ(CaseOf(lookup.ForDirectory("other")), 'G');
  // A link to itself fails with ELOOP, which is not taken for a missing directory: the error is
  // given instead of the settings further up.
  ASSERT_EQ(::symlink("loop", "loop"), 0);
  EXPECT_EQ(lookup.ForFile("loop/x.pas").error,
            "loop/x.pas: cannot find its directory: Too many levels of "
            "symbolic links");
}

TEST_F(SettingsLookupTest, OneFileGovernsEveryFileAndNoFileNone) {
  Write("kavendor.toml", "case = \"G\"\n");
  Write("conf/chosen.toml", "case = \"K\"\nkeys = \"TP.KEY\"\n");
  Write("conf/bad.toml", "case = \"Z\"\n");
  SettingsLookup chosen = SettingsLookup::OneFile("conf/chosen.toml");
  EXPECT_EQ(CaseIn(chosen, ""), 'K');
  // The named file governs even the root, far outside the directory it lies in.
  EXPECT_EQ(CaseOf(chosen.ForRealDirectory("/")), 'K');
  EXPECT_EQ(CaseOf(chosen.ForFile("x.pas")), 'K');
  // A relative keys value is taken from the directory of its settings file, conf, not from the
  // current one.
  EXPECT_EQ(
      ValueGiven<SettingIndex("keys")>(chosen.ForFile("x.pas").settings->given),
      root_ + "/conf/TP.KEY");
  SettingsLookup bad = SettingsLookup::OneFile("conf/bad.toml");
  EXPECT_EQ(bad.ForFile("x.pas").error,
            "conf/bad.toml:1: case must be \"U\", \"N\", \"G\" or \"K\"");
  SettingsLookup none = SettingsLookup::NoFile();
  // The kavendor.toml written above is passed over, and the empty error below tells this from a
  // failure.
  EXPECT_EQ(CaseIn(none, ""), '-');
  EXPECT_EQ(none.ForFile("x.pas").error, "");
}

}  // namespace
}  // namespace settings
