#include "bench/corpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/engine.h"
#include "text/char_class.h"
#include "text/strings.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

bool IsPascalFile(const fs::path& p) {
  const std::string ext = text::Upper(p.extension().string());
  return ext == ".PP" || ext == ".PAS" || ext == ".INC";
}

// Lines as the text file layer splits them: at CR, CR LF or LF.
void SplitLines(const std::string& contents, std::vector<std::string>& lines) {
  std::size_t start = 0;
  const std::size_t n = contents.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && contents[end] != '\r' && contents[end] != '\n') ++end;
    lines.emplace_back(contents, start, end - start);
    if (end < n && contents[end] == '\r') ++end;
    if (end < n && contents[end] == '\n') ++end;
    start = end;
  }
}

Lines FromDirectory(const fs::path& root_dir, std::size_t target_bytes) {
  std::vector<std::pair<fs::path, std::uintmax_t>> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IsPascalFile(it->path())) continue;
    const std::uintmax_t size = it->file_size(ec);
    files.emplace_back(it->path(), size);
    total += size;
  }
  std::sort(files.begin(), files.end());
  // Every k-th file, so that the sample spreads over the whole tree.
  const std::size_t step =
      std::max<std::size_t>(1, static_cast<std::size_t>(total / target_bytes));
  std::vector<std::string> lines;
  std::size_t read_count = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < files.size() && read_count < target_bytes;
       i += step) {
    std::ifstream in(files[i].first, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    SplitLines(contents, lines);
    read_count += contents.size();
    ++count;
  }
  return WithBytes(std::move(lines),
                   std::to_string(count) + " files of " + root_dir.string());
}

const char* const kNames[] = {
    "i",      "j",     "Count", "Result", "Buffer", "Len",  "P",
    "Node",   "Index", "Value", "Name",   "Handle", "Size", "Flags",
    "Source", "Dest",  "Left",  "Right",  "Item",   "List", "S"};
const char* const kTypes[] = {"Integer", "LongInt", "Boolean", "String",
                              "Pointer", "Byte",    "Word",    "Char"};

template <std::size_t N>
const char* Pick(std::mt19937& rng, const char* const (&out)[N]) {
  return out[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// One routine with declarations, nested statements, strings and comments.
void Routine(std::mt19937& rng, std::vector<std::string>& z) {
  const std::string name = std::string("Routine") + Pick(rng, kNames);
  z.push_back("procedure " + name + "(var " + Pick(rng, kNames) + ": " +
              Pick(rng, kTypes) + ");");
  z.push_back("{ " + name + " walks the list and counts what it finds }");
  z.push_back("var");
  for (int i = 0; i < 3; ++i) {
    z.push_back(std::string("  ") + Pick(rng, kNames) + ", " +
                Pick(rng, kNames) + " : " + Pick(rng, kTypes) + ";");
  }
  z.push_back("begin");
  const int depth = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int t = 1; t <= depth; ++t) {
    const std::string indentation(2 * t, ' ');
    z.push_back(indentation + "if " + Pick(rng, kNames) + " > $" +
                std::to_string(t * 17) + "F then begin");
    z.push_back(indentation + "  " + Pick(rng, kNames) +
                " := " + Pick(rng, kNames) + " + 1; // step");
    z.push_back(indentation + "  WriteLn('Value: ', " + Pick(rng, kNames) +
                ", ' of ', 1.5e" + std::to_string(t) + ");");
    z.push_back("");
  }
  for (int t = depth; t >= 1; --t)
    z.push_back(std::string(2 * t, ' ') + "end;");
  z.push_back("end;");
  z.push_back("");
}

void RandomWord(std::mt19937& rng, std::string& word) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  const int length = std::uniform_int_distribution<int>(3, 14)(rng);
  word.clear();
  for (int i = 0; i < length; ++i) {
    word.push_back(kLetters[std::uniform_int_distribution<int>(0, 25)(rng)]);
  }
  word[0] = text::UpCase(word[0]);
}

}  // namespace

Lines WithBytes(std::vector<std::string> lines, std::string origin) {
  Lines z;
  z.lines = std::move(lines);
  for (const std::string& s : z.lines) z.bytes += s.size() + 2;
  z.origin = std::move(origin);
  return z;
}

Lines GeneratedText(std::size_t target_bytes, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> lines{"unit Generated;", "interface",
                                 "implementation"};
  std::size_t bytes = 0;
  while (bytes < target_bytes) {
    const std::size_t before = lines.size();
    Routine(rng, lines);
    for (std::size_t i = before; i < lines.size(); ++i) {
      bytes += lines[i].size() + 2;
    }
  }
  lines.push_back("end.");
  return WithBytes(std::move(lines), "generated text");
}

const Lines& PascalText(std::size_t target_bytes) {
  static const Lines text = [target_bytes] {
    const char* pick = std::getenv("KAV_BENCH_CORPUS");
    const fs::path root_dir = pick != nullptr ? pick : "/usr/share/fpcsrc";
    std::error_code ec;
    if (fs::is_directory(root_dir, ec)) {
      Lines z = FromDirectory(root_dir, target_bytes);
      if (!z.lines.empty()) return z;
    }
    return GeneratedText(target_bytes, 1);
  }();
  return text;
}

Lines KeywordLines(std::size_t count) {
  static const char* const kWords[] = {
      "BEGIN", "end", "Repeat", "UNTIL", "case",   "TRY", "asm",
      "END;",  "var", "record", "type",  "Begin;", "end", "INITIALIZATION"};
  std::vector<std::string> lines;
  std::size_t w = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    while (line.size() + 16 < 255) {
      line += kWords[w++ % std::size(kWords)];
      line += ' ';
    }
    lines.push_back(std::move(line));
  }
  return WithBytes(std::move(lines), "keyword lines");
}

Lines LongLines(std::size_t count, std::size_t length) {
  const Lines pattern = GeneratedText(64 * 1024, 2);
  std::vector<std::string> lines;
  std::size_t m = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    while (line.size() < length) {
      std::string_view piece = pattern.lines[m++ % pattern.lines.size()];
      // Leading blanks of the pattern lines would only add blanks.
      while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
      line += piece;
      line += ' ';
    }
    line.resize(length);
    lines.push_back(std::move(line));
  }
  return WithBytes(std::move(lines),
                   "lines of " + std::to_string(length) + " characters");
}

Lines DeepNesting(std::size_t blocks) {
  std::vector<std::string> lines;
  for (std::size_t b = 0; b < blocks; ++b) {
    for (int t = 0; t < 60; ++t) lines.push_back("while Node <> nil do begin");
    lines.push_back("Count := Count + 1; { innermost }");
    for (int t = 0; t < 60; ++t) lines.push_back("end;");
  }
  return WithBytes(std::move(lines), "blocks nested 60 deep");
}

dictionary::Dictionary MostFrequentWords(const Lines& text, std::size_t count,
                                         std::size_t maximum) {
  struct WordCount {
    std::string spelling;
    std::size_t number = 0;
  };
  std::unordered_map<std::string, WordCount> words;
  std::string word;
  for (const std::string& line : text.lines) {
    for (std::size_t i = 0; i < line.size();) {
      const char c = text::UpCase(line[i]);
      if (c < 'A' || c > 'Z') {
        ++i;
        continue;
      }
      std::size_t e = i;
      while (e < line.size() && char_class::IsWordChar(text::UpCase(line[e])))
        ++e;
      if (e - i <= text::kWordLength) {
        word.assign(line, i, e - i);
        WordCount& w = words[text::Upper(word)];
        if (w.number++ == 0) w.spelling = word;
      }
      i = e;
    }
  }
  std::vector<std::pair<std::string, WordCount>> list(words.begin(),
                                                      words.end());
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.second.number != b.second.number
               ? a.second.number > b.second.number
               : a.first < b.first;
  });
  if (list.size() > count) list.resize(count);
  std::map<std::string, std::string> chosen;  // key -> spelling
  for (const auto& [key, w] : list) chosen.emplace(key, w.spelling);
  std::mt19937 rng(3);
  while (chosen.size() < count) {
    RandomWord(rng, word);
    chosen.emplace(text::Upper(word), word);
  }
  // std::map orders by char, which is signed; keys are 7-bit here, so the
  // order is the dictionary's byte order.
  dictionary::Dictionary dictionary(maximum);
  for (const auto& [key, spelling] : chosen) {
    ++dictionary.count;
    dictionary.keys[dictionary.count] = key;
    dictionary.spellings[dictionary.count] = spelling;
  }
  return dictionary;
}

}  // namespace bench
