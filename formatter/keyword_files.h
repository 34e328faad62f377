// The keyword files of a formatter run and their dictionaries: for each
// file the one --keys names, else the one its settings file names, else
// TP.KEY found as the menu's start-up finds it (TP.KEY of the current
// directory, C:\tp\daten\tp.key), else the one installed with the program.
// Each is loaded once, however many files it serves, and none is ever
// written back: the formatter tidies nobody's keyword file.  Without any
// keyword file the dictionary is empty: the words keep the case mode's
// spelling.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "runtime/status.h"

namespace formatter {

// As many distinct words as kavendor's dictionary holds.
inline constexpr std::size_t kKavendorMaximum = 800;

class KeywordFiles {
 public:
  KeywordFiles() = default;
  KeywordFiles(const KeywordFiles&) = delete;
  KeywordFiles& operator=(const KeywordFiles&) = delete;

  // The lookup for a file of the keyword file keys_file (empty: the one the
  // start-up's search finds); it lives as long as this.  A keyword file
  // named that cannot be read, or that holds more words than the
  // dictionary, is the file's failure.
  runtime::Status For(const std::string& keys_file, const KeyIndex*& index);

 private:
  struct Loaded {
    runtime::Status status;
    Dictionary dictionary{kKavendorMaximum};
    std::unique_ptr<KeyIndex> index;
  };
  // name empty: the search of the start-up.
  const Loaded& Load(const std::string& name);

  std::map<std::string, std::unique_ptr<Loaded>> loaded_;
};

}  // namespace formatter
