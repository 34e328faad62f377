#include "keyword_file/keyword_file.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/failing_disk_test_util.h"
#include "dos/scratch_dir_test_util.h"
#include "keyword_file/load_test_util.h"
#include "runtime/errors.h"
#include "text/strings.h"

namespace keyword_file {

namespace {

using namespace std::string_literals;

class LoadKeywordFileTest : public dos::testing::ScratchDir {};

// The dictionary as the lines a write-back gives.
std::string AsFile(const dictionary::Dictionary& dictionary) {
  std::string r;
  for (std::size_t i = 1; i <= dictionary.count; ++i)
    r += dictionary.spellings[i].str() + "\r\n";
  return r;
}

void ExpectOrder(const dictionary::Dictionary& dictionary) {
  for (std::size_t i = 1; i <= dictionary.count; ++i) {
    EXPECT_EQ(dictionary.keys[i].view(),
              text::Upper(dictionary.spellings[i].view()))
        << i;
    if (i > 1) {
      EXPECT_LT(dictionary.keys[i - 1], dictionary.keys[i]) << i;
    }
  }
}

TEST_F(LoadKeywordFileTest, SortsRemovesDuplicatesAndWritesTheFileBack) {
  struct Case {
    const char* purpose;
    std::string file;
    std::string back_to;
  };
  const Case cases[] = {
      {"two spellings", "Begin\r\nBEGIN\r\n", "Begin\r\n"},
      {"three spellings", "Begin\r\nBEGIN\r\nbegin\r\n", "Begin\r\n"},
      {"groups of two and three",
       "WriteLn\r\nBegin\r\nend\r\nBEGIN\r\nEnd\r\nbegin\r\n",
       "begin\r\nend\r\nWriteLn\r\n"},
      {"blanks removed", "  Write Ln\r\n", "WriteLn\r\n"},
      {"21 characters, then the blanks", "abcdefghij klmnopqrstuvwxyz\r\nx\r\n",
       "abcdefghijklmnopqrst\r\nx\r\n"},
      {"empty entry first", "zz\r\n\r\n   \r\nA1\r\n", "\r\nA1\r\nzz\r\n"},
      {"empty file", "", ""},
      {"byte order, tab kept, CR alone and Ctrl-Z end",
       "_x\rZ\r\n9\r\na\tb\r\n\x1A"
       "hidden\r\n",
       "9\r\na\tb\r\nZ\r\n_x\r\n"},
  };
  for (const Case& f : cases) {
    WriteBytes("TP.KEY", f.file);
    dictionary::Dictionary dictionary(800);
    bool loaded = false;
    EXPECT_EQ(LoadOrEnd(dictionary, "TP.KEY", loaded), LoadResult::kRead)
        << f.purpose;
    EXPECT_TRUE(loaded) << f.purpose;
    EXPECT_EQ(ReadBytes("TP.KEY"), f.back_to) << f.purpose;
    EXPECT_EQ(AsFile(dictionary), f.back_to) << f.purpose;
    ExpectOrder(dictionary);

    // The tidied file reads back into the same dictionary.
    dictionary::Dictionary again(800);
    EXPECT_EQ(LoadOrEnd(again, "TP.KEY", loaded), LoadResult::kRead);
    EXPECT_EQ(AsFile(again), f.back_to) << f.purpose;
    EXPECT_EQ(ReadBytes("TP.KEY"), f.back_to) << f.purpose;
  }
}

TEST_F(LoadKeywordFileTest, LoadedWordsAreFoundWhateverTheirCase) {
  WriteBytes("TP.KEY", "WriteLn\r\nBegin\r\nend\r\n");
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  LoadOrEnd(dictionary, "TP.KEY", loaded);
  EXPECT_EQ(dictionary::FindKey(dictionary, "BEGIN"), 1u);
  EXPECT_EQ(dictionary::FindKey(dictionary, "WRITELN"), 3u);
  EXPECT_EQ(dictionary::FindKey(dictionary, "Begin"),
            0u);  // keys are upper case
}

TEST_F(LoadKeywordFileTest, AFileThatCannotBeOpenedChangesNothing) {
  WriteBytes("ALT.KEY", "alt\r\nbleibt\r\n");
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  ASSERT_EQ(LoadOrEnd(dictionary, "ALT.KEY", loaded), LoadResult::kRead);
  text::Str80 keyword_dir = "vorher";
  for (const char* name : {"FEHLT.KEY", "KEIN\\ORT.KEY", "Q:TP.KEY"}) {
    loaded = false;
    EXPECT_EQ(LoadOrEnd(dictionary, name, loaded, &keyword_dir),
              LoadResult::kNotOpened)
        << name;
    EXPECT_FALSE(loaded) << name;
    EXPECT_EQ(keyword_dir.str(), "vorher") << name;
    EXPECT_EQ(AsFile(dictionary), "alt\r\nbleibt\r\n") << name;
  }
  EXPECT_FALSE(Exists("FEHLT.KEY"));
}

TEST_F(LoadKeywordFileTest, MoreDistinctKeysThanTheCapacityAreRefused) {
  WriteBytes("ALT.KEY", "alt\r\n");
  dictionary::Dictionary dictionary(3);
  bool loaded = false;
  ASSERT_EQ(LoadOrEnd(dictionary, "ALT.KEY", loaded), LoadResult::kRead);
  loaded = false;
  text::Str80 keyword_dir = "vorher";
  const std::string too_many = "d\r\nc\r\nB\r\na\r\nb\r\n";
  WriteBytes("TP.KEY", too_many);
  EXPECT_EQ(LoadOrEnd(dictionary, "TP.KEY", loaded, &keyword_dir),
            LoadResult::kTooMany);
  EXPECT_EQ(ReadBytes("TP.KEY"), too_many);
  EXPECT_EQ(AsFile(dictionary), "alt\r\n");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(keyword_dir.str(), "vorher");

  // Duplicates do not count: three distinct keys fit.
  WriteBytes("TP.KEY", "c\r\nB\r\na\r\nb\r\nC\r\n");
  EXPECT_EQ(LoadOrEnd(dictionary, "TP.KEY", loaded), LoadResult::kRead);
  EXPECT_EQ(dictionary.count, 3);
  EXPECT_EQ(ReadBytes("TP.KEY"), AsFile(dictionary));
}

// The refusal comes at the first key too many: nothing behind it is read (a
// read there would fail here), so a file of any length costs no more than
// its first capacity + 1 distinct keys.
TEST_F(LoadKeywordFileTest, TooManyKeysAreRefusedBeforeTheRestIsRead) {
  std::string file = "a\r\nb\r\nA\r\nc\r\nd\r\n";
  file += std::string(64 << 10, 'x');
  WriteBytes("TP.KEY", file);
  int reads = 0;
  dos::testing::FailingDisk disk([&reads](dos::Op op, std::string_view) {
    return op == dos::Op::kRead && ++reads > 1 ? runtime::kDiskRead
                                               : runtime::kOk;
  });
  dictionary::Dictionary dictionary(3);
  bool loaded = false;
  EXPECT_EQ(LoadOrEnd(dictionary, "TP.KEY", loaded, nullptr, disk),
            LoadResult::kTooMany);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(ReadBytes("TP.KEY"), file);
}

// A failure once the file is open comes back as the status about it, for
// the caller to report; the file stays as it was.
TEST_F(LoadKeywordFileTest, FailuresAfterTheOpenComeBackAsTheStatus) {
  WriteBytes("TP.KEY", "b\r\na\r\n");
  MakeReadOnly("TP.KEY");
  dictionary::Dictionary dictionary(800);
  bool loaded = false;
  const KeysLoaded read_only = LoadKeywordFile(dictionary, "TP.KEY", loaded);
  EXPECT_EQ(read_only.result, LoadResult::kFailed);
  EXPECT_EQ(read_only.status.code(), runtime::kAccessDenied);
  EXPECT_EQ(read_only.status.step(), "Save_Keys");
  EXPECT_TRUE(read_only.status.has_subject());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(ReadBytes("TP.KEY"), "b\r\na\r\n");

  WriteBytes("W.KEY", "b\r\na\r\n");
  struct Case {
    dos::Op op;
    int error;
    const char* step;
  };
  for (const Case f :
       {Case{dos::Op::kRead, runtime::kDiskRead, "Lese_Schluessel"},
        Case{dos::Op::kCreate, runtime::kAccessDenied, "Save_Keys"},
        Case{dos::Op::kWrite, runtime::kDiskWrite, "Save_Keys"},
        Case{dos::Op::kClose, runtime::kFileNotOpen, "Lese_Schluessel"}}) {
    dos::testing::FailingDisk disk([f](dos::Op op, std::string_view) {
      return op == f.op ? f.error : runtime::kOk;
    });
    const KeysLoaded load = LoadKeywordFile(dictionary, "W.KEY", loaded, disk);
    EXPECT_EQ(load.result, LoadResult::kFailed) << f.error;
    EXPECT_EQ(load.status.code(), f.error);
    EXPECT_EQ(load.status.step(), f.step) << f.error;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ReadBytes("W.KEY"), "b\r\na\r\n");
  }
}

}  // namespace

}  // namespace keyword_file
