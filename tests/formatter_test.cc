// kavendor's formatter over a project tree, as the built program: the
// directories walked, a failing file reported and the rest still done, the
// status and the quiet output, and umlauts in the encoding each file is
// written in (the menu's run too).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/shell_run.h"
#include "tests/test_dir.h"

namespace {

using Outcome = ShellOutcome;

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";

class FormatterTest : public ::testing::Test {
 protected:
  // kavendor's command line in work/, without drive C.
  Outcome Run(const std::string& arguments, const std::string& input = "") {
    return RunShell(dir,
                    "cd '" + Work() + "' && env -u DOSDRIVE_C '" + kKavendor +
                        "' " + arguments,
                    input);
  }
  std::string Work() const { return dir.path() + "/work"; }
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(
        std::filesystem::path(Work() + "/" + name).parent_path());
    dir.Put("work/" + name, bytes);
  }
  std::string Get(const std::string& name) const {
    return dir.Get("work/" + name);
  }

  // Its statement is indented once formatted.
  static constexpr const char* kUntidy = "begin\nx;\nend.\n";
  static constexpr const char* kTidy = "begin\n  x;\nend.\n";
  TestDir dir;
};

// Sorted, Pascal endings in any case, hidden directories and links to
// directories left out; a file named is taken whatever its ending.
TEST_F(FormatterTest, DirectoriesAreWalkedForPascalSources) {
  for (const char* name :
       {"src/B.pas", "src/a/X.PP", "src/Q.Dpr", "src/Z.lpr", "src/y.inc",
        "src/w.p", "src/v.DPK", "src/.hidden/H.pas", "src/notes.txt",
        "src/PAS", "other/O.pas", "NOTES.TXT"}) {
    Put(name, kUntidy);
  }
  std::filesystem::create_directory_symlink("../other", Work() + "/src/link");
  const Outcome o = Run("--check src NOTES.TXT");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(o.out,
            "src/B.pas\nsrc/Q.Dpr\nsrc/Z.lpr\nsrc/a/X.PP\nsrc/v.DPK\n"
            "src/w.p\nsrc/y.inc\nNOTES.TXT\n");
  EXPECT_EQ(o.err, "");

  // The same tree rewritten: what was left out stays as it was.
  ASSERT_EQ(Run("--in-place src").status, 0);
  EXPECT_EQ(Get("src/a/X.PP"), kTidy);
  EXPECT_EQ(Get("src/.hidden/H.pas"), kUntidy);
  EXPECT_EQ(Get("other/O.pas"), kUntidy);
  EXPECT_EQ(Get("src/notes.txt"), kUntidy);
  const Outcome again = Run("--check src");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "");
}

// A file that cannot be read or written is one line; the others are still
// done; the status is the first failure's.
TEST_F(FormatterTest, AFailingFileStopsNoOther) {
  Put("A.PAS", kUntidy);
  Put("RO.PAS", kUntidy);
  Put("B.PAS", kUntidy);
  dir.Chmod("work/RO.PAS", 0444);
  const Outcome o = Run("--in-place A.PAS MISSING.PAS RO.PAS B.PAS");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("kavendor: MISSING.PAS cannot be opened: there is no "
                       "such file."),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("kavendor: RO.PAS is read-only"), std::string::npos)
      << o.err;
  EXPECT_EQ(Get("A.PAS"), kTidy);
  EXPECT_EQ(Get("B.PAS"), kTidy);
  EXPECT_EQ(Get("RO.PAS"), kUntidy);
  EXPECT_FALSE(dir.Exists("work/TEMP.PAS"));

  // A failure outweighs files to change; names for --check unless -q.
  const Outcome check = Run("--check RO.PAS NOPE.PAS");
  EXPECT_EQ(check.status, 2);
  EXPECT_EQ(check.out, "RO.PAS\n");
  const Outcome quiet = Run("-q --check RO.PAS");
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
}

// 'M}nchen' with the umlauts converted: UTF-8 in a file written in UTF-8
// (a wide character in it, or Linux line ends), code page 437 otherwise;
// from standard input too, and in the menu's run.
TEST_F(FormatterTest, UmlautsAreWrittenInTheFilesOwnEncoding) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"LF.PAS", "s := 'M}nchen';\n{ } }\n", "s := 'M\xC3\xBCnchen';\n{ } }\n"},
      {"WIDE.PAS", "s := '\xC3\xA4~';\r\n", "s := '\xC3\xA4\xC3\x9F';\r\n"},
      {"DOS.PAS", "s := 'M}nchen';\r\n", "s := 'M\x81nchen';\r\n"},
      {"CP437.PAS", "s := '\x84[';\n", "s := '\x84\x8E';\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.name, c.before);
    const Outcome piped = Run("--umlauts --stdout", c.before);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, c.after);
    ASSERT_EQ(Run(std::string("--umlauts --in-place ") + c.name).status, 0);
    EXPECT_EQ(Get(c.name), c.after);
    Put(c.name, c.before);
  }
  // The menu, with a keyword file to load: C turns the conversion on, N
  // asks for the case mode, U leaves the case, S runs.
  Put("TP.KEY", "");
  ASSERT_EQ(Run("--script", "CNUS\x1b").status, 0);
  for (const Case& c : cases) EXPECT_EQ(Get(c.name), c.after) << c.name;
}

// At every limit of open files at which --in-place finishes on one core,
// one file after another, it finishes on all of them with every file
// rewritten: the read-ahead takes only what the commits leave.
TEST_F(FormatterTest, InPlaceFinishesAtEveryLimitOfOpenFilesOneCoreDoes) {
  const auto put_tree = [this] {
    for (int i = 0; i < 20; ++i) {
      const std::string n = std::to_string(i);
      Put("a/F" + n + ".PAS", kUntidy);
      Put("b/G" + n + ".pas", kUntidy);
      Put("b/c/H" + n + ".inc", kUntidy);
    }
  };
  const auto in_place = [this](int limit, const char* pinned) {
    return RunShell(dir,
                    "cd '" + Work() + "' && ulimit -n " +
                        std::to_string(limit) + " && " + pinned +
                        " env -u DOSDRIVE_C '" + kKavendor + "' --in-place .",
                    "");
  };
  int finished = 0;
  for (int limit = 4; limit <= 24; ++limit) {
    SCOPED_TRACE(limit);
    put_tree();
    if (in_place(limit, "taskset -c 0").status != 0) continue;
    ++finished;
    put_tree();
    const Outcome all = in_place(limit, "");
    EXPECT_EQ(all.status, 0) << all.err;
    for (int i = 0; i < 20; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(Get("a/F" + n + ".PAS"), kTidy) << n;
      EXPECT_EQ(Get("b/G" + n + ".pas"), kTidy) << n;
      EXPECT_EQ(Get("b/c/H" + n + ".inc"), kTidy) << n;
    }
  }
  // One file after another finishes from some limit on.
  EXPECT_GT(finished, 10);
}

}  // namespace
