// The command line of the built programs: help, version and usage errors
// touch nothing on disk, and kavendor's formatter mode gives the text that
// the menu's run writes, for every setting.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell_run.h"
#include "tests/test_dir.h"

namespace {

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kMorandex = std::string(KAV_BINARY_DIR) + "/morandex";
const std::string kExample = std::string(KAV_SOURCE_DIR) + "/example";

using Outcome = ShellOutcome;
using Tree = FileTree;

std::string Real(const std::string& path) {
  return std::filesystem::canonical(path).string();
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kKavendor)) << kKavendor;
    ASSERT_TRUE(std::filesystem::exists(kMorandex)) << kMorandex;
  }

  // Runs the command line in the directory work (relative to the scratch
  // directory) without drive C, standard input from the file input.
  Outcome Run(const std::string& work, const std::string& line,
              const std::string& input = "") {
    return RunShell(
        dir,
        "cd '" + dir.path() + "/" + work + "' && env -u DOSDRIVE_C " + line,
        input);
  }

  // A copy of the example sources: HILFEN.INC with LF line ends, text
  // behind the END. of KUNDEN.PAS, an empty file, and an untidy TP.KEY.
  void Sources(const std::string& work) {
    std::filesystem::create_directories(dir.path() + "/" + work);
    for (const char* name : {"FORMEN.PAS", "KUNDEN.PAS", "HILFEN.INC"}) {
      std::string text = TestDir::Read(kExample + "/" + name);
      if (std::string(name) == "HILFEN.INC") {
        std::string lf;
        for (const char c : text) {
          if (c != '\r') lf += c;
        }
        text = lf;
      }
      if (std::string(name) == "KUNDEN.PAS") text += "behind   the end\r\n";
      dir.Put(work + "/" + name, text);
    }
    dir.Put(work + "/EMPTY.PAS", "");
    dir.Put(work + "/TP.KEY",
            "Zeta\r\nwriteln\r\nWriteLn\r\nbegin\r\nEND\r\nInteger\r\n");
  }

  TestDir dir;
};

TEST_F(CommandLineTest, HelpVersionAndUsageErrorsTouchNothingOnDisk) {
  struct Case {
    std::string line;
    int status;
    std::string out;  // what standard output begins with
    std::string err;  // what standard error begins with
  };
  const std::string kavendor = "'" + kKavendor + "'";
  const std::string morandex = "'" + kMorandex + "'";
  const Case cases[] = {
      {kavendor + " -h", 0, "Usage: kavendor ", ""},
      {kavendor + " --help", 0, "Usage: kavendor ", ""},
      {kavendor + " --stdout --help", 0, "Usage: kavendor ", ""},
      {kavendor + " --version", 0, "kavendor 4.01 (build ", ""},
      {kavendor + " sub", 2, "", "kavendor: a file name needs --stdout"},
      {kavendor + " --frobnicate", 2, "", "kavendor: unknown option"},
      {kavendor + " --help --frobnicate", 2, "", "kavendor: unknown option"},
      {kavendor + " --case=X --stdout", 2, "", "kavendor: --case takes"},
      {kavendor + " --compact", 2, "", "kavendor: settings need"},
      {kavendor + " --stdout --check", 2, "", "kavendor: only one of"},
      {kavendor + " --in-place -", 2, "", "kavendor: standard input (-)"},
      {kavendor + " --keys= --stdout", 2, "", "kavendor: --keys needs"},
      {kavendor + " --case=G --case=K --stdout", 2, "",
       "kavendor: --case given twice with different values: --case=K"},
      {kavendor + " --keys=A.KEY --stdout --keys=B.KEY", 2, "",
       "kavendor: --keys given twice"},
      {kavendor + " --case=G --stdout --case=g --compact --compact "
                  "--style=classic",
       0, "", ""},
      {kavendor + " --style=fancy --stdout", 2, "",
       "kavendor: --style takes structured or classic: --style=fancy\n"},
      {kavendor + " --indent-width=9 --stdout", 2, "",
       "kavendor: --indent-width takes auto or a number from 1 to 8: "
       "--indent-width=9\n"},
      {kavendor + " --begin=Aligned --lsp", 2, "",
       "kavendor: --begin takes auto, aligned or indented: --begin=Aligned\n"},
      {kavendor + " --style=classic --stdout --indent-with=tabs", 2, "",
       "kavendor: --indent-with is the structured style's and has no effect "
       "with --style=classic\n"},
      {kavendor + " --umlauts --print-config --style=structured", 2, "",
       "kavendor: --umlauts is a stage of the classic rules, not of "
       "--style=structured\n"},
      {morandex + " -h", 0, "Usage: morandex ", ""},
      {morandex + " --help", 0, "Usage: morandex ", ""},
      {morandex + " --version", 0, "morandex 4.01 (build ", ""},
      {morandex + " --case=G", 2, "",
       "morandex: settings need a FILE to rewrite: --case=G"},
      {morandex + " --script KUNDEN.PAS", 2, "",
       "morandex: --script is the menu's; a FILE is rewritten without it"},
      {morandex + " --view A.TXT --compact", 2, "",
       "morandex: --pdf and --view take no settings: --compact"},
      {morandex + " KUNDEN.PAS -", 2, "",
       "morandex: standard input (-) cannot be rewritten in place"},
      {morandex + " --case=X KUNDEN.PAS", 2, "", "morandex: --case takes"},
      {morandex + " --style=classic KUNDEN.PAS", 2, "",
       "morandex: --style is kavendor's; morandex formats with the classic "
       "rules\n"},
      {morandex + " KUNDEN.PAS --respell=all", 2, "",
       "morandex: --respell is kavendor's; morandex formats with the classic "
       "rules\n"},
      {morandex + " --case=G --case=K KUNDEN.PAS", 2, "",
       "morandex: --case given twice with different values: --case=K"},
      {morandex + " --stdout", 2, "", "morandex: unknown option --stdout"},
      {morandex + " --pdf", 2, "", "morandex: --pdf and --view take one"},
      {morandex + " --view A.TXT B.TXT", 2, "",
       "morandex: --pdf and --view take one"},
      {morandex + " --pdf --view A.TXT", 2, "",
       "morandex: only one of --pdf and --view: --view"},
      {morandex + " --pdf -", 2, "",
       "morandex: --pdf and --view read a listing file, not standard input"},
      {morandex + " --view A.TXT -o X.pdf", 2, "", "morandex: -o needs --pdf"},
      {morandex + " -o X.pdf", 2, "", "morandex: -o needs --pdf"},
      {morandex + " --pdf A.TXT -o", 2, "",
       "morandex: -o needs the name of a file"},
      {morandex + " --pdf A.TXT -o -", 2, "",
       "morandex: -o needs the name of a file"},
      {morandex + " --pdf A.TXT -o X -o Y", 2, "", "morandex: -o only once"},
      {morandex + " --pdf A.TXT --paper=a5", 2, "",
       "morandex: --paper takes a4 or letter: a5"},
      {morandex + " --pdf A.TXT --paper=", 2, "",
       "morandex: --paper takes a4 or letter: \n"},
      {morandex + " --pdf A.TXT --paper", 2, "", "morandex: unknown option"},
      {morandex + " --view A.TXT --paper=a4", 2, "",
       "morandex: --paper needs --pdf"},
      {morandex + " --pdf A.TXT --paper=a4 --paper=letter", 2, "",
       "morandex: --paper only once"},
  };
  Sources("work");
  const Tree before = Snapshot(dir.path() + "/work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome o = Run("work", c.line);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out.rfind(c.out, 0), 0u) << o.out;
    EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
    if (c.status == 2) {
      // The one line that refuses, then where to read on; not the usage.
      const std::string program =
          c.line.starts_with(kavendor) ? "kavendor" : "morandex";
      EXPECT_EQ(o.err.substr(o.err.find('\n') + 1),
                "Try '" + program + " --help'.\n");
    }
    EXPECT_EQ(Snapshot(dir.path() + "/work"), before);
  }
}

// The menu's keys for one setting from the start settings (indentation on,
// the rest off, case mode N), then S and Esc.
struct Setting {
  char case_mode;
  bool indent, compact, umlauts;

  std::string MenuKeys() const {
    std::string keys = std::string("N") + case_mode;
    if (!indent) keys += 'A';
    if (compact) keys += 'O';
    if (umlauts) keys += 'C';
    return keys + "S\x1b";
  }
  std::string Options() const {
    std::string o = std::string(" --style=classic --case=") + case_mode;
    if (!indent) o += " --no-indent";
    if (compact) o += " --compact";
    if (umlauts) o += " --umlauts";
    return o;
  }
};

TEST_F(CommandLineTest, StdoutAndCheckAgreeWithTheMenusRunForEverySetting) {
  // In the order of a walk.
  const char* const kFiles[] = {"EMPTY.PAS", "FORMEN.PAS", "HILFEN.INC",
                                "KUNDEN.PAS"};
  Sources("original");
  const Tree original = Snapshot(dir.path() + "/original");
  for (const char case_mode : {'N', 'G', 'K', 'U'}) {
    for (int flags = 0; flags < 8; ++flags) {
      const Setting s{case_mode, (flags & 1) == 0, (flags & 2) != 0,
                      (flags & 4) != 0};
      SCOPED_TRACE(s.Options());
      std::filesystem::remove_all(dir.path() + "/menu");
      std::filesystem::copy(dir.path() + "/original", dir.path() + "/menu");
      ASSERT_EQ(
          Run("menu", "'" + kKavendor + "' --script", s.MenuKeys()).status, 0);
      const Tree menu = Snapshot(dir.path() + "/menu");

      std::string changed;
      for (const char* name : kFiles) {
        const Outcome o = Run("original", "'" + kKavendor + "' --stdout" +
                                              s.Options() + " " + name);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(o.out == menu.at(name)) << name;
        if (menu.at(name) != original.at(name)) {
          changed += std::string(name) + "\n";
        }
      }
      // Without files --check walks the current directory.
      const Outcome check =
          Run("original", "'" + kKavendor + "' --check" + s.Options());
      EXPECT_EQ(check.out, changed);
      EXPECT_EQ(check.status, changed.empty() ? 0 : 1) << check.err;
      EXPECT_TRUE(Snapshot(dir.path() + "/original") == original);
    }
  }
}

// --style=classic over sources of another code base, a tenth of the units
// of the compile-identity sample of the Free Pascal tree where it is
// installed: what the menu's run writes, byte for byte.
TEST_F(CommandLineTest, ClassicIsTheMenusRunOverFreePascalSources) {
  const std::string tree = "/usr/share/fpcsrc/3.2.2";
  if (!std::filesystem::is_directory(tree)) {
    GTEST_SKIP() << "no Free Pascal sources at " << tree;
  }
  std::istringstream sample(TestDir::Read(
      std::string(KAV_SOURCE_DIR) + "/tests/compile_identity_sample.txt"));
  std::vector<std::string> names;
  int n = 0;
  for (std::string unit; std::getline(sample, unit);) {
    if (unit.empty() || unit[0] == '#' || n++ % 28 != 0) continue;
    const std::string name = "F" + std::to_string(names.size()) + ".PAS";
    dir.Put("original/" + name, TestDir::Read(tree + "/" + unit));
    names.push_back(name);
  }
  ASSERT_GE(names.size(), 10u);
  dir.Put("original/TP.KEY", "");
  std::filesystem::copy(dir.path() + "/original", dir.path() + "/menu");
  // U: the case as typed, the formatter's default.
  ASSERT_EQ(Run("menu", "'" + kKavendor + "' --script", "NUS\x1b").status, 0);
  for (const std::string& name : names) {
    const Outcome o =
        Run("original", "'" + kKavendor + "' --style=classic --stdout " + name);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.out == dir.Get("menu/" + name)) << name;
  }
}

// --check compares the new text with the file as they come: a difference
// anywhere counts, past the first buffer and in the length alone too.
TEST_F(CommandLineTest, CheckSeesADifferenceAnywhere) {
  std::string formatted;
  for (int i = 0; i < 3000; ++i) {
    formatted += "X := ";
    formatted += std::to_string(i);
    formatted += ";\r\n";
  }
  struct Case {
    const char* name;
    std::string text;
    int status;
  };
  const Case cases[] = {
      {"as formatted", formatted, 0},
      {"one letter late in the file", formatted + "x := 1;\r\n", 1},
      {"a line end at the end missing", formatted + "X := 1;", 1},
      {"a Ctrl-Z behind the text, which the new text drops", formatted + "\x1a",
       1},
      {"empty", "", 0},
  };
  std::filesystem::create_directories(dir.path() + "/work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Put("work/A.PAS", c.text);
    const Outcome o = Run(
        "work", "'" + kKavendor + "' --check --style=classic --case=N A.PAS");
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.out, c.status == 1 ? "A.PAS\n" : "");
    EXPECT_EQ(dir.Get("work/A.PAS"), c.text);
  }
}

TEST_F(CommandLineTest, LineEndsFollowTheFirstLine) {
  Sources("work");
  const std::string lf = dir.Get("work/HILFEN.INC");
  ASSERT_EQ(Run("work", "'" + kKavendor + "' --script", "S\x1b").status, 0);
  const std::string hilfen = dir.Get("work/HILFEN.INC");
  EXPECT_NE(hilfen, lf);
  EXPECT_EQ(hilfen.find('\r'), std::string::npos);
  const std::string kunden = dir.Get("work/KUNDEN.PAS");
  std::size_t crlf = 0, lfs = 0;
  for (std::size_t i = 0; i < kunden.size(); ++i) {
    if (kunden[i] != '\n') continue;
    ++lfs;
    if (i > 0 && kunden[i - 1] == '\r') ++crlf;
  }
  EXPECT_EQ(crlf, lfs);
  EXPECT_GT(lfs, 40u);
}

TEST_F(CommandLineTest, StdoutReadsStandardInputAndConcatenatesFiles) {
  Sources("work");
  const std::string k = "'" + kKavendor + "' --stdout --case=G ";
  const std::string formen = Run("work", k + "FORMEN.PAS").out;
  const std::string hilfen = Run("work", k + "HILFEN.INC").out;
  ASSERT_FALSE(formen.empty());
  EXPECT_EQ(Run("work", k, dir.Get("work/FORMEN.PAS")).out, formen);
  const Outcome both =
      Run("work", k + "FORMEN.PAS - HILFEN.INC", dir.Get("work/FORMEN.PAS"));
  EXPECT_EQ(both.status, 0);
  EXPECT_EQ(both.out, formen + formen + hilfen);
}

TEST_F(CommandLineTest, InPlaceRewritesAsTheMenuAndLeavesTheKeywordFile) {
  Sources("menu");
  Sources("work");
  const std::string keys = dir.Get("work/TP.KEY");
  ASSERT_EQ(Run("menu", "'" + kKavendor + "' --script", "NGS\x1b").status, 0);
  const Tree menu = Snapshot(dir.path() + "/menu");

  // -v names each file rewritten, on standard error; the empty one stays
  // as it is.
  const Outcome o =
      Run("work", "'" + kKavendor + "' --in-place -v --case=G --style=classic");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "formatted FORMEN.PAS (65 lines)\n"
            "formatted HILFEN.INC (23 lines)\n"
            "formatted KUNDEN.PAS (46 lines)\n"
            "3 files formatted, 1 unchanged\n");
  for (const char* name : {"HILFEN.INC", "FORMEN.PAS", "KUNDEN.PAS"}) {
    EXPECT_TRUE(dir.Get(std::string("work/") + name) == menu.at(name)) << name;
  }
  EXPECT_EQ(dir.Get("work/TP.KEY"), keys);
  EXPECT_FALSE(dir.Exists("work/TEMP.PAS"));
  std::filesystem::create_directories(dir.path() + "/work/sub");
  dir.Put("work/sub/ZUSATZ.PAS", "begin\nwriteln;\nend.\n");

  // A failure names the work file where it lies.
  dir.Chmod("work/sub/ZUSATZ.PAS", 0444);
  const Outcome read_only =
      Run("work", "'" + kKavendor + "' --in-place sub/ZUSATZ.PAS");
  EXPECT_EQ(read_only.status, 5);
  EXPECT_NE(read_only.err.find("ZUSATZ.PAS is unchanged and sub/TEMP.PAS "
                               "was removed"),
            std::string::npos)
      << read_only.err;
  dir.Chmod("work/sub/ZUSATZ.PAS", 0644);

  // A named file is rewritten where it is, with its work file beside it,
  // and keeps its name's spelling on disk.
  const std::string expected =
      Run("work", "'" + kKavendor + "' --stdout --keys=TP.KEY sub/ZUSATZ.PAS")
          .out;
  ASSERT_NE(expected, dir.Get("work/sub/ZUSATZ.PAS"));
  // Quiet as formatters are, without -v.
  const Outcome named = Run(
      "work", "'" + kKavendor + "' --in-place --keys=TP.KEY sub/zusatz.pas");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out, "");
  EXPECT_EQ(dir.Get("work/sub/ZUSATZ.PAS"), expected);
  EXPECT_FALSE(dir.Exists("work/sub/TEMP.PAS"));
  EXPECT_FALSE(dir.Exists("work/sub/zusatz.pas"));
  EXPECT_EQ(dir.Get("work/TP.KEY"), keys);
}

// Failures in the formatter mode: one line naming the file and the reason,
// the DOS error number as status, and every text whole.
TEST_F(CommandLineTest, FailuresAreOneLineWithTheDosErrorAsStatus) {
  Sources("work");
  const std::string k = "'" + kKavendor + "' ";
  const std::string formen = dir.Get("work/FORMEN.PAS");
  struct Case {
    std::string line;
    int status;
    std::string err;
  };
  dir.Chmod("work/FORMEN.PAS", 0444);
  std::filesystem::create_symlink("LOOP.KEY", dir.path() + "/work/LOOP.KEY");
  dir.Put("work/loop.toml", "keys = \"LOOP.KEY\"\n");
  const Case cases[] = {
      {k + "--stdout MISSING.PAS", 2,
       "kavendor: MISSING.PAS: there is no such file. (Runtime error 2 at "
       "Open)\n"},
      {k + "--check nowhere/X.PAS", 3,
       "kavendor: nowhere/X.PAS: its directory does not exist. (Runtime "
       "error 3 at Open)\n"},
      {k + "--stdout --keys=NO.KEY FORMEN.PAS", 2,
       "kavendor: the keyword file NO.KEY does not exist. (Runtime error 2 "
       "at Lese_Schluessel)\n"},
      {k + "--stdout --keys=loop.key FORMEN.PAS", 3,
       "kavendor: the keyword file loop.key is a link that leads round in a "
       "loop\n"},
      {k + "--stdout --config=loop.toml FORMEN.PAS", 3,
       "kavendor: the keyword file " + Real(dir.path()) +
           "/work/LOOP.KEY is a link that leads round in a loop\n"},
      // Closed at the start, standard output stands on /dev/null: the new
      // text would be lost without a word.
      {"sh -c \"exec " + k + "--stdout FORMEN.PAS >&-\"", 101,
       "kavendor: FORMEN.PAS: writing its new text to standard output "
       "failed. (Runtime error 101 at Zeile_Uebersetzen)\n"},
      // The same for the names --check prints: status 1 without them would
      // tell of files to change and not which.
      {"sh -c \"exec " + k + "--check FORMEN.PAS >&-\"", 101,
       "kavendor: standard output: writing failed (disk full or file size "
       "limit). (Runtime error 101 at Zeile_Uebersetzen)\n"},
      {"sh -c \"exec " + k + "--check FORMEN.PAS >/dev/full\"", 101,
       "kavendor: standard output: writing failed (disk full or file size "
       "limit). (Runtime error 101 at Zeile_Uebersetzen)\n"},
      {k + "--in-place FORMEN.PAS", 5,
       "kavendor: FORMEN.PAS is read-only (or no ordinary file), so its new "
       "text was not put in its place; FORMEN.PAS is unchanged and TEMP.PAS "
       "was removed. Make FORMEN.PAS writable, then start again. (Runtime "
       "error 5 at Erase)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome o = Run("work", c.line);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.err);
  }
  EXPECT_EQ(dir.Get("work/FORMEN.PAS"), formen);
  EXPECT_FALSE(dir.Exists("work/TEMP.PAS"));
  // --stdout and --check only read: a TEMP.PAS in the way does not matter.
  dir.Put("work/TEMP.PAS", "another program's\r\n");
  EXPECT_EQ(Run("work", k + "--check FORMEN.PAS").status, 1);
  EXPECT_EQ(dir.Get("work/TEMP.PAS"), "another program's\r\n");
}

// The keyword file as at start-up: TP.KEY of the current directory, even an
// empty one, else C:\tp\daten\tp.key.
TEST_F(CommandLineTest, TheKeywordFileIsFoundAsAtStartUp) {
  dir.Put("c/TP/DATEN/TP.KEY", "BEGIN\r\n");
  dir.Put("work/A.PAS", "begin\n");
  const std::string k = "DOSDRIVE_C='" + dir.path() + "/c' '" + kKavendor +
                        "' --stdout --case=K A.PAS";
  EXPECT_EQ(Run("work", k).out, "BEGIN\n");
  dir.Put("work/TP.KEY", "");
  EXPECT_EQ(Run("work", k).out, "begin\n");
  dir.Put("work/TP.KEY", "Begin\r\n");
  EXPECT_EQ(Run("work", k).out, "Begin\n");
  EXPECT_EQ(dir.Get("work/TP.KEY"), "Begin\r\n");
}

// --in-place takes the directory's lock as a run does: another program
// holding it ends the rewrite before anything is touched.
TEST_F(CommandLineTest, InPlaceWaitsForNoOtherProgramsLock) {
  Sources("work");
  const Tree before = Snapshot(dir.path() + "/work");
  const std::string work = dir.path() + "/work";
  const int fd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const Outcome o = Run("work", "'" + kKavendor + "' --in-place FORMEN.PAS");
  ::close(fd);
  EXPECT_EQ(o.status, 33);
  EXPECT_EQ(o.err,
            "kavendor: another program is working in this directory (it held "
            "the directory's lock for more than two seconds); nothing was "
            "changed. Start again once it has finished. (Runtime error 33 at "
            "Lock)\n");
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(Snapshot(work) == before);
}

// A keyword file named that reads empty is an empty one: a pipe without a
// writer and a device such as /dev/null, as an empty file; a device that
// reads on and on is refused.
TEST_F(CommandLineTest, AKeywordFileThatReadsEmptyIsAnEmptyOne) {
  Sources("work");
  dir.Put("work/EMPTY.KEY", "");
  ASSERT_EQ(::mkfifo((dir.path() + "/work/PIPE.KEY").c_str(), 0644), 0);
  const std::string k = "'" + kKavendor + "' --stdout --case=G FORMEN.PAS ";
  const Outcome empty = Run("work", k + "--keys=EMPTY.KEY");
  ASSERT_EQ(empty.status, 0) << empty.err;
  ASSERT_NE(empty.out, Run("work", k + "--keys=TP.KEY").out);
  for (const char* keys : {"/dev/null", "PIPE.KEY"}) {
    SCOPED_TRACE(keys);
    const Outcome o = Run("work", k + "--keys=" + keys);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, empty.out);
  }
  const Outcome endless = Run("work", k + "--keys=/dev/zero");
  EXPECT_EQ(endless.status, 5);
  EXPECT_EQ(endless.out, "");
}

TEST_F(CommandLineTest, AKeywordFileOfTooManyWordsIsRefused) {
  Sources("work");
  std::string words;
  for (int i = 0; i < 801; ++i) {
    words += 'W';
    words += std::to_string(i);
    words += '\n';
  }
  dir.Put("work/TP.KEY", words);
  const Outcome o = Run("work", "'" + kKavendor + "' --stdout FORMEN.PAS");
  EXPECT_EQ(o.status, 8);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("TP.KEY holds more distinct words than the dictionary"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(dir.Get("work/TP.KEY"), words);
}

}  // namespace

namespace {

// cmake --install puts both programs, their manual pages (compressed), the
// shipped keyword file, the copyright and the shell completions under the
// prefix, each where its shell looks below a prefix other than /usr, and
// the pages render.
TEST(InstallTest, ProgramsManualPagesAndKeywordFile) {
  TestDir dir;
  const std::string prefix = dir.path() + "/prefix";
  const std::string install = "cmake --install '" +
                              std::string(KAV_BINARY_DIR) + "' --prefix '" +
                              prefix + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  for (const char* file :
       {"bin/kavendor", "bin/morandex", "share/man/man1/kavendor.1.gz",
        "share/man/man1/morandex.1.gz", "share/kavendor/TP.KEY",
        "share/doc/kavendor/copyright",
        "share/bash-completion/completions/kavendor",
        "share/bash-completion/completions/morandex",
        "share/zsh/site-functions/_kavendor",
        "share/zsh/site-functions/_morandex",
        "share/fish/vendor_completions.d/kavendor.fish",
        "share/fish/vendor_completions.d/morandex.fish"}) {
    EXPECT_TRUE(dir.Exists(std::string("prefix/") + file)) << file;
  }
  EXPECT_EQ(dir.Get("prefix/share/kavendor/TP.KEY"),
            TestDir::Read(kExample + "/TP.KEY"));
  if (std::system("command -v man >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no man to render the pages";
  }
  for (const char* page : {"kavendor", "morandex"}) {
    SCOPED_TRACE(page);
    const std::string render =
        "MANWIDTH=80 man -l '" + prefix + "/share/man/man1/" + page +
        ".1.gz' >'" + dir.path() + "/page' 2>'" + dir.path() + "/warnings'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const std::string text = dir.Get("page");
    for (const char* section :
         {"MENU KEYS", "OPTIONS", "DRIVES", "FILES", "EXIT STATUS"}) {
      EXPECT_NE(text.find(section), std::string::npos) << section;
    }
    EXPECT_EQ(dir.Get("warnings"), "");
  }
}

}  // namespace
