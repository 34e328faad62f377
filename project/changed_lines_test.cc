#include "project/changed_lines.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "project/line_range_test_util.h"
#include "project/subprocess.h"
#include "project/temp_dir_test_util.h"

namespace project {
namespace {

TEST(NewSideRanges, TakesTheNewLinesOfEachHunk) {
  const std::string diff =
      "diff --git a/x.pas b/x.pas\n"
      "--- a/x.pas\n"
      "+++ b/x.pas\n"
      "@@ -3 +3 @@\n"
      "-old\n"
      "+new\n"
      "@@ -5,0 +6,2 @@ procedure P;\n"
      "+@@ -1 +100 @@ a line that looks like a header\n"
      "+b\n"
      "@@ -9,2 +11,0 @@\n"
      "-gone\n"
      "-gone\n"
      "@@ -12,3 +11,1 @@\n"
      "@@ -20 +12,3 @@\n"
      "\\ No newline at end of file\n";
  EXPECT_EQ(NewSideRanges(diff),
            (std::vector<LineRange>{{3, 3}, {6, 7}, {11, 14}}));
  EXPECT_EQ(NewSideRanges(""), std::vector<LineRange>{});
}

// A repository of its own in the test's directory, made with the git on
// PATH, whatever the user's or the system's git configuration says.
class ChangedLinesTest : public testing::TempDir {
 protected:
  void SetUp() override {
    TempDir::SetUp();
    for (const char* name :
         {"GIT_CONFIG_GLOBAL", "GIT_CONFIG_NOSYSTEM", "GIT_CEILING_DIRECTORIES",
          "GIT_DIR", "GIT_WORK_TREE", "PATH"}) {
      const char* value = ::getenv(name);
      saved_.emplace_back(
          name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("GIT_CONFIG_GLOBAL", "/dev/null", 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    // No repository around the test's directory is found.
    ::setenv("GIT_CEILING_DIRECTORIES",
             std::filesystem::path(root_).parent_path().c_str(), 1);
    ::unsetenv("GIT_DIR");
    ::unsetenv("GIT_WORK_TREE");
  }

  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    TempDir::TearDown();
  }

  static void Git(std::vector<std::string> args) {
    args.insert(args.begin(), "git");
    const ProgramResult r = RunProgram(args);
    ASSERT_EQ(r.failure, "") << "the tests need git";
    ASSERT_EQ(r.exit_status, 0) << args[1] << ": " << r.err;
  }

  void MakeRepository() {
    Git({"init", "-q"});
    Git({"config", "user.name", "Test"});
    Git({"config", "user.email", "test@example.invalid"});
    Git({"config", "commit.gpgsign", "false"});
  }

  void CommitAll(const std::string& message) {
    Git({"add", "-A"});
    Git({"commit", "-q", "-m", message});
  }

  static std::vector<LineRange> RangesOf(const std::string& file,
                                         std::string_view revision = "HEAD") {
    const ChangedBase base = ResolveChangedBase(revision);
    EXPECT_EQ(base.error, "");
    const ChangedLines changed = ChangedLinesOf(base, file);
    EXPECT_EQ(changed.error, "") << file;
    return changed.ranges;
  }

  static std::string Lines(int first, int last,
                           const std::string& stem = "line") {
    std::string text;
    for (int i = first; i <= last; ++i)
      text += stem + std::to_string(i) + "\r\n";
    return text;
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ChangedLinesTest, GivesTheLinesOfTheWorkTreeThatDifferFromTheRevision) {
  MakeRepository();
  Write("a.pas", Lines(1, 10));
  CommitAll("first");
  EXPECT_EQ(RangesOf("a.pas"), std::vector<LineRange>{});
  // Line 3 changed, two lines inserted behind 6, 9 deleted and 10 changed.
  Write("a.pas", Lines(1, 2) + "three\r\n" + Lines(4, 6) + "new\r\nnew\r\n" +
                     Lines(7, 8) + "ten\r\n");
  EXPECT_EQ(RangesOf("a.pas"),
            (std::vector<LineRange>{{3, 3}, {7, 8}, {11, 11}}));
  // Lines deleted only leave nothing to format.
  Write("a.pas", Lines(1, 4) + Lines(7, 10));
  EXPECT_EQ(RangesOf("a.pas"), std::vector<LineRange>{});
  // A NUL does not make git take the file for one it cannot show by lines.
  Write("nul.pas", std::string("a\0\r\nb\r\n", 6));
  CommitAll("second");
  Write("nul.pas", std::string("a\0\r\nB\r\n", 6));
  EXPECT_EQ(RangesOf("nul.pas"), (std::vector<LineRange>{{2, 2}}));
}

TEST_F(ChangedLinesTest, CountsAFileTheRevisionDoesNotHoldWhole) {
  MakeRepository();
  Write("old.pas", Lines(1, 3));
  CommitAll("first");
  Write("untracked.pas", Lines(1, 3));
  Write("added.pas", Lines(1, 3));
  Git({"add", "added.pas"});
  EXPECT_EQ(RangesOf("untracked.pas"), std::vector<LineRange>{kWholeFile});
  EXPECT_EQ(RangesOf("added.pas"), std::vector<LineRange>{kWholeFile});
  // Against an older revision, committed changes count too.
  Write("old.pas", Lines(1, 2) + "third\r\n");
  CommitAll("second");
  EXPECT_EQ(RangesOf("old.pas"), std::vector<LineRange>{});
  EXPECT_EQ(RangesOf("old.pas", "HEAD~1"), (std::vector<LineRange>{{3, 3}}));
  EXPECT_EQ(RangesOf("added.pas", "HEAD~1"),
            std::vector<LineRange>{kWholeFile});
}

TEST_F(ChangedLinesTest, TakesFileNamesAsTheyAre) {
  MakeRepository();
  const std::vector<std::string> names = {"with blank.pas",
                                          "q\"uote's.pas",
                                          "\xC3\xBC"
                                          "ber.pas",
                                          "\xFC"
                                          "ber.pas",
                                          "star*.pas",
                                          ":colon.pas",
                                          "-dash.pas",
                                          "nul\x01.pas"};
  for (const std::string& name : names) Write(name, Lines(1, 3));
  Write("starX.pas", Lines(1, 3));  // what "star*.pas" would match as a glob
  CommitAll("first");
  for (const std::string& name : names)
    Write(name, Lines(1, 1) + "two\r\n" + Lines(3, 3));
  Write("starX.pas", Lines(1, 2) + "three\r\n");
  for (const std::string& name : names) {
    EXPECT_EQ(RangesOf(name), (std::vector<LineRange>{{2, 2}})) << name;
  }
  std::vector<std::string> sorted = names;
  sorted.push_back("starX.pas");
  std::sort(sorted.begin(), sorted.end());
  const ChangedFiles changed = ChangedSourceFiles(ResolveChangedBase());
  EXPECT_EQ(changed.error, "");
  EXPECT_EQ(changed.files, sorted);
}

TEST_F(ChangedLinesTest,
       ListsThePascalSourcesChangedOrNewBelowTheCurrentDirectory) {
  MakeRepository();
  Write(".gitignore", "ignored.pas\n");
  for (const char* name : {"kept.pas", "changed.pas", "gone.pas", "moved.pas",
                           "notes.txt", "sub/changed.inc", "sub/kept.pp"}) {
    Write(name, Lines(1, 3));
  }
  CommitAll("first");
  Write("changed.pas", Lines(1, 4));
  Write("notes.txt", Lines(1, 4));
  Write("sub/changed.inc", Lines(1, 4));
  Write("ignored.pas", Lines(1, 3));
  Write("NEW.PAS", Lines(1, 3));
  Write("sub/staged.lpr", Lines(1, 3));
  Git({"add", "sub/staged.lpr"});
  Git({"rm", "-q", "gone.pas"});
  Git({"mv", "moved.pas", "sub/moved.dpr"});
  const ChangedFiles all = ChangedSourceFiles(ResolveChangedBase());
  EXPECT_EQ(all.error, "");
  EXPECT_EQ(all.files, (std::vector<std::string>{
                           "NEW.PAS", "changed.pas", "sub/changed.inc",
                           "sub/moved.dpr", "sub/staged.lpr"}));
  std::filesystem::current_path("sub");
  const ChangedFiles below = ChangedSourceFiles(ResolveChangedBase());
  EXPECT_EQ(below.files, (std::vector<std::string>{"changed.inc", "moved.dpr",
                                                   "staged.lpr"}));
  EXPECT_EQ(RangesOf("changed.inc"), (std::vector<LineRange>{{4, 4}}));
  EXPECT_EQ(RangesOf("../changed.pas"), (std::vector<LineRange>{{4, 4}}));
}

TEST_F(ChangedLinesTest, SaysWhyThereIsNoBase) {
  EXPECT_NE(ResolveChangedBase().error.find("not a git repository"),
            std::string::npos);
  EXPECT_NE(ChangedSourceFiles(ResolveChangedBase()).error, "");
  Write("outside.pas", "");
  MakeDir("repo");
  std::filesystem::current_path("repo");
  MakeRepository();
  Write("repo/a.pas", Lines(1, 3));
  CommitAll("first");
  EXPECT_EQ(ResolveChangedBase("nosuch").error,
            "\"nosuch\" is not a commit of this repository");
  EXPECT_EQ(ResolveChangedBase("HEAD:a.pas").error,
            "\"HEAD:a.pas\" is not a commit of this repository");
  EXPECT_EQ(ResolveChangedBase("--output=x").error,
            "revision \"--output=x\" refused: it is empty or begins with '-'");
  EXPECT_FALSE(std::filesystem::exists("x"));
  EXPECT_EQ(ResolveChangedBase("").error,
            "revision \"\" refused: it is empty or begins with '-'");
  const ChangedBase base = ResolveChangedBase();
  EXPECT_EQ(base.commit.size(), 40u);
  EXPECT_NE(ChangedLinesOf(base, "../outside.pas").error, "");
  std::filesystem::current_path(".git");
  EXPECT_EQ(ResolveChangedBase().error,
            "not inside the work tree of a git repository");
  std::filesystem::current_path("..");
  MakeDir("empty");
  ::setenv("PATH", (root_ + "/empty").c_str(), 1);
  EXPECT_EQ(ResolveChangedBase().error, "git: not found on PATH");
}

}  // namespace
}  // namespace project
