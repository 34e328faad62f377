// kavendor's formatter over a project tree, as the built program: the
// directories walked, a failing file reported and the rest still done, the
// status and the quiet output, and umlauts in the encoding each file is
// written in (the menu's run too).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

// Below dir, a file in a tree deeper than the system's paths reach: made
// directory by directory, each from the one above.  Its path from dir.
std::string DeepFile(const std::string& dir, const std::string& text) {
  const std::string name(200, 'd');
  std::string path;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  for (int depth = 0; depth < 21 && fd >= 0; ++depth) {
    ::mkdirat(fd, name.c_str(), 0755);
    const int below = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = below;
    path += name + "/";
  }
  EXPECT_GE(fd, 0);
  const int file = ::openat(fd, "DEEP.PAS", O_WRONLY | O_CREAT, 0644);
  EXPECT_EQ(::write(file, text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  ::close(file);
  ::close(fd);
  return path + "DEEP.PAS";
}

// A name that no DOS path can give, a drive that is not there, a tree
// deeper than the system's paths reach and a directory that cannot be read
// each fail one file, in one line that names it and the cause, with the
// status of that cause; the file beside it is still done.
TEST_F(FormatterTest, APathThatCannotBeTakenFailsOneFileAlone) {
  Put("bs/d\\x/B.PAS", kUntidy);
  Put("A\\B.PAS", kUntidy);
  Put("locked/sub/S.PAS", kUntidy);
  std::filesystem::create_directories(Work() + "/deep");
  const std::string deep = "deep/" + DeepFile(Work() + "/deep", kUntidy);
  dir.Chmod("work/locked/sub", 0);
  // The permissions hold for another user than root, to whom the tree is
  // open but for them.
  dir.Chmod("", 0755);
  const std::string other_user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                       : "";
  const bool as_other_user =
      std::system((other_user + "true").c_str()) == 0;
  const std::string too_long =
      ": its path is longer than the system takes (4095 bytes)\n";
  struct Case {
    std::string args;
    std::string beside;  // the file beside, which is done
    std::string err;
    int status;
  };
  const Case cases[] = {
      {"--in-place bs", "bs/OK.PAS",
       "kavendor: bs/d\\x/B.PAS: a name holding \\ or : is not formatted (it "
       "would be read as a DOS path)\n",
       2},
      {"--in-place 'A\\B.PAS' OK.PAS", "OK.PAS",
       "kavendor: A\\B.PAS: a name holding \\ or : is not formatted (it "
       "would be read as a DOS path)\n",
       2},
      {"--in-place c:x.pas OK.PAS", "OK.PAS",
       "kavendor: c:x.pas: there is no drive C: (no DOSDRIVE_C names its "
       "directory)\n",
       15},
      {"--in-place deep", "deep/OK.PAS", "kavendor: " + deep + too_long, 3},
      {"--in-place --no-config deep", "deep/OK.PAS",
       "kavendor: " + deep + too_long, 3},
      {"--check locked", "locked/OK.PAS",
       "kavendor: locked/sub: cannot read the directory: Permission "
       "denied\n",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const bool check = c.args.starts_with("--check");
    if (check && !as_other_user) continue;
    Put(c.beside, kUntidy);
    const Outcome o = RunShell(dir,
                               "cd '" + Work() + "' && env -u DOSDRIVE_C " +
                                   (check ? other_user : "") + "'" +
                                   kKavendor + "' " + c.args,
                               "");
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.status, c.status);
    if (check) {
      EXPECT_EQ(o.out, c.beside + "\n");
    } else {
      EXPECT_EQ(Get(c.beside), kTidy);
    }
  }
  EXPECT_EQ(Get("A\\B.PAS"), kUntidy);
  // The tree is deeper than the paths the test directory's removal takes.
  ASSERT_EQ(std::system(("rm -rf '" + Work() + "/deep'").c_str()), 0);
  if (!as_other_user) GTEST_SKIP() << "no user but root to read as";
}

// Every mode in each style, on a source of every kind of line end whose
// last line has none and which holds text behind a Ctrl-Z: the structured
// style changes the indentation alone, byte for byte; the classic rules
// end every line as the first one ends.  Files, standard input and a range
// alike; a text as formatted is left as it is.
TEST_F(FormatterTest, EveryModeGivesEachStylesText) {
  const std::string before =
      "begin\r\nif a then\rbegin\nx;\nend;\nend.\n\x1a junk\n  x";
  struct Style {
    const char* option;
    std::string after;
    std::string line_4;  // --lines=4:4
  };
  const Style styles[] = {
      {"",
       "begin\r\n  if a then\r  begin\n    x;\n  end;\nend.\n\x1a junk\n  x",
       "begin\r\nif a then\rbegin\n    x;\nend;\nend.\n\x1a junk\n  x"},
      {"--style=classic",
       "begin\r\n  if a then\r\n  begin\r\n    x;\r\n  end;\r\nend.\r\n\x1a "
       "junk\n  x",
       "begin\r\nif a then\rbegin\n    x;\r\nend;\nend.\n\x1a junk\n  x"},
  };
  for (const Style& style : styles) {
    SCOPED_TRACE(style.option);
    const std::string k = std::string(style.option) + " ";
    Put("A.PAS", before);
    struct Mode {
      std::string args;
      std::string input;
      std::string out;
    };
    const Mode modes[] = {
        {"--stdout A.PAS", "", style.after},
        {"--stdout", before, style.after},
        {"--stdout --stdin-filename=B.PAS", before, style.after},
        {"--stdout --lines=4:4 A.PAS", "", style.line_4},
        {"--stdout --lines=4:4 -", before, style.line_4},
        {"--check A.PAS", "", "A.PAS\n"},
    };
    for (const Mode& m : modes) {
      SCOPED_TRACE(m.args);
      const Outcome o = Run(k + m.args, m.input);
      EXPECT_EQ(o.status, m.args.starts_with("--check") ? 1 : 0) << o.err;
      EXPECT_EQ(o.out, m.out);
    }
    const Outcome diff = Run(k + "--diff A.PAS");
    EXPECT_EQ(diff.status, 1) << diff.err;
    dir.Put("diff", diff.out);
    ASSERT_EQ(std::system(("cd '" + Work() + "' && patch -p0 --batch --silent <'" +
                           dir.path() + "/diff'")
                              .c_str()),
              0);
    EXPECT_EQ(Get("A.PAS"), style.after);
    Put("A.PAS", before);
    const Outcome in_place = Run(k + "--in-place A.PAS");
    EXPECT_EQ(in_place.status, 0) << in_place.err;
    EXPECT_EQ(Get("A.PAS"), style.after);
    for (const char* again : {"--check A.PAS", "--diff A.PAS"}) {
      const Outcome o = Run(k + again);
      EXPECT_EQ(o.status, 0) << again << ": " << o.err;
      EXPECT_EQ(o.out, "") << again;
    }
  }
}

// A source larger than the workers hold, done at its turn: the structured
// style reads it whole there, and keeps every byte it keeps in a small one.
// Beyond what the style reads whole, a source is refused in one line, the
// others still done; the classic rules would stream it.
TEST_F(FormatterTest, ALargeSourceKeepsItsBytesAndTooLargeAOneIsRefused) {
  std::string before = "begin\r\n";
  std::string after = before;
  // Long lines of few tokens: the reading is quick even under the sanitizers.
  const std::string statement = std::string(1000, 'x') + ";\r\n";
  while (before.size() < (std::size_t{17} << 20)) {
    before += statement;
    after += "  " + statement;
  }
  before += "end.\r\n\x1a junk";
  after += "end.\r\n\x1a junk";
  Put("LARGE.PAS", before);
  Put("SMALL.PAS", kUntidy);
  const Outcome shown = Run("--stdout LARGE.PAS SMALL.PAS");
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(shown.out == after + kTidy);
  const Outcome check = Run("--check SMALL.PAS LARGE.PAS");
  EXPECT_EQ(check.status, 1) << check.err;
  EXPECT_EQ(check.out, "SMALL.PAS\nLARGE.PAS\n");
  ASSERT_EQ(Run("--in-place LARGE.PAS SMALL.PAS").status, 0);
  EXPECT_TRUE(Get("LARGE.PAS") == after);
  EXPECT_EQ(Run("--check LARGE.PAS").status, 0);

  // Sparse: it takes no room on the disk.
  ASSERT_EQ(::truncate((Work() + "/LARGE.PAS").c_str(), off_t{257} << 20),
            0);
  Put("SMALL.PAS", kUntidy);
  const Outcome refused = Run("--in-place LARGE.PAS SMALL.PAS");
  EXPECT_EQ(refused.status, 8);
  EXPECT_EQ(refused.err,
            "kavendor: LARGE.PAS: larger than 256 MiB, more than the "
            "structured style reads whole (--style=classic streams it)\n");
  EXPECT_EQ(Get("SMALL.PAS"), kTidy);
  EXPECT_EQ(std::filesystem::file_size(Work() + "/LARGE.PAS"),
            std::uintmax_t{257} << 20);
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
    const Outcome piped = Run("--style=classic --umlauts --stdout", c.before);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, c.after);
    ASSERT_EQ(
        Run(std::string("--style=classic --umlauts --in-place ") + c.name)
            .status,
        0);
    EXPECT_EQ(Get(c.name), c.after);
    Put(c.name, c.before);
  }
  // The menu, with a keyword file to load: C turns the conversion on, N
  // asks for the case mode, U leaves the case, S runs.
  Put("TP.KEY", "");
  ASSERT_EQ(Run("--script", "CNUS\x1b").status, 0);
  for (const Case& c : cases) EXPECT_EQ(Get(c.name), c.after) << c.name;
}

}  // namespace
