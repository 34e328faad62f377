#include "keyword_file/keyword_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dos/dir_lock.h"
#include "dos/dos_path.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "dos/work_files.h"
#include "keyword_file/key_sort.h"
#include "keyword_file/keys_advice.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "text/strings.h"

namespace keyword_file {

namespace {

// The distinct keys of a keyword file, at most as many as the dictionary
// holds, each with the number it got when it was first seen.
using KeyNumbers = std::map<text::WordString, std::uint32_t>;

// Every line of the file as an entry: its first 21 characters without their
// blanks are its spelling, their upper-case form is its key; the entry holds
// the key's number.  fits: false as soon as the file has one distinct key
// more than maximum: the rest is not read.
runtime::Status ReadEntries(dos::TextFile& source, std::size_t maximum,
                            KeyNumbers& numbers, KeyList& list, bool& fits) {
  std::string line;
  fits = true;
  for (;;) {
    int error = runtime::kOk;
    const bool exhausted = source.Eof(error);
    KAV_RETURN_IF_ERROR(runtime::Status(error, runtime::steps::kReadKeys));
    if (exhausted) return {};
    KAV_RETURN_IF_ERROR(runtime::Status(
        source.ReadLine(line, text::kWordLength), runtime::steps::kReadKeys));
    const text::WordString spelling(
        text::DeleteBlanks(text::OutputString(line)).view());
    const auto [it, is_new] =
        numbers.try_emplace(text::WordString(text::Upper(spelling.view())),
                            static_cast<std::uint32_t>(numbers.size()));
    if (is_new && numbers.size() > maximum) {
      fits = false;
      return {};
    }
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
runtime::Status SaveKeys(const dictionary::Dictionary& dictionary,
                         const dos::TextFile& source,
                         std::string_view file_name) {
  namespace steps = runtime::steps;
  if ((source.Opened().st_mode & S_IWUSR) == 0) {
    // Read-only, as DOS shows it.
    return {runtime::kAccessDenied, steps::kSaveKeys};
  }
  dos::TextFile target(source.disk());
  target.Assign(WorkName(file_name));
  KAV_RETURN_IF_ERROR(runtime::Status(target.CreateNew(), steps::kSaveKeys));
  for (std::size_t i = 1; i <= dictionary.count; ++i) {
    if (i == 1 || dictionary.keys[i] != dictionary.keys[i - 1]) {
      KAV_RETURN_IF_ERROR(runtime::Status(
          target.WriteLine(dictionary.spellings[i].view()), steps::kSaveKeys));
    }
  }
  KAV_RETURN_IF_ERROR(
      runtime::Status(target.Close(source.AsReplaced()), steps::kSaveKeys));
  return dos::PutInPlace(target, source, steps::kSaveKeys, steps::kSaveKeys);
}

// Reads the file into dictionary, tidied; source is closed afterwards and
// still tells what the file was when it was opened.
KeysLoaded LoadFrom(dictionary::Dictionary& dictionary,
                    std::string_view file_name, dos::TextFile& source) {
  KeysLoaded loaded;
  source.Assign(file_name);
  if (const int e = source.Reset(); e != runtime::kOk) {
    loaded.open_error = e;
    return loaded;
  }
  loaded.result = LoadResult::kFailed;
  KeyNumbers numbers;
  KeyList list;
  bool fits = true;
  loaded.status = ReadEntries(source, dictionary.capacity, numbers, list, fits);
  if (!loaded.status.ok()) return loaded;
  loaded.status = runtime::Status(source.Close(), runtime::steps::kReadKeys);
  if (!loaded.status.ok()) return loaded;
  // A file with more distinct keys than the dictionary holds is refused
  // whole: a cut list written back would lose the user's entries.
  if (!fits) {
    loaded.result = LoadResult::kTooMany;
    return loaded;
  }

  // The map holds the keys in key order: each entry's number becomes its
  // key's rank, and the sort compares ranks as it would compare the keys.
  std::vector<std::uint32_t> rank_of(numbers.size());
  std::vector<const text::WordString*> by_rank;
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
    dictionary.spellings[i] =
        keyword_file::SpellingOf(dictionary.keys[i], e.lower_case);
  }
  dictionary.count = static_cast<std::uint16_t>(list.count);
  loaded.result = LoadResult::kRead;
  return loaded;
}

// The failure of a load, about the keyword file and its work file.
KeysLoaded AboutTheFile(KeysLoaded loaded, std::string_view file_name) {
  if (!loaded.status.ok()) {
    loaded.result = LoadResult::kFailed;
    loaded.status = std::move(loaded.status)
                        .About(file_name, KeywordFileAdvice(),
                               dos::SpelledOnDisk(WorkName(file_name)));
  }
  return loaded;
}

}  // namespace

KeysLoaded LoadKeysWithoutWriteBack(dictionary::Dictionary& dictionary,
                                    std::string_view file_name,
                                    dos::Disk& disk) {
  dos::TextFile source(disk);
  return AboutTheFile(LoadFrom(dictionary, file_name, source), file_name);
}

KeysLoaded LoadKeywordFile(dictionary::Dictionary& dictionary,
                           std::string_view file_name, bool& loaded,
                           dos::Disk& disk) {
  // Taken before the file is read, so that another program's write-back is
  // either complete or not begun.
  dos::DirectoryLocks locks;
  KeysLoaded load;
  load.status = locks.AddDirectoryOf(file_name);
  if (load.status.ok()) {
    dos::TextFile source(disk);
    load = LoadFrom(dictionary, file_name, source);
    if (load.result == LoadResult::kRead) {
      load.status = SaveKeys(dictionary, source, file_name);
    }
  }
  if (load.status.ok() && load.result == LoadResult::kRead) loaded = true;
  return AboutTheFile(std::move(load), file_name);
}

}  // namespace keyword_file
