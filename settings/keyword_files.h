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

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "runtime/status.h"

namespace settings {

class KeywordFiles {
 public:
  // capacity: as many distinct words as the program's dictionary holds.
  explicit KeywordFiles(std::size_t capacity) : capacity_(capacity) {}
  KeywordFiles(const KeywordFiles&) = delete;
  KeywordFiles& operator=(const KeywordFiles&) = delete;

  // The lookup for a file of the keyword file keys_file (empty: the one the
  // start-up's search finds); it lives as long as this.  A keyword file
  // named that cannot be read, or that holds more words than the
  // dictionary, is the file's failure.
  runtime::Status For(const std::string& keys_file, const KeyIndex*& index);

 private:
  struct Loaded {
    explicit Loaded(std::size_t capacity) : dictionary(capacity) {}
    runtime::Status status;
    Dictionary dictionary;
    std::unique_ptr<KeyIndex> index;
  };
  // name empty: the search of the start-up.
  const Loaded& Load(const std::string& name);

  const std::size_t capacity_;
  std::map<std::string, std::unique_ptr<Loaded>> loaded_;
};

}  // namespace settings
