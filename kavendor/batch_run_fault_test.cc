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

#include "dos/failing_disk_test_util.h"
#include "kavendor/batch_run.h"
#include "kavendor/batch_run_test_util.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "tests/test_dir.h"

namespace {

// What the failing file's input and TEMP.PAS hold after the end.
// kForeign: what another program put there.
enum class Input { kOld, kGone, kForeign };
enum class WorkFile { kNone, kForeign };

const std::string kForeign = "another program's\r\n";

struct Case {
  const char* name;
  // Called before each checked operation once the failing file's turn has
  // come; may change the disk as another program would, and gives the error
  // the operation is to fail with (0: none).
  std::function<int(dos::Op, std::string_view, const TestDir&)> fault;
  int status;
  const char* where_at;
  Input input;
  WorkFile work;
  const char* words;  // what the report's second line says (a pattern)
};

void PrintTo(const Case& f, std::ostream* os) { *os << f.name; }

// Fails the nth operation of the kind op on path (counted from 1).
auto FailAt(dos::Op op, std::string path, int nth, int error) {
  return
      [op, path, nth, error, counted = 0](
          dos::Op asked_op, std::string_view op_path, const TestDir&) mutable {
        if (asked_op != op || op_path != path) return 0;
        return ++counted == nth ? error : 0;
      };
}

// Fails the flush that closing TEMP.PAS does.
auto AtTheLastWrite() {
  return [closed = false](dos::Op asked_op, std::string_view op_path,
                          const TestDir&) mutable {
    if (asked_op == dos::Op::kClose && op_path == "TEMP.PAS") closed = true;
    return closed && asked_op == dos::Op::kWrite ? runtime::kDiskWrite : 0;
  };
}

// Changes the disk right before the operation op, as another program would.
auto BeforeOp(dos::Op op, std::function<void(const TestDir&)> change) {
  return [op, change](dos::Op asked_op, std::string_view, const TestDir& dir) {
    if (asked_op == op) change(dir);
    return 0;
  };
}

// When the failing file's turn comes, after the search.
auto BeforeTheOpen(std::function<void(const TestDir&)> change) {
  return BeforeOp(dos::Op::kOpen, std::move(change));
}

// Saves a new text of B.PAS as an editor does: a new file renamed over it.
void SavedAnew(const TestDir& d) {
  d.Put("B.NEU", kForeign);
  std::filesystem::rename(d.path() + "/B.NEU", d.path() + "/B.PAS");
}

const Case kCases[] = {
    {"InputVanishedAfterTheSearch", BeforeTheOpen([](const TestDir& d) {
       std::filesystem::remove(d.path() + "/B.PAS");
     }),
     runtime::kFileNotFound, "Open", Input::kGone, WorkFile::kNone,
     "B\\.PAS cannot be opened: there is no such file"},
    {"InputPathNotFound",
     FailAt(dos::Op::kOpen, "B.PAS", 1, runtime::kPathNotFound),
     runtime::kPathNotFound, "Open", Input::kOld, WorkFile::kNone,
     "B\\.PAS cannot be opened: its directory does not exist"},
    {"InputAccessDenied",
     FailAt(dos::Op::kOpen, "B.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, "Open", Input::kOld, WorkFile::kNone,
     "B\\.PAS cannot be opened, or TEMP\\.PAS cannot be created"},
    {"ReadOnlyTempPasIsKept", BeforeTheOpen([](const TestDir& d) {
       d.Put("TEMP.PAS", kForeign);
       d.Chmod("TEMP.PAS", 0444);
     }),
     runtime::kFileExists, "Open", Input::kOld, WorkFile::kForeign,
     "TEMP\\.PAS exists already and this program did not make it.*B\\.PAS is "
     "unchanged and TEMP\\.PAS untouched"},
    {"TempCannotBeCreated",
     FailAt(dos::Op::kCreate, "TEMP.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, "Open", Input::kOld, WorkFile::kNone,
     "B\\.PAS cannot be opened, or TEMP\\.PAS cannot be created beside it"},
    {"ReadErrorDuringThePass",
     FailAt(dos::Op::kRead, "B.PAS", 2, runtime::kDiskRead), runtime::kDiskRead,
     "Processfile", Input::kOld, WorkFile::kNone,
     "Reading B\\.PAS failed; B\\.PAS is unchanged and the incomplete "
     "TEMP\\.PAS was removed"},
    {"DiskFullAtTheFirstWrite",
     FailAt(dos::Op::kWrite, "TEMP.PAS", 1, runtime::kDiskWrite),
     runtime::kDiskWrite, "Zeile_Uebersetzen", Input::kOld, WorkFile::kNone,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged and the incomplete "
     "TEMP\\.PAS was removed"},
    {"DiskFullAtALaterWrite",
     FailAt(dos::Op::kWrite, "TEMP.PAS", 3, runtime::kDiskWrite),
     runtime::kDiskWrite, "Zeile_Uebersetzen", Input::kOld, WorkFile::kNone,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"DiskFullAtTheClose", AtTheLastWrite(), runtime::kDiskWrite, "Close",
     Input::kOld, WorkFile::kNone,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"AttributesCannotBeGiven",
     FailAt(dos::Op::kAttributes, "TEMP.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, "Close", Input::kOld, WorkFile::kNone,
     "TEMP\\.PAS could not be given the permissions, extended attributes or "
     "ACL of B\\.PAS; B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"InputCloseFails", FailAt(dos::Op::kClose, "B.PAS", 1, runtime::kDiskRead),
     runtime::kDiskRead, "Close", Input::kOld, WorkFile::kNone,
     "B\\.PAS is unchanged and the incomplete TEMP\\.PAS was removed"},
    {"InputMadeReadOnlyAfterTheSearch",
     BeforeTheOpen([](const TestDir& d) { d.Chmod("B.PAS", 0444); }),
     runtime::kAccessDenied, "Erase", Input::kOld, WorkFile::kNone,
     "B\\.PAS is read-only.*B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"EraseFails", FailAt(dos::Op::kErase, "B.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, "Erase", Input::kOld, WorkFile::kNone,
     "B\\.PAS is read-only.*B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"RenameFails",
     FailAt(dos::Op::kRename, "TEMP.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, "Rename", Input::kOld, WorkFile::kNone,
     "TEMP\\.PAS could not be renamed over B\\.PAS; B\\.PAS is unchanged"},
    {"InputSavedAnewDuringThePass", BeforeOp(dos::Op::kRead, SavedAnew),
     runtime::kSharingViolation, "Rename", Input::kForeign, WorkFile::kNone,
     "Another program saved, changed or removed B\\.PAS.*TEMP\\.PAS was "
     "removed"},
    {"InputWrittenInPlaceRightBeforeTheRename",
     BeforeOp(dos::Op::kRename,
              [](const TestDir& d) { d.Put("B.PAS", kForeign); }),
     runtime::kSharingViolation, "Rename", Input::kForeign, WorkFile::kNone,
     "Another program saved, changed or removed B\\.PAS"},
    {"InputRemovedDuringThePass",
     BeforeOp(dos::Op::kClose,
              [](const TestDir& d) {
                std::filesystem::remove(d.path() + "/B.PAS");
              }),
     runtime::kSharingViolation, "Rename", Input::kGone, WorkFile::kNone,
     "Another program saved, changed or removed B\\.PAS"},
};

// Several buffers' worth of lines, so that the pass reads and writes more
// than once; the upper case mode makes the new text differ from the old.
std::string OldText(const char* word) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += std::string(word) + " := " + std::to_string(i) + ";\n";
  }
  return text;
}

// Its lines end in LF, as the old text's do.
std::string NewText(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

class BatchRunFaultDeathTest : public ::testing::TestWithParam<Case> {
 protected:
  BatchRunFaultDeathTest() {
    settings.case_mode = CaseMode::kUpper;
    settings.indent = false;
  }

  TestDir dir;
  Settings settings;
  Dictionary dictionary{800};
};

TEST_P(BatchRunFaultDeathTest, EndsWithTheReportAndLosesNoText) {
  const Case& f = GetParam();
  const std::string a = OldText("first"), b = OldText("second"),
                    c = OldText("third");
  dir.Put("A.INC", a);
  dir.Put("B.PAS", b);
  dir.Put("C.PAS", c);
  const std::string report = "\\[restored\\]\nRuntime error " +
                             std::to_string(f.status) + " at " + f.where_at +
                             "\\.\n[^\n]*" + f.words + "[^\n]*\n$";
  EXPECT_EXIT(
      {
        // Stands for the console's restore, which runs before the report.
        runtime::SetExitHook([] { std::fputs("[restored]\n", stderr); });
        bool reached = false;
        auto fault = f.fault;
        dos::testing::FailingDisk disk(
            [&](dos::Op op, std::string_view op_path) {
              reached = reached || (op == dos::Op::kOpen && op_path == "B.PAS");
              return reached ? fault(op, op_path, dir) : 0;
            });
        RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
      },
      ::testing::ExitedWithCode(f.status), report);

  EXPECT_EQ(dir.Get("A.INC"), NewText(a));
  EXPECT_EQ(dir.Get("C.PAS"), c);
  switch (f.input) {
    case Input::kOld:
      EXPECT_EQ(dir.Get("B.PAS"), b);
      break;
    case Input::kGone:
      EXPECT_FALSE(dir.Exists("B.PAS"));
      break;
    case Input::kForeign:
      EXPECT_EQ(dir.Get("B.PAS"), kForeign);
      break;
  }
  switch (f.work) {
    case WorkFile::kNone:
      EXPECT_FALSE(dir.Exists("TEMP.PAS"));
      break;
    case WorkFile::kForeign:
      EXPECT_EQ(dir.Get("TEMP.PAS"), kForeign);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, BatchRunFaultDeathTest,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

// A second SIGTERM ends the program at once, without waiting for a safe
// point; between the erase and the rename it must still wait, or the file
// would be left under no name but TEMP.PAS.
TEST(BatchRunSignalDeathTest, TwoSignalsAtTheRenameLeaveTheFileUnderItsName) {
  TestDir dir;
  dir.Put("A.PAS", "a\n");
  dir.Put("B.PAS", "b\n");
  Settings settings;
  settings.case_mode = CaseMode::kUpper;
  Dictionary dictionary{800};
  EXPECT_EXIT(
      {
        runtime::signals::Install();
        dos::testing::FailingDisk disk([](dos::Op op, std::string_view) {
          if (op == dos::Op::kRename) {
            ::raise(SIGTERM);
            ::raise(SIGTERM);
          }
          return 0;
        });
        RunOrEnd(settings, dictionary, DefaultBatchOptions(disk));
        std::exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(dir.Get("A.PAS"), "A\n");
  EXPECT_EQ(dir.Get("B.PAS"), "b\n");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

}  // namespace
