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

// kavendor's arguments, and the status and both outputs they must give.
struct RunCase {
  std::string args;
  int status;
  std::string out;
  std::string err;
};

class FormatterTest : public ::testing::Test {
 protected:
  // kavendor's command line in work/, without drive C.
  Outcome Run(const std::string& arguments, const std::string& input = "") {
    return RunShell(dir,
                    "cd '" + Work() + "' && env -u DOSDRIVE_C '" + kKavendor +
                        "' " + arguments,
                    input);
  }
  void ExpectRun(const RunCase& c) {
    SCOPED_TRACE(c.args);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_TRUE(o.out == c.out) << o.out;
    EXPECT_EQ(o.err, c.err);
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
        "src/w.p", "src/v.DPK", "src/.hidden/H.pas", "src/notes.txt", "src/PAS",
        "other/O.pas", "NOTES.TXT"}) {
    Put(name, kUntidy);
  }
  std::filesystem::create_directory_symlink("../other", Work() + "/src/link");
  const Outcome o = Run("--check src NOTES.TXT");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(o.out,
            "src/B.pas\nsrc/Q.Dpr\nsrc/Z.lpr\nsrc/a/X.PP\nsrc/v.DPK\n"
            "src/w.p\nsrc/y.inc\nNOTES.TXT\n");
  EXPECT_EQ(o.err, "");
  // Without names: the current directory, walked alike.
  const Outcome whole = Run("--check");
  EXPECT_EQ(whole.status, 1) << whole.err;
  EXPECT_EQ(whole.out,
            "other/O.pas\nsrc/B.pas\nsrc/Q.Dpr\nsrc/Z.lpr\nsrc/a/X.PP\n"
            "src/v.DPK\nsrc/w.p\nsrc/y.inc\n");

  // The same tree rewritten: what was left out stays as it was.
  ASSERT_EQ(Run("--in-place src").status, 0);
  EXPECT_EQ(Get("src/a/X.PP"), kTidy);
  EXPECT_EQ(Get("src/.hidden/H.pas"), kUntidy);
  EXPECT_EQ(Get("other/O.pas"), kUntidy);
  EXPECT_EQ(Get("src/notes.txt"), kUntidy);
  const Outcome again = Run("--check src");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "");
  ASSERT_EQ(Run("--in-place").status, 0);
  EXPECT_EQ(Get("other/O.pas"), kTidy);
  EXPECT_EQ(Get("src/.hidden/H.pas"), kUntidy);
  EXPECT_EQ(Get("NOTES.TXT"), kUntidy);
  EXPECT_EQ(Run("--check").status, 0);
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
  const bool as_other_user = std::system((other_user + "true").c_str()) == 0;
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
                                   (check ? other_user : "") + "'" + kKavendor +
                                   "' " + c.args,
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

// -v: on standard error a line for each file put in place and, but for
// --stdout, how many files there were of each kind, in the singular for
// one; without it nothing is said on success.
TEST_F(FormatterTest, VerboseNamesEachFileFormattedAndCountsThem) {
  Put("A.PAS", kUntidy);
  Put("B.PAS", kTidy);
  Put("sub/C.PAS", kUntidy);
  const RunCase cases[] = {
      {"--check -v", 1, "A.PAS\nsub/C.PAS\n",
       "2 files would be formatted, 1 unchanged\n"},
      {"--diff -v B.PAS", 0, "", "0 files would be formatted, 1 unchanged\n"},
      {"--check -v A.PAS MISSING.PAS", 2, "A.PAS\n",
       "kavendor: MISSING.PAS: there is no such file. (Runtime error 2 at "
       "Open)\n1 file would be formatted, 0 unchanged, 1 failed\n"},
      {"--stdout -v B.PAS", 0, kTidy, ""},
      // Quiet, it formats the tree for the case behind it.
      {"--in-place", 0, "", ""},
      {"--in-place -v", 0, "", "0 files formatted, 3 unchanged\n"},
  };
  for (const RunCase& c : cases) ExpectRun(c);
  Put("A.PAS", kUntidy);
  Put("sub/C.PAS", kUntidy);
  const Outcome o = Run("--in-place -v");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "formatted A.PAS (3 lines)\nformatted sub/C.PAS (3 lines)\n"
            "2 files formatted, 1 unchanged\n");
}

// A file holding a NUL byte in its first 8000 bytes is binary: each mode
// passes it over with a line that names it, status 0, unless it is named
// with --force.  Standard input, a file named with --stdout (whose output
// stands for it) and the menu's run take every byte as text.
TEST_F(FormatterTest, ABinaryFileIsPassedOverUnlessNamedWithForce) {
  const std::string binary = std::string("begin\0\nx;\nend.\n", 15);
  // The NUL byte behind the first 8000 bytes.
  const std::string late =
      "begin\nx;\n{" + std::string(8000, ' ') + std::string("\0}\nend.\n", 8);
  Put("BIN.PAS", binary);
  Put("sub/BIN2.PAS", binary);
  Put("LATE.PAS", late);
  const std::string passed =
      ": passed over, it holds a NUL byte (a binary "
      "file); --force takes it";
  // As the menu formats it, with the case as it is and no keyword.
  Put("TP.KEY", "");
  Put("menu/TP.KEY", "");
  Put("menu/BIN.PAS", binary);
  ASSERT_EQ(RunShell(dir,
                     "cd '" + Work() + "/menu' && env -u DOSDRIVE_C '" +
                         kKavendor + "' --script",
                     "NUS\x1b")
                .status,
            0);
  const std::string forced = Get("menu/BIN.PAS");
  ASSERT_NE(forced, binary);
  std::filesystem::remove_all(Work() + "/menu");
  const RunCase cases[] = {
      {"--check", 1, "LATE.PAS\n",
       "kavendor: BIN.PAS" + passed + "\nkavendor: sub/BIN2.PAS" + passed +
           "\n"},
      {"--check -q", 1, "", ""},
      {"--stdout BIN.PAS", 0, forced, ""},
      {"--stdout sub", 0, "",
       "kavendor: sub/BIN2.PAS" + passed + " when it is named\n"},
      {"--diff BIN.PAS", 0, "", "kavendor: BIN.PAS" + passed + "\n"},
      {"--in-place -v sub", 0, "",
       "kavendor: sub/BIN2.PAS" + passed +
           "\n0 files formatted, 0 unchanged, 1 passed over\n"},
      {"--stdout --force BIN.PAS", 0, forced, ""},
      {"--check --force sub", 0, "",
       "kavendor: sub/BIN2.PAS" + passed + " when it is named\n"},
  };
  for (const RunCase& c : cases) {
    ExpectRun(c);
    EXPECT_TRUE(Get("BIN.PAS") == binary);
    EXPECT_TRUE(Get("sub/BIN2.PAS") == binary);
  }
  EXPECT_TRUE(Run("--stdout", binary).out == forced);
  ASSERT_EQ(Run("--in-place --force BIN.PAS").status, 0);
  EXPECT_TRUE(Get("BIN.PAS") == forced);
  // One large enough that some modes leave it to its turn, where the classic
  // rules stream its text and the structured style reads it whole.
  std::string large = binary;
  while (large.size() < (std::size_t{17} << 20)) large += "x;\n";
  Put("LARGE.PAS", large);
  for (const char* style : {"", "--style=classic "}) {
    for (const char* mode : {"--check", "--diff", "--in-place"}) {
      SCOPED_TRACE(std::string(style) + mode);
      const Outcome o = Run(style + std::string(mode) + " LARGE.PAS");
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "kavendor: LARGE.PAS" + passed + "\n");
    }
    SCOPED_TRACE(std::string(style) + "--stdout");
    const Outcome named = Run(style + std::string("--stdout LARGE.PAS"));
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "");
    // Taken, not passed over: indented, its text only grows.
    EXPECT_GE(named.out.size(), large.size());
  }
  EXPECT_TRUE(Get("LARGE.PAS") == large);
}

// --diff --color: the headers bold, the hunk lines cyan, removed lines red
// and added green, always, never, or for auto only on a terminal (here one
// of script(1)) where NO_COLOR is unset or empty and TERM is not dumb.
TEST_F(FormatterTest, TheDiffIsColouredOnATerminalOrWhenAsked) {
  Put("A.PAS", kUntidy);
  const std::string plain =
      "--- A.PAS\n+++ A.PAS\n@@ -1,3 +1,3 @@\n begin\n-x;\n+  x;\n end.\n";
  const std::string coloured =
      "\x1b[1m--- A.PAS\x1b[m\n\x1b[1m+++ A.PAS\x1b[m\n"
      "\x1b[36m@@ -1,3 +1,3 @@\x1b[m\n begin\n\x1b[31m-x;\x1b[m\n"
      "\x1b[32m+  x;\x1b[m\n end.\n";
  const bool has_script = std::system("command -v script >/dev/null 2>&1") == 0;
  struct Case {
    std::string environment;
    std::string option;
    bool terminal;
    bool colour;
  };
  const Case cases[] = {
      {"", "", false, false},
      {"", "--color=auto", false, false},
      {"", "--color=always", false, true},
      {"NO_COLOR=1", "--color=always", false, true},
      {"TERM=xterm", "", true, true},
      {"TERM=xterm NO_COLOR=", "--color=auto", true, true},
      {"TERM=xterm", "--color=never", true, false},
      {"TERM=xterm NO_COLOR=1", "", true, false},
      {"TERM=dumb", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.option +
                 (c.terminal ? " on a terminal" : ""));
    if (c.terminal && !has_script) continue;
    const std::string line = "env -u DOSDRIVE_C -u NO_COLOR " + c.environment +
                             " '" + kKavendor + "' --diff " + c.option +
                             " A.PAS";
    Outcome o = RunShell(
        dir,
        "cd '" + Work() + "' && " +
            (c.terminal ? "script -qec \"" + line + "\" /dev/null" : line),
        "");
    // The terminal writes each line end as CR LF.
    std::erase(o.out, '\r');
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.out, c.colour ? coloured : plain);
  }
  if (!has_script) GTEST_SKIP() << "no script(1) for a terminal";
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
    ASSERT_EQ(
        std::system(("cd '" + Work() + "' && patch -p0 --batch --silent <'" +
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
  ASSERT_EQ(::truncate((Work() + "/LARGE.PAS").c_str(), off_t{257} << 20), 0);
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
    ASSERT_EQ(Run(std::string("--style=classic --umlauts --in-place ") + c.name)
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
