// morandex --pdf and --view as a whole: the built program on listings it
// wrote itself or that a test wrote in its format, its PDF read back with
// poppler-utils, its text on standard output and through a pager in a real
// terminal, and its failures.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/pty_test_util.h"
#include "tests/shell_run.h"
#include "tests/test_dir.h"
#include "wordstar/pdf_test_util.h"

namespace morandex {
namespace {

using wordstar::testing::Find;
using wordstar::testing::FontsOf;
using wordstar::testing::PageSizes;
using wordstar::testing::PageText;
using wordstar::testing::Word;
using wordstar::testing::WordsOf;

const std::string kMorandex = std::string(KAV_BINARY_DIR) + "/morandex";

using Outcome = ShellOutcome;

using Tree = std::map<std::string, std::string>;

// A listing in morandex's format: the page set-up, the footer, the lines.
std::string ListingOf(const std::vector<std::string>& lines) {
  std::string text =
      ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n"
      ".fo Ausdruck\tSeite - # -\tDatei : C:\\DEMO.PAS\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%4zu: ", i + 1);
    text += number + lines[i] + "\r\n";
  }
  return text;
}

// Whether the text holds the listing's line number n ("  63: ").
bool HasLineNumber(const std::string& text, int n) {
  const std::string mark = std::to_string(n) + ": ";
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + 1)) {
    if (at == 0 || !std::isdigit(static_cast<unsigned char>(text[at - 1]))) {
      return true;
    }
  }
  return false;
}

// Whether the text of a page holds the listing's lines first to last and
// neither the one before nor the one after.
void ExpectLines(const std::string& text, int first, int last) {
  EXPECT_TRUE(HasLineNumber(text, first)) << text;
  EXPECT_TRUE(HasLineNumber(text, last));
  EXPECT_FALSE(HasLineNumber(text, last + 1));
  EXPECT_FALSE(HasLineNumber(text, first - 1));
}

class ListingCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kMorandex)) << kMorandex;
    wordstar::testing::ExpectPoppler();
    std::filesystem::create_directories(Work());
  }

  std::string Work() const { return dir.path() + "/work"; }

  // Runs the shell command line in work/, without drive C, with the
  // program as $M and standard input from input.
  Outcome Run(const std::string& line, const std::string& input = "") {
    return RunShell(dir,
                    "cd '" + Work() + "' && M='" + kMorandex +
                        "' env -u DOSDRIVE_C sh -c '" + line + "'",
                    input);
  }

  // morandex --view listing in a terminal, in work/, with PAGER set to
  // pager (nullptr: not set); steps: what the test types meanwhile.
  console::testing::TerminalRun ViewInTerminal(
      const char* pager, const std::string& listing,
      const std::vector<console::testing::Step>& steps = {}) const {
    const std::string work = Work();
    return console::testing::RunInTerminal(
        [&] {
          if (chdir(work.c_str()) != 0) _exit(120);
          setenv("LC_ALL", "C.UTF-8", 1);
          setenv("TERM", "xterm", 1);
          if (pager == nullptr) {
            unsetenv("PAGER");
          } else {
            setenv("PAGER", pager, 1);
          }
          execl(kMorandex.c_str(), kMorandex.c_str(), "--view", listing.c_str(),
                static_cast<char*>(nullptr));
          _exit(121);
        },
        steps, std::chrono::seconds(20));
  }

  Tree Files() const {
    Tree tree;
    for (const auto& e : std::filesystem::directory_iterator(Work())) {
      tree[e.path().filename().string()] =
          e.is_symlink()     ? "link"
          : e.is_directory() ? "directory"
                             : TestDir::Read(e.path().string());
    }
    return tree;
  }

  TestDir dir;
};

// The listing morandex writes of a source of 300 lines, printed: five
// letter pages of 62 lines each, the footer with the page's number on each,
// the keywords in the bold face, the umlauts and box drawing as such.
TEST_F(ListingCommandsTest, ThePdfOfAListingOfSeveralPages) {
  std::string source =
      "program Demo;\r\n{ \xC9\xCD\xCD\xBB Gr\x81\xE1"
      "e }\r\n";
  for (int i = 3; i < 300; ++i) {
    source += "begin writeln('line " + std::to_string(i) + "') end;\r\n";
  }
  source += "end.\r\n";
  dir.Put("work/DEMO.PAS", source);
  dir.Put("work/TP.KEY", "begin\r\nEND\r\nprogram\r\nwriteln\r\n");
  // Case mode U and no indentation: the source keeps its text.
  ASSERT_EQ(Run("\"$M\" --script", "NUASdemo\r\r\x1b").status, 0);
  const Tree before = Files();
  ASSERT_EQ(before.count("DEMO.TXT"), 1u);

  const Outcome o = Run("LC_ALL=C \"$M\" --pdf DEMO.TXT");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out + o.err, "");
  Tree after = Files();
  ASSERT_EQ(after.count("DEMO.pdf"), 1u);
  after.erase("DEMO.pdf");
  EXPECT_TRUE(after == before) << "only DEMO.pdf is new, the listing as it was";

  const std::string pdf = Work() + "/DEMO.pdf";
  EXPECT_EQ(PageSizes(pdf),
            std::vector<std::string>(5, wordstar::testing::kA4Size));
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    const std::string text = PageText(pdf, page);
    ExpectLines(text, 62 * (page - 1) + 1, std::min(62 * page, 300));
    EXPECT_NE(text.find("Seite - " + std::to_string(page) + " -"),
              std::string::npos);
    EXPECT_EQ(text.find("Seite - " + std::to_string(page + 1) + " -"),
              std::string::npos);
  }
  EXPECT_NE(PageText(pdf, 1).find("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90"
                                  "\xE2\x95\x97 Gr\xC3\xBC\xC3\x9F"
                                  "e"),
            std::string::npos);
  EXPECT_EQ(FontsOf(pdf),
            (std::set<std::string>{"DejaVuSansMono", "DejaVuSansMono-Bold"}));
  // The text from column 6 of the page at ten characters an inch; the
  // footer on line 65, too wide for that at twelve, its second part at the
  // tab stop of column 48.
  const wordstar::testing::Grid grid = wordstar::testing::A4Grid(66);
  const std::vector<Word> words = WordsOf(pdf);
  const Word one = Find(words, "1:");
  const Word page = Find(words, "Seite");
  EXPECT_NEAR(one.x_min, grid.X(6 + 3), 0.05);
  EXPECT_EQ(page.page, 1);
  EXPECT_NEAR(page.x_min, grid.X(6) + grid.scale * 48 * 6, 0.05);
  EXPECT_GE(page.y_min, grid.Y(64));
  EXPECT_LE(page.y_max, grid.Y(65));
}

// A4, unless the locale's paper is Letter or --paper says which.  The
// locale with Letter is made for the test (glibc's localedef, LOCPATH).
TEST_F(ListingCommandsTest, ThePaperIsTheOptionsElseTheLocalesElseA4) {
  ASSERT_EQ(Run("localedef -i en_US -f UTF-8 \"$PWD/en_US.UTF-8\"").status, 0)
      << "the test needs glibc's locale sources (Debian's locales)";
  dir.Put("work/DEMO.TXT", ListingOf({"end."}));
  const std::string unset =
      "env -u LC_ALL -u LC_PAPER -u LANG LOCPATH=\"$PWD\" ";
  struct Case {
    std::string environment;
    std::string option;
    std::string size;
  };
  const Case cases[] = {
      {"LC_ALL=C", "", wordstar::testing::kA4Size},
      {"LC_ALL=C.UTF-8", "", wordstar::testing::kA4Size},
      {"LC_PAPER=en_US.UTF-8", "", wordstar::testing::kLetterSize},
      {"LANG=en_US.UTF-8", "", wordstar::testing::kLetterSize},
      {"LC_ALL=en_US.UTF-8", "", wordstar::testing::kLetterSize},
      {"LC_ALL=C LC_PAPER=en_US.UTF-8", "", wordstar::testing::kA4Size},
      {"LANG=en_US.UTF-8 LC_PAPER=C", "", wordstar::testing::kA4Size},
      {"LC_PAPER=xx_YY.UTF-8", "", wordstar::testing::kA4Size},
      {"LC_ALL=C", "--paper=letter", wordstar::testing::kLetterSize},
      {"LC_PAPER=en_US.UTF-8", "--paper=A4", wordstar::testing::kA4Size},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.option);
    const Outcome o =
        Run(unset + c.environment + " \"$M\" --pdf DEMO.TXT " + c.option);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(PageSizes(Work() + "/DEMO.pdf"),
              std::vector<std::string>{c.size});
  }
}

// The listing morandex writes of a source in a deep directory, printed on
// either sheet: every word ten millimetres or more off its edges; the
// footer one line, the path shortened from the left; a line longer than
// the page goes on under its text, the mark under the line numbers.
TEST_F(ListingCommandsTest, APrintedListingKeepsToOneFooterLineAndItsColumns) {
  const std::string deep = "work/verzeichnis-mit-langem-namen/src/";
  std::string words;
  for (int i = 0; i < 20; ++i) words += " wort" + std::to_string(i);
  dir.Put(deep + "DEMO.PAS",
          "program Demo;\r\nbegin\r\n  writeln('" + words + "');\r\nend.\r\n");
  dir.Put(deep + "TP.KEY", "begin\r\nEND\r\nprogram\r\nwriteln\r\n");
  ASSERT_EQ(
      Run("cd " + deep.substr(5) + " && \"$M\" --script", "NUASdemo\r\r\x1b")
          .status,
      0);
  struct Case {
    std::string option;
    std::string size;
    double width, height;
    wordstar::testing::Grid grid;
  };
  const Case cases[] = {
      {"", wordstar::testing::kA4Size, 595.276, 841.89,
       wordstar::testing::A4Grid(66)},
      {"--paper=letter", wordstar::testing::kLetterSize, 612, 792,
       wordstar::testing::LetterGrid(66)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_EQ(Run("LC_ALL=C \"$M\" --pdf " + deep.substr(5) +
                  "DEMO.TXT -o X.pdf " + c.option)
                  .status,
              0);
    const std::string pdf = Work() + "/X.pdf";
    EXPECT_EQ(PageSizes(pdf), std::vector<std::string>{c.size});
    const std::vector<Word> all = WordsOf(pdf);
    for (const Word& w : all) {
      EXPECT_GE(w.x_min, 28.34) << w.text;
      EXPECT_GE(w.y_min, 28.34) << w.text;
      EXPECT_LE(w.x_max, c.width - 28.34) << w.text;
      EXPECT_LE(w.y_max, c.height - 28.34) << w.text;
    }
    // The footer's line is the page's last, and all of the footer.
    std::string text = PageText(pdf, 1);
    text.erase(text.find_last_not_of("\n\f") + 1);
    const std::string last = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(last.substr(0, 23), "Pascal KAVENDOR/TOBRIN ") << last;
    EXPECT_NE(last.find("Seite - 1 -"), std::string::npos) << last;
    const std::string path = "Datei : .../src/DEMO.PAS";
    EXPECT_EQ(last.substr(last.size() - path.size()), path) << last;
    // Line 3 goes on in the next row, under its text.
    const Word three = Find(all, "3:");
    const Word four = Find(all, "4:");
    const Word mark = Find(all, "\u21AA");
    EXPECT_NEAR(three.x_min, c.grid.X(6 + 3), 0.05);
    EXPECT_NEAR(mark.x_min, c.grid.X(6 + 3), 0.05);
    EXPECT_NEAR(mark.y_max - three.y_max, c.grid.scale * 12, 0.05);
    EXPECT_NEAR(four.y_max - three.y_max, c.grid.scale * 24, 0.05);
    double behind_mark = c.width;
    for (const Word& w : all) {
      if (std::abs(w.y_max - mark.y_max) < 1 && w.x_min > mark.x_min) {
        behind_mark = std::min(behind_mark, w.x_min);
      }
    }
    EXPECT_NEAR(behind_mark, c.grid.X(6 + 6), 0.05);
  }
}

// Lines of two rows each: 31 of them fill the listing's 62 lines of text,
// and the next page begins with the next line.
TEST_F(ListingCommandsTest, RowsThatGoOnCountAsLinesOfThePage) {
  dir.Put("work/LONG.TXT",
          ListingOf(std::vector<std::string>(
              100, std::string(60, 'x') + " " + std::string(60, 'y'))));
  ASSERT_EQ(Run("\"$M\" --pdf LONG.TXT --paper=a4").status, 0);
  const std::string pdf = Work() + "/LONG.pdf";
  ASSERT_EQ(PageSizes(pdf).size(), 4u);
  const std::vector<Word> words = WordsOf(pdf);
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const std::string text = PageText(pdf, page);
    ExpectLines(text, 31 * (page - 1) + 1, std::min(31 * page, 100));
    // Above the footer, which stands on line 65 of every page, with a
    // blank line between (62 lines of text, the footer three below).
    double footer = 0;
    double lowest = 0;
    for (const Word& w : words) {
      if (w.page != page) continue;
      if (w.text == "Ausdruck") footer = w.y_min;
      if (w.text.find('x') == 0 || w.text.find('y') == 0) {
        lowest = std::max(lowest, w.y_max);
      }
    }
    EXPECT_NEAR(footer, Find(words, "Ausdruck").y_min, 0.05);
    EXPECT_LT(lowest + wordstar::testing::A4Grid(66).scale * 18, footer);
  }
}

TEST_F(ListingCommandsTest, OutputNamedAndAPdfReplacedKeepingItsMode) {
  dir.Put("work/DEMO.TXT", ListingOf({"\x04"
                                      "begin\x04",
                                      "end."}));
  dir.Put("work/OUT.pdf", "an older PDF");
  dir.Chmod("work/OUT.pdf", 0640);
  const Outcome o = Run("\"$M\" --pdf demo.txt -o OUT.pdf");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir.Get("work/OUT.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(dir.Mode("work/OUT.pdf"), 0640u);
  EXPECT_FALSE(dir.Exists("work/DEMO.pdf"));
  EXPECT_FALSE(dir.Exists("work/demo.pdf"));
  EXPECT_FALSE(dir.Exists("work/OUT.pdf.$$$"));
  // Without -o, beside the listing, under the name as given.
  ASSERT_EQ(Run("\"$M\" --pdf demo.txt").status, 0);
  EXPECT_TRUE(dir.Exists("work/demo.pdf"));
}

// A file that is no listing is printed as WordStar prints any text: its
// margins and offset of 8, the page number below; unknown dot commands
// are printed no more than known ones.
TEST_F(ListingCommandsTest, AFileThatIsNoListingIsPrintedAsPlainText) {
  dir.Put("work/NOTES.TXT",
          "Notizen f\x81r M\x81nchen\r\n.xx unknown\r\nzweite Zeile\r\n");
  ASSERT_EQ(Run("LC_ALL=C \"$M\" --pdf NOTES.TXT").status, 0);
  const std::string pdf = Work() + "/NOTES.pdf";
  EXPECT_EQ(PageSizes(pdf),
            std::vector<std::string>{wordstar::testing::kA4Size});
  const std::string text = PageText(pdf, 1);
  EXPECT_NE(text.find("Notizen f\xC3\xBCr M\xC3\xBCnchen"), std::string::npos);
  EXPECT_EQ(text.find("unknown"), std::string::npos);
  const wordstar::testing::Grid grid = wordstar::testing::A4Grid(66);
  const std::vector<Word> words = WordsOf(pdf);
  const Word first = Find(words, "Notizen");
  EXPECT_NEAR(first.x_min, grid.X(8), 0.05);
  const Word number = Find(words, "1");
  EXPECT_NEAR(number.x_min, grid.X(8 + 32), 0.05);
  EXPECT_NEAR(number.y_min - first.y_min, grid.Y(61) - grid.Y(4), 0.05);
}

TEST_F(ListingCommandsTest, FailuresAreOneLineAndLeaveNoPdf) {
  const std::string listing = ListingOf({"x"});
  struct Case {
    std::string name;
    std::string prepare;  // shell commands run first in work/
    std::string line;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"no such listing", "", "\"$M\" --pdf NONE.TXT", 2,
       "morandex: NONE.TXT: there is no such file. (Runtime error 2 at "
       "Open)\n"},
      {"a directory", "mkdir DIR.TXT", "\"$M\" --view DIR.TXT", 5,
       "morandex: DIR.TXT: it cannot be opened (access denied, or not an "
       "ordinary file). (Runtime error 5 at Open)\n"},
      {"no such directory", "", "\"$M\" --pdf DEMO.TXT -o no/X.pdf", 3,
       "morandex: no/X.pdf cannot be made: its directory does not exist. "
       "Nothing was changed. (Runtime error 3 at Open)\n"},
      {"onto the listing", "", "\"$M\" --pdf DEMO.TXT -o demo.TXT", 5,
       "morandex: demo.TXT cannot be made: its name is held by a link, a "
       "pipe, a device, a directory or the listing itself, or its directory "
       "is read-only. Nothing was changed. (Runtime error 5 at Open)\n"},
      {"a link", "echo kept >ELSE; ln -s ELSE DEMO.pdf",
       "\"$M\" --pdf DEMO.TXT", 5, ""},
      {"a directory in the way", "mkdir DEMO.pdf", "\"$M\" --pdf DEMO.TXT", 5,
       ""},
      {"a work file in the way", "echo kept >DEMO.pdf.\\$\\$\\$",
       "\"$M\" --pdf DEMO.TXT", 80,
       "morandex: DEMO.pdf.$$$ exists already and this program did not make "
       "it; DEMO.pdf and DEMO.pdf.$$$ are untouched. Look at DEMO.pdf.$$$ "
       "and delete it, then start again. (Runtime error 80 at Open)\n"},
      // Named as the disk spells it.
      {"a work file in the way spelled otherwise",
       "mkdir Sub; cp DEMO.TXT Sub; echo kept >Sub/demo.PDF.\\$\\$\\$",
       "\"$M\" --pdf sub/demo.txt", 80,
       "morandex: Sub/demo.PDF.$$$ exists already and this program did not "
       "make it; sub/demo.pdf and Sub/demo.PDF.$$$ are untouched. Look at "
       "Sub/demo.PDF.$$$ and delete it, then start again. (Runtime error 80 "
       "at Open)\n"},
      {"standard output full", "", "\"$M\" --view DEMO.TXT >/dev/full", 101,
       "morandex: DEMO.TXT: writing its text to standard output failed. "
       "(Runtime error 101 at Anzeige)\n"},
      {"standard output closed", "", "\"$M\" --view DEMO.TXT >&-", 101,
       "morandex: DEMO.TXT: writing its text to standard output failed. "
       "(Runtime error 101 at Anzeige)\n"},
      // The file size limit: writes fail as on a full disk.
      {"a full disk", "echo older >DEMO.pdf",
       "ulimit -f 1; \"$M\" --pdf DEMO.TXT", 101,
       "morandex: writing DEMO.pdf failed (disk full or file size limit); it "
       "is as it was, and the incomplete DEMO.pdf.$$$ was removed. Make "
       "room, then start again. (Runtime error 101 at Pdf_Schreiben)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Work());
    std::filesystem::create_directories(Work());
    dir.Put("work/DEMO.TXT", listing);
    ASSERT_EQ(Run(c.prepare).status, 0);
    const Tree before = Files();
    const Outcome o = Run(c.line);
    EXPECT_EQ(o.status, c.status);
    if (c.err.empty()) {
      EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
      EXPECT_EQ(o.err.rfind("morandex: ", 0), 0u) << o.err;
    } else {
      EXPECT_EQ(o.err, c.err);
    }
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(Files() == before);
  }
}

// Ctrl-C while the pages are written: the program ends as a break ends it,
// the work file is removed, and no PDF is left.
TEST_F(ListingCommandsTest, ABreakEndsThePdfWithoutLeavingOne) {
  std::vector<std::string> lines(60000,
                                 "\x04"
                                 "begin\x04 a line of text;");
  dir.Put("work/BIG.TXT", ListingOf(lines));
  const std::string work = Work();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(120);
    execl(kMorandex.c_str(), kMorandex.c_str(), "--pdf", "BIG.TXT",
          static_cast<char*>(nullptr));
    _exit(121);
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!dir.Exists("work/BIG.pdf.$$$") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_FALSE(dir.Exists("work/BIG.pdf.$$$"));
  EXPECT_FALSE(dir.Exists("work/BIG.pdf"));
}

const std::string kShown =
    "   1: \x1b[1mbegin\x1b[0m M\xC3\xBCll \xE2\x95\x90\n"
    "   2: end.\n"
    "\n"
    "Ausdruck        Seite - 1 -     Datei : C:\\DEMO.PAS\n";

TEST_F(ListingCommandsTest, ViewWithoutATerminalWritesTheTextToStandardOutput) {
  dir.Put("work/DEMO.TXT", ListingOf({"\x04"
                                      "begin\x04 M\x1B\x81\x1Cll \x1B\xCD\x1C",
                                      "end."}));
  const Tree before = Files();
  const Outcome utf8 = Run("LC_ALL=C.UTF-8 \"$M\" --view DEMO.TXT");
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_EQ(utf8.out, kShown);
  EXPECT_EQ(utf8.err, "");
  // No UTF-8 locale: no byte of code page 437 reaches the terminal raw.
  const Outcome ascii = Run("LC_ALL=C LANG=C \"$M\" --view DEMO.TXT");
  EXPECT_EQ(ascii.status, 0);
  EXPECT_EQ(ascii.out.substr(0, 24), "   1: \x1b[1mbegin\x1b[0m M?ll");
  for (const char c : ascii.out) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_TRUE(Files() == before);
}

// In a terminal the text goes to $PAGER, run by the shell as git runs it
// (arguments and redirections work), or to the terminal itself when PAGER
// is empty.
TEST_F(ListingCommandsTest, ViewInATerminalGoesThroughThePager) {
  dir.Put("work/DEMO.TXT", ListingOf({"\x04"
                                      "begin\x04 M\x1B\x81\x1Cll \x1B\xCD\x1C",
                                      "end."}));
  const auto paged = ViewInTerminal("tr a-z A-Z >\"$PWD/paged\"", "DEMO.TXT");
  EXPECT_EQ(console::testing::ExitStatus(paged), 0) << paged.output;
  std::string upper = kShown;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  EXPECT_EQ(dir.Get("work/paged"), upper);

  const auto direct = ViewInTerminal("", "DEMO.TXT");
  EXPECT_EQ(console::testing::ExitStatus(direct), 0);
  EXPECT_NE(direct.output.find("   2: end."), std::string::npos);

  if (std::system("command -v less >/dev/null") == 0) {
    const auto less = ViewInTerminal(nullptr, "DEMO.TXT", {{"end.", "q"}});
    EXPECT_EQ(console::testing::ExitStatus(less), 0) << less.output;
    EXPECT_EQ(less.steps_taken, 1u) << less.output;
  }
}

// A pager that cannot be started or that fails is one line naming the
// listing, with a status of its own; one that ends early (it quits without
// reading, or a signal that asks for the end reaches it) is none.  The
// listing is long enough that the pipe fills before a pager that reads
// nothing ends.
TEST_F(ListingCommandsTest, APagerThatCannotStartOrFailsIsReported) {
  std::vector<std::string> many(5000, "a line of the listing");
  dir.Put("work/MANY.TXT", ListingOf(many));
  dir.Put("work/not-executable", "#!/bin/sh\ncat\n");
  const std::string cannot =
      "morandex: MANY.TXT cannot be shown: the pager "
      "(PAGER, else less -R) ";
  const struct {
    const char* pager;
    int status;
    std::string report;  // empty: none
  } cases[] = {
      {"no-such-pager-here", 2,
       cannot + "cannot be found. (Runtime error 2 at Anzeige)"},
      {"/no/such/dir/less -R", 2,
       cannot + "cannot be found. (Runtime error 2 at Anzeige)"},
      {"./not-executable", 5,
       cannot + "cannot be run. (Runtime error 5 at Anzeige)"},
      {"false", 31,
       cannot + "could not be started or failed. (Runtime error 31 at "
                "Anzeige)"},
      {"cat >/dev/null; exit 3", 31,
       cannot + "could not be started or failed. (Runtime error 31 at "
                "Anzeige)"},
      {"ulimit -c 0; kill -SEGV $$", 31,
       cannot + "could not be started or failed. (Runtime error 31 at "
                "Anzeige)"},
      {"true", 0, ""},
      {"kill -INT $$", 0, ""},
      {"kill -TERM $$", 0, ""},
      {"head -c 100 >/dev/null", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pager);
    const auto run = ViewInTerminal(c.pager, "MANY.TXT");
    EXPECT_EQ(console::testing::ExitStatus(run), c.status) << run.output;
    if (c.report.empty()) {
      EXPECT_EQ(run.output.find("morandex:"), std::string::npos) << run.output;
    } else {
      EXPECT_NE(run.output.find(c.report + "\r\n"), std::string::npos)
          << run.output;
      EXPECT_EQ(run.output.find("morandex:"), run.output.rfind("morandex:"))
          << "one line: " << run.output;
    }
  }
}

}  // namespace
}  // namespace morandex
