// The time a unified diff takes on files of 10,000 and 100,000 lines: every
// line changed, a few changed, and every line changed into a line that
// stands elsewhere in the old text (as when blocks are indented anew), on
// which leaving out the lines only one text holds does not help.
#include <benchmark/benchmark.h>

#include <string>

#include "project/unified_diff.h"

namespace {

enum Shape { kEveryLine, kFewLines, kEveryLineReindented };

// Pascal-like lines: a few hundred statements at eight depths.
std::string Line(long i, int depth) {
  static const char* const kWords[] = {
      "begin", "end;", "x := x + 1;", "if a then", "WriteLn(s);", ""};
  std::string line(static_cast<std::size_t>(2 * depth), ' ');
  line += kWords[i % 6];
  if (i % 6 == 2 || i % 6 == 4) line += " { " + std::to_string(i % 97) + " }";
  return line + "\r\n";
}

void BM_UnifiedDiff(benchmark::State& state) {
  const long lines = state.range(0);
  const auto shape = static_cast<Shape>(state.range(1));
  std::string old_text;
  std::string new_text;
  for (long i = 0; i < lines; ++i) {
    const int depth = static_cast<int>(i / 7 % 8);
    old_text += Line(i, depth);
    switch (shape) {
      case kEveryLine:
        new_text += "  " + Line(i, depth) + "X";
        break;
      case kFewLines:
        new_text += i % 1000 == 500 ? "changed\r\n" : Line(i, depth);
        break;
      case kEveryLineReindented:
        new_text += Line(i, (depth + 1) % 8);
        break;
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(project::UnifiedDiff("a.pas", old_text, new_text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(old_text.size()));
}

BENCHMARK(BM_UnifiedDiff)
    ->ArgNames({"lines", "shape"})
    ->ArgsProduct({{10000, 100000},
                   {kEveryLine, kFewLines, kEveryLineReindented}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
