// A batch run of one file after another failing on the second of three
// files, at its opening, in its pass and at its commit (every step of a
// rewrite fails in turn in rewrite/source_rewrite_test.cc): the program ends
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

namespace kavendor {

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

const Case kCases[] = {
    {"InputVanishedAfterTheSearch", BeforeTheOpen([](const TestDir& d) {
       std::filesystem::remove(d.path() + "/B.PAS");
     }),
     runtime::kFileNotFound, "Open", Input::kGone, WorkFile::kNone,
     "B\\.PAS cannot be opened: there is no such file"},
    {"DiskFullAtALaterWrite",
     FailAt(dos::Op::kWrite, "TEMP.PAS", 3, runtime::kDiskWrite),
     runtime::kDiskWrite, "Zeile_Uebersetzen", Input::kOld, WorkFile::kNone,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"InputWrittenInPlaceRightBeforeTheRename",
     BeforeOp(dos::Op::kRename,
              [](const TestDir& d) { d.Put("B.PAS", kForeign); }),
     runtime::kSharingViolation, "Rename", Input::kForeign, WorkFile::kNone,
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
    settings.case_mode = engine::CaseMode::kUpper;
    settings.indent = false;
  }

  TestDir dir;
  engine::Settings settings;
  dictionary::Dictionary dictionary{800};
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
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  dictionary::Dictionary dictionary{800};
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

}  // namespace kavendor
