// The keyword dictionary: sorted upper-case keys with the spelling each word
// is to be written in, loaded from a keyword file that every load tidies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
};

// Loads the dictionary from file_name, tidied, and leaves the file as it is.
// When it cannot be opened, open_error (if given) receives the reason.  Read
// failures are fatal.
LoadResult LoadKeysWithoutWriteBack(Dictionary& dictionary,
                                    std::string_view file_name,
                                    int* open_error = nullptr);

// Loads the dictionary from file_name and writes the tidied list back.  On
// success sets loaded.  When keyword_dir is given (morandex), sets it to the
// directory of the file.  Failures after the open are fatal.
LoadResult LoadKeywordFile(Dictionary& dictionary, std::string_view file_name,
                           bool& loaded, Str80* keyword_dir = nullptr);
