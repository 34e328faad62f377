// Runs formatters over a tree of Pascal files and prints what each keeps of
// the files' indentation, what it restores of indentation taken out, the
// files it refuses or changes otherwise, and the time it takes; the script
// bench/indent-fidelity gives it the tree and the formatters.
//
//   indent_fidelity --root DIR --files LIST --scratch DIR [--jobs N]
//       [--runs N] [--timeout SECONDS] [--base NAME] [--details FILE]
//       NAME=TEMPLATE...
//
// LIST names the files, one a line, from DIR.  Each formatter formats every
// file as it is and once more with the indentation of the lines that count
// taken out (file_measure.h), the files spread over the jobs.  Then, in
// --runs rounds, each formatter formats every file as it is again, timed:
// the wall clock of the whole tree and the processes' CPU time.  --details
// writes a line a file and formatter.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/fidelity/command.h"
#include "bench/fidelity/file_measure.h"

namespace fidelity {
namespace {

constexpr std::size_t kExamples = 3;

struct Settings {
  std::filesystem::path root;
  std::filesystem::path scratch;
  std::vector<std::string> files;
  std::vector<Command> commands;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::chrono::seconds timeout{60};
  std::string base = "classic";
  int runs = 5;
  std::string details;
};

struct Totals {
  FileCounts counts;
  std::size_t refused = 0;
  std::size_t changed = 0;           // the text, other than as below
  std::size_t last_line_end = 0;     // only how the last line ends
  std::vector<double> wall_seconds;  // a round each
  std::vector<double> cpu_seconds;
  std::vector<std::string> examples;
};

// The outcome of one file, as the details list gives it.
struct FileOutcome {
  FileCounts counts;
  std::string refused;  // why, where the formatter refused the file
};

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "indent_fidelity: " << why
            << "\nusage: indent_fidelity --root DIR --files LIST --scratch DIR"
               " [--jobs N] [--runs N] [--timeout SECONDS] [--base NAME]"
               " [--details FILE]"
               " NAME=TEMPLATE...\n";
  std::exit(2);
}

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  std::string files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--root") {
      settings.root = value();
    } else if (arg == "--files") {
      files = value();
    } else if (arg == "--scratch") {
      settings.scratch = value();
    } else if (arg == "--jobs") {
      settings.jobs =
          static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
    } else if (arg == "--timeout") {
      settings.timeout =
          std::chrono::seconds(std::max(1, std::atoi(value().c_str())));
    } else if (arg == "--runs") {
      settings.runs = std::max(1, std::atoi(value().c_str()));
    } else if (arg == "--base") {
      settings.base = value();
    } else if (arg == "--details") {
      settings.details = value();
    } else {
      Command command = ParseCommand(arg);
      if (command.words.empty()) Usage("not NAME=TEMPLATE: " + arg);
      settings.commands.push_back(std::move(command));
    }
  }
  if (settings.root.empty() || files.empty() || settings.scratch.empty()) {
    Usage("--root, --files and --scratch are needed");
  }
  if (settings.commands.empty()) Usage("no formatter");
  std::ifstream list(files);
  if (!list) Usage("cannot read " + files);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty()) settings.files.push_back(line);
  }
  return settings;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// job(i, worker) for i below count, on the given number of workers.
void ForEach(std::size_t count, unsigned workers,
             const std::function<void(std::size_t, unsigned)>& job) {
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      for (std::size_t i = next++; i < count; i = next++) job(i, w);
    });
  }
}

class FormatterRun {
 public:
  FormatterRun(const Settings& settings, const Command& command)
      : settings_(settings), command_(command) {
    for (unsigned w = 0; w < settings.jobs; ++w) {
      std::filesystem::create_directories(Place(w));
    }
  }

  // Each file as it is and again without its indentation, and the measures
  // of both.
  std::vector<FileOutcome> Measure() const {
    std::vector<FileOutcome> outcomes(settings_.files.size());
    ForEach(settings_.files.size(), settings_.jobs,
            [&](std::size_t i, unsigned w) { outcomes[i] = MeasureOne(i, w); });
    return outcomes;
  }

  // Every file as it is, the output read and dropped: the wall clock of the
  // whole tree and the processes' CPU time.
  void TimeTree(Totals& totals) const {
    std::vector<double> cpu(settings_.jobs, 0.0);
    const auto start = std::chrono::steady_clock::now();
    ForEach(settings_.files.size(), settings_.jobs,
            [&](std::size_t i, unsigned w) {
              cpu[w] += Run(settings_.root / settings_.files[i], w).cpu_seconds;
            });
    totals.wall_seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count());
    double sum = 0;
    for (double seconds : cpu) sum += seconds;
    totals.cpu_seconds.push_back(sum);
  }

 private:
  std::filesystem::path Place(unsigned worker) const {
    return settings_.scratch / command_.name / std::to_string(worker);
  }

  RunResult Run(const std::filesystem::path& input, unsigned worker) const {
    return RunOn(command_, input, Place(worker) / "formatted",
                 settings_.timeout);
  }

  // Why the run does not count as formatting text, or nothing.
  static std::string Refusal(const RunResult& run, const std::string& input) {
    if (!run.ok) return run.why;
    if (run.output.empty() && !input.empty()) return "no output";
    return "";
  }

  FileOutcome MeasureOne(std::size_t i, unsigned worker) const {
    const std::filesystem::path path = settings_.root / settings_.files[i];
    const std::string original = ReadFile(path);
    FileOutcome outcome;
    const RunResult formatted = Run(path, worker);
    outcome.refused = Refusal(formatted, original);
    if (outcome.refused.empty()) {
      // The same name, so that a formatter that goes by it sees the same.
      const std::filesystem::path stripped = Place(worker) / path.filename();
      WriteFile(stripped, StripIndentation(original));
      const RunResult restored = Run(stripped, worker);
      std::filesystem::remove(stripped);
      outcome.refused = Refusal(restored, original);
      if (outcome.refused.empty()) {
        outcome.counts =
            MeasureFile(original, formatted.output, restored.output);
        return outcome;
      }
      outcome.refused = "without indentation: " + outcome.refused;
    }
    outcome.counts = CountedLines(original);
    return outcome;
  }

  const Settings& settings_;
  const Command& command_;
};

void Add(Totals& totals, const std::string& file, const FileOutcome& outcome) {
  totals.counts.lines += outcome.counts.lines;
  totals.counts.kept += outcome.counts.kept;
  totals.counts.restored += outcome.counts.restored;
  totals.counts.within_two += outcome.counts.within_two;
  std::string example;
  if (!outcome.refused.empty()) {
    ++totals.refused;
    example = "refused " + file + ": " + outcome.refused;
  } else if (outcome.counts.change == TextChange::kOther) {
    ++totals.changed;
    example = "changed the text of " + file;
  } else if (outcome.counts.change == TextChange::kLastLineEnd) {
    ++totals.last_line_end;
  }
  if (!example.empty() && totals.examples.size() < kExamples) {
    totals.examples.push_back(example);
  }
}

// The median of the rounds, and the least and the most.
struct Spread {
  double median = 0;
  double least = 0;
  double most = 0;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

std::string Share(std::size_t part, std::size_t whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%",
                whole ? 100.0 * part / whole : 0.0);
  return text;
}

// The median of the rounds against the base formatter's.
std::string Ratio(const std::vector<double>& rounds,
                  const std::vector<double>* base) {
  if (base == nullptr) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx",
                SpreadOf(rounds).median / SpreadOf(*base).median);
  return text;
}

void PrintRow(const std::string& name, const Totals& t, const Totals* base) {
  const Spread wall = SpreadOf(t.wall_seconds);
  char time[64];
  std::snprintf(time, sizeof time, "%.2f s (%.2f..%.2f)", wall.median,
                wall.least, wall.most);
  std::printf(
      "%-12s %9s %9s %9s %8zu %8zu %8zu %22s %8.1f s %7s %7s\n", name.c_str(),
      Share(t.counts.kept, t.counts.lines).c_str(),
      Share(t.counts.restored, t.counts.lines).c_str(),
      Share(t.counts.within_two, t.counts.lines).c_str(), t.refused, t.changed,
      t.last_line_end, time, SpreadOf(t.cpu_seconds).median,
      Ratio(t.wall_seconds, base ? &base->wall_seconds : nullptr).c_str(),
      Ratio(t.cpu_seconds, base ? &base->cpu_seconds : nullptr).c_str());
}

void PrintReport(const Settings& settings, const std::vector<Totals>& totals) {
  const Totals* base = nullptr;
  for (std::size_t k = 0; k < totals.size(); ++k) {
    if (settings.commands[k].name == settings.base) base = &totals[k];
  }
  std::printf(
      "%zu files, %zu lines that count, %u jobs; time: median (least..most) of %d"
      " rounds; x: against %s\n",
      settings.files.size(), totals.front().counts.lines, settings.jobs,
      settings.runs, settings.base.c_str());
  std::printf("%-12s %9s %9s %9s %8s %8s %8s %22s %10s %7s %7s\n", "",
              "stability", "restore", "within 2", "refused", "changed",
              "last EOL", "time", "cpu", "time x", "cpu x");
  std::printf("%-12s %9s %9s %9s %8s %8s %8s %22s %10s %7s %7s\n", "target",
              ">= 90 %", ">= 75 %", ">= 90 %", "0", "0", "0", "", "", "<= 2",
              "");
  for (std::size_t k = 0; k < totals.size(); ++k) {
    PrintRow(settings.commands[k].name, totals[k], base);
  }
  for (std::size_t k = 0; k < totals.size(); ++k) {
    for (const std::string& line : totals[k].examples) {
      std::printf("%s %s\n", settings.commands[k].name.c_str(), line.c_str());
    }
  }
}

void WriteDetails(std::ostream& out, const std::string& name,
                  const std::string& file, const FileOutcome& o) {
  out << name << '\t' << file << '\t' << o.counts.lines << '\t' << o.counts.kept
      << '\t' << o.counts.restored << '\t' << o.counts.within_two << '\t'
      << (!o.refused.empty()                      ? "refused: " + o.refused
          : o.counts.change == TextChange::kOther ? "changed"
          : o.counts.change == TextChange::kLastLineEnd ? "last line end"
                                                        : "")
      << '\n';
}

int Main(int argc, char** argv) {
  const Settings settings = ParseArguments(argc, argv);
  std::ofstream details;
  if (!settings.details.empty()) {
    details.open(settings.details);
    details << "formatter\tfile\tlines\tkept\trestored\twithin_two\toutcome\n";
  }
  std::vector<Totals> totals(settings.commands.size());
  std::vector<FormatterRun> runs;
  for (const Command& command : settings.commands)
    runs.emplace_back(settings, command);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const std::vector<FileOutcome> outcomes = runs[k].Measure();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      Add(totals[k], settings.files[i], outcomes[i]);
      if (details.is_open()) {
        WriteDetails(details, settings.commands[k].name, settings.files[i],
                     outcomes[i]);
      }
    }
  }
  // The formatters take turns, each round in another order, so that a
  // machine's load falls on them alike.
  for (int round = 0; round < settings.runs; ++round) {
    for (std::size_t n = 0; n < runs.size(); ++n) {
      const std::size_t k = (n + static_cast<std::size_t>(round)) % runs.size();
      runs[k].TimeTree(totals[k]);
    }
  }
  PrintReport(settings, totals);
  return 0;
}

}  // namespace
}  // namespace fidelity

int main(int argc, char** argv) { return fidelity::Main(argc, argv); }
