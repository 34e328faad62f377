// morandex as a whole: the program is run on a mapped drive C with its keys
// on standard input; the files it leaves and the snapshots of the screen it
// prints on standard output are checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/sanitizers.h"
#include "tests/screens.h"
#include "tests/shell_run.h"
#include "tests/test_dir.h"

namespace {

const std::string kProgram = std::string(KAV_BINARY_DIR) + "/morandex";
const std::string kUUmlaut = "\xC3\xBC";  // the ü of the screen, as UTF-8
constexpr char kEsc = '\x1b';
const std::string kClearField = "\x19";  // Ctrl+Y clears the field
const std::string D = "\x04";

struct Result {
  int status = -1;
  std::vector<Screen> screens;
  std::string error;
};

bool Shows(const std::vector<Screen>& screens, std::size_t row,
           const std::string& text) {
  for (const Screen& b : screens) {
    if (b.size() > row && b[row] == text) return true;
  }
  return false;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return std::to_string(t.tm_mday) + "." + std::to_string(t.tm_mon + 1) + "." +
         std::to_string(t.tm_year + 1900);
}

std::string HeaderOf(const std::string& date, const std::string& path) {
  return ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n"
         ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom " +
         date + "\tSeite - # -\tDatei : " + path + "\r\n";
}

class MorandexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    std::filesystem::create_directories(dir.path() + "/arbeit");
    std::filesystem::create_directories(dir.path() + "/c/TP/PROGRAMM");
    dir.Put("c/TP/DATEN/TP.KEY", "begin\r\nEND\r\n");
  }

  // Runs morandex, started in work/ (which holds no TP.KEY, so the
  // dictionary comes from C:\tp\daten\tp.key), on the keys.  The menu's N U
  // and A come first: case mode U and no indentation, so that the rewrite
  // changes no character of the sources used here.  limits: shell commands
  // run first, such as ulimit.
  Result StartProgram(const std::string& keys, const std::string& limits = "") {
    dir.Put("keys", "NUA" + keys);
    const std::string command =
        "cd '" + dir.path() + "/arbeit' && " + limits + "DOSDRIVE_C='" +
        dir.path() + "/c' '" + kProgram + "' --script <'" + dir.path() +
        "/keys' >'" + dir.path() + "/screen' 2>'" + dir.path() + "/errors'";
    date_before = today();
    const int raw_text = std::system(command.c_str());
    date_after = today();
    Result e;
    e.status = WIFEXITED(raw_text) ? WEXITSTATUS(raw_text) : -1;
    e.screens = Screens(dir.Get("screen"));
    e.error = dir.Get("errors");
    return e;
  }

  std::string ProgramFile(const std::string& name) {
    return dir.Get("c/TP/PROGRAMM/" + name);
  }
  void ExpectListing(const std::string& body) {
    const std::string listing = ProgramFile("DEMO.TXT");
    const std::string path = "C:\\TP\\PROGRAMM\\DEMO.PAS";
    EXPECT_TRUE(listing == HeaderOf(date_before, path) + body ||
                listing == HeaderOf(date_after, path) + body)
        << listing;
  }

  TestDir dir;
  std::string date_before, date_after;
};

TEST_F(MorandexTest, RunRewritesListsAndComesBackToTheMenu) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n  x := 'begin';\nEND.\nrest\n");
  const Result e = StartProgram("Sdemo\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.error;
  // The source keeps its LF line ends; the listing has CR LF.
  EXPECT_EQ(ProgramFile("DEMO.PAS"), "begin\n  x := 'begin';\nEND.\nrest\n");
  ExpectListing("   1: " + D + "begin" + D +
                "\r\n   2:   x := 'begin';\r\n"
                "   3: " +
                D + "END" + D + ".\r\n   4: rest\r\n");
  EXPECT_FALSE(dir.Exists("c/TP/PROGRAMM/TEMP.PAS"));
  ASSERT_FALSE(e.screens.empty());
  EXPECT_EQ(
      e.screens.front()[0],
      "Kavendor/Tobrin 4.01 - Pascal-Quelltext-Strukturierer mit Listing");
  EXPECT_EQ(e.screens.front()[10], "Strukturiere und Drucke");
  EXPECT_TRUE(Shows(e.screens, 24, "Schl" + kUUmlaut + "sselwort Datei ?"));
}

TEST_F(MorandexTest, EmptyNameOrEscAtTheFirstPromptLeavesEverythingUntouched) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  for (const std::string& answer : {std::string("\r"), std::string(1, kEsc),
                                    "missing\r" + kClearField + "\r"}) {
    const Result e = StartProgram("S" + answer + std::string(1, kEsc));
    EXPECT_EQ(e.status, 0) << e.error;
    EXPECT_EQ(ProgramFile("DEMO.PAS"), "begin\n");
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.path() + "/c/TP/PROGRAMM")) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"DEMO.PAS"});
  }
  const Result e = StartProgram("Smissing\r");
  EXPECT_TRUE(Shows(e.screens, 24, "Input Datei ? MISSING.PAS"));
  // Esc after a name that could not be opened gives that name back, which
  // is looked for again: the prompt stays.
  const Result again = StartProgram("Smissing\r" + std::string(1, kEsc));
  EXPECT_EQ(again.status, 0);
  ASSERT_FALSE(again.screens.empty());
  EXPECT_EQ(again.screens.back()[24], "Input Datei ? MISSING.PAS");
}

TEST_F(MorandexTest, StandardDictionaryReloadedAfterAListingWithAnotherOne) {
  dir.Put("c/TP/DATEN/OTHER.KEY", "Demo\r\n");
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin Demo\n");
  // First listing with other.key, the second with the dictionary in memory.
  const Result e =
      StartProgram("Sdemo\rother\rSdemo\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.error;
  ExpectListing("   1: " + D + "begin" + D + " Demo\r\n");
}

// Started outside drive C with TP.KEY there: the keyword directory is a host
// path, which must still lead back after the start-up made drive C current.
TEST_F(MorandexTest, KeywordDirectoryOutsideTheDrivesIsFoundAgain) {
  dir.Put("arbeit/TP.KEY", "begin\r\n");
  dir.Put("arbeit/OTHER.KEY", "Demo\r\n");
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin Demo\n");
  const Result e =
      StartProgram("Sdemo\rother\rSdemo\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.error;
  ExpectListing("   1: " + D + "begin" + D + " Demo\r\n");
}

TEST_F(MorandexTest, ExistingTempPasEndsTheProgramAndIsKept) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  dir.Put("c/TP/PROGRAMM/TEMP.PAS", "only copy\r\n");
  const Result e = StartProgram("Sdemo\r");
  EXPECT_EQ(e.status, 80);
  EXPECT_NE((dir.Get("screen") + e.error).find("Runtime error 80 at "),
            std::string::npos);
  EXPECT_EQ(ProgramFile("DEMO.PAS"), "begin\n");
  EXPECT_EQ(ProgramFile("TEMP.PAS"), "only copy\r\n");
}

// A report names a work file in the way as the disk spells it: TEMP.PAS
// of the current directory, and the keyword file's beside it in a directory
// the name gives in other letters.
TEST_F(MorandexTest, AWorkFileInTheWayIsNamedAsTheDiskSpellsIt) {
  struct Case {
    const char* file;
    const char* report;
  };
  const Case cases[] = {
      {"c/TP/PROGRAMM/temp.pas",
       "Runtime error 80 at Open.\ntemp.pas exists already and this program "
       "did not make it: it may be the only copy of a file from an earlier "
       "failure. DEMO.PAS is unchanged and temp.pas untouched. Look at "
       "temp.pas, rename or delete it, then start again.\n"},
      {"c/TP/DATEN/Tp.$$$",
       "Runtime error 80 at Save_Keys.\nC:\\TP\\DATEN\\Tp.$$$ exists already "
       "and this program did not make it: it may hold the words of an "
       "earlier failure. C:\\tp\\daten\\tp.key and C:\\TP\\DATEN\\Tp.$$$ are "
       "untouched. Rename C:\\TP\\DATEN\\Tp.$$$ to C:\\tp\\daten\\tp.key or "
       "delete it, then start again.\n"},
  };
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dir.Put(c.file, "only copy\r\n");
    const Result e = StartProgram("Sdemo\r");
    EXPECT_EQ(e.status, 80);
    EXPECT_EQ(e.error, c.report);
    EXPECT_EQ(dir.Get(c.file), "only copy\r\n");
    EXPECT_EQ(ProgramFile("DEMO.PAS"), "begin\n");
    std::filesystem::remove(dir.path() + "/" + c.file);
  }
}

// A name typed as the screen shows it finds the file whatever bytes the
// disk holds: M\x81ll typed (code page 437) is the Müll.pas of the disk
// (UTF-8), and the new listing gets its name in UTF-8 too.
// Of names that differ only in case, the one spelled as typed is the
// source, and its listing is the listing of that name; where none is
// spelled so, the first in byte order, every time.
TEST_F(MorandexTest, OfNamesDifferingInCaseTheOneTypedIsRewritten) {
  const std::string names[] = {"A.PAS", "A.pas", "a.pas"};
  struct Case {
    std::string typed;
    std::string rewritten;
  };
  for (const Case& c : {Case{"A.pas", "A.pas"}, Case{"a.pas", "a.pas"},
                        Case{"a.PAS", "A.PAS"}, Case{"a", "a.pas"}}) {
    SCOPED_TRACE(c.typed);
    for (const std::string& name : names) {
      dir.Put("c/TP/PROGRAMM/" + name, "x := 1; { " + name + " }\n");
    }
    // Case mode G this time: the rewrite shows which file it was.
    const Result e =
        StartProgram("NGS" + c.typed + "\r\r" + std::string(1, kEsc));
    EXPECT_EQ(e.status, 0) << e.error;
    for (const std::string& name : names) {
      EXPECT_EQ(
          ProgramFile(name),
          (name == c.rewritten ? "X := 1; { " : "x := 1; { ") + name + " }\n")
          << name;
    }
    EXPECT_NE(ProgramFile("A.TXT").find("{ " + c.rewritten + " }"),
              std::string::npos);
  }
}

TEST_F(MorandexTest, ANonAsciiNameIsTypedAsTheScreenShowsIt) {
  const std::string junk = "M" + kUUmlaut + "ll";
  dir.Put("c/TP/PROGRAMM/" + junk + ".pas", "begin\r");
  const Result e = StartProgram("Sm\x81ll\r\r" + std::string(1, kEsc));
  EXPECT_EQ(e.status, 0) << e.error;
  EXPECT_TRUE(Shows(e.screens, 2, junk + ".pas"));
  EXPECT_EQ(ProgramFile(junk + ".pas"), "begin\r\n");
  EXPECT_TRUE(dir.Exists("c/TP/PROGRAMM/M" + kUUmlaut + "LL.TXT"));
  EXPECT_FALSE(dir.Exists("c/TP/PROGRAMM/TEMP.PAS"));
}

// Memory that runs out while the source is rewritten ends the program with
// the report about it: the source as it was, no TEMP.PAS left.
TEST_F(MorandexTest, MemoryRunningOutInTheRewriteNamesTheSource) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  std::string line;
  while (line.size() < (std::size_t{16} << 20)) line += "x := 1; ";
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", line + "\r\n");
  const Result e = StartProgram("Sdemo\r", "ulimit -v 40960 && ");
  EXPECT_EQ(e.status, 8);
  EXPECT_EQ(e.error,
            "Runtime error 8 at Speicher.\nMemory ran out while DEMO.PAS was "
            "being rewritten (a line takes a few times its length); DEMO.PAS "
            "is unchanged and the incomplete TEMP.PAS was removed.\n");
  EXPECT_EQ(ProgramFile("DEMO.PAS"), line + "\r\n");
  EXPECT_FALSE(dir.Exists("c/TP/PROGRAMM/TEMP.PAS"));
}

// The keyword file of the start is written back; a read-only one ends the
// program at once, unchanged and with nothing else touched.
TEST_F(MorandexTest, ReadOnlyKeywordFileEndsTheStart) {
  dir.Put("c/TP/PROGRAMM/DEMO.PAS", "begin\n");
  dir.Chmod("c/TP/DATEN/TP.KEY", 0444);
  const Result e = StartProgram("Sdemo\r");
  EXPECT_EQ(e.status, 5);
  EXPECT_EQ(e.error.rfind("Runtime error 5 at Save_Keys.\nThe keyword file "
                          "C:\\tp\\daten\\tp.key cannot be written back",
                          0),
            0u)
      << e.error;
  EXPECT_EQ(dir.Get("c/TP/DATEN/TP.KEY"), "begin\r\nEND\r\n");
  EXPECT_EQ(ProgramFile("DEMO.PAS"), "begin\n");
  EXPECT_FALSE(dir.Exists("c/TP/DATEN/TP.$$$"));
}

// morandex FILE...: the built program run without a terminal in the
// directory w/ of a scratch directory, without drive C and with no keyword
// file but those the test puts there.
class MorandexFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    std::filesystem::create_directories(dir.path() + "/w");
  }

  // The shell command line line in w/, with the program as $M.
  ShellOutcome Run(const std::string& line, const std::string& input = "") {
    return RunShell(dir,
                    "cd '" + dir.path() + "/w' && M='" + kProgram +
                        "' env -u DOSDRIVE_C sh -c '" + line + "'",
                    input);
  }
  FileTree Files() { return Snapshot(dir.path() + "/w"); }

  TestDir dir;
};

// For each setting the source and its listing are those the menu's S
// writes for the same file, byte for byte; the keyword file that both find
// in the current directory is left as it was, untidy, where the menu's
// load tidies it.  The listing stops at END., the source's text behind it
// stays.
TEST_F(MorandexFilesTest, TheSourceAndItsListingAreTheMenusForEachSetting) {
  const std::string example = std::string(KAV_SOURCE_DIR) + "/example/";
  const std::string source =
      TestDir::Read(example + "KUNDEN.PAS") + "behind   the end\r\n";
  const std::string keys =
      "Zeta\r\nwriteln\r\n" + TestDir::Read(example + "TP.KEY");
  const struct {
    const char* menu;     // the menu's keys before S
    const char* options;  // the same settings as options
  } cases[] = {
      {"NN", "--case=N"},
      {"NU", "--case=U --indent --no-compact"},
      {"NGOC", "--case=G --compact --umlauts"},
      {"NKA", "--case=K --no-indent --no-umlauts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    std::filesystem::remove_all(dir.path() + "/w");
    dir.Put("w/KUNDEN.PAS", source);
    dir.Put("w/TP.KEY", keys);
    const ShellOutcome o =
        Run(std::string("\"$M\" ") + c.options + " kunden.pas");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morandex: listing written to KUNDEN.TXT\n");
    const FileTree written = Files();
    ASSERT_EQ(written.count("KUNDEN.TXT"), 1u);
    EXPECT_EQ(written.size(), 3u) << "no work file left";
    EXPECT_EQ(written.at("TP.KEY"), keys);

    dir.Put("w/KUNDEN.PAS", source);
    std::filesystem::remove(dir.path() + "/w/KUNDEN.TXT");
    ASSERT_EQ(
        Run("\"$M\" --script", std::string(c.menu) + "Skunden\r\r\x1b").status,
        0);
    const FileTree menu = Files();
    EXPECT_TRUE(written.at("KUNDEN.PAS") == menu.at("KUNDEN.PAS"));
    EXPECT_TRUE(written.at("KUNDEN.TXT") == menu.at("KUNDEN.TXT"))
        << written.at("KUNDEN.TXT");
    EXPECT_NE(menu.at("TP.KEY"), keys) << "the menu tidies it";
  }
}

// The settings are the formatter's: the command line's over the nearest
// settings file's (or the one --config names, or none) over the built-in
// defaults (case mode U, indentation on).  A setting morandex has no use
// for, exclude and the structured style's, is passed over without a word:
// the classic rules format the file whatever the style.  The keyword file a
// settings file or --keys names is read where it lies and never written
// back.
TEST_F(MorandexFilesTest, SettingsAreTheFormattersForTheFile) {
  const std::string kSource = "Program P;\nBEGIN\nWriteLn(1);\nEnd.\n";
  const std::string kUntidy = "writeLN\r\nbegin\r\n";
  const struct {
    const char* toml;  // w/kavendor.toml; nullptr: none
    const char* near;  // w/src/kavendor.toml; nullptr: none
    const char* options;
    const char* rewritten;
  } cases[] = {
      {nullptr, nullptr, "", "Program P;\nBEGIN\n  WriteLn(1);\nEnd.\n"},
      {"case = \"G\"", nullptr, "", "PROGRAM P;\nBEGIN\n  WRITELN(1);\nEND.\n"},
      {"case = \"G\"", nullptr, "--case=K",
       "program p;\nbegin\n  writeln(1);\nend.\n"},
      {"case = \"G\"", nullptr, "--no-config",
       "Program P;\nBEGIN\n  WriteLn(1);\nEnd.\n"},
      {"case = \"G\"", nullptr, "--config=other.toml",
       "program p;\nbegin\n  writeln(1);\nend.\n"},
      {"case = \"G\"", "indent = false", "",
       "Program P;\nBEGIN\nWriteLn(1);\nEnd.\n"},
      {"case = \"G\"\nexclude = [\"**\"]", nullptr, "",
       "PROGRAM P;\nBEGIN\n  WRITELN(1);\nEND.\n"},
      {"case = \"G\"\nstyle = \"structured\"\nrespell = \"reserved\"\n"
       "indent_width = 4\nbegin = \"indented\"\nindent_with = \"tabs\"",
       nullptr, "", "PROGRAM P;\nBEGIN\n  WRITELN(1);\nEND.\n"},
      {"keys = \"my.key\"\ncase = \"K\"", nullptr, "",
       "program p;\nbegin\n  writeLN(1);\nend.\n"},
      {nullptr, nullptr, "--keys=my.key --case=G",
       "PROGRAM P;\nbegin\n  writeLN(1);\nEND.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.toml ? c.toml : "") + " | " + c.options);
    std::filesystem::remove_all(dir.path() + "/w");
    dir.Put("w/src/A.PAS", kSource);
    dir.Put("w/other.toml", "case = \"K\"\n");
    dir.Put("w/my.key", kUntidy);
    if (c.toml) dir.Put("w/kavendor.toml", std::string(c.toml) + "\n");
    if (c.near) dir.Put("w/src/kavendor.toml", std::string(c.near) + "\n");
    const ShellOutcome o =
        Run(std::string("\"$M\" ") + c.options + " src/a.pas");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "morandex: listing written to src/A.TXT\n");
    EXPECT_EQ(dir.Get("w/src/A.PAS"), c.rewritten);
    EXPECT_EQ(dir.Get("w/my.key"), kUntidy);
  }
  // The listing is written with the keyword file of the settings too.
  EXPECT_NE(
      dir.Get("w/src/A.TXT").find("   3:   " + D + "writeLN" + D + "(1);"),
      std::string::npos)
      << dir.Get("w/src/A.TXT");
}

// Each source in turn: a failure is one line naming the source, the
// others are still rewritten and listed, and the status is the first
// failure's.  TEMP.PAS lies beside each source: one in the way of a source
// fails it alone.
TEST_F(MorandexFilesTest, EachSourceInTurnAFailureInOneLineNamingIt) {
  const std::string kNone =
      "morandex: NONE.PAS cannot be opened: there is no such file. Nothing "
      "was changed. (Runtime error 2 at Open)\n";
  const std::string kA = "morandex: listing written to A.TXT\n";
  const struct {
    const char* names;
    int status;
    std::string err;
    std::vector<std::string> listed;  // the sources rewritten and listed
  } cases[] = {
      {"A.PAS NONE.PAS b.pas",
       2,
       kA + kNone + "morandex: listing written to B.TXT\n",
       {"A", "B"}},
      {"RO.PAS NONE.PAS A.PAS",
       5,
       "morandex: RO.PAS is read-only (or no ordinary file), so its new text "
       "was not put in its place; RO.PAS is unchanged and TEMP.PAS was "
       "removed. Make RO.PAS writable, then start again. (Runtime error 5 at "
       "Erase)\n" +
           kNone + kA,
       {"A"}},
      {"Q:X.PAS sub A.PAS",
       15,
       "morandex: Q:X.PAS: there is no drive Q: (no DOSDRIVE_Q names its "
       "directory)\nmorandex: sub: a directory, not a source file\n" +
           kA,
       {"A"}},
      {"sub/s.pas A.PAS",
       80,
       "morandex: sub/TEMP.PAS exists already and this program did not make "
       "it: it may be the only copy of a file from an earlier failure. "
       "sub/s.pas is unchanged and sub/TEMP.PAS untouched. Look at "
       "sub/TEMP.PAS, rename or delete it, then start again. (Runtime error "
       "80 at Open)\n" +
           kA,
       {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    std::filesystem::remove_all(dir.path() + "/w");
    for (const char* name : {"A", "B", "RO"}) {
      dir.Put(std::string("w/") + name + ".PAS", "begin\n");
    }
    dir.Chmod("w/RO.PAS", 0444);
    dir.Put("w/sub/S.PAS", "begin\n");
    dir.Put("w/sub/TEMP.PAS", "only copy\n");
    FileTree expected = Files();
    for (const std::string& name : c.listed) {
      expected[name + ".PAS"] = "BEGIN\n";
    }
    const ShellOutcome o = Run(std::string("\"$M\" --case=G ") + c.names);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.err);
    FileTree after = Files();
    for (const std::string& name : c.listed) {
      EXPECT_EQ(after[name + ".TXT"].substr(0, 6), ".pl 66") << name;
      after.erase(name + ".TXT");
    }
    EXPECT_EQ(after, expected);
  }
}

// A bad settings file, a --config or a --keys that cannot be read keeps
// every source from being done: one line, status 2.
TEST_F(MorandexFilesTest, ASettingsFailureKeepsEverySourceAsItIs) {
  const struct {
    const char* toml;
    const char* options;
    std::string err;
  } cases[] = {
      {"case = 1", "",
       "kavendor.toml:1: case must be \"U\", \"N\", \"G\" or \"K\""},
      {"colour = \"red\"", "", "kavendor.toml:1: unknown setting \"colour\""},
      {nullptr, "--config=none.toml",
       "morandex: none.toml: cannot read: No such file or directory"},
      {nullptr, "--keys=none.key",
       "morandex: the keyword file none.key does not exist. (Runtime error 2 "
       "at Lese_Schluessel)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    std::filesystem::remove_all(dir.path() + "/w");
    dir.Put("w/A.PAS", "begin\n");
    dir.Put("w/sub/B.PAS", "begin\n");
    if (c.toml) dir.Put("w/sub/kavendor.toml", std::string(c.toml) + "\n");
    const FileTree before = Files();
    const ShellOutcome o =
        Run(std::string("\"$M\" --case=G ") + c.options + " A.PAS sub/B.PAS");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    EXPECT_EQ(Files(), before);
  }
}

// A source in another directory: TEMP.PAS beside it, so that one in the
// current directory is no matter, the listing beside it named as the menu
// names it, its footer the source's real path; the source keeps its name
// on disk and its mode.
TEST_F(MorandexFilesTest, TheListingLiesBesideTheSourceWhereverThatIs) {
  dir.Put("w/TEMP.PAS", "only copy\n");
  dir.Put("w/sub/kunden.pas", "begin\r\nend.\r\n");
  dir.Chmod("w/sub/kunden.pas", 0640);
  const ShellOutcome o = Run("\"$M\" --case=G SUB/Kunden.Pas");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "morandex: listing written to sub/KUNDEN.TXT\n");
  EXPECT_EQ(dir.Get("w/sub/kunden.pas"), "BEGIN\r\nEND.\r\n");
  EXPECT_EQ(dir.Mode("w/sub/kunden.pas"), 0640u);
  EXPECT_EQ(dir.Get("w/TEMP.PAS"), "only copy\n");
  const std::string listing = dir.Get("w/sub/KUNDEN.TXT");
  const std::string footer =
      "\tDatei : " + std::filesystem::canonical(dir.path()).string() +
      "/w/sub/KUNDEN.PAS\r\n";
  EXPECT_NE(listing.find(footer + "   1: BEGIN\r\n   2: END.\r\n"),
            std::string::npos)
      << listing;
  EXPECT_EQ(Snapshot(dir.path() + "/w/sub").size(), 2u) << "no work file left";
}

// Ctrl-C while a source is rewritten ends the run once that source is
// rewritten and listed, never inside it: the next source is left as it
// was, and no work file stays.
TEST_F(MorandexFilesTest, ABreakEndsTheRunBetweenTwoSources) {
  std::string big;
  while (big.size() < (std::size_t{8} << 20)) big += "x := 1;\r\n";
  dir.Put("w/A.PAS", big);
  dir.Put("w/B.PAS", "begin\r\n");
  const std::string work = dir.path() + "/w";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(120);
    unsetenv("DOSDRIVE_C");
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    execl(kProgram.c_str(), kProgram.c_str(), "--case=G", "A.PAS", "B.PAS",
          static_cast<char*>(nullptr));
    _exit(121);
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!dir.Exists("w/TEMP.PAS") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  std::string upper = big;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_TRUE(dir.Get("w/A.PAS") == upper);
  const std::string listing = dir.Get("w/A.TXT");
  const std::string last = std::to_string(big.size() / 9) + ": X := 1;\r\n";
  EXPECT_EQ(listing.substr(listing.size() - last.size()), last);
  EXPECT_EQ(dir.Get("w/B.PAS"), "begin\r\n");
  EXPECT_EQ(Files().size(), 3u) << "no listing of B.PAS, no work file";
}

}  // namespace
