// The keyword files of the files formatted and their dictionaries: for
// each file the one its settings name (settings/setting_list.h: the command
// line's, else its settings file's), else the one the start-up's search
// finds (startup/keyword_search.h).  Each is loaded once, however many
// files it serves, and none is ever written back: formatting tidies
// nobody's keyword file.  Without any keyword file the dictionary is empty:
// the words keep the case mode's spelling.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "runtime/status.h"

namespace settings {

// The keyword lookup of a file, or why there is none.
struct KeywordLookup {
  const dictionary::KeyIndex* index =
      nullptr;  // lives as long as the KeywordFiles
  // The keyword file, named or found (empty: none), as it was named.
  std::string file;
  // The failure, about the keyword file, and where set what it is told as
  // in place of the status's report (without the program's name): a cause
  // that the error number does not tell.
  runtime::Status status;
  std::string told;

  bool ok() const { return status.ok(); }
  // The report of the failure, as one line or as the status's report.
  // REQUIRES: !ok().
  std::string Report(std::string_view program) const;
};

class KeywordFiles {
 public:
  // capacity: as many distinct words as the program's dictionary holds.
  explicit KeywordFiles(std::size_t capacity) : capacity_(capacity) {}
  KeywordFiles(const KeywordFiles&) = delete;
  KeywordFiles& operator=(const KeywordFiles&) = delete;

  // The lookup for a file of the keyword file keys_file (empty: the one the
  // start-up's search finds).  A keyword file named that cannot be read, or
  // that holds more words than the dictionary, is the file's failure; one
  // that is a pipe or a device that reads empty (/dev/null) is an empty
  // keyword file.
  KeywordLookup For(const std::string& keys_file);

 private:
  struct Loaded {
    explicit Loaded(std::size_t capacity) : dictionary(capacity) {}
    std::string file;
    runtime::Status status;
    std::string told;
    dictionary::Dictionary dictionary;
    std::unique_ptr<dictionary::KeyIndex> index;
  };
  // name empty: the search of the start-up.
  const Loaded& Load(const std::string& name);

  const std::size_t capacity_;
  std::map<std::string, std::unique_ptr<Loaded>> loaded_;
};

}  // namespace settings
