/*
 * Checks the matching of globs on relative paths with a table, then the exclusion of real paths,
 * which adds the step of cutting off the settings directory. The second test fills in just the
 * directory and the exclude list, which are what that check reads.
 */
#include "settings/exclude_glob.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

TEST(GlobMatches, MatchesTheWholePathNameByName) {
  struct Case {
    const char* glob;
    const char* path;
    bool is_directory;
    bool matches;
  };
  const Case cases[] = {
      {"old", "old", true, true},
      {"old", "old", false, true},
      {"old", "src/old", true, false},
      {"*.inc", "a.inc", false, true},
      {"*.inc", "src/a.inc", false, false},  // * stays within a name
      {"*.inc", "A.INC", false, true},       // letters whatever their case
      {"Old/**", "OLD/x.pas", false, true},
      {"[a-c].pas", "B.PAS", false, true},
      {"src/*.pas", "src/a.pas", false, true},
      {"src/*.pas", "src/sub/a.pas", false, false},
      {"s?c/[ab].pas", "src/b.pas", false, true},
      {"s?c/[ab].pas", "src/c.pas", false, false},
      {"\\*.pas", "*.pas", false, true},
      {"\\*.pas", "a.pas", false, false},
      {"**/*.inc", "a.inc", false, true},  // ** stands for no name too
      {"**/*.inc", "src/deep/er/a.inc", false, true},
      {"**/*.inc", "src/a.pas", false, false},
      {"old/**", "old", true, true},
      {"old/**", "old/x/y.pas", false, true},
      {"old/**", "older/y.pas", false, false},
      {"a/**/b", "a/b", true, true},
      {"a/**/b", "a/x/y/b", true, true},
      {"a/**/b", "a/x/y/c", true, false},
      {"**/**/gen/**/**", "x/gen/y", false, true},
      {"**", "anything/at/all", false, true},
      {"build/", "build", true, true},
      {"build/", "build", false, false},  // directories only
      {"src//a.pas", "src/a.pas", false, true},
      {"*", "", true, false},
  };
  for (const Case& c : cases) {
    // A failed row does not stop the loop, and its message names the glob and path, since the
    // compared values are only true or false.
    EXPECT_EQ(GlobMatches(c.glob, c.path, c.is_directory), c.matches)
        << c.glob << " on " << c.path;
  }
}

TEST(IsExcluded, MatchesPathsBelowTheSettingsFileDirectoryOnly) {
  FileSettings s;
  s.directory = "/home/u/tree";
  s.given.values.exclude = {"old", "**/*.inc"};
  EXPECT_TRUE(IsExcluded(s, "/home/u/tree/old", true));
  EXPECT_TRUE(IsExcluded(s, "/home/u/tree/src/a.inc", false));
  EXPECT_FALSE(IsExcluded(s, "/home/u/tree/src/a.pas", false));
  // Begins with the same text as the directory, but no / follows it.
  EXPECT_FALSE(IsExcluded(s, "/home/u/treeold", true));
  EXPECT_FALSE(IsExcluded(s, "/home/u/other/old", true));
  EXPECT_FALSE(IsExcluded(s, "/home/u/other/a.inc", false));
  // The root must not get a second slash: /old does not begin with //.
  s.directory = "/";
  EXPECT_TRUE(IsExcluded(s, "/old", true));
  EXPECT_TRUE(IsExcluded(s, "/x/y.inc", false));
}

}  // namespace
}  // namespace settings
