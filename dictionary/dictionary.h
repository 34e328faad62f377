// The keyword dictionary: sorted upper-case keys with the spelling each word
// is to be written in, loaded from a keyword file that every load tidies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/disk.h"
#include "runtime/status.h"
#include "text/bounded_string.h"

struct Dictionary {
  explicit Dictionary(std::size_t maximum)
      : capacity(maximum), keys(maximum + 1), spellings(maximum + 1) {}

  std::size_t capacity;          // 800 in kavendor, 1000 in morandex
  std::vector<WordString> keys;  // [1..capacity]; [1..count] strictly ascending
  std::vector<WordString> spellings;  // [1..capacity]; the spellings to write
  std::uint16_t count = 0;            // entries in use
};

// Index of the entry whose key equals Id, or 0: the binary search of the
// dictionary stage, probe for probe.
std::size_t FindKey(const Dictionary& dictionary, std::string_view word);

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
    Dictionary& dictionary, std::string_view file_name,
    dos::Disk& disk = dos::HostDisk());

// Loads the dictionary from file_name and writes the tidied list back.  On
// success sets loaded.  After a failure the dictionary may hold part of the
// file: the caller ends the program.
[[nodiscard]] KeysLoaded LoadKeywordFile(Dictionary& dictionary,
                                         std::string_view file_name,
                                         bool& loaded,
                                         dos::Disk& disk = dos::HostDisk());
