// The engine's stages against their literal forms (engine/referenz.h): the
// same lines through both, with one line state each, must give the same
// lines and the same state, stage by stage and through the whole pipeline.
// Input: random lines made of the characters and words that the stages act
// on, and real Pascal text (the Free Pascal sources where installed, else the
// example directory).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_util.h"
#include "engine/referenz.h"
#include "format/strings.h"

namespace {

namespace fs = std::filesystem;

// Pieces that the stages look at: block and section keywords (also inside
// longer words and as "END;"), quotes, the comment delimiters and their
// parts, hexadecimal literals and exponents, blanks that compaction may take,
// masked and high bytes, NUL, tab, and the CPC umlaut substitutes.
const char* const kStuecke[] = {
    "BEGIN", "begin", "End", "END;", "end.", "APPEND;", "and;", "Repeat",
    "until",
    "case", "try", "asm", "Initialization", "uses", "unit", "program",
    "library", "interface", "implementation", "published", "protected",
    "record", "object", "class", "private", "public", "function",
    "procedure", "finally", "except", "var", "type", "const", "label",
    "BEGINNER", "xbegin", "_end", "end_", "9end", "Beginn", "Var1",
    "WriteLn", "writeln", "Integer", "$ff", "$1aE", "1.5e3", "2e-7", "e+",
    "x", "Ab_c", "q9", "'", "''", "{", "}", "(*", "*)", "//", "(*)", "(**)", "*", "/", ";", ":=",
    ".", ",", "(", ")", "[", "]", "\\", "|", "~", "+", "-", "=", "<>", "#",
    " ", " ", " ", "  ", "   ", "\t", "\xA0", "\x81", "\x8E\x94", "\xE1",
    std::string_view("\0", 1).data(), "\x7F", "\xFF"};

std::string Zufallszeile(std::mt19937& rng) {
  std::uniform_int_distribution<int> art(0, 19);
  std::uniform_int_distribution<std::size_t> stueck(0, std::size(kStuecke) - 1);
  const int a = art(rng);
  if (a == 0) return "";
  // Mostly short lines, some at and around 255 characters, a few far longer.
  std::size_t laenge = std::uniform_int_distribution<std::size_t>(1, 60)(rng);
  if (a == 1) laenge = std::uniform_int_distribution<std::size_t>(240, 270)(rng);
  if (a == 2) laenge = std::uniform_int_distribution<std::size_t>(300, 3000)(rng);
  std::string zeile;
  while (zeile.size() < laenge) {
    const std::size_t s = stueck(rng);
    // The NUL piece is one byte, which a C string cannot show.
    if (kStuecke[s][0] == '\0') {
      zeile.push_back('\0');
    } else {
      zeile += kStuecke[s];
    }
  }
  return zeile;
}

std::vector<std::string> Zufallstext(unsigned seed, std::size_t zeilen) {
  std::mt19937 rng(seed);
  std::vector<std::string> text;
  for (std::size_t i = 0; i < zeilen; ++i) text.push_back(Zufallszeile(rng));
  return text;
}

void Zerlege(const std::string& inhalt, std::vector<std::string>& zeilen) {
  std::size_t anfang = 0;
  while (anfang < inhalt.size()) {
    std::size_t ende = inhalt.find_first_of("\r\n", anfang);
    if (ende == std::string::npos) ende = inhalt.size();
    zeilen.push_back(inhalt.substr(anfang, ende - anfang));
    if (ende < inhalt.size() && inhalt[ende] == '\r') ++ende;
    if (ende < inhalt.size() && inhalt[ende] == '\n') ++ende;
    anfang = ende;
  }
}

// A spread of Pascal files: every k-th of the Free Pascal sources, about
// 1 MB in all, or the example directory where they are not installed.
const std::vector<std::vector<std::string>>& Pascaldateien() {
  static const std::vector<std::vector<std::string>> dateien = [] {
    std::vector<fs::path> pfade;
    std::error_code ec;
    const fs::path fpc = "/usr/share/fpcsrc";
    for (fs::recursive_directory_iterator it(fpc, ec), ende; !ec && it != ende;
         it.increment(ec)) {
      const std::string ext = Upper(it->path().extension().string());
      if (ext == ".PP" || ext == ".PAS" || ext == ".INC") pfade.push_back(it->path());
    }
    std::sort(pfade.begin(), pfade.end());
    std::vector<fs::path> wahl;
    for (std::size_t i = 0; i < pfade.size(); i += 180) wahl.push_back(pfade[i]);
    if (wahl.empty()) {
      for (const auto& e : fs::directory_iterator(KAV_SOURCE_DIR "/example")) {
        if (e.path().extension() != ".KEY") wahl.push_back(e.path());
      }
    }
    std::vector<std::vector<std::string>> texte;
    for (const fs::path& p : wahl) {
      std::ifstream in(p, std::ios::binary);
      const std::string inhalt((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
      texte.emplace_back();
      Zerlege(inhalt, texte.back());
    }
    return texte;
  }();
  return dateien;
}

Woerterbuch Kleines_Woerterbuch() {
  return engine_test::Woerterbuch_Aus(
      {"Begin", "END", "WriteLn", "Integer", "FF", "x", "ABC_", "Q9", "e",
       "Var1", "SizeOf", "Result", "nil", "Exit", "Inc", "then", "do", "If"});
}

struct Einstellung {
  char bearbeit;
  bool optimize;
  bool schachtel;
  bool deutsch;
};

std::vector<Einstellung> Alle_Einstellungen() {
  std::vector<Einstellung> alle;
  for (char b : {'U', 'K', 'G', 'N'}) {
    for (bool o : {false, true}) {
      for (bool s : {false, true}) alle.push_back({b, o, s, b == 'K'});
    }
  }
  return alle;
}

Einstellungen Als_Einstellungen(const Einstellung& e) {
  Einstellungen einst;
  einst.Bearbeit = e.bearbeit;
  einst.Optimize = e.optimize;
  einst.Schachtelflag = e.schachtel;
  einst.Deutschflag = e.deutsch;
  return einst;
}

std::string Zustand(const Zeilenzustand& z) {
  return "depth " + std::to_string(int{z.S_Tiefe}) + " rec " +
         std::to_string(z.Recflag) + " var " + std::to_string(z.Varrueck) +
         " open " + std::to_string(static_cast<int>(z.open_text));
}

// Both pipelines over the lines, each with its own state; the first line
// that differs fails the test.
void Vergleiche_Pipeline(const std::vector<std::string>& text,
                         const Einstellungen& einst, const Woerterbuch& wb) {
  Zeilenzustand schnell(einst, wb);
  Zeilenzustand literal(einst, wb);
  for (std::size_t i = 0; i < text.size(); ++i) {
    schnell.Zeile = text[i];
    literal.Zeile = text[i];
    Zeile_Transformieren(schnell);
    referenz::Zeile_Transformieren(literal);
    ASSERT_EQ(schnell.Zeile, literal.Zeile) << "line " << i + 1 << ": " << text[i];
    ASSERT_EQ(Zustand(schnell), Zustand(literal)) << "line " << i + 1;
  }
}

TEST(ReferenzVergleich, PipelineOnRandomLinesInEverySetting) {
  const Woerterbuch leer(800);
  const Woerterbuch klein = Kleines_Woerterbuch();
  unsigned seed = 1;
  for (const Einstellung& e : Alle_Einstellungen()) {
    SCOPED_TRACE(std::string("mode ") + e.bearbeit + " optimize " +
                 std::to_string(e.optimize) + " nesting " +
                 std::to_string(e.schachtel));
    const std::vector<std::string> text = Zufallstext(seed++, 1500);
    Vergleiche_Pipeline(text, Als_Einstellungen(e), leer);
    Vergleiche_Pipeline(text, Als_Einstellungen(e), klein);
  }
}

// Lines longer than the engine keeps runs and work space for, between short
// ones that reuse what the long ones left.
TEST(ReferenzVergleich, PipelineOnLongLinesInEverySetting) {
  const Woerterbuch klein = Kleines_Woerterbuch();
  std::mt19937 rng(5);
  unsigned seed = 100;
  for (const Einstellung& e : Alle_Einstellungen()) {
    SCOPED_TRACE(std::string("mode ") + e.bearbeit + " optimize " +
                 std::to_string(e.optimize) + " nesting " +
                 std::to_string(e.schachtel));
    std::vector<std::string> text = Zufallstext(seed++, 6);
    for (std::size_t i = 0; i < text.size(); i += 2) {
      std::string long_line;
      const std::size_t length = kLongLine + 1 + rng() % kLongLine;
      while (long_line.size() < length) long_line += Zufallszeile(rng);
      text[i] = long_line;
    }
    Vergleiche_Pipeline(text, Als_Einstellungen(e), klein);
  }
}

TEST(ReferenzVergleich, PipelineOnPascalFiles) {
  const Woerterbuch wb = Kleines_Woerterbuch();
  for (const Einstellung e : {Einstellung{'N', true, true, false},
                              Einstellung{'N', false, true, false},
                              Einstellung{'K', false, true, true},
                              Einstellung{'U', true, false, false}}) {
    for (const std::vector<std::string>& datei : Pascaldateien()) {
      Vergleiche_Pipeline(datei, Als_Einstellungen(e), wb);
      if (HasFatalFailure()) return;
    }
  }
}

// One stage at a time, on what the literal pipeline hands to it: a fault
// shows at the stage that has it.
using Stufe = std::function<void(Zeilenzustand&)>;

struct Stufenpaar {
  const char* name;
  Stufe schnell;
  Stufe literal;
};

void Vergleiche_Stufen(const std::vector<std::string>& text,
                       const Einstellungen& einst, const Woerterbuch& wb) {
  const Stufenpaar stufen[] = {
      {"Parse", Parse, referenz::Parse},
      {"Optimieren", Optimieren, referenz::Optimieren},
      {"Bearbeitung", Bearbeitung, referenz::Bearbeitung},
      {"Schachtelung", Schachtelung, referenz::Schachtelung},
      {"Ersetzen", Ersetzen, referenz::Ersetzen},
      {"Entmaskieren", [](Zeilenzustand& z) { Entmaskieren(z.Zeile); },
       [](Zeilenzustand& z) { referenz::Entmaskieren(z.Zeile); }},
  };
  Zeilenzustand z(einst, wb);   // carries the literal pipeline
  Zeilenzustand s(einst, wb);   // the stage under test, one line at a time
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i].empty()) continue;
    z.Zeile = text[i];
    for (const Stufenpaar& p : stufen) {
      // The state in front of the stage, as the literal pipeline has it.
      s.Zeile = z.Zeile;
      s.Zeile2 = z.Zeile2;
      s.S_Tiefe = z.S_Tiefe;
      s.Recflag = z.Recflag;
      s.Varrueck = z.Varrueck;
      s.open_text = z.open_text;
      p.schnell(s);
      p.literal(z);
      ASSERT_EQ(s.Zeile, z.Zeile) << p.name << ", line " << i + 1 << ": " << text[i];
      ASSERT_EQ(Zustand(s), Zustand(z)) << p.name << ", line " << i + 1;
      // The pipeline's steps between the stages: framing behind the
      // compaction, unframing in front of the unmasking.
      if (std::string_view(p.name) == "Optimieren") z.Zeile = " " + z.Zeile + " ";
      if (std::string_view(p.name) == "Ersetzen") {
        z.Zeile.erase(0, 1);
        z.Zeile.pop_back();
      }
      z.Zeile2 = Upper(z.Zeile);
    }
  }
}

TEST(ReferenzVergleich, EachStageOnRandomLinesAndPascalFiles) {
  const Woerterbuch wb = Kleines_Woerterbuch();
  for (const Einstellung& e : Alle_Einstellungen()) {
    SCOPED_TRACE(std::string("mode ") + e.bearbeit);
    Vergleiche_Stufen(Zufallstext(100 + e.bearbeit, 1000), Als_Einstellungen(e), wb);
    if (HasFatalFailure()) return;
  }
  for (const std::vector<std::string>& datei : Pascaldateien()) {
    Vergleiche_Stufen(datei, Als_Einstellungen({'N', true, true, false}), wb);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
