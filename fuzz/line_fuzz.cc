// The pass over a source file on any bytes, in every combination of settings
// and case modes, with no dictionary, a fixed one or one taken from the input.
// The file goes the way the batch program takes it: read through the text
// file layer, the pass, the rest behind the last line read copied behind it.
//
// Input: the first byte chooses the settings; when its top bit is set the
// next byte moves the text so that it crosses the end of the first read
// buffer at that byte (a long comment line goes in front of it).
//
// What must always hold: no crash or sanitizer report; the pass reads the
// lines the file format gives, up to the first one that comes out as "END.";
// the output is every line read, each followed by CR LF (by LF when the first
// line of the file ends in a lone LF), then the unread rest
// as it stands (dropped when it is only Ctrl-Z); and no character is lost or
// changed beyond what the stages may do: under the reference normal form (no
// blanks of the program text, nor at the start of a line when it is
// re-indented; letters of the program text upper-cased; umlaut substitutes of
// strings converted when that is on, in UTF-8 for a file that is UTF-8 text) every output line equals its input
// line, and an empty line stays empty; and every output line is what the
// reference forms of the stages (engine/reference/) make of its input line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dos/files.h"
#include "dos/text_file.h"
#include "engine/engine.h"
#include "engine/line_pass.h"
#include "engine/reference/reference.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/model.h"
#include "rewrite/file_pass.h"
#include "runtime/errors.h"

namespace {

using fuzz_files::LookupResult;

const std::vector<std::string> kFixedWords = {"Begin",
                                              "End",
                                              "WriteLn",
                                              "Write",
                                              "Integer",
                                              "Procedure",
                                              "Function",
                                              "Program",
                                              "Unit",
                                              "Uses",
                                              "Var",
                                              "Const",
                                              "Record",
                                              "Object",
                                              "Case",
                                              "Repeat",
                                              "Until",
                                              "Then",
                                              "Else",
                                              "Of",
                                              "FF",
                                              "ABC",
                                              "E",
                                              "x1E2",
                                              "_Unter",
                                              "A\xE4",
                                              "",
                                              "Gr\x94\xE1"
                                              "e",
                                              "String",
                                              "If",
                                              "Do",
                                              "Type",
                                              "end.",
                                              "Label",
                                              "Class",
                                              "Interface",
                                              "Implementation",
                                              "Asm",
                                              "Try"};

// Runs the pass over the file named SOURCE.PAS as the batch program does and
// gives the number of lines read; the output is in TEMP.PAS.
long long PassOverFile(const engine::Settings& settings,
                       const dictionary::Dictionary& dictionary) {
  fuzz_files::FilePair files("SOURCE.PAS", "TEMP.PAS");
  const dictionary::KeyIndex key_index(dictionary);
  engine::LinePass pass(settings, key_index);
  fuzz_files::ExpectCase(
      rewrite::RunPass(files.source(), files.target(), pass).ok(),
      "pass failed");
  fuzz_files::ExpectCase(rewrite::CopyRest(files.source(), files.target()).ok(),
                         "rest not copied");
  files.Close();
  return pass.line_count();
}

bool OnlyCtrlZ(std::string_view s) {
  return s.find_first_not_of('\x1A') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_files::IntoOwnDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz_files::FuzzInput e;
  if (!fuzz_files::SplitInput(data, size, e)) return 0;
  const std::uint8_t pick = e.pick;
  std::string_view rest = e.rest;
  std::string text = e.lead_in;

  engine::Settings settings;
  settings.convert_umlauts = (pick & 0x01) != 0;
  settings.indent = (pick & 0x02) != 0;
  settings.compact = (pick & 0x04) != 0;
  constexpr engine::CaseMode kModes[] = {
      engine::CaseMode::kUnchanged, engine::CaseMode::kLower,
      engine::CaseMode::kUpper, engine::CaseMode::kCapitalized};
  settings.case_mode = kModes[(pick >> 3) & 3];

  dictionary::Dictionary dictionary(1000);
  if (pick & 0x40) {
    // The first line of the rest names the dictionary's words.
    fuzz_model::Fill(dictionary,
                     fuzz_model::Words(fuzz_files::FirstLine(rest)));
  } else if (pick & 0x20) {
    fuzz_model::Fill(dictionary, kFixedWords);
  }
  text += rest;

  fuzz_files::WriteFile("SOURCE.PAS", text);
  const long long read_count = PassOverFile(settings, dictionary);
  const std::string out = fuzz_files::ReadFile("TEMP.PAS");

  const std::vector<fuzz_model::TextLine> lines = fuzz_model::SplitLines(text);
  if (read_count < 1 && !lines.empty())
    LookupResult("no line read", 0, text, out);
  if (static_cast<std::size_t>(read_count) > lines.size()) {
    LookupResult("more lines read than the file has", 0, text, out);
  }
  using Umlauts = fuzz_model::NormalForm::Umlauts;
  const bool utf8 = fuzz_model::TakenForUtf8(text);
  const Umlauts umlauts = !settings.convert_umlauts ? Umlauts::kNone
                          : utf8                    ? Umlauts::kUtf8
                                                    : Umlauts::kCodePage437;
  fuzz_model::NormalForm norm_on(umlauts, settings.indent);
  fuzz_model::NormalForm norm_off(Umlauts::kNone, settings.indent);
  // A file whose first line ends in a lone LF keeps LF line ends.
  const bool lf_file = !lines.empty() &&
                       lines[0].more == lines[0].text.size() + 1 &&
                       text[lines[0].text.size()] == '\n';
  const std::string_view line_end = lf_file ? "\n" : "\r\n";
  engine::LineState reference_state(settings, dictionary);
  if (umlauts == Umlauts::kUtf8)
    reference_state.umlauts = engine::UmlautForm::kUtf8;
  std::size_t pos = 0;
  for (std::size_t n = 0; n < static_cast<std::size_t>(read_count); ++n) {
    const std::size_t end = out.find(line_end, pos);
    if (end == std::string::npos) {
      LookupResult("line missing in the output", n + 1, lines[n].text, out);
    }
    const std::string_view line = std::string_view(out).substr(pos, end - pos);
    pos = end + line_end.size();
    const std::string& in = lines[n].text;
    if (in.empty() && !line.empty()) {
      LookupResult("empty line changed", n + 1, in, line);
    }
    if (norm_on(in) != norm_off(line))
      LookupResult("text changed", n + 1, in, line);
    reference_state.line = in;
    reference::TransformLine(reference_state);
    if (line != reference_state.line)
      LookupResult("not what the reference pipeline makes", n + 1, in, line);
    const bool last = n + 1 == static_cast<std::size_t>(read_count);
    if (line == "END." && !last) {
      LookupResult("pass went on behind END.", n + 1, in, line);
    }
    if (last && n + 1 < lines.size() && line != "END.") {
      LookupResult("pass stopped early", n + 1, in, line);
    }
  }
  const std::size_t unread = read_count > 0 ? lines[read_count - 1].more : 0;
  const std::string_view rest_on = std::string_view(text).substr(unread);
  const std::string_view rest_off = std::string_view(out).substr(pos);
  if (rest_off != (OnlyCtrlZ(rest_on) ? std::string_view() : rest_on)) {
    LookupResult("unread rest not copied as it stands", read_count, rest_on,
                 rest_off);
  }
  return 0;
}
