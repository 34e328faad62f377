// A keyword file loaded as the programs load it: a failure once the file
// was open ends the program with its report.
#pragma once

#include <string_view>

#include "dictionary/dictionary.h"
#include "dos/disk.h"
#include "runtime/status.h"

inline LoadResult LoadOrEnd(Dictionary& dictionary, std::string_view file_name,
                            bool& loaded, Str80* keyword_dir = nullptr,
                            dos::Disk& disk = dos::HostDisk()) {
  const KeysLoaded load =
      LoadKeywordFile(dictionary, file_name, loaded, keyword_dir, disk);
  runtime::Check(load.status);
  return load.result;
}
