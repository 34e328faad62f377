// Input that users really meet and the programs were not written for:
// binary files named *.PAS, huge lines, odd line ends, huge keyword files,
// strange names, crowded directories.  Each is handled as any text is, or
// refused whole; nothing hangs, crashes or loses a byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "dictionary/dictionary.h"
#include "engine/engine_test_util.h"
#include "kavendor/batch_run.h"
#include "kavendor/batch_run_test_util.h"
#include "keyword_file/keyword_file.h"
#include "keyword_file/load_test_util.h"
#include "morandex/morandex.h"
#include "tests/drive_c.h"
#include "tests/test_dir.h"

namespace {

constexpr char kCtrlZ = '\x1A';

// What a rewrite that changes no character makes of a text: every line
// ends in LF when the first line ends in a lone LF, else in CR LF (a line
// ends at CR LF, a lone CR or a lone LF); a Ctrl-Z ends the text, and what
// follows it is kept as it is unless it is only Ctrl-Z bytes.
std::string Rewritten(const std::string& text) {
  const std::size_t first_end = text.find_first_of("\r\n");
  const bool lf = first_end != std::string::npos &&
                  first_end < text.find(kCtrlZ) && text[first_end] == '\n';
  const std::string line_end = lf ? "\n" : "\r\n";
  std::string out;
  std::size_t i = 0;
  bool line_open = false;
  for (; i < text.size() && text[i] != kCtrlZ; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += line_end;
      line_open = false;
    } else {
      out += c;
      line_open = true;
    }
  }
  if (line_open) out += line_end;
  const std::string rest = text.substr(i);
  if (rest.find_first_not_of(kCtrlZ) != std::string::npos) out += rest;
  return out;
}

std::string RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
  return bytes;
}

// Random bytes in which a Ctrl-Z does not end the text early.
std::string WithoutCtrlZ(std::string bytes) {
  std::replace(bytes.begin(), bytes.end(), kCtrlZ, 'z');
  return bytes;
}

// The lines of a rewritten text without a Ctrl-Z: each ends in one LF.
std::size_t CountLines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Case mode U, no indentation: the pass changes no character.
engine::Settings Unchanged() {
  return engine::engine_testing::WithoutNesting(engine::CaseMode::kUnchanged);
}

class HostileInputTest : public ::testing::Test {
 protected:
  TestDir dir;
  dictionary::Dictionary dictionary{800};
};

TEST_F(HostileInputTest, StrangeContentKeepsEveryByte) {
  const std::string binary_without_ctrl_z =
      WithoutCtrlZ(RandomBytes(100000, 7));
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"BINARY.PAS", binary_without_ctrl_z},
      {"BINARYZ.PAS", RandomBytes(100000, 8)},
      {"NULS.PAS", std::string(30000, '\0')},
      {"CRONLY.PAS", std::string(30000, '\r')},
      {"LFONLY.PAS", std::string(30000, '\n')},
      {"LFCR.PAS", std::string(30000, '\n') + std::string(30000, '\r')},
      {"CRLF.PAS", std::string(30000, '\r') + std::string(30000, '\n')},
      {"CTRLZ.PAS", std::string(30000, kCtrlZ)},
  };
  for (const Case& f : cases) dir.Put(f.name, f.text);
  kavendor::RunOrEnd(Unchanged(), dictionary);
  for (const Case& f : cases) {
    EXPECT_TRUE(dir.Get(f.name) == Rewritten(f.text)) << f.name;
  }
  EXPECT_FALSE(dir.Exists("TEMP.PAS"));
}

// Every stage sees the bytes; none adds or removes a line.
TEST_F(HostileInputTest, BinaryFilesGoThroughEveryStage) {
  const std::string binary_text = WithoutCtrlZ(RandomBytes(200000, 9));
  const std::size_t lines = CountLines(Rewritten(binary_text));
  char message[64];
  std::snprintf(message, sizeof message, "Bearbeite : BINARY.PAS%6zu Zeilen",
                lines);
  for (const bool compaction : {false, true}) {
    for (const char mode : {'N', 'K', 'G'}) {
      dir.Put("BINARY.PAS", binary_text);
      engine::Settings settings;
      settings.case_mode = *engine::CaseModeOfKey(mode);
      settings.compact = compaction;
      settings.convert_umlauts = true;
      kavendor::RunOrEnd(settings, dictionary);
      EXPECT_EQ(CountLines(dir.Get("BINARY.PAS")), lines) << mode << compaction;
      EXPECT_EQ(console::ScreenRow(1).substr(0, std::string(message).size()),
                message)
          << mode << compaction;
      EXPECT_FALSE(dir.Exists("TEMP.PAS")) << mode << compaction;
    }
  }
}

// One line of 50 MB without a line end: held and rewritten whole.
TEST_F(HostileInputTest, FiftyMegabyteLine) {
  const std::string piece = "a := b + 1; ";
  std::string line;
  line.reserve(50'000'000);
  while (line.size() + piece.size() <= 50'000'000) line += piece;
  line.pop_back();
  dir.Put("HUGE.PAS", line);
  engine::Settings settings;  // capitalises every word
  kavendor::RewriteOrEnd("HUGE.PAS", settings, dictionary);
  std::string expected = line;
  std::replace(expected.begin(), expected.end(), 'a', 'A');
  std::replace(expected.begin(), expected.end(), 'b', 'B');
  EXPECT_TRUE(dir.Get("HUGE.PAS") == expected + "\r\n");
}

TEST_F(HostileInputTest, KeywordFilesOfAHundredThousandLines) {
  std::string distinct, duplicated;
  for (int i = 0; i < 100000; ++i) {
    distinct += "wort" + std::to_string(i) + "\r\n";
    duplicated += "Wort" + std::to_string(i % 500) + "\n";
  }
  dir.Put("ALT.KEY", "begin\r\n");
  bool loaded = false;
  ASSERT_EQ(keyword_file::LoadOrEnd(dictionary, "ALT.KEY", loaded),
            keyword_file::LoadResult::kRead);

  // More distinct words than the dictionary holds: refused whole.
  dir.Put("VIEL.KEY", distinct);
  loaded = false;
  EXPECT_EQ(keyword_file::LoadOrEnd(dictionary, "VIEL.KEY", loaded),
            keyword_file::LoadResult::kTooMany);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(dir.Get("VIEL.KEY") == distinct);
  EXPECT_EQ(dictionary.count, 1);

  // Duplicates fall away: 500 words, written back sorted.
  dir.Put("DOPPELT.KEY", duplicated);
  EXPECT_EQ(keyword_file::LoadOrEnd(dictionary, "DOPPELT.KEY", loaded),
            keyword_file::LoadResult::kRead);
  EXPECT_EQ(dictionary.count, 500);
  std::set<std::string> words;
  for (int i = 0; i < 500; ++i) words.insert("WORT" + std::to_string(i));
  std::string back_to;
  for (const std::string& w : words) back_to += "Wort" + w.substr(4) + "\r\n";
  EXPECT_EQ(dir.Get("DOPPELT.KEY"), back_to);
}

TEST_F(HostileInputTest, BinaryKeywordFileIsTidiedLikeAnyOther) {
  const std::string binary_text = WithoutCtrlZ(RandomBytes(50000, 10));
  dir.Put("BIN.KEY", binary_text);
  bool loaded = false;
  ASSERT_EQ(keyword_file::LoadOrEnd(dictionary, "BIN.KEY", loaded),
            keyword_file::LoadResult::kRead);
  // A second load of the tidied file changes it no more.
  const std::string tidied = dir.Get("BIN.KEY");
  ASSERT_EQ(keyword_file::LoadOrEnd(dictionary, "BIN.KEY", loaded),
            keyword_file::LoadResult::kRead);
  EXPECT_EQ(dir.Get("BIN.KEY"), tidied);
}

// Names are used as the directory holds them and never pass a shell.
TEST_F(HostileInputTest, NamesWithBlanksNonAsciiAndShellCharacters) {
  const std::vector<std::string> names = {
      "MY FILE.PAS",
      " LEAD.PAS",
      "\xC3\x9C"
      "BER.PAS",
      "\x8E.PAS",
      "$(touch X).PAS",
      "A;B&C|D.PAS",
      "'Q\".PAS",
      "*.PAS",
      "?.PAS",
      "-RF.PAS",
      "~.INC",
      "%SYSTEMROOT%.PAS",
  };
  // No DOS path names these; they are not found and stay as they are.
  const std::vector<std::string> unnameable = {"A\\B.PAS", "C:X.PAS",
                                               "Q:Y.INC"};
  // A lone CR becomes CR LF: the rewritten files show it.
  for (const std::string& name : names) dir.Put(name, "x\r");
  for (const std::string& name : unnameable) dir.Put(name, "x\r");
  kavendor::RunOrEnd(Unchanged(), dictionary);
  std::set<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    after.insert(e.path().filename().string());
  }
  std::set<std::string> all(names.begin(), names.end());
  all.insert(unnameable.begin(), unnameable.end());
  EXPECT_EQ(after, all);
  for (const std::string& name : names) {
    EXPECT_EQ(dir.Get(name), "x\r\n") << name;
  }
  for (const std::string& name : unnameable) {
    EXPECT_EQ(dir.Get(name), "x\r") << name;
  }
}

TEST_F(HostileInputTest, DirectoryOfTenThousandFiles) {
  for (int i = 0; i < 10000; ++i) {
    dir.Put(std::string("D")
                .append(std::to_string(i))
                .append(i % 1000 == 0 ? ".PAS" : ".DAT"),
            "x\r");
  }
  const std::vector<std::string> names = kavendor::FindSourceFiles();
  EXPECT_EQ(names.size(), 10u);
  kavendor::RunOrEnd(Unchanged(), dictionary);
  for (int i = 0; i < 10000; ++i) {
    const bool source = i % 1000 == 0;
    ASSERT_EQ(dir.Get("D" + std::to_string(i) + (source ? ".PAS" : ".DAT")),
              source ? "x\r\n" : "x\r")
        << i;
  }
  // All of them matching: the search finds every one, in order.
  for (int i = 0; i < 10000; ++i) {
    if (i % 1000 != 0) {
      std::filesystem::rename(dir.path() + "/D" + std::to_string(i) + ".DAT",
                              dir.path() + "/D" + std::to_string(i) + ".INC");
    }
  }
  const std::vector<std::string> all = kavendor::FindSourceFiles();
  ASSERT_EQ(all.size(), 10000u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.begin() + 9990));
  EXPECT_EQ(all[9990], "D0.PAS");
}

// The current directory removed by another program while the menu waits:
// the run finds nothing, creates nothing and comes back.
TEST_F(HostileInputTest, CurrentDirectoryRemovedBeforeTheRun) {
  const std::string gone = dir.path() + "/WEG";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  dos::ResetDrives();
  std::filesystem::remove(gone);
  EXPECT_TRUE(kavendor::FindSourceFiles().empty());
  kavendor::RunOrEnd(Unchanged(), dictionary);
  std::filesystem::current_path(dir.path());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// morandex lists ten thousand names, scrolling, and still takes a name.
TEST(HostileInputMorandexTest, FileListOfTenThousandNames) {
  DriveC c;
  morandex::Morandex program;
  program.settings.case_mode = engine::CaseMode::kUnchanged;
  program.settings.indent = false;
  c.root.Put(std::string(DriveC::kProgramDir) + "TP.KEY", "begin\r\n");
  ASSERT_EQ(keyword_file::LoadOrEnd(program.dictionary, "TP.KEY",
                                    program.menu.loaded, &program.keyword_dir),
            keyword_file::LoadResult::kRead);
  for (int i = 0; i < 10000; ++i) {
    c.root.Put(
        std::string(DriveC::kProgramDir) + "N" + std::to_string(i) + ".PAS",
        "x\r");
  }
  console::UseScriptedKeys("n9999\r\r", [] { throw 0; });
  EXPECT_TRUE(morandex::RunOnce(program).ok());
  EXPECT_EQ(c.root.Get(std::string(DriveC::kProgramDir) + "N9999.PAS"),
            "x\r\n");
  EXPECT_EQ(c.root.Get(std::string(DriveC::kProgramDir) + "N9998.PAS"), "x\r");
}

// A pipe in a file's place is refused as a file that cannot be opened, never
// waited on: the keyword load passes it over, morandex asks again.
TEST(HostileInputDeathTest, PipesAreRefusedNotWaitedOn) {
  DriveC c;
  const std::string program = c.root.path() + "/" + DriveC::kProgramDir;
  ASSERT_EQ(::mkfifo((program + "TP.KEY").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((program + "ROHR.PAS").c_str(), 0644), 0);
  EXPECT_EXIT(
      {
        ::alarm(20);  // a wait on the pipe would end here
        morandex::Morandex program;
        bool loaded = false;
        if (keyword_file::LoadOrEnd(program.dictionary, "TP.KEY", loaded) !=
            keyword_file::LoadResult::kNotOpened) {
          std::exit(1);
        }
        program.menu.loaded = true;
        // The prompt is back with the name for correction.
        console::UseScriptedKeys("rohr\r", [] {
          std::exit(console::ScreenRow(25).rfind("Input Datei ? ROHR.PAS", 0) ==
                            0
                        ? 0
                        : 3);
        });
        (void)morandex::RunOnce(program);
        std::exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
