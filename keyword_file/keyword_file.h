// The keyword file a dictionary is loaded from, which every load tidies:
// sorted, without duplicates, and written back unless asked not to.
#pragma once

#include <string_view>

#include "dictionary/dictionary.h"
#include "dos/disk.h"
#include "runtime/status.h"

namespace keyword_file {

enum class LoadResult {
  kRead,       // read, sorted and written back
  kNotOpened,  // could not be opened: nothing changed
  kTooMany,    // more distinct keys than capacity: refused, nothing changed
  kFailed,     // failed once it was open: see the status
};

// How a load ended: a file that cannot be opened is the caller's to judge
// (open_error says why); a failure once it was open (a read, the
// write-back) comes as a status about the keyword file, which the caller
// reports.
struct KeysLoaded {
  LoadResult result = LoadResult::kNotOpened;
  int open_error = 0;
  runtime::Status status;
};

// Loads the dictionary from file_name, tidied, and leaves the file as it is.
[[nodiscard]] KeysLoaded LoadKeysWithoutWriteBack(
    dictionary::Dictionary& dictionary, std::string_view file_name,
    dos::Disk& disk = dos::HostDisk());

// Loads the dictionary from file_name and writes the tidied list back.  On
// success sets loaded.  After a failure the dictionary may hold part of the
// file: the caller ends the program.
[[nodiscard]] KeysLoaded LoadKeywordFile(dictionary::Dictionary& dictionary,
                                         std::string_view file_name,
                                         bool& loaded,
                                         dos::Disk& disk = dos::HostDisk());

}  // namespace keyword_file
