// The programs as a shell user meets them: without a terminal kavendor is a
// filter and never a run, the menus read keys from standard input only
// when asked (--script), a terminal that cannot show the screen is said
// before anything is read or written, and the installed keyword file is
// found and never written back.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "console/pty_test_util.h"
#include "tests/shell_run.h"
#include "tests/test_dir.h"

namespace {

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kMorandex = std::string(KAV_BINARY_DIR) + "/morandex";

using Outcome = ShellOutcome;
using Tree = FileTree;

class SafeDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Work());
    dir.Put("work/TP.KEY", "zeta\r\nBegin\r\n");  // untidy: any load rewrites
    dir.Put("work/KUNDEN.PAS", kSource);
  }
  std::string Work() const { return dir.path() + "/work"; }

  // The shell command line in work/, standard input from input.
  Outcome Run(const std::string& line, const std::string& input = "") {
    return RunShell(dir, "cd '" + Work() + "' && env -u DOSDRIVE_C " + line,
                    input);
  }

  static constexpr const char* kSource =
      "type TForm = class FName: string; end;\r\nbegin\r\nx;\r\nend.\r\n";
  TestDir dir;
};

// kavendor < FILE, as formatters are used: the text formatted to standard
// output, the identifiers as they are, and nothing on disk touched, not
// even the untidy keyword file.
TEST_F(SafeDefaultsTest, WithoutATerminalKavendorIsAFilter) {
  const Tree before = Snapshot(Work());
  const Outcome o = Run("'" + kKavendor + "'", kSource);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, Run("'" + kKavendor + "' --stdout -", kSource).out);
  // Re-indented, the keyword file's spellings given, the rest as typed.
  EXPECT_NE(o.out.find("TForm = class FName: string; end;\r\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("Begin\r\n"), std::string::npos) << o.out;
  EXPECT_TRUE(Snapshot(Work()) == before);
  // Keys for the menu that the old program took from standard input do
  // not start a run: they are Pascal text to it now, kept as they are.
  EXPECT_EQ(Run("'" + kKavendor + "'", "s\x1b").out, "s\x1b");
  EXPECT_TRUE(Snapshot(Work()) == before);
  // --script asks for the menu, whose S rewrites the directory.
  EXPECT_EQ(Run("'" + kKavendor + "' --script", "s\x1b").status, 0);
  EXPECT_NE(dir.Get("work/KUNDEN.PAS"), kSource);
}

TEST_F(SafeDefaultsTest, MorandexWithoutATerminalNeedsScript) {
  const Tree before = Snapshot(Work());
  const Outcome o = Run("'" + kMorandex + "'", "Skunden\r\r\x1b");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("--script"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(Snapshot(Work()) == before);
  EXPECT_EQ(Run("'" + kMorandex + "' --script", "Skunden\r\r\x1b").status, 0);
  EXPECT_TRUE(dir.Exists("work/KUNDEN.TXT"));
}

// A terminal that cannot move its cursor cannot show the menu: the program
// says so and reads nothing, the keyword file included.
TEST_F(SafeDefaultsTest, ATerminalWithoutCursorAddressingIsSaid) {
  const Tree before = Snapshot(Work());
  const std::string work = Work();
  const std::string err = dir.path() + "/err";
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    for (const std::string& program : {kKavendor, kMorandex}) {
      const console::testing::TerminalRun run = console::testing::RunInTerminal(
          [&] {
            if (chdir(work.c_str()) != 0) _exit(120);
            unsetenv("DOSDRIVE_C");
            if (*term == '\0') {
              unsetenv("TERM");
            } else {
              setenv("TERM", term, 1);
            }
            if (freopen(err.c_str(), "w", stderr) == nullptr) _exit(121);
            execl(program.c_str(), program.c_str(),
                  static_cast<char*>(nullptr));
            _exit(123);
          },
          {}, std::chrono::seconds(10));
      EXPECT_EQ(console::testing::ExitStatus(run), 2) << program;
      EXPECT_NE(dir.Get("err").find("the menu cannot be shown"),
                std::string::npos)
          << dir.Get("err");
      EXPECT_TRUE(Snapshot(Work()) == before) << program;
    }
  }
}

// While the terminal is too small for the screen, a key acts on nothing
// anyone sees: S starts no run; the break still ends the program.
TEST_F(SafeDefaultsTest, KeysDoNothingWhileTheTerminalIsTooSmall) {
  const std::string work = Work();
  const console::testing::TerminalRun run = console::testing::RunInTerminal(
      [&] {
        if (chdir(work.c_str()) != 0) _exit(120);
        unsetenv("DOSDRIVE_C");
        setenv("TERM", "xterm", 1);
        winsize small = {};
        small.ws_col = 60;
        small.ws_row = 20;
        ioctl(STDIN_FILENO, TIOCSWINSZ, &small);
        execl(kKavendor.c_str(), kKavendor.c_str(),
              static_cast<char*>(nullptr));
        _exit(123);
      },
      {{"vergr", "s"}, {"", "\x1c"}}, std::chrono::seconds(10));
  EXPECT_EQ(console::testing::ExitStatus(run), 255);
  EXPECT_EQ(dir.Get("work/KUNDEN.PAS"), kSource);
}

// An installed program finds the keyword file installed beside it, after
// TP.KEY and drive C's, in the menu and in the formatter, and never writes
// it back.
TEST_F(SafeDefaultsTest, TheInstalledKeywordFileIsReadAndLeftAsItIs) {
  std::filesystem::create_directories(dir.path() + "/prefix/bin");
  const std::string installed = dir.path() + "/prefix/bin/kavendor";
  std::filesystem::copy_file(kKavendor, installed);
  const std::string keys = "zeta\r\nWRITELN\r\nbegin\r\n";
  dir.Put("prefix/share/kavendor/TP.KEY", keys);
  std::filesystem::remove(Work() + "/TP.KEY");
  const Outcome o = Run("'" + installed + "' --stdout --respell=all -",
                        "Begin writeln end.\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "begin WRITELN end.\n");
  // The menu's S needs a dictionary: the installed one is loaded.
  EXPECT_EQ(Run("'" + installed + "' --script", "S\x1b").status, 0);
  EXPECT_NE(dir.Get("work/KUNDEN.PAS"), kSource);
  EXPECT_EQ(dir.Get("prefix/share/kavendor/TP.KEY"), keys);
  EXPECT_FALSE(dir.Exists("work/TP.KEY"));
}

}  // namespace
