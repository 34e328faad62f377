#include "ui/settings_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "dos/files.h"
#include "kavendor/banner.h"
#include "morandex/banner.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "tests/test_dir.h"
#include "text/cp437.h"
#include "ui/key_input.h"

namespace ui {

namespace {

struct ScriptEnd {};

std::string TwoCode(std::uint8_t second_code) {
  return std::string{'\0', static_cast<char>(second_code)};
}

constexpr std::uint8_t kYellow = 0x0E;
constexpr std::uint8_t kLightCyan = 0x0B;
constexpr std::uint8_t kLightGreen = 0x0A;
constexpr std::uint8_t kLightRed = 0x0C;
constexpr std::uint8_t kWhite = 0x0F;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest()
      : dictionary(800),
        context{settings, state, dictionary, kavendor::kKavendorTexts} {}

  void SetUp() override {
    // The directory is drive C, so that the menu shows DOS paths.
    setenv("DOSDRIVE_C", dir.path().c_str(), 1);
    dos::ResetDrives();
    ASSERT_EQ(dos::ChDir("C:\\"), runtime::kOk);
    state.dir = dos::GetDir();
    console::Window(1, 1, console::kColumns, console::kRowCount);
    console::SetTextAttr(0x07);
    console::ClrScr();
  }
  void TearDown() override {
    unsetenv("DOSDRIVE_C");
    dos::ResetDrives();
  }

  // Runs the menu on the keys; true when it returned (S with a dictionary,
  // or a failure in returned), false when it was still waiting for a key
  // at the end of them.
  bool RunOnce(const std::string& keys) {
    console::UseScriptedKeys(keys, [] { throw ScriptEnd{}; });
    try {
      returned = RunMenu(context);
      return true;
    } catch (const ScriptEnd&) {
      return false;
    }
  }

  std::string line(int y, int from, int to) const {
    return console::ScreenRow(y).substr(from - 1, to - from + 1);
  }
  // Every column of row y from from to to has attribute attr.
  void ExpectColour(int y, int from, int to, std::uint8_t attr) const {
    for (int x = from; x <= to; ++x) {
      EXPECT_EQ(console::ScreenCell(x, y).attr, attr)
          << "column " << x << " row " << y;
    }
  }
  std::string ScreenText() const {
    std::string everything;
    for (int y = 1; y <= console::kRowCount; ++y) {
      everything += console::ScreenRow(y);
      for (int x = 1; x <= console::kColumns; ++x) {
        everything += static_cast<char>(console::ScreenCell(x, y).attr);
      }
    }
    return everything;
  }

  TestDir dir;
  engine::Settings settings;
  MenuState state;
  dictionary::Dictionary dictionary;
  MenuContext context;
  runtime::Status returned;
};

TEST_F(MenuTest, TitleScreenRowsTextsAndColours) {
  EXPECT_FALSE(RunOnce(""));
  const std::string banner(kavendor::kKavendorTexts.banner);
  EXPECT_EQ(line(1, 1, static_cast<int>(banner.size())), banner);
  ExpectColour(1, 1, static_cast<int>(banner.size()), kYellow);

  EXPECT_EQ(line(3, 1, 20), "Direktionary  : C:\\ ");
  ExpectColour(3, 1, 1, kLightRed);
  ExpectColour(3, 2, 16, kLightCyan);
  ExpectColour(3, 17, 19, kLightGreen);

  struct Row {
    int y;
    std::string text;
    int value_off;  // first column of the value in light green, 0 for none
  };
  const Row rows[] = {
      {5, "Automatische Neustrukturierung   Ja", 32},
      {7, "Optimieren Nein", 12},
      {9, "Normierungsmodus Normieren (1 Buchstabe gro\xE1, Rest klein)", 18},
      {11, "Strukturiere", 0},
      {13, "Umlaute von CPC umwandeln Nein", 27},
      {15, "ESC Beende KAVENDOR", 0},
      {17, "Lade Schl\x81sselworte Nein", 21},
  };
  for (const Row& r : rows) {
    const int end = static_cast<int>(r.text.size());
    EXPECT_EQ(line(r.y, 1, end + 1), r.text + " ") << r.y;
    if (r.value_off > 0) {
      ExpectColour(r.y, r.value_off - 1, r.value_off - 1, kLightCyan);
      ExpectColour(r.y, r.value_off, end, kLightGreen);
    }
  }
  ExpectColour(5, 1, 1, kLightRed);
  ExpectColour(5, 2, 30, kLightCyan);
  ExpectColour(13, 12, 12, kLightCyan);
  ExpectColour(13, 13, 13, kLightRed);
  ExpectColour(13, 14, 25, kLightCyan);
  ExpectColour(15, 1, 3, kLightRed);
  ExpectColour(15, 4, 19, kLightCyan);

  // Left on the whole screen, light cyan, at the top left corner.
  EXPECT_EQ(console::TextAttr(), kLightCyan);
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 1);
  console::GotoXY(80, 25);
  EXPECT_EQ(console::WhereY(), 25);
}

TEST_F(MenuTest, WindowListsDirectoriesInWhiteAndKeyFilesInGreen) {
  std::filesystem::create_directory(dir.path() + "/SUB");
  std::filesystem::create_directory(dir.path() + "/ZWEI");
  dir.Put("TP.KEY", "");
  dir.Put("TP1.KEY", "");
  dir.Put("TPXX.KEY", "");
  dir.Put("OTHER.KEY", "");
  dir.Put("A.PAS", "");
  ASSERT_EQ(dos::ChDir("C:\\SUB"), runtime::kOk);
  std::filesystem::create_directory(dir.path() + "/SUB/INNEN");
  dir.Put("SUB/TP.KEY", "");
  dir.Put("SUB/TP2.KEY", "");
  EXPECT_FALSE(RunOnce(""));
  // Below the root the search also finds "." and "..".
  const std::string expected =
      std::string(12, ' ') + "." + std::string(11, ' ') + ".." +
      std::string(8, ' ') + "INNEN" + std::string(7, ' ') + "TP.KEY" +
      std::string(6, ' ') + "TP2.KEY";
  EXPECT_EQ(line(19, 1, 65), expected);
  ExpectColour(19, 1, 39, kWhite);
  ExpectColour(19, 40, 65, kLightGreen);
  EXPECT_EQ(line(20, 1, 80), std::string(80, ' '));
}

TEST_F(MenuTest, ManyNamesWrapAndScrollInsideRowsNineteenToTwentyThree) {
  for (int i = 0; i < 40; ++i) {
    std::filesystem::create_directory(dir.path() + "/D" +
                                      std::to_string(100 + i));
  }
  EXPECT_FALSE(RunOnce(""));
  // 40 names of 13 columns fill 6.5 rows of 80 columns; the window keeps the
  // last five rows, row 24 stays empty.
  EXPECT_EQ(line(19, 1, 9), "     D112");
  const std::string field(9, ' ');
  EXPECT_EQ(line(23, 1, 41),
            "6" + field + "D137" + field + "D138" + field + "D139" + " ");
  EXPECT_EQ(console::ScreenRow(24), std::string(80, ' '));
  EXPECT_EQ(console::ScreenRow(17).substr(0, 4), "Lade");
}

TEST_F(MenuTest, HostNamesInUtf8AreShownInCodePage437) {
  // The directory "Übung" under a directory named "Grüße".
  const std::string greetings = dir.path() +
                                "/Gr\xC3\xBC\xC3\x9F"
                                "e";
  std::filesystem::create_directories(greetings +
                                      "/\xC3\x9C"
                                      "bung");
  std::filesystem::current_path(greetings);
  state.dir = dos::GetDir();
  EXPECT_FALSE(RunOnce(""));
  EXPECT_NE(line(3, 17, 56).find("Gr\x81\xE1"
                                 "e"),
            std::string::npos)
      << line(3, 17, 56);
  EXPECT_EQ(line(19, 27, 39), std::string(8, ' ') +
                                  "\x9A"
                                  "bung");
}

TEST_F(MenuTest, LongDirectoryIsShownCutToFortyCharacters) {
  state.dir = std::string(50, 'x');
  EXPECT_FALSE(RunOnce(""));
  EXPECT_EQ(line(3, 17, 57), std::string(40, 'x') + " ");
}

TEST_F(MenuTest, TogglesAndTheirTwoCodeKeys) {
  struct Case {
    std::string keys;
    bool nesting, optimize, umlauts;
  };
  const Case cases[] = {
      {"A", false, false, false},
      {"a", false, false, false},
      {"aa", true, false, false},
      {"o", true, true, false},
      {"C", true, false, true},
      {TwoCode(second_code::kF7), false, false, false},
      {TwoCode(second_code::kEnd), true, true, false},
      {TwoCode(second_code::kF9), true, false, true},
      {"ocOC", true, false, false},
  };
  for (const Case& f : cases) {
    settings = engine::Settings{};
    state.dir = dos::GetDir();
    EXPECT_FALSE(RunOnce(f.keys));
    EXPECT_EQ(settings.indent, f.nesting) << f.keys;
    EXPECT_EQ(settings.compact, f.optimize) << f.keys;
    EXPECT_EQ(settings.convert_umlauts, f.umlauts) << f.keys;
    EXPECT_EQ(line(5, 31, 35), f.nesting ? "   Ja" : " Nein");
    EXPECT_EQ(line(7, 11, 15), f.optimize ? "   Ja" : " Nein");
    EXPECT_EQ(line(13, 26, 30), f.umlauts ? "   Ja" : " Nein");
  }
}

TEST_F(MenuTest, KeysOutsideTheMenuChangeNothing) {
  EXPECT_FALSE(RunOnce(""));
  const std::string before = ScreenText();
  const engine::Settings alt = settings;
  EXPECT_FALSE(RunOnce("xyz19\r\t" + TwoCode(second_code::kF1) +
                       TwoCode(second_code::kUp)));
  EXPECT_EQ(ScreenText(), before);
  EXPECT_EQ(settings.indent, alt.indent);
  EXPECT_EQ(settings.compact, alt.compact);
  EXPECT_EQ(settings.convert_umlauts, alt.convert_umlauts);
  EXPECT_EQ(settings.case_mode, alt.case_mode);
}

TEST_F(MenuTest, SNeedsALoadedDictionary) {
  EXPECT_FALSE(RunOnce("Ss"));
  EXPECT_EQ(line(17, 21, 24), "Nein");
  state.loaded = true;
  for (const std::string& s : {std::string("s"), TwoCode(second_code::kDelete),
                               TwoCode(second_code::kCtrlLeft)}) {
    EXPECT_TRUE(RunOnce(s));
  }
  // S returns at once, with the menu on the screen.
  EXPECT_TRUE(RunOnce("aS"));
  EXPECT_FALSE(settings.indent);
  EXPECT_EQ(line(5, 31, 35), " Nein");
}

TEST_F(MenuTest, CaseModePrompt) {
  struct Case {
    std::string keys;
    engine::CaseMode mode;
    std::string name;
  };
  const Case cases[] = {
      {"nk", engine::CaseMode::kLower, "In Kleinbuchstaben umwandeln"},
      {"NU", engine::CaseMode::kUnchanged, "Unver\x84ndert lassen"},
      {"nxa\x1b"
       "g",
       engine::CaseMode::kUpper,
       "In Gro\xE1"
       "buchstaben umwandeln"},
      {"n" + TwoCode(second_code::kHome), engine::CaseMode::kUpper,
       "In Gro\xE1"
       "buchstaben umwandeln"},
      {"n" + TwoCode(second_code::kLeft), engine::CaseMode::kLower,
       "In Kleinbuchstaben umwandeln"},
      {"nkn"
       "n",
       engine::CaseMode::kCapitalized,
       "Normieren (1 Buchstabe gro\xE1, Rest klein)"},
  };
  for (const Case& f : cases) {
    settings.case_mode = engine::CaseMode::kCapitalized;
    EXPECT_FALSE(RunOnce(f.keys));
    EXPECT_EQ(settings.case_mode, f.mode) << f.keys;
    EXPECT_EQ(line(9, 18, 17 + static_cast<int>(f.name.size()) + 1),
              f.name + " ");
  }
  // While it waits, the prompt stands on row 23 and the settings are as
  // they were.
  settings.compact = false;
  EXPECT_FALSE(RunOnce("no"));
  EXPECT_EQ(line(23, 1, 29), "Normierungsmodus (G,K,N,U) ? ");
  EXPECT_FALSE(settings.compact);
}

TEST_F(MenuTest, DirectoryDialogue) {
  std::filesystem::create_directory(dir.path() + "/UNTER");
  // On disk in UTF-8, on the screen and typed in code page 437.
  std::filesystem::create_directories(dir.path() +
                                      "/\xC3\x9C"
                                      "ber/M\xC3\xBC"
                                      "ll");
  const std::string erase_it = TwoCode(second_code::kCtrlRight);
  struct Case {
    const char* was;
    std::string keys;
    std::string after;
  };
  const Case cases[] = {
      {"a new directory", "d" + erase_it + "C:\\UNTER\r", "C:\\UNTER"},
      {"lower case finds it too", "D" + erase_it + "c:\\unter\r", "C:\\UNTER"},
      {"a missing one leaves it", "d" + erase_it + "C:\\FEHLT\r", "C:\\"},
      {"a missing drive leaves it", "d" + erase_it + "Q:\\\r", "C:\\"},
      {"Esc restores the text", "d" + erase_it + "C:\\UNTER\x1b", "C:\\"},
      {"Up keeps the edit and goes there",
       "d" + TwoCode(second_code::kEnd) + "UNTER" + TwoCode(second_code::kUp),
       "C:\\UNTER"},
      {"an empty text changes nothing", "d" + erase_it + "\r", "C:\\"},
      {"a name as the screen shows it",
       "d" + erase_it +
           "C:\\\x9A"
           "BER\\m\x81ll\r",
       "C:\\\xC3\x9C"
       "ber\\M\xC3\xBC"
       "ll"},
      {"a shown name is edited as it stands",
       "d" + erase_it +
           "C:\\\x9A"
           "BER\\m\x81ll\r" +
           "d" + TwoCode(second_code::kEnd) + "\\..\r",
       "C:\\\xC3\x9C"
       "ber"},
  };
  for (const Case& f : cases) {
    ASSERT_EQ(dos::ChDir("C:\\"), runtime::kOk);
    state.dir = "stale";
    EXPECT_FALSE(RunOnce(f.keys));
    EXPECT_EQ(dos::GetDir(), f.after) << f.was;
    EXPECT_EQ(state.dir.view(), f.after) << f.was;
    const std::string shown = cp437::FromHostName(f.after);
    EXPECT_EQ(line(3, 17, 17 + static_cast<int>(shown.size())), shown + " ")
        << f.was;
  }
}

TEST_F(MenuTest, DirectoryPromptStartsFromTheRealDirectory) {
  state.dir = "stale";
  EXPECT_FALSE(RunOnce("d"));
  EXPECT_EQ(line(23, 1, 18), "Neues Dir : ? C:\\ ");
  EXPECT_EQ(console::WhereX(), 15);
  EXPECT_EQ(console::WhereY(), 23);

  // A directory whose name the disk holds in UTF-8 stands in the field as
  // the screen shows it.
  std::filesystem::create_directory(dir.path() +
                                    "/M\xC3\xBC"
                                    "ll");
  ASSERT_EQ(dos::ChDir("C:\\M\xC3\xBC"
                       "ll"),
            runtime::kOk);
  EXPECT_FALSE(RunOnce("d"));
  EXPECT_EQ(line(23, 1, 22), "Neues Dir : ? C:\\M\x81ll ");
}

TEST_F(MenuTest, LLoadsTpKeyOfTheCurrentDirectory) {
  EXPECT_FALSE(RunOnce("l"));
  EXPECT_FALSE(state.loaded);
  EXPECT_EQ(line(17, 21, 24), "Nein");

  dir.Put("TP.KEY", "WriteLn\r\nbegin\r\n");
  EXPECT_FALSE(RunOnce("L"));
  EXPECT_TRUE(state.loaded);
  EXPECT_EQ(dictionary.count, 2);
  EXPECT_EQ(line(17, 20, 24), "   Ja");
  EXPECT_EQ(dir.Get("TP.KEY"), "begin\r\nWriteLn\r\n");
  EXPECT_TRUE(RunOnce("s"));
}

// A keyword file that fails once it is open ends the menu with its
// failure, for the program to report.
TEST_F(MenuTest, LOfAReadOnlyTpKeyComesBackWithItsFailure) {
  dir.Put("TP.KEY", "b\r\na\r\n");
  dir.Chmod("TP.KEY", 0444);
  ASSERT_TRUE(RunOnce("L"));
  EXPECT_EQ(runtime::ReportOf(returned),
            "Runtime error 5 at Save_Keys.\nThe keyword file tp.key cannot be "
            "written back tidied (it or its directory is read-only); it is "
            "unchanged. Make both writable, then start again.\n");
  EXPECT_FALSE(state.loaded);
  EXPECT_EQ(dir.Get("TP.KEY"), "b\r\na\r\n");
}

TEST_F(MenuTest, LInMorandexSetsTheKeywordDirectory) {
  text::Str80 keyword_dir = "vorher";
  const MenuContext morandex{settings, state, dictionary,
                             morandex::kMorandexTexts, &keyword_dir};
  dir.Put("SUB/TP.KEY", "begin\r\n");
  ASSERT_EQ(dos::ChDir("C:\\SUB"), runtime::kOk);
  console::UseScriptedKeys("l", [] { throw ScriptEnd{}; });
  EXPECT_THROW((void)RunMenu(morandex), ScriptEnd);
  EXPECT_TRUE(state.loaded);
  EXPECT_EQ(keyword_dir.view(), "C:\\SUB");
  EXPECT_EQ(line(11, 1, 26), "Strukturiere und Drucke   ");
  const std::string banner(morandex::kMorandexTexts.banner);
  EXPECT_EQ(line(1, 1, static_cast<int>(banner.size())), banner);
}

void ExpectErasedAtEnd() {
  bool empty_text = true;
  for (int y = 1; y <= console::kRowCount; ++y) {
    empty_text = empty_text &&
                 console::ScreenRow(y) == std::string(console::kColumns, ' ');
  }
  if (!empty_text || console::ScreenCell(1, 1).attr != 0x0F ||
      console::TextAttr() != 0x0F) {
    _exit(3);
  }
}

TEST_F(MenuTest, EscClearsTheScreenWhiteOnBlackAndEndsWithStatusZero) {
  EXPECT_EXIT(
      {
        std::atexit(ExpectErasedAtEnd);
        RunOnce("a\x1b");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace ui
