// The engine's stages against their reference forms
// (engine/reference/reference.h): the same lines through both, with one line
// state each, must give the same lines and the same state, with one stage on
// at a time and with any of them together, and the masking and unmasking on
// their own.
// Input: random lines made of the characters and words that the stages act
// on, and real Pascal text (the Free Pascal sources where installed, else the
// example directory).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"
#include "engine/masking.h"
#include "engine/pipeline.h"
#include "engine/reference/reference.h"
#include "text/strings.h"

namespace {

namespace fs = std::filesystem;

// Pieces that the stages look at: block and section keywords (also inside
// longer words and as "END;"), quotes, the comment delimiters and their
// parts, hexadecimal literals and exponents, blanks that compaction may take,
// masked and high bytes, NUL, tab, and the CPC umlaut substitutes.
const char* const kPieces[] = {"BEGIN",
                               "begin",
                               "End",
                               "END;",
                               "end.",
                               "APPEND;",
                               "and;",
                               "Repeat",
                               "until",
                               "case",
                               "try",
                               "asm",
                               "Initialization",
                               "uses",
                               "unit",
                               "program",
                               "library",
                               "interface",
                               "implementation",
                               "published",
                               "protected",
                               "record",
                               "object",
                               "class",
                               "private",
                               "public",
                               "function",
                               "procedure",
                               "finally",
                               "except",
                               "var",
                               "type",
                               "const",
                               "label",
                               "BEGINNER",
                               "xbegin",
                               "_end",
                               "end_",
                               "9end",
                               "Beginn",
                               "Var1",
                               "WriteLn",
                               "writeln",
                               "Integer",
                               "$ff",
                               "$1aE",
                               "1.5e3",
                               "2e-7",
                               "e+",
                               "x",
                               "Ab_c",
                               "q9",
                               "'",
                               "''",
                               "{",
                               "}",
                               "(*",
                               "*)",
                               "//",
                               "(*)",
                               "(**)",
                               "*",
                               "/",
                               ";",
                               ":=",
                               ".",
                               ",",
                               "(",
                               ")",
                               "[",
                               "]",
                               "\\",
                               "|",
                               "~",
                               "+",
                               "-",
                               "=",
                               "<>",
                               "#",
                               " ",
                               " ",
                               " ",
                               "  ",
                               "   ",
                               "\t",
                               "\xA0",
                               "\x81",
                               "\x8E\x94",
                               "\xE1",
                               std::string_view("\0", 1).data(),
                               "\x7F",
                               "\xFF"};

std::string RandomLine(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 19);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  const int a = kind(rng);
  if (a == 0) return "";
  // Mostly short lines, some at and around 255 characters, a few far longer.
  std::size_t length = std::uniform_int_distribution<std::size_t>(1, 60)(rng);
  if (a == 1)
    length = std::uniform_int_distribution<std::size_t>(240, 270)(rng);
  if (a == 2)
    length = std::uniform_int_distribution<std::size_t>(300, 3000)(rng);
  std::string line;
  while (line.size() < length) {
    const std::size_t s = piece(rng);
    // The NUL piece is one byte, which a C string cannot show.
    if (kPieces[s][0] == '\0') {
      line.push_back('\0');
    } else {
      line += kPieces[s];
    }
  }
  return line;
}

std::vector<std::string> RandomText(unsigned seed, std::size_t lines) {
  std::mt19937 rng(seed);
  std::vector<std::string> text;
  for (std::size_t i = 0; i < lines; ++i) text.push_back(RandomLine(rng));
  return text;
}

void SplitLines(const std::string& contents, std::vector<std::string>& lines) {
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string::npos) end = contents.size();
    lines.push_back(contents.substr(start, end - start));
    if (end < contents.size() && contents[end] == '\r') ++end;
    if (end < contents.size() && contents[end] == '\n') ++end;
    start = end;
  }
}

// A spread of Pascal files: every k-th of the Free Pascal sources, about
// 1 MB in all, or the example directory where they are not installed.
const std::vector<std::vector<std::string>>& PascalFiles() {
  static const std::vector<std::vector<std::string>> files = [] {
    std::vector<fs::path> paths;
    std::error_code ec;
    const fs::path fpc = "/usr/share/fpcsrc";
    for (fs::recursive_directory_iterator it(fpc, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string ext = text::Upper(it->path().extension().string());
      if (ext == ".PP" || ext == ".PAS" || ext == ".INC")
        paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<fs::path> pick;
    for (std::size_t i = 0; i < paths.size(); i += 180)
      pick.push_back(paths[i]);
    if (pick.empty()) {
      for (const auto& e : fs::directory_iterator(KAV_SOURCE_DIR "/example")) {
        if (e.path().extension() != ".KEY") pick.push_back(e.path());
      }
    }
    std::vector<std::vector<std::string>> texts;
    for (const fs::path& p : pick) {
      std::ifstream in(p, std::ios::binary);
      const std::string contents((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      texts.emplace_back();
      SplitLines(contents, texts.back());
    }
    return texts;
  }();
  return files;
}

dictionary::Dictionary SmallDictionary() {
  return engine::engine_testing::DictionaryOf(
      {"Begin", "END", "WriteLn", "Integer", "FF", "x", "ABC_", "Q9", "e",
       "Var1", "SizeOf", "Result", "nil", "Exit", "Inc", "then", "do", "If"});
}

struct SettingCase {
  char case_mode;
  bool optimize;
  bool nesting;
  bool umlauts;
};

std::vector<SettingCase> AllSettings() {
  std::vector<SettingCase> all;
  for (char b : {'U', 'K', 'G', 'N'}) {
    for (bool o : {false, true}) {
      for (bool s : {false, true}) all.push_back({b, o, s, b == 'K'});
    }
  }
  return all;
}

engine::Settings AsSettings(const SettingCase& e) {
  engine::Settings settings;
  settings.case_mode = *engine::CaseModeOfKey(e.case_mode);
  settings.compact = e.optimize;
  settings.indent = e.nesting;
  settings.convert_umlauts = e.umlauts;
  return settings;
}

std::string State(const engine::LineState& line_state) {
  return "depth " + std::to_string(int{line_state.nesting.depth}) + " rec " +
         std::to_string(line_state.nesting.in_record) + " var " +
         std::to_string(line_state.nesting.in_declarations) + " open " +
         std::to_string(static_cast<int>(line_state.open_text));
}

using Step = void (*)(engine::LineState&);

// Both steps over the lines, each with its own state; the first line that
// differs fails the test.  With utf8 the umlauts the settings convert come
// out in UTF-8, as for a source written in it.
void CompareSteps(const std::vector<std::string>& text,
                  const engine::Settings& settings,
                  const dictionary::Dictionary& dictionary, Step fast_step,
                  Step reference_step, bool utf8 = false) {
  engine::LineState fast(settings, dictionary);
  engine::LineState reference(settings, dictionary);
  if (utf8 && settings.convert_umlauts) {
    fast.umlauts = engine::UmlautForm::kUtf8;
    reference.umlauts = engine::UmlautForm::kUtf8;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    fast.line = text[i];
    reference.line = text[i];
    fast_step(fast);
    reference_step(reference);
    ASSERT_EQ(fast.line, reference.line) << "line " << i + 1 << ": " << text[i];
    ASSERT_EQ(State(fast), State(reference)) << "line " << i + 1;
  }
}

void ComparePipeline(const std::vector<std::string>& text,
                     const engine::Settings& settings,
                     const dictionary::Dictionary& dictionary,
                     bool utf8 = false) {
  CompareSteps(text, settings, dictionary, engine::TransformLine,
               reference::TransformLine, utf8);
}

TEST(ReferenceComparison, PipelineOnRandomLinesInEverySetting) {
  const dictionary::Dictionary empty_text(800);
  const dictionary::Dictionary lower = SmallDictionary();
  unsigned seed = 1;
  for (const SettingCase& e : AllSettings()) {
    SCOPED_TRACE(std::string("mode ") + e.case_mode + " optimize " +
                 std::to_string(e.optimize) + " nesting " +
                 std::to_string(e.nesting));
    const std::vector<std::string> text = RandomText(seed++, 1500);
    ComparePipeline(text, AsSettings(e), empty_text);
    ComparePipeline(text, AsSettings(e), lower);
    if (e.umlauts) ComparePipeline(text, AsSettings(e), lower, /*utf8=*/true);
  }
}

// Lines longer than the engine keeps runs and work space for, between short
// ones that reuse what the long ones left.
TEST(ReferenceComparison, PipelineOnLongLinesInEverySetting) {
  const dictionary::Dictionary lower = SmallDictionary();
  std::mt19937 rng(5);
  unsigned seed = 100;
  for (const SettingCase& e : AllSettings()) {
    SCOPED_TRACE(std::string("mode ") + e.case_mode + " optimize " +
                 std::to_string(e.optimize) + " nesting " +
                 std::to_string(e.nesting));
    std::vector<std::string> text = RandomText(seed++, 6);
    for (std::size_t i = 0; i < text.size(); i += 2) {
      std::string long_line;
      const std::size_t length =
          engine::kLongLine + 1 + rng() % engine::kLongLine;
      while (long_line.size() < length) long_line += RandomLine(rng);
      text[i] = long_line;
    }
    ComparePipeline(text, AsSettings(e), lower);
    if (e.umlauts) ComparePipeline(text, AsSettings(e), lower, /*utf8=*/true);
  }
}

TEST(ReferenceComparison, PipelineOnPascalFiles) {
  const dictionary::Dictionary dictionary = SmallDictionary();
  for (const SettingCase e : {SettingCase{'N', true, true, false},
                              SettingCase{'N', false, true, false},
                              SettingCase{'K', false, true, true},
                              SettingCase{'U', true, false, false}}) {
    for (const std::vector<std::string>& file : PascalFiles()) {
      ComparePipeline(file, AsSettings(e), dictionary);
      if (HasFatalFailure()) return;
    }
  }
}

// One stage at a time: the pipelines with only that stage on (no compaction,
// case mode U, nesting off and no dictionary words unless it is the stage),
// so that a fault shows at the stage that has it.  The umlaut conversion goes
// with mode K, as in AllSettings.
struct IsolatedStage {
  const char* name;
  SettingCase settings;
  bool dictionary;
};

constexpr IsolatedStage kIsolatedStages[] = {
    {"compaction", {'U', true, false, false}, false},
    {"case U", {'U', false, false, false}, false},
    {"case K", {'K', false, false, true}, false},
    {"case G", {'G', false, false, false}, false},
    {"case N", {'N', false, false, false}, false},
    {"nesting", {'U', false, true, false}, false},
    {"spelling", {'U', false, false, false}, true},
};

TEST(ReferenceComparison, EachStageAloneOnRandomLinesAndPascalFiles) {
  const dictionary::Dictionary empty(800);
  const dictionary::Dictionary small = SmallDictionary();
  unsigned seed = 200;
  for (const IsolatedStage& stage : kIsolatedStages) {
    SCOPED_TRACE(stage.name);
    const engine::Settings settings = AsSettings(stage.settings);
    const dictionary::Dictionary& dictionary = stage.dictionary ? small : empty;
    ComparePipeline(RandomText(seed++, 1000), settings, dictionary);
    for (const std::vector<std::string>& file : PascalFiles()) {
      if (HasFatalFailure()) return;
      ComparePipeline(file, settings, dictionary);
    }
    if (HasFatalFailure()) return;
  }
}

// The masking and the unmasking on their own, with and without the umlaut
// conversion: the masked lines and the open text carried from line to line,
// and then the same lines masked and unmasked again.
void CompareMasking(const std::vector<std::string>& text,
                    const engine::Settings& settings,
                    const dictionary::Dictionary& dictionary, bool utf8) {
  CompareSteps(text, settings, dictionary, engine::Mask, reference::Mask, utf8);
  if (testing::Test::HasFatalFailure()) return;
  CompareSteps(
      text, settings, dictionary,
      [](engine::LineState& line_state) {
        Mask(line_state);
        engine::Unmask(line_state.line);
      },
      [](engine::LineState& line_state) {
        reference::Mask(line_state);
        reference::Unmask(line_state.line);
      },
      utf8);
}

TEST(ReferenceComparison, MaskingAndUnmaskingOnRandomLinesAndPascalFiles) {
  const dictionary::Dictionary dictionary(800);
  struct Form {
    const char* name;
    bool umlauts;
    bool utf8;
  };
  for (const Form form :
       {Form{"no umlauts", false, false}, Form{"umlauts", true, false},
        Form{"umlauts in UTF-8", true, true}}) {
    SCOPED_TRACE(form.name);
    const engine::Settings settings =
        AsSettings({'U', false, false, form.umlauts});
    CompareMasking(RandomText(300 + form.umlauts, 1000), settings, dictionary,
                   form.utf8);
    for (const std::vector<std::string>& file : PascalFiles()) {
      if (HasFatalFailure()) return;
      CompareMasking(file, settings, dictionary, form.utf8);
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
