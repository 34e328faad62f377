#include "rewrite/source_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "dos/failing_disk_test_util.h"
#include "rewrite/made_ahead.h"
#include "rewrite/rewrite_advice.h"
#include "rewrite/text_transform.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "tests/test_dir.h"

namespace {

TEST(WorkFileTest, ANameIsTheWorkFileWhateverTheCaseOfItsLetters) {
  const struct {
    const char* name;
    bool work_file;
  } cases[] = {
      {"TEMP.PAS", true},  {"temp.pas", true},   {"Temp.Pas", true},
      {"TEMP.PA", false},  {"TEMP.PASX", false}, {"ATEMP.PAS", false},
      {"TEMP_PAS", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rewrite::IsWorkFileName(c.name), c.work_file) << c.name;
  }
}

// Every checked step of a rewrite failing in turn, and other programs
// changing the disk meanwhile, for a source streamed through TEMP.PAS, for
// one read and rewritten ahead in memory and then committed, and for one
// whose new text was written ahead into its work file without a name: every
// way ends with the same status and report, and the source keeps its old
// text (or the text another program gave it) while the work file is
// removed.

// What the source and TEMP.PAS hold after the rewrite.  kForeign: what
// another program put there.
enum class Input { kNew, kOld, kGone, kForeign };
enum class WorkFile { kNone, kForeign };

const std::string kForeign = "another program's\r\n";

struct Case {
  const char* name;
  // Asked before each checked operation; may change the disk as another
  // program would, and gives the error the operation is to fail with (0:
  // none).
  std::function<int(dos::Op, std::string_view, const TestDir&)> fault;
  int status;
  std::string_view step;
  Input input;
  WorkFile work;
  const char* words;  // what the report's second line says (a pattern)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Fails the nth operation of the kind op on path (counted from 1).
auto FailAt(dos::Op op, std::string path, int nth, int error) {
  return
      [op, path, nth, error, counted = 0](
          dos::Op asked, std::string_view asked_path, const TestDir&) mutable {
        if (asked != op || asked_path != path) return 0;
        return ++counted == nth ? error : 0;
      };
}

// Fails the writes from the close of TEMP.PAS on: its last flush.
auto AtTheLastWrite() {
  return [closed = false](dos::Op asked, std::string_view path,
                          const TestDir&) mutable {
    if (asked == dos::Op::kClose && path == "TEMP.PAS") closed = true;
    return closed && asked == dos::Op::kWrite ? runtime::kDiskWrite : 0;
  };
}

// Changes the disk right before each operation op, as another program would.
auto BeforeOp(dos::Op op, std::function<void(const TestDir&)> change) {
  return [op, change](dos::Op asked, std::string_view, const TestDir& dir) {
    if (asked == op) change(dir);
    return 0;
  };
}

// Saves a new text of B.PAS as an editor does: a new file renamed over it.
void SavedAnew(const TestDir& d) {
  d.Put("B.NEU", kForeign);
  std::filesystem::rename(d.path() + "/B.NEU", d.path() + "/B.PAS");
}

const Case kCases[] = {
    {"NoFault", FailAt(dos::Op::kOpen, "", 1, 0), 0, "", Input::kNew,
     WorkFile::kNone, ""},
    {"InputGoneBeforeTheOpen",
     BeforeOp(dos::Op::kOpen,
              [](const TestDir& d) {
                std::filesystem::remove(d.path() + "/B.PAS");
              }),
     runtime::kFileNotFound, runtime::steps::kOpen, Input::kGone,
     WorkFile::kNone, "B\\.PAS cannot be opened: there is no such file"},
    {"InputPathNotFound",
     FailAt(dos::Op::kOpen, "B.PAS", 1, runtime::kPathNotFound),
     runtime::kPathNotFound, runtime::steps::kOpen, Input::kOld,
     WorkFile::kNone, "B\\.PAS cannot be opened: its directory does not exist"},
    {"InputAccessDenied",
     FailAt(dos::Op::kOpen, "B.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, runtime::steps::kOpen, Input::kOld,
     WorkFile::kNone,
     "B\\.PAS cannot be opened, or TEMP\\.PAS cannot be created"},
    {"ReadOnlyTempPasIsKept",
     BeforeOp(dos::Op::kOpen,
              [](const TestDir& d) {
                if (d.Exists("TEMP.PAS")) return;
                d.Put("TEMP.PAS", kForeign);
                d.Chmod("TEMP.PAS", 0444);
              }),
     runtime::kFileExists, runtime::steps::kOpen, Input::kOld,
     WorkFile::kForeign,
     "TEMP\\.PAS exists already and this program did not make it.*B\\.PAS is "
     "unchanged and TEMP\\.PAS untouched"},
    {"TempCannotBeCreated",
     FailAt(dos::Op::kCreate, "TEMP.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, runtime::steps::kOpen, Input::kOld,
     WorkFile::kNone,
     "B\\.PAS cannot be opened, or TEMP\\.PAS cannot be created beside it"},
    {"ReadErrorAfterTheFirstRead",
     FailAt(dos::Op::kRead, "B.PAS", 2, runtime::kDiskRead), runtime::kDiskRead,
     runtime::steps::kProcessFile, Input::kOld, WorkFile::kNone,
     "Reading B\\.PAS failed; B\\.PAS is unchanged and the incomplete "
     "TEMP\\.PAS was removed"},
    {"DiskFullAtTheFirstWrite",
     FailAt(dos::Op::kWrite, "TEMP.PAS", 1, runtime::kDiskWrite),
     runtime::kDiskWrite, runtime::steps::kTranslateLine, Input::kOld,
     WorkFile::kNone,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged and the incomplete "
     "TEMP\\.PAS was removed"},
    {"DiskFullAtALaterWrite",
     FailAt(dos::Op::kWrite, "TEMP.PAS", 3, runtime::kDiskWrite),
     runtime::kDiskWrite, runtime::steps::kTranslateLine, Input::kOld,
     WorkFile::kNone, "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"DiskFullAtTheClose", AtTheLastWrite(), runtime::kDiskWrite,
     runtime::steps::kClose, Input::kOld, WorkFile::kNone,
     "Writing TEMP\\.PAS failed.*B\\.PAS is unchanged"},
    {"AttributesCannotBeGiven",
     FailAt(dos::Op::kAttributes, "TEMP.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, runtime::steps::kClose, Input::kOld,
     WorkFile::kNone,
     "TEMP\\.PAS could not be given the permissions, extended attributes or "
     "ACL of B\\.PAS; B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"InputCloseFails", FailAt(dos::Op::kClose, "B.PAS", 1, runtime::kDiskRead),
     runtime::kDiskRead, runtime::steps::kClose, Input::kOld, WorkFile::kNone,
     "B\\.PAS is unchanged and the incomplete TEMP\\.PAS was removed"},
    {"InputMadeReadOnlyBeforeTheOpen",
     BeforeOp(dos::Op::kOpen, [](const TestDir& d) { d.Chmod("B.PAS", 0444); }),
     runtime::kAccessDenied, runtime::steps::kErase, Input::kOld,
     WorkFile::kNone,
     "B\\.PAS is read-only.*B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"EraseFails", FailAt(dos::Op::kErase, "B.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, runtime::steps::kErase, Input::kOld,
     WorkFile::kNone,
     "B\\.PAS is read-only.*B\\.PAS is unchanged and TEMP\\.PAS was removed"},
    {"RenameFails",
     FailAt(dos::Op::kRename, "TEMP.PAS", 1, runtime::kAccessDenied),
     runtime::kAccessDenied, runtime::steps::kRename, Input::kOld,
     WorkFile::kNone,
     "TEMP\\.PAS could not be renamed over B\\.PAS; B\\.PAS is unchanged"},
    {"InputSavedAnewWhileRead", BeforeOp(dos::Op::kRead, SavedAnew),
     runtime::kSharingViolation, runtime::steps::kRename, Input::kForeign,
     WorkFile::kNone,
     "Another program saved, changed or removed B\\.PAS.*TEMP\\.PAS was "
     "removed"},
    {"InputWrittenInPlaceRightBeforeTheRename",
     BeforeOp(dos::Op::kRename,
              [](const TestDir& d) { d.Put("B.PAS", kForeign); }),
     runtime::kSharingViolation, runtime::steps::kRename, Input::kForeign,
     WorkFile::kNone, "Another program saved, changed or removed B\\.PAS"},
    {"InputRemovedOnceRead",
     BeforeOp(dos::Op::kClose,
              [](const TestDir& d) {
                std::filesystem::remove(d.path() + "/B.PAS");
              }),
     runtime::kSharingViolation, runtime::steps::kRename, Input::kGone,
     WorkFile::kNone, "Another program saved, changed or removed B\\.PAS"},
};

// Several buffers' worth of lines, so that the text is read and written in
// more than one piece; the upper case mode makes the new text differ.
std::string OldText() {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "second := " + std::to_string(i) + ";\n";
  return text;
}

std::string NewText(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

enum class Way { kStreamed, kMadeAhead, kWrittenAhead };

const char* NameOf(Way way) {
  switch (way) {
    case Way::kStreamed:
      return "Streamed";
    case Way::kMadeAhead:
      return "MadeAhead";
    case Way::kWrittenAhead:
      return "WrittenAhead";
  }
  return "";
}

void PrintTo(Way way, std::ostream* os) { *os << NameOf(way); }

class SourceRewriteFaultTest
    : public ::testing::TestWithParam<std::tuple<Case, Way>> {
 protected:
  SourceRewriteFaultTest() {
    settings.case_mode = engine::CaseMode::kUpper;
    settings.indent = false;
  }

  // B.PAS rewritten the way asked for, through disk.
  runtime::Status Rewrite(Way way, dos::Disk& disk) {
    const rewrite::LinePassTransform transform(settings, key_index);
    rewrite::SourceRewrite rewrite(disk);
    if (way == Way::kStreamed) {
      return rewrite::RewriteStreaming(rewrite, "B.PAS", transform, {});
    }
    // As a worker of the read-ahead makes it, into a room of its own, or
    // into its work file.
    rewrite::TextMadeAhead made;
    std::string room(4 * OldText().size(), '\0');
    const rewrite::Loading loading{.disk = &disk,
                                   .rewrites = true,
                                   .write_ahead = way == Way::kWrittenAhead};
    EXPECT_TRUE(rewrite::LoadSource("B.PAS", room, loading, made));
    bool changed = false;
    if (rewrite::FailureOf(made).ok() &&
        (!loading.write_ahead ||
         rewrite::WriteAhead(transform, loading, made, changed) !=
             rewrite::WrittenAhead::kWritten)) {
      EXPECT_TRUE(rewrite::MakeNewText(
          transform, std::span(room).subspan(made.text.size()), made));
    }
    if (made.written_ahead &&
        made.failed_at == rewrite::TextMadeAhead::Part::kNone) {
      EXPECT_TRUE(changed);
    }
    return rewrite::CommitMadeAhead(rewrite, made, {});
  }

  TestDir dir;
  engine::Settings settings;
  const dictionary::Dictionary dictionary{800};
  const dictionary::KeyIndex key_index{dictionary};
};

TEST_P(SourceRewriteFaultTest, FailsAtTheStepAndLosesNoText) {
  const auto& [c, way] = GetParam();
  const std::string old = OldText();
  dir.Put("B.PAS", old);
  auto fault = c.fault;
  dos::testing::FailingDisk disk(
      [&](dos::Op op, std::string_view path) { return fault(op, path, dir); });
  runtime::Status status = Rewrite(way, disk);
  EXPECT_EQ(status.code(), c.status);
  EXPECT_EQ(status.step(), c.step);
  if (!status.ok()) {
    const std::string report = runtime::ReportOf(
        std::move(status).About("B.PAS", rewrite::RewriteAdvice(), "TEMP.PAS"));
    EXPECT_TRUE(std::regex_search(
        report,
        std::regex("^Runtime error " + std::to_string(c.status) + " at " +
                   std::string(c.step) + "\\.\n[^\n]*" + c.words)))
        << report;
  }
  switch (c.input) {
    case Input::kNew:
      EXPECT_EQ(dir.Get("B.PAS"), NewText(old));
      break;
    case Input::kOld:
      EXPECT_EQ(dir.Get("B.PAS"), old);
      break;
    case Input::kGone:
      EXPECT_FALSE(dir.Exists("B.PAS"));
      break;
    case Input::kForeign:
      EXPECT_EQ(dir.Get("B.PAS"), kForeign);
      break;
  }
  switch (c.work) {
    case WorkFile::kNone:
      EXPECT_FALSE(dir.Exists("TEMP.PAS"));
      break;
    case WorkFile::kForeign:
      EXPECT_EQ(dir.Get("TEMP.PAS"), kForeign);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, SourceRewriteFaultTest,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(Way::kStreamed, Way::kMadeAhead,
                                         Way::kWrittenAhead)),
    [](const ::testing::TestParamInfo<std::tuple<Case, Way>>& info) {
      return std::string(std::get<0>(info.param).name) +
             NameOf(std::get<1>(info.param));
    });

}  // namespace
