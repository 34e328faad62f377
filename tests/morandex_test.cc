// morandex as a whole: the program is run on a mapped drive C with its keys
// on standard input; the files it leaves and the snapshots of the screen it
// prints on standard output are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sanitizers.h"
#include "tests/screens.h"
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
  Result StartProgram(const std::string& keys,
                      const std::string& limits = "") {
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
    const Result e = StartProgram("NGS" + c.typed + "\r\r" + std::string(1, kEsc));
    EXPECT_EQ(e.status, 0) << e.error;
    for (const std::string& name : names) {
      EXPECT_EQ(ProgramFile(name), (name == c.rewritten ? "X := 1; { "
                                                        : "x := 1; { ") +
                                       name + " }\n")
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

}  // namespace
