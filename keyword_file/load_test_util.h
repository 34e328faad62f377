// A keyword file loaded as the programs load it: a failure once the file
// was open ends the program with its report.
#pragma once

#include <string_view>

#include "dos/disk.h"
#include "dos/full_directory.h"
#include "keyword_file/keyword_file.h"
#include "runtime/status.h"

namespace keyword_file {

// keyword_dir, where given, is set to the file's directory as morandex sets
// its keyword directory.
inline LoadResult LoadOrEnd(dictionary::Dictionary& dictionary,
                            std::string_view file_name, bool& loaded,
                            text::Str80* keyword_dir = nullptr,
                            dos::Disk& disk = dos::HostDisk()) {
  const KeysLoaded load = LoadKeywordFile(dictionary, file_name, loaded, disk);
  runtime::Check(load.status);
  if (load.result == LoadResult::kRead && keyword_dir != nullptr) {
    *keyword_dir = text::Str80(dos::FullDirectoryOf(file_name));
  }
  return load.result;
}

}  // namespace keyword_file
