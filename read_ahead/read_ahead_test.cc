// The read-ahead with a transform of whole texts that is not the line pass:
// every file comes to its turn in order with what its job made of it, or
// left for its turn where it cannot be made ahead, whether workers or the
// taking thread made it; and the workers follow the turns.
#include "read_ahead/read_ahead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/memory_text.h"
#include "read_ahead/jobs.h"
#include "tests/test_dir.h"

namespace read_ahead {
namespace {

// The whole text upper-cased, up to a Ctrl-Z, whose rest is kept as a copy
// keeps it; a text that holds "FAIL" fails to be made.
class Upper final : public rewrite::TextTransform {
 public:
  runtime::Status Make(std::string_view text, dos::ByteSink& out,
                       rewrite::Transformed& made) const override {
    made.taken = std::min(text.find('\x1A'), text.size());
    if (text.find("FAIL") != std::string_view::npos) {
      return {runtime::kDiskRead, "Test"};
    }
    std::string upper(text.substr(0, made.taken));
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    made.line_count = static_cast<long long>(upper.size());
    return {out.Write(upper), "Test"};
  }
};

const Upper kUpper;
const TransformOf kUpperEach =
    [](std::size_t) -> const rewrite::TextTransform& { return kUpper; };

struct File {
  const char* name;
  std::string text;
  bool left;             // not made ahead
  std::string new_text;  // lines and rest, where made
  bool changed;
};

constexpr std::size_t kBudget = 64 << 10;

const std::vector<File>& Files() {
  static const auto* const files = new std::vector<File>{
      {"A.PAS", "abc\r\n", false, "ABC\r\n", true},
      {"B.PAS", "ABC\r\n", false, "ABC\r\n", false},
      {"C.PAS", "", false, "", false},
      // Text behind a Ctrl-Z is kept; a rest of Ctrl-Z bytes only is not.
      {"D.PAS", "x\x1Ay", false, "X\x1Ay", true},
      {"E.PAS", "X\x1A\x1A", false, "X", true},
      // Larger than half the budget.
      {"F.PAS", std::string(kBudget, 'f'), true, "", false},
      {"G.PAS", "FAIL", false, "", false},
      {"sub/H.PAS", "in a directory of its own", false,
       "IN A DIRECTORY OF ITS OWN", true},
  };
  return *files;
}

std::vector<std::string> PutFiles(const TestDir& dir,
                                  std::vector<std::uint64_t>& sizes) {
  std::vector<std::string> names;
  for (const File& f : Files()) {
    dir.Put(f.name, f.text);
    names.push_back(f.name);
    sizes.push_back(f.text.size());
  }
  return names;
}

TEST(ReadAheadTest, EachFileComesInOrderWithWhatItsJobMadeOfIt) {
  TestDir dir;
  std::vector<std::uint64_t> sizes;
  const std::vector<std::string> names = PutFiles(dir, sizes);
  const NewTextJob new_text(kUpperEach, /*rewrites=*/false);
  const CompareJob compare(kUpperEach);
  for (const unsigned workers : {0u, 3u}) {
    SCOPED_TRACE(workers);
    for (const Job* job : {static_cast<const Job*>(&new_text),
                           static_cast<const Job*>(&compare)}) {
      ReadAhead ahead(names, sizes, *job, {workers, kBudget});
      for (std::size_t i = 0; i < names.size(); ++i) {
        const File& f = Files()[i];
        SCOPED_TRACE(f.name);
        Ahead file = ahead.Take(i);
        EXPECT_EQ(file.left, f.left);
        if (!file.left) {
          // A comparison keeps only its answer.
          EXPECT_EQ(file.made.text, job == &new_text ? f.text : "");
          EXPECT_EQ(file.made.source->Name(), f.name);
          const runtime::Status failure = rewrite::FailureOf(file.made);
          EXPECT_EQ(failure.ok(), f.text != "FAIL");
          if (failure.ok()) {
            EXPECT_EQ(file.changed, f.changed);
          }
          if (job == &new_text && failure.ok()) {
            EXPECT_EQ(
                std::string(file.made.lines) + std::string(file.made.rest),
                f.new_text);
          }
        }
        ahead.Release(i, std::move(file));
      }
    }
  }
}

// A link is read where the files are only read, and left for its turn
// where they are rewritten (an earlier file's commit may replace what it
// leads to); a file whose new text outgrows its room is left too, unless
// it is written ahead into its work file; one that is gone is not.
TEST(ReadAheadTest, LinksNewTextsThatOutgrowTheirRoomAndMissingFiles) {
  TestDir dir;
  dir.Put("A.PAS", "abc");
  std::filesystem::create_symlink("A.PAS", dir.path() + "/L.PAS");
  // Twice as long once made: more than a quarter and 256 bytes more.
  class Twice final : public rewrite::TextTransform {
   public:
    runtime::Status Make(std::string_view text, dos::ByteSink& out,
                         rewrite::Transformed& made) const override {
      made.taken = text.size();
      int e = out.Write(text);
      if (e == runtime::kOk) e = out.Write(text);
      return {e, "Test"};
    }
  };
  static const Twice twice;
  dir.Put("T.PAS", std::string(2000, 't'));
  const std::vector<std::string> names = {"A.PAS", "L.PAS", "T.PAS", "M.PAS"};
  const std::vector<std::uint64_t> sizes = {3, 3, 2000, 10};
  const TransformOf doubled =
      [](std::size_t i) -> const rewrite::TextTransform& {
    return i == 2 ? static_cast<const rewrite::TextTransform&>(twice) : kUpper;
  };
  for (const bool rewrites : {false, true}) {
    SCOPED_TRACE(rewrites);
    const NewTextJob job(doubled, rewrites);
    ReadAhead ahead(names, sizes, job, {2, kBudget});
    const bool left[] = {false, rewrites, true, false};
    for (std::size_t i = 0; i < names.size(); ++i) {
      Ahead file = ahead.Take(i);
      if (i == 2 && rewrites && !file.left) {
        EXPECT_TRUE(file.made.written_ahead);
      } else {
        EXPECT_EQ(file.left, left[i]) << names[i];
      }
      if (i == 3) {
        EXPECT_EQ(file.made.open_error, runtime::kFileNotFound);
      }
      ahead.Release(i, std::move(file));
    }
  }
}

// The workers follow the turns: one to begin with, one more each time the
// taking thread finds them not ahead of it, never more than asked for; a
// taker slower than one worker needs no second.
TEST(ReadAheadTest, WorkersGrowOnlyWhileTheTurnsWaitForThem) {
  TestDir dir;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("C" + std::to_string(100 + i) + ".PAS");
    dir.Put(names.back(), std::string(40 * 31, 'c'));
  }
  const std::vector<std::uint64_t> sizes(names.size(), 40 * 31);
  const NewTextJob job(kUpperEach, /*rewrites=*/true);
  const auto take_all = [&](int pause_us, std::size_t count, unsigned& most) {
    ReadAhead ahead(names, sizes, job, {8, kBudget});
    EXPECT_EQ(ahead.workers(), 1u);
    most = 0;
    for (std::size_t i = 0; i < count; ++i) {
      Ahead file = ahead.Take(i);
      EXPECT_FALSE(file.left) << i;
      if (pause_us > 0) usleep(pause_us);
      ahead.Release(i, std::move(file));
      most = std::max(most, ahead.workers());
    }
  };
  unsigned fast = 0;
  take_all(0, names.size(), fast);
  EXPECT_GT(fast, 1u);
  EXPECT_LE(fast, 8u);
  unsigned slow = 0;
  take_all(5000, 100, slow);
  EXPECT_LE(slow, 2u);
}

// A comparison keeps nothing but its answer: while the first file takes
// long, the workers make every file behind it, more files than any other
// job may have waiting and more bytes than the budget.
TEST(ReadAheadTest, AComparisonsFilesAreMadeBehindASlowOne) {
  TestDir dir;
  constexpr std::size_t kFiles = 1500;
  constexpr std::size_t kSize = 1000;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kFiles; ++i) {
    names.push_back("C" + std::to_string(10000 + i) + ".PAS");
    dir.Put(names.back(), std::string(kSize, 'c'));
  }
  const std::vector<std::uint64_t> sizes(kFiles, kSize);
  ASSERT_GT(kFiles * kSize, 2 * kBudget);
  std::atomic<std::size_t> made{0};
  std::atomic<bool> all_behind{false};
  // The first file waits, for a while at most, until the others are made.
  class Counted final : public rewrite::TextTransform {
   public:
    Counted(std::atomic<std::size_t>& made, std::atomic<bool>& all_behind,
            bool first)
        : made_(made), all_behind_(all_behind), first_(first) {}
    runtime::Status Make(std::string_view text, dos::ByteSink& out,
                         rewrite::Transformed& transformed) const override {
      if (first_) {
        for (int waited = 0; waited < 2000 && made_ < kFiles - 1; ++waited) {
          usleep(5000);
        }
        all_behind_ = made_ == kFiles - 1;
      } else {
        ++made_;
      }
      transformed.taken = text.size();
      return {out.Write(text), "Test"};
    }

   private:
    std::atomic<std::size_t>& made_;
    std::atomic<bool>& all_behind_;
    const bool first_;
  };
  const Counted first(made, all_behind, true);
  const Counted others(made, all_behind, false);
  const CompareJob job([&](std::size_t i) -> const rewrite::TextTransform& {
    return i == 0 ? first : others;
  });
  ReadAhead ahead(names, sizes, job, {2, kBudget});
  for (std::size_t i = 0; i < kFiles; ++i) {
    Ahead file = ahead.Take(i);
    ASSERT_FALSE(file.left) << i;
    EXPECT_FALSE(file.changed) << i;
    ahead.Release(i, std::move(file));
  }
  EXPECT_TRUE(all_behind);
}

// Where only answers wait, the files large enough to end the run late if
// taken where they lie are made first, all workers at work from the start;
// each still comes at its own turn.
TEST(ReadAheadTest, AComparisonsLargestFilesAreMadeFirst) {
  TestDir dir;
  std::vector<std::string> names;
  std::vector<std::uint64_t> sizes;
  const auto large = [](std::size_t i) { return i == 150 || i == 190; };
  for (std::size_t i = 0; i < 200; ++i) {
    const std::size_t size = i == 150 ? 16000 : i == 190 ? 20000 : 500;
    names.push_back("C" + std::to_string(1000 + i) + ".PAS");
    dir.Put(names.back(), std::string(size, 'C'));
    sizes.push_back(size);
  }
  // Each small file waits until both large ones are being made, for two
  // seconds in all at most: taken in order, the large ones would wait
  // behind the small ones the workers hold.
  std::atomic<int> large_made{0};
  std::atomic<int> waits{0};
  std::atomic<bool> small_first{false};
  const CompareJob job([&](std::size_t i) -> const rewrite::TextTransform& {
    if (large(i)) {
      ++large_made;
      return kUpper;
    }
    while (large_made < 2 && waits < 2000) {
      ++waits;
      usleep(1000);
    }
    if (large_made < 2) small_first = true;
    return kUpper;
  });
  ReadAhead ahead(names, sizes, job, {3, kBudget});
  EXPECT_EQ(ahead.workers(), 3u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    Ahead file = ahead.Take(i);
    ASSERT_FALSE(file.left) << i;
    EXPECT_FALSE(file.changed) << i;
    EXPECT_EQ(file.made.source->Name(), names[i]);
    ahead.Release(i, std::move(file));
  }
  EXPECT_FALSE(small_first);
  EXPECT_EQ(large_made, 2);
}

}  // namespace
}  // namespace read_ahead
