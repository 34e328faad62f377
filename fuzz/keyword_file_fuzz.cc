// The keyword file load on any file content, with a dictionary that holds
// the file and with one too small for it.
//
// Input: bit 0 of the first byte chooses the small dictionary; when bit 7 is
// set the next byte moves the text so that it crosses the end of the first
// read buffer at that byte (a long line goes in front of it).  The rest is
// the keyword file.
//
// What must always hold: no crash or sanitizer report; a file with more
// distinct keys than the dictionary holds is refused and dictionary and file
// are left as they were; otherwise the dictionary holds exactly the keys of
// the file's lines (first 21 characters, blanks removed, upper-cased),
// strictly ascending, each with the spelling that the partition sort and the
// removal of duplicates leave (worked out here from the lines the plain
// way), the file is written back as those spellings with CR LF, and loading
// the written file again changes neither dictionary nor file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/model.h"
#include "keyword_file/keyword_file.h"

namespace {

using fuzz_files::ExpectCase;
using fuzz_files::ReadFile;

constexpr const char* kName = "FUZZ.KEY";

using Entry = std::pair<std::string, std::string>;  // key, spelling

// The partition sort of the keyword load in its plain recursive form, on
// entries 1..R (entry 0 unused).  Which entry of a group of equal keys ends
// up last depends on exactly this exchange pattern.
void Sort(std::vector<Entry>& e, std::size_t L, std::size_t R) {
  std::size_t I = L;
  std::size_t J = R;
  const std::string X = e[(L + R) / 2].first;
  do {
    while (e[I].first < X) ++I;
    while (X < e[J].first) --J;
    if (I <= J) {
      std::swap(e[I], e[J]);
      ++I;
      --J;
    }
  } while (I <= J);
  if (L < J) Sort(e, L, J);
  if (I < R) Sort(e, I, R);
}

// The dictionary that the load must give: the lines' entries sorted, and of
// each group of equal keys the last one kept.
std::vector<Entry> Expected(std::string_view contents) {
  std::vector<Entry> e(1);
  for (const std::string& line : fuzz_model::Lines(contents)) {
    std::string spelling;
    for (char c : line.substr(0, text::kWordLength)) {
      if (c != ' ') spelling.push_back(c);
    }
    e.emplace_back(fuzz_model::UpperChar(spelling), spelling);
  }
  if (e.size() > 2) Sort(e, 1, e.size() - 1);
  std::vector<Entry> out;
  for (std::size_t i = 1; i < e.size(); ++i) {
    if (i + 1 < e.size() && e[i].first == e[i + 1].first) continue;
    out.push_back(e[i]);
  }
  return out;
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
  const std::string contents = e.lead_in + std::string(e.rest);
  fuzz_files::WriteFile(kName, contents);
  const std::vector<Entry> expected = Expected(contents);

  dictionary::Dictionary dictionary((e.pick & 0x01) ? 6 : 1000);
  dictionary.keys[1] = "VORHER";
  dictionary.spellings[1] = "Vorher";
  dictionary.count = 1;
  bool loaded = false;
  const keyword_file::KeysLoaded load =
      keyword_file::LoadKeywordFile(dictionary, kName, loaded);
  ExpectCase(load.status.ok(), "load failed on a file that can be read");
  const keyword_file::LoadResult result = load.result;

  if (expected.size() > dictionary.capacity) {
    ExpectCase(result == keyword_file::LoadResult::kTooMany,
               "too many keys not refused");
    ExpectCase(!loaded && dictionary.count == 1 &&
                   dictionary.keys[1].view() == "VORHER",
               "refused load changed the dictionary");
    ExpectCase(ReadFile(kName) == contents, "refused load changed the file");
    return 0;
  }
  ExpectCase(result == keyword_file::LoadResult::kRead && loaded,
             "load failed");
  ExpectCase(dictionary.count == expected.size(), "wrong number of entries");
  std::string file;
  for (std::size_t i = 1; i <= dictionary.count; ++i) {
    ExpectCase(dictionary.keys[i].str() == expected[i - 1].first,
               "wrong key or order");
    ExpectCase(i == 1 || dictionary.keys[i - 1] < dictionary.keys[i],
               "keys not strictly ascending");
    ExpectCase(dictionary.spellings[i].str() == expected[i - 1].second,
               "wrong spelling kept");
    file += dictionary.spellings[i].str() + "\r\n";
  }
  const std::string written = ReadFile(kName);
  ExpectCase(written == file, "file written back wrongly");

  dictionary::Dictionary again(dictionary.capacity);
  bool reloaded = false;
  ExpectCase(keyword_file::LoadKeywordFile(again, kName, reloaded).result ==
                 keyword_file::LoadResult::kRead,
             "written file not read back");
  ExpectCase(again.count == dictionary.count, "reload changed the count");
  for (std::size_t k = 1; k <= dictionary.count; ++k) {
    ExpectCase(again.keys[k] == dictionary.keys[k] &&
                   again.spellings[k] == dictionary.spellings[k],
               "reload changed an entry");
  }
  ExpectCase(ReadFile(kName) == written, "reload changed the file");
  return 0;
}
