#include "dictionary/dictionary.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dictionary/key_sort.h"
#include "dictionary/keyword_directory.h"
#include "dos/dir_lock.h"
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "dos/work_files.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/strings.h"

std::size_t FindKey(const Dictionary& dictionary, std::string_view word) {
  if (dictionary.count == 0) return 0;
  // Both tests on the same probe: an equal key moves both bounds past it and
  // ends the search.  K >= I >= 1 throughout, so J := K - 1 stays >= 0.
  std::size_t I = 1;
  std::size_t J = dictionary.count;
  std::size_t K = 0;
  do {
    K = (I + J) / 2;
    const auto comparison =
        WordString::CompareBytes(dictionary.keys[K].view(), word);
    if (comparison <= 0) I = K + 1;
    if (comparison >= 0) J = K - 1;
  } while (I <= J);
  return dictionary.keys[K].view() == word ? K : 0;
}

namespace {

// The distinct keys of a keyword file, at most as many as the dictionary
// holds, each with the number it got when it was first seen.
using KeyNumbers = std::map<WordString, std::uint32_t>;

// Every line of the file as an entry: its first 21 characters without their
// blanks are its spelling, their upper-case form is its key; the entry holds
// the key's number.  False as soon as the file has one distinct key more than
// maximum: the rest is not read.
bool ReadEntries(dos::TextFile& source, std::size_t maximum,
                 KeyNumbers& numbers, KeyList& list) {
  std::string line;
  for (;;) {
    int error = runtime::kOk;
    const bool exhausted = source.Eof(error);
    runtime::Check(error, runtime::steps::kReadKeys);
    if (exhausted) return true;
    runtime::Check(source.ReadLine(line, kWordLength),
                   runtime::steps::kReadKeys);
    const WordString spelling(DeleteBlanks(OutputString(line)).view());
    const auto [it, is_new] =
        numbers.try_emplace(WordString(Upper(spelling.view())),
                            static_cast<std::uint32_t>(numbers.size()));
    if (is_new && numbers.size() > maximum) return false;
    list.Append({it->second, LowerCaseOf(spelling)});
  }
}

// The work file of the write-back, beside the keyword file and never the
// keyword file itself.
std::string WorkName(std::string_view file_name) {
  const dos::path::Parts parts = dos::path::Split(file_name);
  return parts.dir + parts.name + (parts.ext == ".$$$" ? ".$$_" : ".$$$");
}

// The list is written to a work file that takes the keyword file's place
// only once it is complete and closed, so that a disk filling up during the
// write-back leaves the keyword file as it was.  Whatever holds the work
// file's name already is never opened nor changed.
void SaveKeys(const Dictionary& dictionary, const dos::TextFile& source,
              std::string_view file_name) {
  if ((source.Opened().st_mode & S_IWUSR) == 0) {
    runtime::Fatal(runtime::kAccessDenied,
                   runtime::steps::kSaveKeys);  // read-only, as DOS shows it
  }
  dos::TextFile target;
  target.Assign(WorkName(file_name));
  runtime::Check(target.CreateNew(), runtime::steps::kSaveKeys);
  for (std::size_t i = 1; i <= dictionary.count; ++i) {
    if (i == 1 || dictionary.keys[i] != dictionary.keys[i - 1]) {
      runtime::Check(target.WriteLine(dictionary.spellings[i].view()),
                     runtime::steps::kSaveKeys);
    }
  }
  runtime::Check(target.Close(source.AsReplaced()), runtime::steps::kSaveKeys);
  dos::PutInPlace(target, source, runtime::steps::kSaveKeys,
                  runtime::steps::kSaveKeys);
}

// Reads the file into dictionary, tidied; source is closed afterwards and still
// tells what the file was when it was opened.
LoadResult LoadFrom(Dictionary& dictionary, std::string_view file_name,
                    dos::TextFile& source, int* open_error) {
  source.Assign(file_name);
  if (const int e = source.Reset(); e != runtime::kOk) {
    if (open_error != nullptr) *open_error = e;
    return LoadResult::kNotOpened;
  }
  KeyNumbers numbers;
  KeyList list;
  const bool fits = ReadEntries(source, dictionary.capacity, numbers, list);
  runtime::Check(source.Close(), runtime::steps::kReadKeys);
  // A file with more distinct keys than the dictionary holds is refused
  // whole: a cut list written back would lose the user's entries.
  if (!fits) return LoadResult::kTooMany;

  // The map holds the keys in key order: each entry's number becomes its
  // key's rank, and the sort compares ranks as it would compare the keys.
  std::vector<std::uint32_t> rank_of(numbers.size());
  std::vector<const WordString*> by_rank;
  by_rank.reserve(numbers.size());
  for (const auto& [key, number] : numbers) {
    rank_of[number] = static_cast<std::uint32_t>(by_rank.size());
    by_rank.push_back(&key);
  }
  for (std::size_t i = 1; i <= list.count; ++i) {
    list.entries[i].rank = rank_of[list.entries[i].rank];
  }
  Quicksort(list);
  RemoveDuplicates(list);

  for (std::size_t i = 1; i <= list.count; ++i) {
    const LineEntry& e = list.entries[i];
    dictionary.keys[i] = *by_rank[e.rank];
    dictionary.spellings[i] = SpellingOf(dictionary.keys[i], e.lower_case);
  }
  dictionary.count = static_cast<std::uint16_t>(list.count);
  return LoadResult::kRead;
}

}  // namespace

LoadResult LoadKeysWithoutWriteBack(Dictionary& dictionary,
                                    std::string_view file_name,
                                    int* open_error) {
  const runtime::FatalSubject affected(file_name, runtime::Role::kKeys);
  dos::TextFile source;
  return LoadFrom(dictionary, file_name, source, open_error);
}

LoadResult LoadKeywordFile(Dictionary& dictionary, std::string_view file_name,
                           bool& loaded, Str80* keyword_dir) {
  const runtime::FatalSubject affected(file_name, runtime::Role::kKeys);
  // Taken before the file is read, so that another program's write-back is
  // either complete or not begun.
  dos::DirectoryLocks locks;
  locks.AddDirectoryOf(file_name);
  dos::TextFile source;
  const LoadResult result = LoadFrom(dictionary, file_name, source, nullptr);
  if (result != LoadResult::kRead) return result;
  SaveKeys(dictionary, source, file_name);
  if (keyword_dir != nullptr) *keyword_dir = KeywordDirectory(file_name);
  loaded = true;
  return LoadResult::kRead;
}
