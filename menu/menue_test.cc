#include "menu/menue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "format/tasten.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "tests/test_dir.h"

namespace {

struct Skriptende {};

std::string Zwei(std::uint8_t zweitcode) {
  return std::string{'\0', static_cast<char>(zweitcode)};
}

constexpr std::uint8_t kGelb = 0x0E;
constexpr std::uint8_t kHellcyan = 0x0B;
constexpr std::uint8_t kHellgruen = 0x0A;
constexpr std::uint8_t kHellrot = 0x0C;
constexpr std::uint8_t kWeiss = 0x0F;

class MenueTest : public ::testing::Test {
 protected:
  MenueTest() : wb(800), kontext{einst, wb, kKavendorTexte} {}

  void SetUp() override {
    // The directory is drive C, so that the menu shows DOS paths.
    setenv("DOSDRIVE_C", dir.path().c_str(), 1);
    dos::ResetDrives();
    ASSERT_EQ(dos::ChDir("C:\\"), dos::kOk);
    einst.Dir = dos::GetDir();
    crt::Window(1, 1, crt::kSpalten, crt::kZeilen);
    crt::SetTextAttr(0x07);
    crt::ClrScr();
  }
  void TearDown() override {
    unsetenv("DOSDRIVE_C");
    dos::ResetDrives();
  }

  // Runs the menu on the keys; true when it returned (S with a dictionary),
  // false when it was still waiting for a key at the end of them.
  bool Lauf(const std::string& keys) {
    crt::UseScriptedKeys(keys, [] { throw Skriptende{}; });
    try {
      Menue(kontext);
      return true;
    } catch (const Skriptende&) {
      return false;
    }
  }

  std::string Zeile(int y, int von, int bis) const {
    return crt::ScreenRow(y).substr(von - 1, bis - von + 1);
  }
  // Every column of row y from von to bis has attribute attr.
  void FarbeIst(int y, int von, int bis, std::uint8_t attr) const {
    for (int x = von; x <= bis; ++x) {
      EXPECT_EQ(crt::ScreenCell(x, y).attr, attr) << "column " << x << " row " << y;
    }
  }
  std::string Bildschirm() const {
    std::string alles;
    for (int y = 1; y <= crt::kZeilen; ++y) {
      alles += crt::ScreenRow(y);
      for (int x = 1; x <= crt::kSpalten; ++x) {
        alles += static_cast<char>(crt::ScreenCell(x, y).attr);
      }
    }
    return alles;
  }

  TestDir dir;
  Einstellungen einst;
  Woerterbuch wb;
  Menuekontext kontext;
};

TEST_F(MenueTest, TitleScreenRowsTextsAndColours) {
  EXPECT_FALSE(Lauf(""));
  const std::string banner(kKavendorTexte.Banner);
  EXPECT_EQ(Zeile(1, 1, static_cast<int>(banner.size())), banner);
  FarbeIst(1, 1, static_cast<int>(banner.size()), kGelb);

  EXPECT_EQ(Zeile(3, 1, 20), "Direktionary  : C:\\ ");
  FarbeIst(3, 1, 1, kHellrot);
  FarbeIst(3, 2, 16, kHellcyan);
  FarbeIst(3, 17, 19, kHellgruen);

  struct Reihe {
    int y;
    std::string text;
    int wert_ab;  // first column of the value in light green, 0 for none
  };
  const Reihe reihen[] = {
      {5, "Automatische Neustrukturierung   Ja", 32},
      {7, "Optimieren Nein", 12},
      {9, "Normierungsmodus Normieren (1 Buchstabe gro\xE1, Rest klein)", 18},
      {11, "Strukturiere", 0},
      {13, "Umlaute von CPC umwandeln Nein", 27},
      {15, "ESC Beende KAVENDOR", 0},
      {17, "Lade Schl\x81sselworte Nein", 21},
  };
  for (const Reihe& r : reihen) {
    const int ende = static_cast<int>(r.text.size());
    EXPECT_EQ(Zeile(r.y, 1, ende + 1), r.text + " ") << r.y;
    if (r.wert_ab > 0) {
      FarbeIst(r.y, r.wert_ab - 1, r.wert_ab - 1, kHellcyan);
      FarbeIst(r.y, r.wert_ab, ende, kHellgruen);
    }
  }
  FarbeIst(5, 1, 1, kHellrot);
  FarbeIst(5, 2, 30, kHellcyan);
  FarbeIst(13, 12, 12, kHellcyan);
  FarbeIst(13, 13, 13, kHellrot);
  FarbeIst(13, 14, 25, kHellcyan);
  FarbeIst(15, 1, 3, kHellrot);
  FarbeIst(15, 4, 19, kHellcyan);

  // Left on the whole screen, light cyan, at the top left corner.
  EXPECT_EQ(crt::TextAttr(), kHellcyan);
  EXPECT_EQ(crt::WhereX(), 1);
  EXPECT_EQ(crt::WhereY(), 1);
  crt::GotoXY(80, 25);
  EXPECT_EQ(crt::WhereY(), 25);
}

TEST_F(MenueTest, WindowListsDirectoriesInWhiteAndKeyFilesInGreen) {
  std::filesystem::create_directory(dir.path() + "/SUB");
  std::filesystem::create_directory(dir.path() + "/ZWEI");
  dir.Put("TP.KEY", "");
  dir.Put("TP1.KEY", "");
  dir.Put("TPXX.KEY", "");
  dir.Put("OTHER.KEY", "");
  dir.Put("A.PAS", "");
  ASSERT_EQ(dos::ChDir("C:\\SUB"), dos::kOk);
  std::filesystem::create_directory(dir.path() + "/SUB/INNEN");
  dir.Put("SUB/TP.KEY", "");
  dir.Put("SUB/TP2.KEY", "");
  EXPECT_FALSE(Lauf(""));
  // Below the root the search also finds "." and "..".
  const std::string erwartet = std::string(12, ' ') + "." + std::string(11, ' ') +
                               ".." + std::string(8, ' ') + "INNEN" +
                               std::string(7, ' ') + "TP.KEY" +
                               std::string(6, ' ') + "TP2.KEY";
  EXPECT_EQ(Zeile(19, 1, 65), erwartet);
  FarbeIst(19, 1, 39, kWeiss);
  FarbeIst(19, 40, 65, kHellgruen);
  EXPECT_EQ(Zeile(20, 1, 80), std::string(80, ' '));
}

TEST_F(MenueTest, ManyNamesWrapAndScrollInsideRowsNineteenToTwentyThree) {
  for (int i = 0; i < 40; ++i) {
    std::filesystem::create_directory(dir.path() + "/D" + std::to_string(100 + i));
  }
  EXPECT_FALSE(Lauf(""));
  // 40 names of 13 columns fill 6.5 rows of 80 columns; the window keeps the
  // last five rows, row 24 stays empty.
  EXPECT_EQ(Zeile(19, 1, 9), "     D112");
  const std::string feld(9, ' ');
  EXPECT_EQ(Zeile(23, 1, 41),
            "6" + feld + "D137" + feld + "D138" + feld + "D139" + " ");
  EXPECT_EQ(crt::ScreenRow(24), std::string(80, ' '));
  EXPECT_EQ(crt::ScreenRow(17).substr(0, 4), "Lade");
}

TEST_F(MenueTest, HostNamesInUtf8AreShownInCodePage437) {
  // The directory "Übung" under a directory named "Grüße".
  const std::string gruesse = dir.path() + "/Gr\xC3\xBC\xC3\x9F" "e";
  std::filesystem::create_directories(gruesse + "/\xC3\x9C" "bung");
  std::filesystem::current_path(gruesse);
  einst.Dir = dos::GetDir();
  EXPECT_FALSE(Lauf(""));
  EXPECT_NE(Zeile(3, 17, 56).find("Gr\x81\xE1" "e"), std::string::npos)
      << Zeile(3, 17, 56);
  EXPECT_EQ(Zeile(19, 27, 39), std::string(8, ' ') + "\x9A" "bung");
}

TEST_F(MenueTest, LongDirectoryIsShownCutToFortyCharacters) {
  einst.Dir = std::string(50, 'x');
  EXPECT_FALSE(Lauf(""));
  EXPECT_EQ(Zeile(3, 17, 57), std::string(40, 'x') + " ");
}

TEST_F(MenueTest, TogglesAndTheirTwoCodeKeys) {
  struct Fall {
    std::string keys;
    bool schachtel, optimize, deutsch;
  };
  const Fall faelle[] = {
      {"A", false, false, false},
      {"a", false, false, false},
      {"aa", true, false, false},
      {"o", true, true, false},
      {"C", true, false, true},
      {Zwei(zweitcode::F7), false, false, false},
      {Zwei(zweitcode::End), true, true, false},
      {Zwei(zweitcode::F9), true, false, true},
      {"ocOC", true, false, false},
  };
  for (const Fall& f : faelle) {
    einst = Einstellungen{};
    einst.Dir = dos::GetDir();
    EXPECT_FALSE(Lauf(f.keys));
    EXPECT_EQ(einst.Schachtelflag, f.schachtel) << f.keys;
    EXPECT_EQ(einst.Optimize, f.optimize) << f.keys;
    EXPECT_EQ(einst.Deutschflag, f.deutsch) << f.keys;
    EXPECT_EQ(Zeile(5, 31, 35), f.schachtel ? "   Ja" : " Nein");
    EXPECT_EQ(Zeile(7, 11, 15), f.optimize ? "   Ja" : " Nein");
    EXPECT_EQ(Zeile(13, 26, 30), f.deutsch ? "   Ja" : " Nein");
  }
}

TEST_F(MenueTest, KeysOutsideTheMenuChangeNothing) {
  EXPECT_FALSE(Lauf(""));
  const std::string vorher = Bildschirm();
  const Einstellungen alt = einst;
  EXPECT_FALSE(Lauf("xyz19\r\t" + Zwei(zweitcode::F1) + Zwei(zweitcode::Up)));
  EXPECT_EQ(Bildschirm(), vorher);
  EXPECT_EQ(einst.Schachtelflag, alt.Schachtelflag);
  EXPECT_EQ(einst.Optimize, alt.Optimize);
  EXPECT_EQ(einst.Deutschflag, alt.Deutschflag);
  EXPECT_EQ(einst.Bearbeit, alt.Bearbeit);
}

TEST_F(MenueTest, SNeedsALoadedDictionary) {
  EXPECT_FALSE(Lauf("Ss"));
  EXPECT_EQ(Zeile(17, 21, 24), "Nein");
  einst.Geladen = true;
  for (const std::string& s :
       {std::string("s"), Zwei(zweitcode::Delete), Zwei(zweitcode::CtrlLeft)}) {
    EXPECT_TRUE(Lauf(s));
  }
  // S returns at once, with the menu on the screen.
  EXPECT_TRUE(Lauf("aS"));
  EXPECT_FALSE(einst.Schachtelflag);
  EXPECT_EQ(Zeile(5, 31, 35), " Nein");
}

TEST_F(MenueTest, CaseModePrompt) {
  struct Fall {
    std::string keys;
    char modus;
    std::string name;
  };
  const Fall faelle[] = {
      {"nk", 'K', "In Kleinbuchstaben umwandeln"},
      {"NU", 'U', "Unver\x84ndert lassen"},
      {"nxa\x1b" "g", 'G', "In Gro\xE1" "buchstaben umwandeln"},
      {"n" + Zwei(zweitcode::Home), 'G', "In Gro\xE1" "buchstaben umwandeln"},
      {"n" + Zwei(zweitcode::Left), 'K', "In Kleinbuchstaben umwandeln"},
      {"nkn" "n", 'N', "Normieren (1 Buchstabe gro\xE1, Rest klein)"},
  };
  for (const Fall& f : faelle) {
    einst.Bearbeit = 'N';
    EXPECT_FALSE(Lauf(f.keys));
    EXPECT_EQ(einst.Bearbeit, f.modus) << f.keys;
    EXPECT_EQ(Zeile(9, 18, 17 + static_cast<int>(f.name.size()) + 1), f.name + " ");
  }
  // While it waits, the prompt stands on row 23 and the settings are as
  // they were.
  einst.Optimize = false;
  EXPECT_FALSE(Lauf("no"));
  EXPECT_EQ(Zeile(23, 1, 29), "Normierungsmodus (G,K,N,U) ? ");
  EXPECT_FALSE(einst.Optimize);
}

TEST_F(MenueTest, DirectoryDialogue) {
  std::filesystem::create_directory(dir.path() + "/UNTER");
  // On disk in UTF-8, on the screen and typed in code page 437.
  std::filesystem::create_directories(dir.path() + "/\xC3\x9C" "ber/M\xC3\xBC" "ll");
  const std::string loeschen = Zwei(zweitcode::CtrlRight);
  struct Fall {
    const char* was;
    std::string keys;
    std::string danach;
  };
  const Fall faelle[] = {
      {"a new directory", "d" + loeschen + "C:\\UNTER\r", "C:\\UNTER"},
      {"lower case finds it too", "D" + loeschen + "c:\\unter\r", "C:\\UNTER"},
      {"a missing one leaves it", "d" + loeschen + "C:\\FEHLT\r", "C:\\"},
      {"a missing drive leaves it", "d" + loeschen + "Q:\\\r", "C:\\"},
      {"Esc restores the text", "d" + loeschen + "C:\\UNTER\x1b", "C:\\"},
      {"Up keeps the edit and goes there",
       "d" + Zwei(zweitcode::End) + "UNTER" + Zwei(zweitcode::Up), "C:\\UNTER"},
      {"an empty text changes nothing", "d" + loeschen + "\r", "C:\\"},
      {"a name as the screen shows it",
       "d" + loeschen + "C:\\\x9A" "BER\\m\x81ll\r", "C:\\\xC3\x9C" "ber\\M\xC3\xBC" "ll"},
      {"a shown name is edited as it stands",
       "d" + loeschen + "C:\\\x9A" "BER\\m\x81ll\r" + "d" +
           Zwei(zweitcode::End) + "\\..\r",
       "C:\\\xC3\x9C" "ber"},
  };
  for (const Fall& f : faelle) {
    ASSERT_EQ(dos::ChDir("C:\\"), dos::kOk);
    einst.Dir = "stale";
    EXPECT_FALSE(Lauf(f.keys));
    EXPECT_EQ(dos::GetDir(), f.danach) << f.was;
    EXPECT_EQ(einst.Dir.view(), f.danach) << f.was;
    const std::string gezeigt = crt::cp437::FromHostName(f.danach);
    EXPECT_EQ(Zeile(3, 17, 17 + static_cast<int>(gezeigt.size())), gezeigt + " ")
        << f.was;
  }
}

TEST_F(MenueTest, DirectoryPromptStartsFromTheRealDirectory) {
  einst.Dir = "stale";
  EXPECT_FALSE(Lauf("d"));
  EXPECT_EQ(Zeile(23, 1, 18), "Neues Dir : ? C:\\ ");
  EXPECT_EQ(crt::WhereX(), 15);
  EXPECT_EQ(crt::WhereY(), 23);

  // A directory whose name the disk holds in UTF-8 stands in the field as
  // the screen shows it.
  std::filesystem::create_directory(dir.path() + "/M\xC3\xBC" "ll");
  ASSERT_EQ(dos::ChDir("C:\\M\xC3\xBC" "ll"), dos::kOk);
  EXPECT_FALSE(Lauf("d"));
  EXPECT_EQ(Zeile(23, 1, 22), "Neues Dir : ? C:\\M\x81ll ");
}

TEST_F(MenueTest, LLoadsTpKeyOfTheCurrentDirectory) {
  EXPECT_FALSE(Lauf("l"));
  EXPECT_FALSE(einst.Geladen);
  EXPECT_EQ(Zeile(17, 21, 24), "Nein");

  dir.Put("TP.KEY", "WriteLn\r\nbegin\r\n");
  EXPECT_FALSE(Lauf("L"));
  EXPECT_TRUE(einst.Geladen);
  EXPECT_EQ(wb.Maxi, 2);
  EXPECT_EQ(Zeile(17, 20, 24), "   Ja");
  EXPECT_EQ(dir.Get("TP.KEY"), "begin\r\nWriteLn\r\n");
  EXPECT_TRUE(Lauf("s"));
}

TEST_F(MenueTest, LInMorandexSetsTheKeywordDirectory) {
  Str80 schluesseldir = "vorher";
  const Menuekontext morandex{einst, wb, kMorandexTexte, &schluesseldir};
  dir.Put("SUB/TP.KEY", "begin\r\n");
  ASSERT_EQ(dos::ChDir("C:\\SUB"), dos::kOk);
  crt::UseScriptedKeys("l", [] { throw Skriptende{}; });
  EXPECT_THROW(Menue(morandex), Skriptende);
  EXPECT_TRUE(einst.Geladen);
  EXPECT_EQ(schluesseldir.view(), "C:\\SUB");
  EXPECT_EQ(Zeile(11, 1, 26), "Strukturiere und Drucke   ");
  const std::string banner(kMorandexTexte.Banner);
  EXPECT_EQ(Zeile(1, 1, static_cast<int>(banner.size())), banner);
}

void PruefeGeloeschtBeimEnde() {
  bool leer = true;
  for (int y = 1; y <= crt::kZeilen; ++y) {
    leer = leer && crt::ScreenRow(y) == std::string(crt::kSpalten, ' ');
  }
  if (!leer || crt::ScreenCell(1, 1).attr != 0x0F || crt::TextAttr() != 0x0F) {
    _exit(3);
  }
}

TEST_F(MenueTest, EscClearsTheScreenWhiteOnBlackAndEndsWithStatusZero) {
  EXPECT_EXIT(
      {
        std::atexit(PruefeGeloeschtBeimEnde);
        Lauf("a\x1b");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
