#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/scratch_dir_test_util.h"
#include "runtime/errors.h"
#include "text/strings.h"

namespace {

using namespace std::string_literals;

class LoadKeywordFileTest : public dos::testing::ScratchDir {};

// The dictionary as the lines a write-back gives.
std::string AsFile(const Dictionary& dictionary) {
  std::string r;
  for (std::size_t i = 1; i <= dictionary.count; ++i)
    r += dictionary.spellings[i].str() + "\r\n";
  return r;
}

void ExpectOrder(const Dictionary& dictionary) {
  for (std::size_t i = 1; i <= dictionary.count; ++i) {
    EXPECT_EQ(dictionary.keys[i].view(), Upper(dictionary.spellings[i].view()))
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
    Dictionary dictionary(800);
    bool loaded = false;
    EXPECT_EQ(LoadKeywordFile(dictionary, "TP.KEY", loaded), LoadResult::kRead)
        << f.purpose;
    EXPECT_TRUE(loaded) << f.purpose;
    EXPECT_EQ(ReadBytes("TP.KEY"), f.back_to) << f.purpose;
    EXPECT_EQ(AsFile(dictionary), f.back_to) << f.purpose;
    ExpectOrder(dictionary);

    // The tidied file reads back into the same dictionary.
    Dictionary again(800);
    EXPECT_EQ(LoadKeywordFile(again, "TP.KEY", loaded), LoadResult::kRead);
    EXPECT_EQ(AsFile(again), f.back_to) << f.purpose;
    EXPECT_EQ(ReadBytes("TP.KEY"), f.back_to) << f.purpose;
  }
}

TEST_F(LoadKeywordFileTest, LoadedWordsAreFoundWhateverTheirCase) {
  WriteBytes("TP.KEY", "WriteLn\r\nBegin\r\nend\r\n");
  Dictionary dictionary(800);
  bool loaded = false;
  LoadKeywordFile(dictionary, "TP.KEY", loaded);
  EXPECT_EQ(FindKey(dictionary, "BEGIN"), 1u);
  EXPECT_EQ(FindKey(dictionary, "WRITELN"), 3u);
  EXPECT_EQ(FindKey(dictionary, "Begin"), 0u);  // keys are upper case
}

TEST_F(LoadKeywordFileTest, AFileThatCannotBeOpenedChangesNothing) {
  WriteBytes("ALT.KEY", "alt\r\nbleibt\r\n");
  Dictionary dictionary(800);
  bool loaded = false;
  ASSERT_EQ(LoadKeywordFile(dictionary, "ALT.KEY", loaded), LoadResult::kRead);
  Str80 keyword_dir = "vorher";
  for (const char* name : {"FEHLT.KEY", "KEIN\\ORT.KEY", "Q:TP.KEY"}) {
    loaded = false;
    EXPECT_EQ(LoadKeywordFile(dictionary, name, loaded, &keyword_dir),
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
  Dictionary dictionary(3);
  bool loaded = false;
  ASSERT_EQ(LoadKeywordFile(dictionary, "ALT.KEY", loaded), LoadResult::kRead);
  loaded = false;
  Str80 keyword_dir = "vorher";
  const std::string too_many = "d\r\nc\r\nB\r\na\r\nb\r\n";
  WriteBytes("TP.KEY", too_many);
  EXPECT_EQ(LoadKeywordFile(dictionary, "TP.KEY", loaded, &keyword_dir),
            LoadResult::kTooMany);
  EXPECT_EQ(ReadBytes("TP.KEY"), too_many);
  EXPECT_EQ(AsFile(dictionary), "alt\r\n");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(keyword_dir.str(), "vorher");

  // Duplicates do not count: three distinct keys fit.
  WriteBytes("TP.KEY", "c\r\nB\r\na\r\nb\r\nC\r\n");
  EXPECT_EQ(LoadKeywordFile(dictionary, "TP.KEY", loaded), LoadResult::kRead);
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
  runtime::SetFaultHook([&reads](runtime::Op op, std::string_view) {
    return op == runtime::Op::kRead && ++reads > 1 ? runtime::kDiskRead
                                                   : runtime::kOk;
  });
  Dictionary dictionary(3);
  bool loaded = false;
  EXPECT_EQ(LoadKeywordFile(dictionary, "TP.KEY", loaded),
            LoadResult::kTooMany);
  runtime::SetFaultHook(nullptr);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(ReadBytes("TP.KEY"), file);
}

TEST_F(LoadKeywordFileTest, FailuresAfterTheOpenAreFatal) {
  WriteBytes("TP.KEY", "b\r\na\r\n");
  MakeReadOnly("TP.KEY");
  EXPECT_EXIT(
      {
        Dictionary dictionary(800);
        bool loaded = false;
        LoadKeywordFile(dictionary, "TP.KEY", loaded);
      },
      ::testing::ExitedWithCode(runtime::kAccessDenied), "Runtime error 5 ");
  EXPECT_EQ(ReadBytes("TP.KEY"), "b\r\na\r\n");

  WriteBytes("W.KEY", "b\r\na\r\n");
  struct Case {
    runtime::Op op;
    int error;
  };
  for (const Case f : {Case{runtime::Op::kRead, runtime::kDiskRead},
                       Case{runtime::Op::kCreate, runtime::kAccessDenied},
                       Case{runtime::Op::kWrite, runtime::kDiskWrite},
                       Case{runtime::Op::kClose, runtime::kFileNotOpen}}) {
    EXPECT_EXIT(
        {
          runtime::SetFaultHook([f](runtime::Op op, std::string_view) {
            return op == f.op ? f.error : runtime::kOk;
          });
          Dictionary dictionary(800);
          bool loaded = false;
          LoadKeywordFile(dictionary, "W.KEY", loaded);
        },
        ::testing::ExitedWithCode(f.error),
        "Runtime error " + std::to_string(f.error) + " ");
  }
}

}  // namespace
