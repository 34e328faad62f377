#include "dictionary/woerterbuch.h"

#include <gtest/gtest.h>

#include <string>

#include "format/strings.h"
#include "platform/dos_error.h"
#include "platform/scratch_dir_test_util.h"

namespace {

using namespace std::string_literals;

class Lese_Schluessel_Test : public dos::testing::ScratchDir {};

// The dictionary as the lines a write-back gives.
std::string Als_Datei(const Woerterbuch& wb) {
  std::string r;
  for (std::size_t i = 1; i <= wb.Maxi; ++i) r += wb.Neu[i].str() + "\r\n";
  return r;
}

void Pruefe_Ordnung(const Woerterbuch& wb) {
  for (std::size_t i = 1; i <= wb.Maxi; ++i) {
    EXPECT_EQ(wb.Keys[i].view(), Upper(wb.Neu[i].view())) << i;
    if (i > 1) {
      EXPECT_LT(wb.Keys[i - 1], wb.Keys[i]) << i;
    }
  }
}

TEST_F(Lese_Schluessel_Test, SortsRemovesDuplicatesAndWritesTheFileBack) {
  struct Fall {
    const char* wozu;
    std::string datei;
    std::string zurueck;
  };
  const Fall faelle[] = {
      {"two spellings", "Begin\r\nBEGIN\r\n", "Begin\r\n"},
      {"three spellings", "Begin\r\nBEGIN\r\nbegin\r\n", "Begin\r\n"},
      {"groups of two and three",
       "WriteLn\r\nBegin\r\nend\r\nBEGIN\r\nEnd\r\nbegin\r\n",
       "begin\r\nend\r\nWriteLn\r\n"},
      {"blanks removed", "  Write Ln\r\n", "WriteLn\r\n"},
      {"21 characters, then the blanks",
       "abcdefghij klmnopqrstuvwxyz\r\nx\r\n", "abcdefghijklmnopqrst\r\nx\r\n"},
      {"empty entry first", "zz\r\n\r\n   \r\nA1\r\n", "\r\nA1\r\nzz\r\n"},
      {"empty file", "", ""},
      {"byte order, tab kept, CR alone and Ctrl-Z end",
       "_x\rZ\r\n9\r\na\tb\r\n\x1A" "hidden\r\n", "9\r\na\tb\r\nZ\r\n_x\r\n"},
  };
  for (const Fall& f : faelle) {
    WriteBytes("TP.KEY", f.datei);
    Woerterbuch wb(800);
    bool geladen = false;
    EXPECT_EQ(Lese_Schluessel(wb, "TP.KEY", geladen), Ladeergebnis::kGelesen)
        << f.wozu;
    EXPECT_TRUE(geladen) << f.wozu;
    EXPECT_EQ(ReadBytes("TP.KEY"), f.zurueck) << f.wozu;
    EXPECT_EQ(Als_Datei(wb), f.zurueck) << f.wozu;
    Pruefe_Ordnung(wb);

    // The tidied file reads back into the same dictionary.
    Woerterbuch wieder(800);
    EXPECT_EQ(Lese_Schluessel(wieder, "TP.KEY", geladen), Ladeergebnis::kGelesen);
    EXPECT_EQ(Als_Datei(wieder), f.zurueck) << f.wozu;
    EXPECT_EQ(ReadBytes("TP.KEY"), f.zurueck) << f.wozu;
  }
}

TEST_F(Lese_Schluessel_Test, LoadedWordsAreFoundWhateverTheirCase) {
  WriteBytes("TP.KEY", "WriteLn\r\nBegin\r\nend\r\n");
  Woerterbuch wb(800);
  bool geladen = false;
  Lese_Schluessel(wb, "TP.KEY", geladen);
  EXPECT_EQ(Suche_Schluessel(wb, "BEGIN"), 1u);
  EXPECT_EQ(Suche_Schluessel(wb, "WRITELN"), 3u);
  EXPECT_EQ(Suche_Schluessel(wb, "Begin"), 0u);  // keys are upper case
}

TEST_F(Lese_Schluessel_Test, AFileThatCannotBeOpenedChangesNothing) {
  WriteBytes("ALT.KEY", "alt\r\nbleibt\r\n");
  Woerterbuch wb(800);
  bool geladen = false;
  ASSERT_EQ(Lese_Schluessel(wb, "ALT.KEY", geladen), Ladeergebnis::kGelesen);
  Str80 schluesseldir = "vorher";
  for (const char* name : {"FEHLT.KEY", "KEIN\\ORT.KEY", "Q:TP.KEY"}) {
    geladen = false;
    EXPECT_EQ(Lese_Schluessel(wb, name, geladen, &schluesseldir),
              Ladeergebnis::kNichtGeoeffnet)
        << name;
    EXPECT_FALSE(geladen) << name;
    EXPECT_EQ(schluesseldir.str(), "vorher") << name;
    EXPECT_EQ(Als_Datei(wb), "alt\r\nbleibt\r\n") << name;
  }
  EXPECT_FALSE(Exists("FEHLT.KEY"));
}

TEST_F(Lese_Schluessel_Test, MoreDistinctKeysThanTheCapacityAreRefused) {
  WriteBytes("ALT.KEY", "alt\r\n");
  Woerterbuch wb(3);
  bool geladen = false;
  ASSERT_EQ(Lese_Schluessel(wb, "ALT.KEY", geladen), Ladeergebnis::kGelesen);
  geladen = false;
  Str80 schluesseldir = "vorher";
  const std::string zu_viele = "d\r\nc\r\nB\r\na\r\nb\r\n";
  WriteBytes("TP.KEY", zu_viele);
  EXPECT_EQ(Lese_Schluessel(wb, "TP.KEY", geladen, &schluesseldir),
            Ladeergebnis::kZuViele);
  EXPECT_EQ(ReadBytes("TP.KEY"), zu_viele);
  EXPECT_EQ(Als_Datei(wb), "alt\r\n");
  EXPECT_FALSE(geladen);
  EXPECT_EQ(schluesseldir.str(), "vorher");

  // Duplicates do not count: three distinct keys fit.
  WriteBytes("TP.KEY", "c\r\nB\r\na\r\nb\r\nC\r\n");
  EXPECT_EQ(Lese_Schluessel(wb, "TP.KEY", geladen), Ladeergebnis::kGelesen);
  EXPECT_EQ(wb.Maxi, 3);
  EXPECT_EQ(ReadBytes("TP.KEY"), Als_Datei(wb));
}

// The refusal comes at the first key too many: nothing behind it is read (a
// read there would fail here), so a file of any length costs no more than
// its first Maximum + 1 distinct keys.
TEST_F(Lese_Schluessel_Test, TooManyKeysAreRefusedBeforeTheRestIsRead) {
  std::string file = "a\r\nb\r\nA\r\nc\r\nd\r\n";
  file += std::string(64 << 10, 'x');
  WriteBytes("TP.KEY", file);
  int reads = 0;
  dos::SetFaultHook([&reads](dos::Op op, std::string_view) {
    return op == dos::Op::kRead && ++reads > 1 ? dos::kDiskRead : dos::kOk;
  });
  Woerterbuch wb(3);
  bool geladen = false;
  EXPECT_EQ(Lese_Schluessel(wb, "TP.KEY", geladen), Ladeergebnis::kZuViele);
  dos::SetFaultHook(nullptr);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(ReadBytes("TP.KEY"), file);
}

TEST_F(Lese_Schluessel_Test, FailuresAfterTheOpenAreFatal) {
  WriteBytes("TP.KEY", "b\r\na\r\n");
  MakeReadOnly("TP.KEY");
  EXPECT_EXIT(
      {
        Woerterbuch wb(800);
        bool geladen = false;
        Lese_Schluessel(wb, "TP.KEY", geladen);
      },
      ::testing::ExitedWithCode(dos::kAccessDenied), "Runtime error 5 ");
  EXPECT_EQ(ReadBytes("TP.KEY"), "b\r\na\r\n");

  WriteBytes("W.KEY", "b\r\na\r\n");
  struct Fall {
    dos::Op op;
    int fehler;
  };
  for (const Fall f : {Fall{dos::Op::kRead, dos::kDiskRead},
                       Fall{dos::Op::kCreate, dos::kAccessDenied},
                       Fall{dos::Op::kWrite, dos::kDiskWrite},
                       Fall{dos::Op::kClose, dos::kFileNotOpen}}) {
    EXPECT_EXIT(
        {
          dos::SetFaultHook([f](dos::Op op, std::string_view) {
            return op == f.op ? f.fehler : dos::kOk;
          });
          Woerterbuch wb(800);
          bool geladen = false;
          Lese_Schluessel(wb, "W.KEY", geladen);
        },
        ::testing::ExitedWithCode(f.fehler),
        "Runtime error " + std::to_string(f.fehler) + " ");
  }
}

}  // namespace
