// The listing of a source file on any bytes, with no dictionary, a fixed one
// or one taken from the input, read through the text file layer.
//
// Input: bit 0 of the first byte takes the fixed dictionary, bit 1 the words
// of the next line; when bit 7 is set the next byte moves the text so that it
// crosses the end of the first read buffer at that byte.
//
// What must always hold: no crash or sanitizer report; the listing is the
// five page set-up lines, the footer, then one line per source line up to the
// first one listed as "END.", each ended by CR LF and nothing behind the
// last; every listing line is the line number right-aligned in four columns,
// ": " and the source line as it stands, where exactly the dictionary words
// of the program text (as the masking tells it) stand between two ^D bytes
// and each character of 0x80 or above stands between ESC and 0x1C.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "dos/text_file.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/model.h"
#include "morandex/listing_file.h"
#include "runtime/errors.h"

namespace {

using fuzz_files::LookupResult;

const std::vector<std::string> kWords = {"Begin",
                                         "End",
                                         "WriteLn",
                                         "FF",
                                         "ABC",
                                         "FOO",
                                         "E",
                                         "_X",
                                         "Gr\x94\xE1"
                                         "e",
                                         "X1",
                                         "END."};

constexpr std::string_view kPath = "C:\\SOURCE.PAS";

constexpr const char* kHeader =
    ".pl 66\r\n.po 6\r\n.rm 72\r\n.mt 0\r\n.mb 4\r\n";

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool IsWordChar(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The listing of one line, worked out from the masking rules: a word starts
// at a letter of the program text and runs over the identifier characters
// that follow it.
std::string Expected(std::string_view line, fuzz_model::Mask& mask,
                     const std::set<std::string>& words) {
  const std::vector<fuzz_model::Mask::ch> kind = mask(line);
  auto program = [&](std::size_t i, bool (*which)(char)) {
    return !kind[i].inside && which(fuzz_model::UpperChar(line[i]));
  };
  std::string text;
  for (std::size_t i = 0; i < line.size();) {
    if (!program(i, IsLetter)) {
      text.push_back(line[i++]);
      continue;
    }
    std::size_t j = i + 1;
    while (j < line.size() && program(j, IsWordChar)) ++j;
    const std::string word(line.substr(i, j - i));
    const bool bold = word.size() <= text::kWordLength &&
                      words.count(fuzz_model::UpperChar(word)) == 1;
    if (bold) text.push_back('\x04');
    text += word;
    if (bold) text.push_back('\x04');
    i = j;
  }
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += '\x1B';
      out += c;
      out += '\x1C';
    } else {
      out += c;
    }
  }
  return out;
}

std::uint64_t ListOf(const dictionary::Dictionary& dictionary) {
  fuzz_files::FilePair files("SOURCE.PAS", "SOURCE.TXT");
  std::uint64_t n = 0;
  fuzz_files::ExpectCase(
      WriteListingFile(files.source(), files.target(), dictionary,
                       dos::Date{9, 4, 2026}, kPath, n)
          .ok(),
      "listing not written");
  files.Close();
  return n;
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
  dictionary::Dictionary dictionary(1000);
  if (pick & 0x02) {
    fuzz_model::Fill(dictionary,
                     fuzz_model::Words(fuzz_files::FirstLine(rest)));
  } else if (pick & 0x01) {
    fuzz_model::Fill(dictionary, kWords);
  }
  text += rest;
  std::set<std::string> words;
  for (std::size_t i = 1; i <= dictionary.count; ++i)
    words.insert(dictionary.keys[i].str());

  fuzz_files::WriteFile("SOURCE.PAS", text);
  const std::uint64_t listed = ListOf(dictionary);
  const std::string out = fuzz_files::ReadFile("SOURCE.TXT");

  const std::string_view header(kHeader);
  std::size_t pos = out.find("\r\n", header.size());
  const std::string_view footer =
      std::string_view(out).substr(header.size(), pos - header.size());
  if (out.compare(0, header.size(), header) != 0 || pos == std::string::npos ||
      !footer.starts_with(".fo ") || !footer.ends_with(kPath)) {
    LookupResult("wrong page set-up or footer", 0, text, out);
  }
  pos += 2;
  const std::vector<std::string> lines = fuzz_model::Lines(text);
  if (listed > lines.size() || (listed == 0 && !lines.empty())) {
    LookupResult("wrong number of lines listed", listed, text, out);
  }
  fuzz_model::Mask mask;
  for (std::size_t n = 0; n < listed; ++n) {
    char number[32];
    std::snprintf(number, sizeof number, "%4zu: ", n + 1);
    const std::string expected =
        number + Expected(lines[n], mask, words) + "\r\n";
    if (out.compare(pos, expected.size(), expected) != 0) {
      LookupResult("line listed wrongly", n + 1, lines[n],
                   std::string_view(out).substr(pos, expected.size()));
    }
    pos += expected.size();
    const bool end = expected == std::string(number) + "END.\r\n";
    const bool last = n + 1 == listed;
    if (end && !last)
      LookupResult("listing went on behind END.", n + 1, lines[n], expected);
    if (!end && last && listed < lines.size()) {
      LookupResult("listing stopped early", n + 1, lines[n], expected);
    }
  }
  if (pos != out.size()) {
    LookupResult("bytes behind the last line", listed, text,
                 std::string_view(out).substr(pos));
  }
  return 0;
}
