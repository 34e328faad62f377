// Every checked step of a batch run failing in turn, on the second of three
// files, and other programs changing the disk meanwhile: the program ends
// with the failing step's error and report, the first file stays finished,
// the third untouched, and the failing file keeps its old text (or the text
// another program gave it) while the TEMP.PAS of the run is removed.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "batch/stapel.h"
#include "platform/console_signals.h"
#include "platform/dos_error.h"
#include "tests/test_dir.h"

namespace {

// What the failing file's input and TEMP.PAS hold after the end.
// kFremd: what another program put there.
enum class Eingabe { kAlt, kWeg, kFremd };
enum class Arbeit { kKeine, kFremd };

const std::string kFremd = "another program's\r\n";

struct Fall {
  const char* name;
  // Called before each checked operation once the failing file's turn has
  // come; may change the disk as another program would, and gives the error
  // the operation is to fail with (0: none).
  std::function<int(dos::Op, std::string_view, const TestDir&)> stoerung;
  int status;
  const char* wo;
  Eingabe eingabe;
  Arbeit arbeit;
  const char* worte;  // what the report's second line says (a pattern)
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

// Fails the nth operation of the kind op on path (counted from 1).
auto Beim(dos::Op op, std::string path, int nth, int fehler) {
  return [op, path, nth, fehler, gezaehlt = 0](
             dos::Op frage, std::string_view pfad, const TestDir&) mutable {
    if (frage != op || pfad != path) return 0;
    return ++gezaehlt == nth ? fehler : 0;
  };
}

// Fails the flush that closing TEMP.PAS does.
auto BeimLetztenSchreiben() {
  return [geschlossen = false](dos::Op frage, std::string_view pfad,
                               const TestDir&) mutable {
    if (frage == dos::Op::kClose && pfad == "TEMP.PAS") geschlossen = true;
    return geschlossen && frage == dos::Op::kWrite ? dos::kDiskWrite : 0;
  };
}

// Changes the disk right before the operation op, as another program would.
auto Vor(dos::Op op, std::function<void(const TestDir&)> aenderung) {
  return [op, aenderung](dos::Op frage, std::string_view, const TestDir& dir) {
    if (frage == op) aenderung(dir);
    return 0;
  };
}

// When the failing file's turn comes, after the search.
auto VorDemOeffnen(std::function<void(const TestDir&)> aenderung) {
  return Vor(dos::Op::kOpen, std::move(aenderung));
}

// Saves a new text of B.PAS as an editor does: a new file renamed over it.
void Neu_Gespeichert(const TestDir& d) {
  d.Put("B.NEU", kFremd);
  std::filesystem::rename(d.path() + "/B.NEU", d.path() + "/B.PAS");
}

const Fall kFaelle[] = {
    {"InputVanishedAfterTheSearch",
     VorDemOeffnen([](const TestDir& d) {
       std::filesystem::remove(d.path() + "/B.PAS");
     }),
     dos::kFileNotFound, "Open", Eingabe::kWeg, Arbeit::kKeine,
     "B\\.PAS cannot be opened: there is no such file"},
    {"InputPathNotFound", Beim(dos::Op::kOpen, "B.PAS", 1, dos::kPathNotFound),
     dos::kPathNotFound, "Open", Eingabe::kAlt, Arbeit::kKeine,
     "B\\.PAS cannot be opened: its directory does not exist"},
    {"InputAccessDenied", Beim(dos::Op::kOpen, "B.PAS", 1, dos::kAccessDenied),
     dos::kAccessDenied, "Open", Eingabe::kAlt, Arbeit::kKeine,
     "B\\.PAS cannot be opened, or TEMP\\.PAS cannot be created"},
    {"ReadOnlyTempPasIsKept",
     VorDemOeffnen([](const TestDir& d) {
       d.Put("TEMP.PAS", kFremd);
       d.Chmod("TEMP.PAS", 0444);
     }),
     dos::kFileExists, "Open", Eingabe::kAlt, Arbeit::kFremd,
     "TEMP\\.PAS exists already and this program did not make it.*B\\.PAS is unchanged and TEMP\\.PAS untouched"},
    {"TempCannotBeCreated",
     Beim(dos::Op::kCreate, "TEMP.PAS", 1, dos::kAccessDenied),
     dos::kAccessDenied, "Open", Eingabe::kAlt, Arbeit::kKeine,
     "B\\.PAS cannot be opened, or TEMP\\.PAS cannot be created beside it"},
    {"ReadErrorDuringThePass", Beim(dos::Op::kRead, "B.PAS", 2, dos::kDiskRead),
     dos::kDiskRead, "Processfile", Eingabe::kAlt, Arbeit::kKeine,
     "Reading B\\.PAS failed; B\\.PAS is unchanged and the incomplete TEMP\\.PAS was removed"},
    {"DiskFullAtTheFirstWrite",
     Beim(dos::Op::kWrite, "TEMP.PAS", 1, dos::kDiskWrite), dos::kDiskWrite,
     "Zeile_Uebersetzen", Eingabe::kAlt, Arbeit::kKeine,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged and the incomplete TEMP\\.PAS was removed"},
    {"DiskFullAtALaterWrite",
     Beim(dos::Op::kWrite, "TEMP.PAS", 3, dos::kDiskWrite), dos::kDiskWrite,
     "Zeile_Uebersetzen", Eingabe::kAlt, Arbeit::kKeine,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"DiskFullAtTheClose", BeimLetztenSchreiben(), dos::kDiskWrite, "Close",
     Eingabe::kAlt, Arbeit::kKeine,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"InputCloseFails", Beim(dos::Op::kClose, "B.PAS", 1, dos::kDiskRead),
     dos::kDiskRead, "Close", Eingabe::kAlt, Arbeit::kKeine,
     "B\\.PAS is unchanged and the incomplete TEMP\\.PAS was removed"},
    {"InputMadeReadOnlyAfterTheSearch",
     VorDemOeffnen([](const TestDir& d) { d.Chmod("B.PAS", 0444); }),
     dos::kAccessDenied, "Erase", Eingabe::kAlt, Arbeit::kKeine,
     "B\\.PAS is read-only.*B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"EraseFails", Beim(dos::Op::kErase, "B.PAS", 1, dos::kAccessDenied),
     dos::kAccessDenied, "Erase", Eingabe::kAlt, Arbeit::kKeine,
     "B\\.PAS is read-only.*B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"RenameFails", Beim(dos::Op::kRename, "TEMP.PAS", 1, dos::kAccessDenied),
     dos::kAccessDenied, "Rename", Eingabe::kAlt, Arbeit::kKeine,
     "TEMP\\.PAS could not be renamed over B\\.PAS; B\\.PAS is unchanged"},
    {"InputSavedAnewDuringThePass", Vor(dos::Op::kRead, Neu_Gespeichert),
     dos::kSharingViolation, "Rename", Eingabe::kFremd, Arbeit::kKeine,
     "Another program saved, changed or removed B\\.PAS.*TEMP\\.PAS was removed"},
    {"InputWrittenInPlaceRightBeforeTheRename",
     Vor(dos::Op::kRename, [](const TestDir& d) { d.Put("B.PAS", kFremd); }),
     dos::kSharingViolation, "Rename", Eingabe::kFremd, Arbeit::kKeine,
     "Another program saved, changed or removed B\\.PAS"},
    {"InputRemovedDuringThePass",
     Vor(dos::Op::kClose,
         [](const TestDir& d) { std::filesystem::remove(d.path() + "/B.PAS"); }),
     dos::kSharingViolation, "Rename", Eingabe::kWeg, Arbeit::kKeine,
     "Another program saved, changed or removed B\\.PAS"},
};

// Several buffers' worth of lines, so that the pass reads and writes more
// than once; the upper case mode makes the new text differ from the old.
std::string Alter_Text(const char* wort) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += std::string(wort) + " := " + std::to_string(i) + ";\n";
  }
  return text;
}

// Its lines end in LF, as the old text's do.
std::string Neuer_Text(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

class StapelFaultDeathTest : public ::testing::TestWithParam<Fall> {
 protected:
  StapelFaultDeathTest() {
    einst.Bearbeit = 'G';
    einst.Schachtelflag = false;
  }
  ~StapelFaultDeathTest() override { dos::SetFaultHook(nullptr); }

  TestDir dir;
  Einstellungen einst;
  Woerterbuch wb{800};
};

TEST_P(StapelFaultDeathTest, EndsWithTheReportAndLosesNoText) {
  const Fall& f = GetParam();
  const std::string a = Alter_Text("first"), b = Alter_Text("second"),
                    c = Alter_Text("third");
  dir.Put("A.INC", a);
  dir.Put("B.PAS", b);
  dir.Put("C.PAS", c);
  const std::string bericht = "\\[restored\\]\nRuntime error " +
                              std::to_string(f.status) + " at " + f.wo +
                              "\\.\n[^\n]*" + f.worte + "[^\n]*\n$";
  EXPECT_EXIT(
      {
        // Stands for the console's restore, which runs before the report.
        dos::SetExitHook([] { std::fputs("[restored]\n", stderr); });
        bool dran = false;
        auto stoerung = f.stoerung;
        dos::SetFaultHook([&](dos::Op op, std::string_view pfad) {
          dran = dran || (op == dos::Op::kOpen && pfad == "B.PAS");
          return dran ? stoerung(op, pfad, dir) : 0;
        });
        Stapellauf(einst, wb);
      },
      ::testing::ExitedWithCode(f.status), bericht);

  EXPECT_EQ(dir.Get("A.INC"), Neuer_Text(a));
  EXPECT_EQ(dir.Get("C.PAS"), c);
  switch (f.eingabe) {
    case Eingabe::kAlt:
      EXPECT_EQ(dir.Get("B.PAS"), b);
      break;
    case Eingabe::kWeg:
      EXPECT_FALSE(dir.Exists("B.PAS"));
      break;
    case Eingabe::kFremd:
      EXPECT_EQ(dir.Get("B.PAS"), kFremd);
      break;
  }
  switch (f.arbeit) {
    case Arbeit::kKeine:
      EXPECT_FALSE(dir.Exists("TEMP.PAS"));
      break;
    case Arbeit::kFremd:
      EXPECT_EQ(dir.Get("TEMP.PAS"), kFremd);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, StapelFaultDeathTest, ::testing::ValuesIn(kFaelle),
    [](const ::testing::TestParamInfo<Fall>& info) { return info.param.name; });

// A second SIGTERM ends the program at once, without waiting for a safe
// point; between the erase and the rename it must still wait, or the file
// would be left under no name but TEMP.PAS.
TEST(StapelSignalDeathTest, TwoSignalsAtTheRenameLeaveTheFileUnderItsName) {
  TestDir dir;
  dir.Put("A.PAS", "a\n");
  dir.Put("B.PAS", "b\n");
  Einstellungen einst;
  einst.Bearbeit = 'G';
  Woerterbuch wb{800};
  EXPECT_EXIT(
      {
        crt::signals::Install();
        dos::SetFaultHook([](dos::Op op, std::string_view) {
          if (op == dos::Op::kRename) {
            ::raise(SIGTERM);
            ::raise(SIGTERM);
          }
          return 0;
        });
        Stapellauf(einst, wb);
        std::exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(dir.Get("A.PAS"), "A\n");
  EXPECT_EQ(dir.Get("B.PAS"), "b\n");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

}  // namespace
