// Speed of the line engine: the whole per-line pipeline on real Pascal text
// and on worst cases, the masking and unmasking on their own, and the pass
// over a file on disk.  Bytes are counted as the lines take in a DOS text file
// (CR LF included), so the figures compare with copying the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "dos/text_file.h"
#include "engine/engine.h"
#include "engine/line_pass.h"
#include "engine/masking.h"
#include "engine/pipeline.h"
#include "rewrite/file_pass.h"

namespace {

using bench::Lines;

// Every stage on: nesting, case mode N, blank compaction.
engine::Settings AllStages() {
  engine::Settings settings;
  settings.indent = true;
  settings.case_mode = engine::CaseMode::kCapitalized;
  settings.compact = true;
  return settings;
}

const dictionary::Dictionary& Dictionary300() {
  static const dictionary::Dictionary dictionary =
      bench::MostFrequentWords(bench::PascalText(), 300, 800);
  return dictionary;
}

const dictionary::Dictionary& Dictionary1000() {
  static const dictionary::Dictionary dictionary =
      bench::MostFrequentWords(bench::PascalText(), 1000, 1000);
  return dictionary;
}

void Report(benchmark::State& state, const Lines& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.bytes));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) *
                             static_cast<double>(text.lines.size()),
                         benchmark::Counter::kIsRate);
  state.SetLabel(text.origin);
}

void Pipeline(benchmark::State& state, const Lines& text,
              const engine::Settings& settings,
              const dictionary::Dictionary& dictionary) {
  for (auto _ : state) {
    engine::LineState line_state(settings, dictionary);
    for (const std::string& line : text.lines) {
      line_state.line = line;
      engine::TransformLine(line_state);
      benchmark::DoNotOptimize(line_state.line.data());
    }
  }
  Report(state, text);
}

// The whole pipeline with every stage on and a 300-word dictionary.
void BM_Pipeline_PascalText(benchmark::State& state) {
  Pipeline(state, bench::PascalText(), AllStages(), Dictionary300());
}
BENCHMARK(BM_Pipeline_PascalText)->Unit(benchmark::kMillisecond);

// The settings a run starts with: nesting, case mode N, no compaction.
void BM_Pipeline_PascalText_Default(benchmark::State& state) {
  Pipeline(state, bench::PascalText(), engine::Settings{}, Dictionary300());
}
BENCHMARK(BM_Pipeline_PascalText_Default)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Dictionary1000(benchmark::State& state) {
  Pipeline(state, bench::PascalText(), AllStages(), Dictionary1000());
}
BENCHMARK(BM_Pipeline_Dictionary1000)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Generated(benchmark::State& state) {
  static const Lines text = bench::GeneratedText(8u << 20, 1);
  Pipeline(state, text, AllStages(), Dictionary300());
}
BENCHMARK(BM_Pipeline_Generated)->Unit(benchmark::kMillisecond);

void BM_Pipeline_KeywordLines(benchmark::State& state) {
  static const Lines text = bench::KeywordLines(20000);
  Pipeline(state, text, AllStages(), Dictionary1000());
}
BENCHMARK(BM_Pipeline_KeywordLines)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Lines_255(benchmark::State& state) {
  static const Lines text = bench::LongLines(16000, 255);
  Pipeline(state, text, AllStages(), Dictionary300());
}
BENCHMARK(BM_Pipeline_Lines_255)->Unit(benchmark::kMillisecond);

// Lines far beyond 255 characters are kept whole.
void BM_Pipeline_Lines_64K(benchmark::State& state) {
  static const Lines text = bench::LongLines(64, 64 * 1024);
  Pipeline(state, text, AllStages(), Dictionary300());
}
BENCHMARK(BM_Pipeline_Lines_64K)->Unit(benchmark::kMillisecond);

void BM_Pipeline_DeepNesting(benchmark::State& state) {
  static const Lines text = bench::DeepNesting(2000);
  Pipeline(state, text, AllStages(), Dictionary300());
}
BENCHMARK(BM_Pipeline_DeepNesting)->Unit(benchmark::kMillisecond);

// The lines of the Pascal text as a pass reads them, and the same lines
// masked as the pass masks them, recorded once so that the masking and the
// unmasking can run on their own.
struct StageInputs {
  std::vector<std::string> read, masked;
};

const StageInputs& Inputs() {
  static const StageInputs e = [] {
    StageInputs s;
    const engine::Settings settings = AllStages();
    engine::LineState line_state(settings, Dictionary300());
    for (const std::string& line : bench::PascalText().lines) {
      if (line.empty()) continue;
      s.read.push_back(line);
      line_state.line = line;
      engine::Mask(line_state);
      s.masked.push_back(line_state.line);
    }
    return s;
  }();
  return e;
}

// Runs one step over its recorded input with one line state, as a pass
// would.  The copy of each line into the state is part of the figure; the
// baseline below measures it alone.
template <typename Step>
void Single(benchmark::State& state, const std::vector<std::string>& line,
            Step step) {
  const engine::Settings settings = AllStages();
  const Lines& text = bench::PascalText();
  Inputs();
  for (auto _ : state) {
    engine::LineState line_state(settings, Dictionary300());
    for (const std::string& recorded : line) {
      line_state.line = recorded;
      step(line_state);
      benchmark::DoNotOptimize(line_state.line.data());
    }
  }
  Report(state, text);
}

void BM_Stage_CopyOnly(benchmark::State& state) {
  Single(state, Inputs().read, [](engine::LineState&) {});
}
BENCHMARK(BM_Stage_CopyOnly)->Unit(benchmark::kMillisecond);

void BM_Stage_Masking(benchmark::State& state) {
  Single(state, Inputs().read, engine::Mask);
}
BENCHMARK(BM_Stage_Masking)->Unit(benchmark::kMillisecond);

void BM_Stage_Unmask(benchmark::State& state) {
  Single(state, Inputs().masked, [](engine::LineState& line_state) {
    engine::Unmask(line_state.line);
  });
}
BENCHMARK(BM_Stage_Unmask)->Unit(benchmark::kMillisecond);

// The pass over a file on disk through the text file layer: reading,
// the pipeline, writing.
void BM_ProcessFile(benchmark::State& state) {
  const Lines& text = bench::PascalText();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("zeile_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  {
    std::ofstream out("SOURCE.PAS", std::ios::binary);
    for (const std::string& line : text.lines) out << line << "\r\n";
  }
  const engine::Settings settings = AllStages();
  const dictionary::KeyIndex key_index(Dictionary300());
  long long read_count = 0;
  for (auto _ : state) {
    dos::TextFile source;
    dos::TextFile target;
    source.Assign("SOURCE.PAS");
    target.Assign("TARGET.PAS");
    if (source.Reset() != 0 || target.Rewrite() != 0) {
      state.SkipWithError("cannot open the files");
      break;
    }
    // A line that comes out as "END." ends the pass: only the lines read
    // are counted.
    engine::LinePass pass(settings, key_index);
    if (!rewrite::RunPass(source, target, pass).ok()) {
      state.SkipWithError("the pass failed");
      break;
    }
    read_count = pass.line_count();
    source.Close();
    target.Close();
  }
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  std::vector<std::string> first(
      text.lines.begin(),
      text.lines.begin() + static_cast<std::ptrdiff_t>(read_count));
  Report(state, bench::WithBytes(std::move(first), text.origin));
}
BENCHMARK(BM_ProcessFile)->Unit(benchmark::kMillisecond);

}  // namespace
