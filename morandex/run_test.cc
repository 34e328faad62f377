// One run of morandex after the menu, driven by scripted keys: the file
// prompt, the rewrite, the keyword prompt, the listing and the reload.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "console/console.h"
#include "dos/failing_disk_test_util.h"
#include "keyword_file/keyword_file.h"
#include "keyword_file/load_test_util.h"
#include "morandex/morandex.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "runtime/status.h"
#include "tests/drive_c.h"
#include "tests/file_attributes.h"

namespace morandex {

namespace {

struct ScriptEnd {};

const std::string D = "\x04";
const std::string kPageHeader =
    ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n";

std::string FooterOf(const std::string& path) {
  return ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom 9.4.2024\tSeite - # -\t"
         "Datei : " +
         path + "\r\n";
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Row 25 without its trailing blanks.
std::string PromptRow() {
  return WithoutTrailingBlanks(console::ScreenRow(25));
}

const std::string kSourcePrompt = "Input Datei ? ";
const std::string kKeywordPrompt = "Schl\x81sselwort Datei ? ";

class MorandexRunTest : public ::testing::Test {
 protected:
  MorandexRunTest() {
    // Settings under which the rewrite changes no character of these
    // sources, so that what a test sees comes from the driver and the
    // listing.
    m->settings.case_mode = engine::CaseMode::kUnchanged;
    m->settings.indent = false;
    m->today = [] { return dos::Date{9, 4, 2024}; };
    Put("TP.KEY", "begin\r\nEND\r\nWriteLn\r\n");
    Load("TP.KEY");
  }

  void Load(const std::string& name) {
    ASSERT_EQ(keyword_file::LoadOrEnd(m->dictionary, name, m->menu.loaded,
                                      &m->keyword_dir),
              keyword_file::LoadResult::kRead);
  }

  // Runs once with the keys as the program's loop does, a failure ending
  // the program with its report; true when the run came back by itself,
  // false when it was still waiting for a key at the end of the script.
  bool RunWith(const std::string& keys) {
    console::UseScriptedKeys(keys, [] { throw ScriptEnd{}; });
    try {
      runtime::Check(RunOnce(*m));
    } catch (const ScriptEnd&) {
      return false;
    }
    return true;
  }

  // Files in C:\TP\PROGRAMM.
  void Put(const std::string& name, const std::string& text) {
    c.root.Put(DriveC::kProgramDir + name, text);
  }
  std::string Get(const std::string& name) {
    return c.root.Get(DriveC::kProgramDir + name);
  }
  bool Exists(const std::string& name) {
    return c.root.Exists(DriveC::kProgramDir + name);
  }
  std::set<std::string> Names(const std::string& dir = "TP/PROGRAMM") {
    std::set<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(c.root.path() + "/" + dir)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

  DriveC c;
  // Lets every operation go ahead until a test sets a rule.
  dos::testing::FailingDisk disk_;
  std::unique_ptr<Morandex> m = std::make_unique<Morandex>(disk_);
};

TEST_F(MorandexRunTest, RewritesInPlaceAndListsByteForByte) {
  Put("DEMO.PAS",
      "program Demo;\n\nbegin\n  WriteLn('begin \x84[');  { END }\nEND.\n"
      "behind the end\n\x1A");
  EXPECT_TRUE(RunWith("demo\r\r"));
  // The rewrite ends its pass at END. and keeps what follows, and the
  // source keeps its LF line ends.
  EXPECT_EQ(Get("DEMO.PAS"),
            "program Demo;\n\nbegin\n  WriteLn('begin \x84[');  { END }\n"
            "END.\nbehind the end\n\x1A");
  // END is a dictionary word, so the listing does not stop at END. .  The
  // listing is a WordStar document: CR LF whatever the source has.
  EXPECT_EQ(Get("DEMO.TXT"), kPageHeader +
                                 FooterOf("C:\\TP\\PROGRAMM\\DEMO.PAS") +
                                 "   1: program Demo;\r\n"
                                 "   2: \r\n"
                                 "   3: " +
                                 D + "begin" + D +
                                 "\r\n"
                                 "   4:   " +
                                 D + "WriteLn" + D +
                                 "('begin \x1B\x84\x1C[');  { END }\r\n"
                                 "   5: " +
                                 D + "END" + D +
                                 ".\r\n"
                                 "   6: behind the " +
                                 D + "end" + D + "\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"DEMO.PAS", "DEMO.TXT", "TP.KEY"}));
}

TEST_F(MorandexRunTest, FilePromptRules) {
  struct Case {
    const char* keys;
    const char* rewritten;  // the file rewritten, or "" for none
    bool back_to;           // the run came back to the menu by itself
    std::string row25;      // row 25 at the end of the script
  };
  const Case cases[] = {
      {"demo\r", "DEMO.PAS", false, kKeywordPrompt},
      {"DeMo\r", "DEMO.PAS", false, kKeywordPrompt},
      {"demo.inc\r", "DEMO.INC", false, kKeywordPrompt},
      {"demo.\r", "DEMO", false, kKeywordPrompt},
      {"abcdefghijkl\r", "ABCDEFGHIJKL", false, kKeywordPrompt},
      {"missing\r", "", false, kSourcePrompt + "MISSING.PAS"},
      // Esc brings back the name the edit started with, which is tried
      // again.
      {"missing\r\x1B", "", false, kSourcePrompt + "MISSING.PAS"},
      {"missing\r\x19"
       "demo\r",
       "DEMO.PAS", false, kKeywordPrompt},
      {"\r", "", true, ""},
      {"\x1B", "", true, ""},
      {"demo\x1B", "", true, ""},
      // The work file cannot be rewritten through itself.
      {"temp\r", "", false, kSourcePrompt + "TEMP.PAS"},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.keys);
    // A lone CR becomes CR LF: the rewritten file shows it.
    for (const char* name : {"DEMO.PAS", "DEMO.INC", "DEMO", "ABCDEFGHIJKL"}) {
      Put(name, "a\r");
    }
    m->source.Close();
    m->target.Close();
    std::filesystem::current_path(c.root.path() + "/TP/PROGRAMM");
    EXPECT_EQ(RunWith(f.keys), f.back_to);
    for (const char* name : {"DEMO.PAS", "DEMO.INC", "DEMO", "ABCDEFGHIJKL"}) {
      EXPECT_EQ(Get(name), std::string(name) == f.rewritten ? "a\r\n" : "a\r")
          << name;
    }
    EXPECT_FALSE(Exists("TEMP.PAS"));
    if (!f.back_to) {
      EXPECT_EQ(PromptRow(), WithoutTrailingBlanks(f.row25));
    }
  }
}

TEST_F(MorandexRunTest, FileListShowsIncThenPasInCellsOf16) {
  Put("B.PAS", "");
  Put("A.INC", "");
  Put("NOTES.TXT", "");
  EXPECT_FALSE(RunWith(""));
  const std::string header =
      "Dateien mit der Extension *.PAS und *.INC im aktuelle Verzeichnis";
  EXPECT_EQ(console::ScreenRow(1).substr(0, header.size()), header);
  EXPECT_EQ(console::ScreenCell(1, 1).attr & 0x0F, 10);
  EXPECT_EQ(console::ScreenRow(3).substr(0, 33),
            "A.INC           B.PAS            ");
  EXPECT_EQ(console::ScreenCell(1, 3).attr & 0x0F, 15);
  EXPECT_EQ(PromptRow(), WithoutTrailingBlanks(kSourcePrompt));
}

TEST_F(MorandexRunTest, NameOnDiskAndPermissionsKept) {
  Put("demo.pas", "a\r");
  c.root.Chmod(std::string(DriveC::kProgramDir) + "demo.pas", 0640);
  EXPECT_TRUE(RunWith("demo\r\r"));
  EXPECT_EQ(Names(), (std::set<std::string>{"demo.pas", "DEMO.TXT", "TP.KEY"}));
  EXPECT_EQ(Get("demo.pas"), "a\r\n");
  EXPECT_EQ(c.root.Mode(std::string(DriveC::kProgramDir) + "demo.pas"), 0640u);
}

// An existing listing is replaced and keeps its name and permission bits;
// a file hard-linked to it keeps the old text.
TEST_F(MorandexRunTest, ExistingListingReplaced) {
  Put("DEMO.PAS", "x\n");
  Put("demo.txt", std::string(20000, 'j'));
  const std::string program = c.root.path() + "/TP/PROGRAMM/";
  ASSERT_EQ(::chmod((program + "demo.txt").c_str(), 0640), 0);
  ASSERT_EQ(::link((program + "demo.txt").c_str(), (program + "ALT").c_str()),
            0);
  EXPECT_TRUE(RunWith("demo\r\r"));
  EXPECT_EQ(
      Get("demo.txt"),
      kPageHeader + FooterOf("C:\\TP\\PROGRAMM\\DEMO.PAS") + "   1: x\r\n");
  EXPECT_EQ(c.root.Mode(std::string(DriveC::kProgramDir) + "demo.txt"), 0640u);
  EXPECT_EQ(Get("ALT"), std::string(20000, 'j'));
  EXPECT_EQ(Names(),
            (std::set<std::string>{"ALT", "DEMO.PAS", "demo.txt", "TP.KEY"}));
}

// The rewritten source and the listing that replaces another keep the
// extended attributes and the ACL of the files they replace.
TEST_F(MorandexRunTest, SourceAndListingKeepTheirAttributesAndAcls) {
  const std::string program = c.root.path() + "/TP/PROGRAMM/";
  if (!HoldsAttributesAndAcls(program)) {
    GTEST_SKIP() << "the file system of " << program
                 << " holds no user attributes or no ACLs";
  }
  Put("DEMO.PAS", "x\n");
  Put("DEMO.TXT", "old listing\r\n");
  for (const char* name : {"DEMO.PAS", "DEMO.TXT"}) {
    ASSERT_TRUE(SetAcl(program + name, kAclBeyondTheGroup)) << name;
    ASSERT_TRUE(SetAttribute(program + name, "user.origin", name));
  }
  const std::string acl = AclText(program + "DEMO.TXT");
  EXPECT_TRUE(RunWith("demo\r\r"));
  EXPECT_EQ(
      Get("DEMO.TXT"),
      kPageHeader + FooterOf("C:\\TP\\PROGRAMM\\DEMO.PAS") + "   1: x\r\n");
  for (const char* name : {"DEMO.PAS", "DEMO.TXT"}) {
    EXPECT_EQ(Attribute(program + name, "user.origin"), std::string(name));
    EXPECT_EQ(AclText(program + name), acl) << name;
  }
}

TEST_F(MorandexRunTest,
       SourceWithADirectoryPartIsRewrittenWhereItIsAndListedBesideIt) {
  c.root.Put("TP/PROGRAMM/sub/demo.pas", "begin\r");
  c.root.Put("TP/X.Y.PAS", "x\r");
  EXPECT_TRUE(RunWith("sub\\demo\r\r"));
  EXPECT_EQ(Names("TP/PROGRAMM/sub"),
            (std::set<std::string>{"demo.pas", "DEMO.TXT"}));
  EXPECT_EQ(c.root.Get("TP/PROGRAMM/sub/demo.pas"), "begin\r\n");
  EXPECT_EQ(c.root.Get("TP/PROGRAMM/sub/DEMO.TXT"),
            kPageHeader + FooterOf("C:\\TP\\PROGRAMM\\sub\\DEMO.PAS") +
                "   1: " + D + "begin" + D + "\r\n");

  EXPECT_TRUE(RunWith("..\\x.y.pas\r\r"));
  EXPECT_EQ(c.root.Get("TP/X.Y.PAS"), "x\r\n");
  EXPECT_EQ(c.root.Get("TP/X.TXT"),
            kPageHeader + FooterOf("C:\\TP\\X.Y.PAS") + "   1: x\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"sub", "TP.KEY"}));
}

TEST_F(MorandexRunTest, SourceThatCannotBeOpenedAgainGetsNoListing) {
  Put("DEMO.PAS", "x\r");
  int opens = 0;
  disk_.SetRule([&](dos::Op op, std::string_view path) {
    return op == dos::Op::kOpen && path == "DEMO.PAS" && ++opens == 2
               ? runtime::kAccessDenied
               : 0;
  });
  EXPECT_TRUE(RunWith("demo\r\r"));
  EXPECT_EQ(Get("DEMO.PAS"), "x\r\n");
  EXPECT_FALSE(Exists("DEMO.TXT"));
}

TEST_F(MorandexRunTest, KeywordPromptAddsKeyAndComesBackForAnUnreadableName) {
  c.root.Put("TP/DATEN/TP.KEY", "begin\r\n");
  c.root.Put("TP/DATEN/list.key", "Demo\r\nprogram\r\nprogram\r\n");
  Load("C:\\TP\\DATEN\\TP.KEY");
  Put("DEMO.PAS", "program Demo;\nbegin\n");

  EXPECT_FALSE(RunWith("demo\rnone\r"));
  EXPECT_EQ(PromptRow(), kKeywordPrompt + "none.key");
  EXPECT_EQ(console::ScreenRow(1).substr(0, 49),
            "Schl\x81sselwortdateien im Schl\x81sselwort-Verzeichnis");
  EXPECT_EQ(console::ScreenRow(3).substr(0, 32),
            "TP.KEY          list.key        ");

  std::filesystem::current_path(c.root.path() + "/TP/PROGRAMM");
  m->source.Close();
  m->target.Close();
  std::filesystem::remove(c.root.path() + "/TP/PROGRAMM/TEMP.PAS");
  EXPECT_TRUE(RunWith("demo\rnone\r\x19list\r"));
  EXPECT_EQ(Get("DEMO.TXT"), kPageHeader +
                                 FooterOf("C:\\TP\\PROGRAMM\\DEMO.PAS") +
                                 "   1: " + D + "program" + D + " " + D +
                                 "Demo" + D + ";\r\n   2: begin\r\n");
  // The chosen file was tidied and written back.
  EXPECT_EQ(c.root.Get("TP/DATEN/list.key"), "Demo\r\nprogram\r\n");
  // The next run works with TP.KEY of the keyword directory again.
  EXPECT_EQ(m->keyword_dir.view(), "C:\\TP\\DATEN");
  EXPECT_NE(FindKey(m->dictionary, "BEGIN"), 0u);
  EXPECT_EQ(FindKey(m->dictionary, "PROGRAM"), 0u);
  EXPECT_TRUE(RunWith("demo\r\r"));
  EXPECT_EQ(Get("DEMO.TXT"),
            kPageHeader + FooterOf("C:\\TP\\PROGRAMM\\DEMO.PAS") +
                "   1: program Demo;\r\n   2: " + D + "begin" + D + "\r\n");
}

using MorandexRunDeathTest = MorandexRunTest;

TEST_F(MorandexRunDeathTest, ExistingTempIsNeverEmptied) {
  Put("DEMO.PAS", "a\n");
  Put("TEMP.PAS", "only copy\r\n");
  EXPECT_EXIT(RunWith("demo\r"), ::testing::ExitedWithCode(80),
              "Runtime error 80 at ");
  EXPECT_EQ(Get("DEMO.PAS"), "a\n");
  EXPECT_EQ(Get("TEMP.PAS"), "only copy\r\n");
}

TEST_F(MorandexRunDeathTest, ALockedDirectoryIsLeftAlone) {
  Put("DEMO.PAS", "a\n");
  const std::string program = c.root.path() + "/TP/PROGRAMM";
  const int fd = ::open(program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EXIT(RunWith("demo\r"), ::testing::ExitedWithCode(33),
              "Runtime error 33 at Lock\\.");
  ::close(fd);
  EXPECT_EQ(Get("DEMO.PAS"), "a\n");
  EXPECT_FALSE(Exists("TEMP.PAS"));
}

// The listing is never written through a link, onto a pipe, a device or a
// directory, nor onto the source: the run ends with error 5 once the source
// is rewritten, and every other file stays as it was.
TEST_F(MorandexRunDeathTest,
       AListingNameHeldByAnythingButAnotherFileIsRefused) {
  const std::string program = c.root.path() + "/TP/PROGRAMM/";
  struct Case {
    const char* was;
    const char* source;                             // typed and rewritten
    std::function<int(const std::string&)> create;  // DEMO.TXT
  };
  const Case cases[] = {
      {"link to the source", "demo",
       [](const std::string& p) { return ::symlink("DEMO.PAS", p.c_str()); }},
      {"link to another file", "demo",
       [](const std::string& p) { return ::symlink("OTHER", p.c_str()); }},
      {"link to a device", "demo",
       [](const std::string& p) { return ::symlink("/dev/null", p.c_str()); }},
      {"pipe", "demo",
       [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }},
      {"directory", "demo",
       [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }},
      {"the source itself", "demo.txt", [](const std::string&) { return 0; }},
  };
  for (const Case& f : cases) {
    SCOPED_TRACE(f.was);
    // A lone CR becomes CR LF: the rewritten file shows it.
    Put("DEMO.PAS", "a\r");
    Put("OTHER", "other\r\n");
    if (std::string(f.source) == "demo.txt") Put("DEMO.TXT", "b\r");
    ASSERT_EQ(f.create(program + "DEMO.TXT"), 0);
    struct stat before {};
    ASSERT_EQ(::lstat((program + "DEMO.TXT").c_str(), &before), 0);
    EXPECT_EXIT(
        {
          ::alarm(20);  // a wait on the pipe would end here
          RunWith(std::string(f.source) + "\r\r");
          std::exit(0);
        },
        ::testing::ExitedWithCode(5), "Runtime error 5 at Open_Again\\.");
    if (std::string(f.source) == "demo.txt") {
      EXPECT_EQ(Get("DEMO.TXT"), "b\r\n");  // rewritten, but not listed
      EXPECT_EQ(Get("DEMO.PAS"), "a\r");
    } else {
      struct stat after {};
      ASSERT_EQ(::lstat((program + "DEMO.TXT").c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(Get("DEMO.PAS"), "a\r\n");
    }
    EXPECT_EQ(Get("OTHER"), "other\r\n");
    EXPECT_FALSE(Exists("DEMO.$$$"));
    EXPECT_FALSE(Exists("TEMP.PAS"));
    std::filesystem::remove_all(program + "DEMO.TXT");
  }
}

// A listing that cannot take over what the listing it replaces had fails
// before its rename: the source is rewritten, the old listing stays.
TEST_F(MorandexRunDeathTest, AListingThatCannotTakeOverTheOldOnesAttributes) {
  Put("DEMO.PAS", "a\r");
  Put("DEMO.TXT", "old listing\r\n");
  EXPECT_EXIT(
      {
        disk_.SetRule([](dos::Op op, std::string_view path) {
          return op == dos::Op::kAttributes && path == "DEMO.$$$"
                     ? runtime::kAccessDenied
                     : 0;
        });
        RunWith("demo\r\r");
        std::exit(0);
      },
      ::testing::ExitedWithCode(5),
      "Runtime error 5 at Close\\.\nThe new listing of DEMO\\.PAS could not "
      "be given the permissions, extended attributes or ACL of the listing it "
      "replaces");
  EXPECT_EQ(Get("DEMO.PAS"), "a\r\n");
  EXPECT_EQ(Get("DEMO.TXT"), "old listing\r\n");
  EXPECT_FALSE(Exists("DEMO.$$$"));
}

TEST_F(MorandexRunDeathTest, KeywordDirectoryGoneIsFatal) {
  Put("DEMO.PAS", "a\r");
  m->keyword_dir = "C:\\NOWHERE";
  EXPECT_EXIT(RunWith("demo\r"), ::testing::ExitedWithCode(3),
              "Runtime error 3 at ");
  EXPECT_EQ(Get("DEMO.PAS"), "a\r\n");
}

// Every checked step of a morandex run failing in turn: the listing and the
// reload of TP.KEY, and of the rewrite the work file's creation, which is
// morandex's own, and one failure of the rest (each step of a rewrite fails
// in turn in rewrite/source_rewrite_test.cc).  The program ends with the
// step's error and report, the source holds its old or its new text, whole,
// no work file is left, and TP.KEY keeps its words.
enum class SourceState { kOld, kNew };
enum class Part { kNone, kPart, kWhole };

struct RunCase {
  const char* name;
  int phase;  // 1: from the first opening of the source (the rewrite),
              // 2: from the second (the listing), 3: from the reload
  dos::Op op;
  const char* file;  // the end of the path the operation is asked about
                     // ("" for any)
  int nth;           // the nth such operation within the phase fails
  int error;
  const char* where_at;
  SourceState source;
  Part work;          // TEMP.PAS
  Part listing;       // DEMO.TXT
  const char* words;  // what the report's second line says (a pattern)
};

void PrintTo(const RunCase& f, std::ostream* os) { *os << f.name; }

const RunCase kRunCases[] = {
    {"TempCannotBeCreated", 1, dos::Op::kCreate, "TEMP.PAS", 1,
     runtime::kAccessDenied, "Open", SourceState::kOld, Part::kNone,
     Part::kNone,
     "DEMO\\.PAS cannot be opened, or TEMP\\.PAS cannot be created"},
    {"DiskFullInTheRewrite", 1, dos::Op::kWrite, "TEMP.PAS", 2,
     runtime::kDiskWrite, "Zeile_Uebersetzen", SourceState::kOld, Part::kNone,
     Part::kNone, "Writing TEMP\\.PAS failed.*DEMO\\.PAS is unchanged"},
    {"KeywordDirectoryCannotBeEntered", 1, dos::Op::kChDir, "PROGRAMM", 1,
     runtime::kPathNotFound, "Open_Again", SourceState::kNew, Part::kNone,
     Part::kNone,
     "The keyword directory cannot be entered.*DEMO\\.PAS is rewritten"},
    {"ListingCannotBeCreated", 2, dos::Op::kCreate, "DEMO.$$$", 1,
     runtime::kAccessDenied, "Open_Again", SourceState::kNew, Part::kNone,
     Part::kNone,
     "The listing of DEMO\\.PAS cannot be made.*the listing as it was"},
    {"TooManyOpenFilesForTheListing", 2, dos::Op::kCreate, "DEMO.$$$", 1,
     runtime::kTooManyOpenFiles, "Open_Again", SourceState::kNew, Part::kNone,
     Part::kNone,
     "DEMO\\.PAS: too many files are open \\(raise the limit: ulimit -n\\)"},
    {"ReadErrorInTheListing", 2, dos::Op::kRead, "DEMO.PAS", 2,
     runtime::kDiskRead, "Druckfile", SourceState::kNew, Part::kNone,
     Part::kNone, "Reading DEMO\\.PAS again for its listing failed"},
    {"DiskFullInTheListing", 2, dos::Op::kWrite, "DEMO.$$$", 2,
     runtime::kDiskWrite, "Druckfile", SourceState::kNew, Part::kNone,
     Part::kNone,
     "Writing the listing of DEMO\\.PAS failed.*the listing as it was"},
    {"ListingCloseFails", 2, dos::Op::kClose, "DEMO.$$$", 1,
     runtime::kDiskWrite, "Close", SourceState::kNew, Part::kNone, Part::kNone,
     "Writing the listing of DEMO\\.PAS failed"},
    {"ReadErrorInTheReload", 3, dos::Op::kRead, "TP.KEY", 1, runtime::kDiskRead,
     "Lese_Schluessel", SourceState::kNew, Part::kNone, Part::kWhole,
     "Reading the keyword file .*TP\\.KEY failed; it is unchanged"},
    {"ReloadWriteBackCannotBeCreated", 3, dos::Op::kCreate, "", 1,
     runtime::kAccessDenied, "Save_Keys", SourceState::kNew, Part::kNone,
     Part::kWhole, "The keyword file .*TP\\.KEY cannot be written back"},
    {"DiskFullInTheReloadWriteBack", 3, dos::Op::kWrite, "", 1,
     runtime::kDiskWrite, "Save_Keys", SourceState::kNew, Part::kNone,
     Part::kWhole, "Writing the keyword file .*TP\\.KEY back failed"},
};

// A run without a fault first gives what each file holds when whole.
class MorandexWholeRunTest : public MorandexRunTest {
 protected:
  // What a run without a fault leaves, and the source back as it was.
  void CleanRun() {
    Put("DEMO.PAS", old_text);
    ASSERT_TRUE(RunWith("demo\r\r"));
    spelling = Get("DEMO.PAS");
    listing = Get("DEMO.TXT");
    key = Get("TP.KEY");
    ASSERT_NE(spelling, old_text);
    Put("DEMO.PAS", old_text);
    std::filesystem::remove(c.root.path() + "/TP/PROGRAMM/DEMO.TXT");
  }

  static void Expect(const std::string& file, bool present, Part part,
                     const std::string& whole, const char* was) {
    SCOPED_TRACE(was);
    switch (part) {
      case Part::kNone:
        EXPECT_FALSE(present);
        break;
      case Part::kPart:
        ASSERT_TRUE(present);
        EXPECT_LT(file.size(), whole.size());
        EXPECT_EQ(file, whole.substr(0, file.size()));
        break;
      case Part::kWhole:
        EXPECT_EQ(file, whole);
        break;
    }
  }

  // Several buffers' worth, so that every file is read and written more
  // than once.
  std::string old_text = [] {
    std::string text;
    // Lone CR line ends, which the rewrite makes CR LF: the settings
    // change no character.
    for (int i = 0; i < 3000; ++i) text += "a := " + std::to_string(i) + ";\r";
    return text;
  }();
  std::string spelling, listing, key;
};

class MorandexRunFaultDeathTest
    : public MorandexWholeRunTest,
      public ::testing::WithParamInterface<RunCase> {};

TEST_P(MorandexRunFaultDeathTest, EndsWithTheReportAndLosesNoText) {
  const RunCase& f = GetParam();
  CleanRun();
  const std::string report = "\\[restored\\]\nRuntime error " +
                             std::to_string(f.error) + " at " + f.where_at +
                             "\\.\n[^\n]*" + f.words + "[^\n]*\n$";
  EXPECT_EXIT(
      {
        runtime::SetExitHook([] { std::fputs("[restored]\n", stderr); });
        int phase = 0;
        int counted = 0;
        disk_.SetRule([&](dos::Op op, std::string_view path) {
          const auto is = [&](std::string_view name) {
            return path.size() >= name.size() &&
                   path.substr(path.size() - name.size()) == name;
          };
          if ((op == dos::Op::kOpen && is("DEMO.PAS")) ||
              (op == dos::Op::kOpen && is("TP.KEY") && phase == 2)) {
            ++phase;
          }
          if (phase != f.phase || op != f.op || !is(f.file)) return 0;
          return ++counted == f.nth ? f.error : 0;
        });
        RunWith("demo\r\r");
        std::exit(0);
      },
      ::testing::ExitedWithCode(f.error), report);

  switch (f.source) {
    case SourceState::kOld:
      EXPECT_EQ(Get("DEMO.PAS"), old_text);
      break;
    case SourceState::kNew:
      EXPECT_EQ(Get("DEMO.PAS"), spelling);
      break;
  }
  Expect(Get("TEMP.PAS"), Exists("TEMP.PAS"), f.work, spelling, "TEMP.PAS");
  Expect(Get("DEMO.TXT"), Exists("DEMO.TXT"), f.listing, listing, "DEMO.TXT");
  EXPECT_FALSE(Exists("DEMO.$$$"));
  EXPECT_EQ(Get("TP.KEY"), key);
}

// A terminating signal while morandex works is honoured at the next key
// read: the file being rewritten or listed is finished first.  Two signals
// at once end the program without waiting, but not between the erase and
// the rename of a file.
using MorandexRunSignalDeathTest = MorandexWholeRunTest;

TEST_F(MorandexRunSignalDeathTest, SignalsWaitUntilTheFileIsWhole) {
  struct Case {
    const char* name;
    dos::Op op;
    const char* file;
    int signal_list;
    Part listing;
  };
  const Case cases[] = {
      {"during the rewrite", dos::Op::kWrite, "TEMP.PAS", 1, Part::kNone},
      {"during the listing", dos::Op::kWrite, "DEMO.$$$", 1, Part::kWhole},
      {"two at the rename", dos::Op::kRename, "TEMP.PAS", 2, Part::kNone},
  };
  CleanRun();
  for (const Case& f : cases) {
    SCOPED_TRACE(f.name);
    Put("DEMO.PAS", old_text);
    std::filesystem::remove(c.root.path() + "/TP/PROGRAMM/DEMO.TXT");
    EXPECT_EXIT(
        {
          runtime::signals::Install();
          bool sent = false;
          disk_.SetRule([&](dos::Op op, std::string_view path) {
            if (!sent && op == f.op && path == f.file) {
              sent = true;
              for (int i = 0; i < f.signal_list; ++i) ::raise(SIGTERM);
            }
            return 0;
          });
          RunWith("demo\r\r");
          console::HonourBreak();
          std::exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EQ(Get("DEMO.PAS"), spelling);
    EXPECT_FALSE(Exists("TEMP.PAS"));
    Expect(Get("DEMO.TXT"), Exists("DEMO.TXT"), f.listing, listing, "DEMO.TXT");
    EXPECT_EQ(Get("TP.KEY"), key);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, MorandexRunFaultDeathTest,
                         ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           return info.param.name;
                         });

}  // namespace

}  // namespace morandex
