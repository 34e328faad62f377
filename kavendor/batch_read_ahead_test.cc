// The run with workers reading ahead against the run of one file after
// another: the same files and the same screen, and a failure at a file,
// whether a worker or the committing thread meets it, ends the run there
// with its report, the files before it finished and those behind it
// untouched however far the workers had read (what each step's failure
// reports is rewrite/source_rewrite_test.cc's).
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/failing_disk_test_util.h"
#include "kavendor/batch_run.h"
#include "kavendor/batch_run_test_util.h"
#include "runtime/errors.h"
#include "runtime/signals.h"
#include "tests/sanitizers.h"
#include "tests/test_dir.h"

namespace kavendor {

namespace {

constexpr std::size_t kBudget = 64 << 10;

engine::Settings Formatting() {
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  settings.compact = true;
  return settings;
}

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Files of every kind the run meets: line ends of both kinds, text behind
// "END." and behind a Ctrl-Z, an empty file, files larger than half the
// budget (left to the committing thread), a file whose new text is much
// longer than the old (deep nesting of short lines), a link to another
// source of the run, names differing only in case, and enough small files
// that the workers run ahead.
void FillDirectory(const TestDir& d) {
  d.Put("A.INC", "begin\r\nx:=1;\r\nend;\r\n");
  d.Put("B.PAS", "program p;\nbegin\n  writeln('x');\nend.\nrest\n");
  d.Put("C.PAS", "a\r\nb\x1Arest\r\n");
  d.Put("D.PAS", "");
  d.Put("E.PAS", Lines("if a then begin b := 'text'; end;\r\n", 4000));
  d.Put("F.PAS", Lines("begin\r\n", 200) + Lines("x\r\n", 3000));
  d.Put("e.pas", "lower case twin\r\n");
  for (int i = 0; i < 40; ++i) {
    d.Put("S" + std::to_string(100 + i) + ".PAS",
          Lines("procedure p" + std::to_string(i) + "; begin end;\n", i * 20));
  }
  std::filesystem::create_symlink("A.INC", d.path() + "/Z.PAS");
}

// count small files behind the others of a test, all with text.
std::vector<std::string> PutSmallFiles(const TestDir& d, int count,
                                       const std::string& text) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.push_back("C" + std::to_string(100 + i) + ".PAS");
    d.Put(names.back(), text);
  }
  return names;
}

void ExpectEach(const TestDir& d, const std::vector<std::string>& names,
                const std::string& text) {
  for (const std::string& name : names) EXPECT_EQ(d.Get(name), text) << name;
}

std::vector<std::string> Screen() {
  std::vector<std::string> rows;
  for (int y = 1; y <= console::kRowCount; ++y) {
    rows.push_back(console::ScreenRow(y));
  }
  return rows;
}

struct Outcome {
  std::vector<std::string> files;
  std::vector<std::string> screen;
};

Outcome RunIn(const BatchOptions& options) {
  TestDir d;
  FillDirectory(d);
  console::ClrScr();
  RunOrEnd(Formatting(), dictionary::Dictionary{800}, options);
  Outcome o;
  for (const auto& e : std::filesystem::directory_iterator(d.path())) {
    o.files.push_back(e.path().filename().string() + "=" +
                      TestDir::Read(e.path().string()));
  }
  std::sort(o.files.begin(), o.files.end());
  o.screen = Screen();
  return o;
}

TEST(BatchReadAheadTest, GivesWhatOneFileAfterAnotherGives) {
  const Outcome one_by_one = RunIn(BatchOptions{});
  for (const BatchOptions& options :
       {BatchOptions{1, kBudget, false}, BatchOptions{3, kBudget, true},
        BatchOptions{3, 4 << 20, false}}) {
    const Outcome read_ahead = RunIn(options);
    EXPECT_EQ(read_ahead.files, one_by_one.files) << options.workers;
    EXPECT_EQ(read_ahead.screen, one_by_one.screen) << options.workers;
  }
  // The run did change the files, and the screen shows the last one.
  EXPECT_EQ(one_by_one.files.front().substr(0, 12), "A.INC=BEGIN\r");
  bool last_shown = false;
  for (const std::string& row : one_by_one.screen) {
    last_shown = last_shown || row.find("Bearbeite : e.pas") == 0;
  }
  EXPECT_TRUE(last_shown);
}

// Fails the nth operation op on path, or changes the disk first.
struct Fault {
  dos::Op op;
  const char* path;
  int nth;
  int error;
  void (*change)(const TestDir&);
};

struct FailureCase {
  const char* name;
  Fault fault;
  int status;
  const char* report;
  std::string b_after;  // what B.PAS holds after the end
};

const std::string kOld = Lines("second := 1;\n", 3000);
const std::string kForeign = "another program's\r\n";

void PrintTo(const FailureCase& f, std::ostream* os) { *os << f.name; }

class BatchReadAheadDeathTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  TestDir dir;
};

const FailureCase kFailures[] = {
    // Met by a worker.
    {"OpenFails",
     {dos::Op::kOpen, "B.PAS", 1, runtime::kAccessDenied, nullptr},
     runtime::kAccessDenied,
     "Runtime error [0-9]+ at Open\\.",
     kOld},
    {"ReadFailsDuringThePass",
     {dos::Op::kRead, "B.PAS", 2, runtime::kDiskRead, nullptr},
     runtime::kDiskRead,
     "Runtime error [0-9]+ at Processfile\\.",
     kOld},
    // Met by the committing thread.
    {"InputChangedAfterItWasRead",
     {dos::Op::kErase, "B.PAS", 1, 0,
      [](const TestDir& d) { d.Put("B.PAS", kForeign); }},
     runtime::kSharingViolation,
     "Runtime error [0-9]+ at Rename\\.",
     kForeign},
};

TEST_P(BatchReadAheadDeathTest, EndsAtTheFailingFile) {
  const FailureCase& f = GetParam();
  const std::string a = "first := 1;\n";
  dir.Put("A.INC", a);
  dir.Put("B.PAS", kOld);
  std::vector<std::string> behind;
  for (int i = 0; i < 20; ++i) {
    behind.push_back("C" + std::to_string(10 + i) + ".PAS");
    dir.Put(behind.back(), "third := 1;\n");
  }
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  settings.indent = false;
  EXPECT_EXIT(
      {
        runtime::ReportOutOfMemory();
        int counted = 0;
        dos::testing::FailingDisk disk([&](dos::Op op, std::string_view path) {
          if (op != f.fault.op || path != f.fault.path) return 0;
          if (++counted != f.fault.nth) return 0;
          if (f.fault.change) f.fault.change(dir);
          return f.fault.error;
        });
        RunOrEnd(settings, dictionary::Dictionary{800},
                 BatchOptions{3, 1 << 20, true, &disk});
        std::exit(0);
      },
      ::testing::ExitedWithCode(f.status), f.report);
  EXPECT_EQ(dir.Get("A.INC"), "FIRST := 1;\n");
  EXPECT_EQ(dir.Get("B.PAS"), f.b_after);
  for (const std::string& name : behind) {
    EXPECT_EQ(dir.Get(name), "third := 1;\n") << name;
  }
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

INSTANTIATE_TEST_SUITE_P(AtEachSide, BatchReadAheadDeathTest,
                         ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& i) {
                           return i.param.name;
                         });

// A file larger than half the budget is not read ahead: the committing
// thread reads it at its turn, once the file before it is in place, while
// the files around it are read ahead; it comes out as the others do.
TEST(BatchReadAheadTest, AFileLargerThanHalfTheBudgetIsReadAtItsTurn) {
  TestDir dir;
  dir.Put("A.INC", "first := 1;\n");
  dir.Put("B.PAS", kOld);  // 39,000 bytes
  dir.Put("C.PAS", "third := 1;\n");
  int renames = 0;
  int renames_before_b_is_read = -1;
  dos::testing::FailingDisk disk([&](dos::Op op, std::string_view path) {
    if (op == dos::Op::kRename) ++renames;
    if (op == dos::Op::kRead && path == "B.PAS" &&
        renames_before_b_is_read < 0) {
      renames_before_b_is_read = renames;
    }
    return 0;
  });
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  settings.indent = false;
  RunOrEnd(settings, dictionary::Dictionary{800},
           BatchOptions{3, 64 << 10, false, &disk});
  EXPECT_EQ(renames_before_b_is_read, 1);
  EXPECT_EQ(dir.Get("A.INC"), "FIRST := 1;\n");
  EXPECT_EQ(dir.Get("B.PAS"), Lines("SECOND := 1;\n", 3000));
  EXPECT_EQ(dir.Get("C.PAS"), "THIRD := 1;\n");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// Each source read ahead keeps a descriptor until its turn comes, and each
// one replaced waits for its close: however many small files fit the
// budget, the run keeps to a low limit of open descriptors.
TEST(BatchReadAheadDeathTest, KeepsWithinTheLimitOfOpenDescriptors) {
  TestDir dir;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("C" + std::to_string(100 + i) + ".PAS");
    dir.Put(names.back(), "third := 1;\n");
  }
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  EXPECT_EXIT(
      {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 64;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) std::exit(120);
        RunOrEnd(settings, dictionary::Dictionary{800},
                 BatchOptions{3, 1 << 20, true});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  for (const std::string& name : names) {
    EXPECT_EQ(dir.Get(name), "THIRD := 1;\n") << name;
  }
}

// A break asked for while a file is committed ends the run behind it, with
// the workers stopped before the program ends.
TEST(BatchReadAheadSignalDeathTest, ABreakEndsTheRunBetweenTwoFiles) {
  TestDir dir;
  dir.Put("A.INC", "first := 1;\n");
  for (int i = 0; i < 20; ++i) {
    dir.Put("C" + std::to_string(10 + i) + ".PAS", "third := 1;\n");
  }
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  settings.indent = false;
  EXPECT_EXIT(
      {
        runtime::signals::Install();
        dos::testing::FailingDisk disk([](dos::Op op, std::string_view path) {
          if (op == dos::Op::kRename && path == "TEMP.PAS") ::raise(SIGTERM);
          return 0;
        });
        RunOrEnd(settings, dictionary::Dictionary{800},
                 BatchOptions{3, 1 << 20, true, &disk});
        std::exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(dir.Get("A.INC"), "FIRST := 1;\n");
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(dir.Get("C" + std::to_string(10 + i) + ".PAS"), "third := 1;\n");
  }
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// An allocation that fails on a worker leaves its file to the committing
// thread, which needs less memory for it: the run goes on and the file is
// rewritten.
TEST(BatchReadAheadDeathTest, MemoryRunningOutOnAWorkerLeavesTheFile) {
  TestDir dir;
  dir.Put("A.INC", "first := 1;\n");
  dir.Put("B.PAS", kOld);
  const auto behind = PutSmallFiles(dir, 20, "third := 1;\n");
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  settings.indent = false;
  EXPECT_EXIT(
      {
        runtime::ReportOutOfMemory();
        // What operator new does when an allocation fails: it calls the
        // handler the program installed.  Only the first read of B.PAS,
        // which a worker makes, fails so.
        int reads = 0;
        dos::testing::FailingDisk disk([&](dos::Op op, std::string_view path) {
          if (op == dos::Op::kRead && path == "B.PAS" && ++reads == 1) {
            std::get_new_handler()();
          }
          return 0;
        });
        RunOrEnd(settings, dictionary::Dictionary{800},
                 BatchOptions{3, 1 << 20, true, &disk});
        std::exit(reads > 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Get("B.PAS"), Lines("SECOND := 1;\n", 3000));
  ExpectEach(dir, behind, "THIRD := 1;\n");
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// Whether a worker or the closing thread runs, as they are named.
bool RunThreadsRun() {
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "read-ahead" || name == "close") return true;
  }
  return false;
}

// What exit() destroys that was made during the run (a function's static
// first built on a worker, say) is destroyed before what was made earlier:
// an exit handler registered during the run stands for it.
void FailAtExitIfOtherThreadsRun() {
  std::atexit([] {
    if (RunThreadsRun()) {
      std::fputs("threads still run at exit\n", stderr);
      std::_Exit(99);
    }
  });
}

// However the run ends, no worker and no closing thread runs on while the
// program ends.  The files have text behind a Ctrl-Z, which workers copy,
// and are enough that the workers are still reading when the run ends.
TEST(BatchReadAheadDeathTest, WorkersStopBeforeAnythingIsDestroyed) {
  TestDir dir;
  PutSmallFiles(dir, 2000, "third := 1;\r\n\x1A\x1A\x1Atext behind\r\n");
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  struct Ending {
    const char* name;
    int error;  // 0: a break
    int status;
  };
  for (const Ending& end : {Ending{"fatal error", runtime::kDiskWrite, 101},
                            Ending{"break", 0, 128 + SIGTERM}}) {
    SCOPED_TRACE(end.name);
    EXPECT_EXIT(
        {
          runtime::signals::Install();
          int renames = 0;
          dos::testing::FailingDisk disk(
              [&](dos::Op op, std::string_view path) {
                if (op != dos::Op::kRename || path != "TEMP.PAS") return 0;
                if (++renames != 3) return 0;
                FailAtExitIfOtherThreadsRun();
                if (end.error == 0) ::raise(SIGTERM);
                return end.error;
              });
          RunOrEnd(settings, dictionary::Dictionary{800},
                   BatchOptions{3, 1 << 20, true, &disk});
          std::exit(0);
        },
        ::testing::ExitedWithCode(end.status), "");
    EXPECT_FALSE(dir.Exists("TEMP.PAS"));
  }
}

// Threads the system refuses to make (a process limit, an address space
// too small for their stacks) mean fewer workers, down to none: the run
// goes on and gives what one file after another gives.
TEST(BatchReadAheadDeathTest, ThreadsThatCannotBeMadeMeanFewerWorkers) {
  TestDir dir;
  const auto names = PutSmallFiles(dir, 30, "third := 1;\n");
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  EXPECT_EXIT(
      {
        // Stacks larger than any machine's memory: every thread is refused.
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        if (pthread_setattr_default_np(&huge) != 0) std::exit(120);
        RunOrEnd(settings, dictionary::Dictionary{800},
                 BatchOptions{3, 1 << 20, true});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ExpectEach(dir, names, "THIRD := 1;\n");
}

std::size_t OpenDescriptorsNow() {
  std::size_t open = 0;
  for ([[maybe_unused]] const auto& fd :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    ++open;
  }
  return open - 1;  // the iterator's own
}

// At every limit of open files at which one file after another finishes,
// the run with workers finishes too: the read-ahead and the closing thread
// take only what the committing thread does not need.
TEST(BatchReadAheadDeathTest, FinishesAtEveryLimitOneFileAfterAnotherDoes) {
  TestDir dir;
  engine::Settings settings;
  settings.case_mode = engine::CaseMode::kUpper;
  const auto run_with = [&](std::size_t extra, const BatchOptions& options) {
    const auto names = PutSmallFiles(dir, 40, "third := 1;\n");
    EXPECT_EXIT(
        {
          rlimit limit{};
          limit.rlim_cur = limit.rlim_max = OpenDescriptorsNow() + extra;
          if (setrlimit(RLIMIT_NOFILE, &limit) != 0) std::exit(120);
          RunOrEnd(settings, dictionary::Dictionary{800}, options);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ExpectEach(dir, names, "THIRD := 1;\n");
  };
  // The fewest descriptors beside those open that one file after another
  // needs: its source, TEMP.PAS and the flush's directory; under the
  // sanitizers two more, for the pipe through which their check of a
  // virtual call now and then finds out whether memory can be read.
  constexpr std::size_t kFewest = kSanitized ? 5 : 3;
  for (std::size_t extra = kFewest; extra <= kFewest + 12; ++extra) {
    SCOPED_TRACE(extra);
    run_with(extra, BatchOptions{});
    run_with(extra, BatchOptions{3, 1 << 20, true});
  }
}

}  // namespace

}  // namespace kavendor
