// Speed of the line engine: the whole per-line pipeline and each stage on its
// own, on real Pascal text and on worst cases, and the pass over a file on
// disk.  Bytes are counted as the lines take in a DOS text file (CR LF
// included), so the figures compare with copying the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/korpus.h"
#include "engine/engine.h"
#include "format/strings.h"
#include "platform/text_file.h"

namespace {

using bench::Zeilen;

// Every stage on: nesting, case mode N, blank compaction.
Einstellungen Alle_Stufen() {
  Einstellungen e;
  e.Schachtelflag = true;
  e.Bearbeit = 'N';
  e.Optimize = true;
  return e;
}

const Woerterbuch& Woerterbuch300() {
  static const Woerterbuch wb =
      bench::Haeufigste_Woerter(bench::Pascaltext(), 300, 800);
  return wb;
}

const Woerterbuch& Woerterbuch1000() {
  static const Woerterbuch wb =
      bench::Haeufigste_Woerter(bench::Pascaltext(), 1000, 1000);
  return wb;
}

void Melde(benchmark::State& state, const Zeilen& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.bytes));
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) *
          static_cast<double>(text.zeilen.size()),
      benchmark::Counter::kIsRate);
  state.SetLabel(text.herkunft);
}

void Pipeline(benchmark::State& state, const Zeilen& text,
              const Einstellungen& einst, const Woerterbuch& wb) {
  for (auto _ : state) {
    Zeilenzustand z(einst, wb);
    for (const std::string& zeile : text.zeilen) {
      z.Zeile = zeile;
      Zeile_Transformieren(z);
      benchmark::DoNotOptimize(z.Zeile.data());
    }
  }
  Melde(state, text);
}

// The whole pipeline with every stage on and a 300-word dictionary.
void BM_Pipeline_Pascaltext(benchmark::State& state) {
  Pipeline(state, bench::Pascaltext(), Alle_Stufen(), Woerterbuch300());
}
BENCHMARK(BM_Pipeline_Pascaltext)->Unit(benchmark::kMillisecond);

// The settings a run starts with: nesting, case mode N, no compaction.
void BM_Pipeline_Pascaltext_Vorgabe(benchmark::State& state) {
  Pipeline(state, bench::Pascaltext(), Einstellungen{}, Woerterbuch300());
}
BENCHMARK(BM_Pipeline_Pascaltext_Vorgabe)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Woerterbuch1000(benchmark::State& state) {
  Pipeline(state, bench::Pascaltext(), Alle_Stufen(), Woerterbuch1000());
}
BENCHMARK(BM_Pipeline_Woerterbuch1000)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Generiert(benchmark::State& state) {
  static const Zeilen text = bench::Erzeugter_Text(8u << 20, 1);
  Pipeline(state, text, Alle_Stufen(), Woerterbuch300());
}
BENCHMARK(BM_Pipeline_Generiert)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Schluesselwortzeilen(benchmark::State& state) {
  static const Zeilen text = bench::Schluesselwortzeilen(20000);
  Pipeline(state, text, Alle_Stufen(), Woerterbuch1000());
}
BENCHMARK(BM_Pipeline_Schluesselwortzeilen)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Zeilen_255(benchmark::State& state) {
  static const Zeilen text = bench::Lange_Zeilen(16000, 255);
  Pipeline(state, text, Alle_Stufen(), Woerterbuch300());
}
BENCHMARK(BM_Pipeline_Zeilen_255)->Unit(benchmark::kMillisecond);

// Lines far beyond 255 characters are kept whole.
void BM_Pipeline_Zeilen_64K(benchmark::State& state) {
  static const Zeilen text = bench::Lange_Zeilen(64, 64 * 1024);
  Pipeline(state, text, Alle_Stufen(), Woerterbuch300());
}
BENCHMARK(BM_Pipeline_Zeilen_64K)->Unit(benchmark::kMillisecond);

void BM_Pipeline_Tiefe_Schachtelung(benchmark::State& state) {
  static const Zeilen text = bench::Tiefe_Schachtelung(2000);
  Pipeline(state, text, Alle_Stufen(), Woerterbuch300());
}
BENCHMARK(BM_Pipeline_Tiefe_Schachtelung)->Unit(benchmark::kMillisecond);

// What each stage gets on the way of the lines through the pipeline with
// every stage on, recorded once so that one stage can run on its own.
struct Stufeneingaben {
  std::vector<std::string> parse, optimieren, bearbeitung, schachtelung,
      schachtelung2, ersetzen, ersetzen2, entmaskieren;
};

const Stufeneingaben& Eingaben() {
  static const Stufeneingaben e = [] {
    Stufeneingaben s;
    const Einstellungen einst = Alle_Stufen();
    Zeilenzustand z(einst, Woerterbuch300());
    for (const std::string& zeile : bench::Pascaltext().zeilen) {
      if (zeile.empty()) continue;
      z.Zeile = zeile;
      s.parse.push_back(z.Zeile);
      Parse(z);
      s.optimieren.push_back(z.Zeile);
      Optimieren(z);
      z.Zeile = ' ' + z.Zeile + ' ';
      s.bearbeitung.push_back(z.Zeile);
      Bearbeitung(z);
      z.Zeile2 = Upper(z.Zeile);
      s.schachtelung.push_back(z.Zeile);
      s.schachtelung2.push_back(z.Zeile2);
      Schachtelung(z);
      z.Zeile2 = Upper(z.Zeile);
      s.ersetzen.push_back(z.Zeile);
      s.ersetzen2.push_back(z.Zeile2);
      Ersetzen(z);
      z.Zeile = z.Zeile.substr(1, z.Zeile.size() - 2);
      s.entmaskieren.push_back(z.Zeile);
    }
    return s;
  }();
  return e;
}

// Runs one stage over its recorded input with one line state, as a pass
// would.  The copy of each line into the state is part of the figure; the
// baseline below measures it alone.
template <typename Stufe>
void Einzeln(benchmark::State& state, const std::vector<std::string>& zeile,
             const std::vector<std::string>* zeile2, Stufe stufe) {
  const Einstellungen einst = Alle_Stufen();
  const Zeilen& text = bench::Pascaltext();
  Eingaben();
  for (auto _ : state) {
    Zeilenzustand z(einst, Woerterbuch300());
    for (std::size_t i = 0; i < zeile.size(); ++i) {
      z.Zeile = zeile[i];
      if (zeile2 != nullptr) z.Zeile2 = (*zeile2)[i];
      stufe(z);
      benchmark::DoNotOptimize(z.Zeile.data());
    }
  }
  Melde(state, text);
}

void BM_Stufe_Nur_Kopie(benchmark::State& state) {
  Einzeln(state, Eingaben().parse, nullptr, [](Zeilenzustand&) {});
}
BENCHMARK(BM_Stufe_Nur_Kopie)->Unit(benchmark::kMillisecond);

void BM_Stufe_Parse(benchmark::State& state) {
  Einzeln(state, Eingaben().parse, nullptr, Parse);
}
BENCHMARK(BM_Stufe_Parse)->Unit(benchmark::kMillisecond);

void BM_Stufe_Optimieren(benchmark::State& state) {
  Einzeln(state, Eingaben().optimieren, nullptr, Optimieren);
}
BENCHMARK(BM_Stufe_Optimieren)->Unit(benchmark::kMillisecond);

void BM_Stufe_Bearbeitung(benchmark::State& state) {
  Einzeln(state, Eingaben().bearbeitung, nullptr, Bearbeitung);
}
BENCHMARK(BM_Stufe_Bearbeitung)->Unit(benchmark::kMillisecond);

void BM_Stufe_Schachtelung(benchmark::State& state) {
  Einzeln(state, Eingaben().schachtelung, &Eingaben().schachtelung2,
          Schachtelung);
}
BENCHMARK(BM_Stufe_Schachtelung)->Unit(benchmark::kMillisecond);

void BM_Stufe_Ersetzen(benchmark::State& state) {
  Einzeln(state, Eingaben().ersetzen, &Eingaben().ersetzen2, Ersetzen);
}
BENCHMARK(BM_Stufe_Ersetzen)->Unit(benchmark::kMillisecond);

void BM_Stufe_Entmaskieren(benchmark::State& state) {
  Einzeln(state, Eingaben().entmaskieren, nullptr,
          [](Zeilenzustand& z) { Entmaskieren(z.Zeile); });
}
BENCHMARK(BM_Stufe_Entmaskieren)->Unit(benchmark::kMillisecond);

// The pass over a file on disk through the text file layer: reading,
// the pipeline, writing.
void BM_Processfile(benchmark::State& state) {
  const Zeilen& text = bench::Pascaltext();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("zeile_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path alt = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  {
    std::ofstream out("QUELLE.PAS", std::ios::binary);
    for (const std::string& z : text.zeilen) out << z << "\r\n";
  }
  static dos::Textpuffer lesebuf;
  static dos::Textpuffer schreibuf;
  const Einstellungen einst = Alle_Stufen();
  long long gelesen = 0;
  for (auto _ : state) {
    dos::TextFile quelle;
    dos::TextFile ziel;
    quelle.Assign("QUELLE.PAS", lesebuf);
    ziel.Assign("ZIEL.PAS", schreibuf);
    if (quelle.Reset() != 0 || ziel.Rewrite() != 0) {
      state.SkipWithError("cannot open the files");
      break;
    }
    // A line that comes out as "END." ends the pass: only the lines read
    // are counted.
    gelesen = Processfile(quelle, ziel, einst, Woerterbuch300());
    quelle.Close();
    ziel.Close();
  }
  std::filesystem::current_path(alt);
  std::filesystem::remove_all(dir);
  std::vector<std::string> erste(
      text.zeilen.begin(),
      text.zeilen.begin() + static_cast<std::ptrdiff_t>(gelesen));
  Melde(state, bench::Mit_Bytes(std::move(erste), text.herkunft));
}
BENCHMARK(BM_Processfile)->Unit(benchmark::kMillisecond);

}  // namespace
