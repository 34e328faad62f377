// A disk that fails an operation makes it fail before it touches anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dos/failing_disk_test_util.h"
#include "dos/files.h"
#include "dos/scratch_dir_test_util.h"
#include "dos/text_file.h"
#include "runtime/errors.h"

namespace dos {

using runtime::kDiskWrite;
using runtime::kOk;
namespace {

class DiskTest : public testing::ScratchDir {
 protected:
  // Fails every operation of the kind op with code and records what it was
  // asked about.
  void FailAll(Op op, int code) {
    disk_.SetRule([this, op, code](Op asked, std::string_view path) {
      asked_.emplace_back(path);
      return asked == op ? code : kOk;
    });
  }

  testing::FailingDisk disk_;
  std::vector<std::string> asked_;
};

struct Case {
  const char* what;
  Op op;
  std::function<int()> run;
  const char* asked_path;
};

TEST_F(DiskTest, EachOperationFailsBeforeItTouchesTheDisk) {
  auto open = [this](const char* name, bool write) {
    auto f = std::make_unique<TextFile>(disk_);
    f->Assign(name);
    const int e = write ? f->Rewrite() : f->Reset();
    return std::make_pair(std::move(f), e);
  };
  const std::vector<Case> cases = {
      {"open", Op::kOpen, [&]() { return open("DEMO.PAS", false).second; },
       "DEMO.PAS"},
      {"create", Op::kCreate, [&]() { return open("DEMO.PAS", true).second; },
       "DEMO.PAS"},
      {"read refill", Op::kRead,
       [&]() {
         auto [f, e] = open("DEMO.PAS", false);
         int err = kOk;
         f->Eof(err);
         return err;
       },
       "DEMO.PAS"},
      {"close", Op::kClose,
       [&]() { return open("DEMO.PAS", false).first->Close(); }, "DEMO.PAS"},
      {"chdir", Op::kChDir, [this]() { return ChDir("SUB", disk_); }, "SUB"},
  };
  MakeDir("SUB");
  for (const Case& c : cases) {
    WriteBytes("DEMO.PAS", "alt\r\n");
    asked_.clear();
    FailAll(c.op, 77);
    EXPECT_EQ(c.run(), 77) << c.what;
    disk_.SetRule(nullptr);
    EXPECT_EQ(ReadBytes("DEMO.PAS"), "alt\r\n") << c.what;
    EXPECT_FALSE(Exists("NEU.PAS")) << c.what;
    EXPECT_EQ(GetDir(), root_) << c.what;
    ASSERT_FALSE(asked_.empty()) << c.what;
    EXPECT_EQ(asked_.back(), c.asked_path) << c.what;
  }
}

TEST_F(DiskTest, ADiskThatFillsUpAfterTwoFlushes) {
  int flushes = 0;
  disk_.SetRule([&flushes](Op op, std::string_view) {
    if (op != Op::kWrite) return kOk;
    return ++flushes > 2 ? kDiskWrite : kOk;
  });
  const std::string block(kBufferSize, 'b');
  TextFile f(disk_);
  f.Assign("TEMP.PAS");
  ASSERT_EQ(f.Rewrite(), kOk);
  EXPECT_EQ(f.Write(block), kOk);  // fills the buffer, no flush yet
  EXPECT_EQ(f.Write(block), kOk);  // flush 1
  EXPECT_EQ(f.Write(block), kOk);  // flush 2
  EXPECT_EQ(f.Write(block), kDiskWrite);
  EXPECT_EQ(f.Close(), kDiskWrite);  // the final flush fails as well
  EXPECT_EQ(ReadBytes("TEMP.PAS"), block + block);
}

// A text written at once goes out from itself, but asks the disk and fails
// at the same buffer's worth, leaving the same bytes, as the text written a
// line at a time through the buffer: whichever flush fails, and with more
// text written after it.
TEST_F(DiskTest, ATextWrittenAtOnceFailsWhereItsLinesWouldFail) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i) + "\r\n";
  ASSERT_GT(text.size(), 3 * kBufferSize);
  const auto write = [&](bool at_once, int failing, std::string& on_disk) {
    int flushes = 0;
    disk_.SetRule([&](Op op, std::string_view) {
      return op == Op::kWrite && ++flushes == failing ? kDiskWrite : kOk;
    });
    TextFile f(disk_);
    f.Assign("TEMP.PAS");
    EXPECT_EQ(f.Rewrite(), kOk);
    std::string outcome;
    if (at_once) {
      outcome += std::to_string(f.Write(text)) + " ";
    } else {
      for (std::size_t at = 0; at < text.size(); at += 8) {
        const int e = f.Write(std::string_view(text).substr(at, 8));
        if (e != kOk) {
          outcome += std::to_string(e) + " ";
          break;
        }
      }
    }
    outcome += std::to_string(f.Write("behind")) + " ";
    outcome += std::to_string(f.Close()) + " " + std::to_string(flushes);
    disk_.SetRule(nullptr);
    on_disk = ReadBytes("TEMP.PAS");
    return outcome;
  };
  for (int failing = 1; failing <= 5; ++failing) {
    std::string at_once;
    std::string by_lines;
    EXPECT_EQ(write(true, failing, at_once), write(false, failing, by_lines))
        << failing;
    EXPECT_EQ(at_once, by_lines) << failing;
  }
  std::string whole;
  write(true, 0, whole);
  EXPECT_EQ(whole, text + "behind");
}

TEST_F(DiskTest, CloseAsksForItsFinalFlush) {
  std::vector<Op> ops;
  disk_.SetRule([&ops](Op op, std::string_view) {
    ops.push_back(op);
    return kOk;
  });
  TextFile f(disk_);
  f.Assign("TEMP.PAS");
  ASSERT_EQ(f.Rewrite(), kOk);
  ASSERT_EQ(f.WriteLine("x"), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(ops, (std::vector<Op>{Op::kCreate, Op::kClose, Op::kWrite}));
  EXPECT_EQ(ReadBytes("TEMP.PAS"), "x\r\n");
}

}  // namespace
}  // namespace dos
