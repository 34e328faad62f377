#include "startup/startup.h"

#include <string_view>

#include "dos/files.h"
#include "dos/full_directory.h"
#include "keyword_file/keyword_file.h"
#include "runtime/status.h"
#include "startup/keyword_search.h"

namespace startup {

namespace {
constexpr const char* kDriveC = "C:";
constexpr const char* kStartDirectory = "C:\\TP\\PROGRAMM";

// A keyword file that cannot be opened is passed over; a failure once it
// was open comes back.
runtime::Status Load(dictionary::Dictionary& dictionary,
                     std::string_view file_name, bool& loaded,
                     text::Str80* keyword_dir) {
  const keyword_file::KeysLoaded load =
      keyword_file::LoadKeywordFile(dictionary, file_name, loaded);
  KAV_RETURN_IF_ERROR(load.status);
  if (load.result == keyword_file::LoadResult::kRead &&
      keyword_dir != nullptr) {
    *keyword_dir = text::Str80(dos::FullDirectoryOf(file_name));
  }
  return {};
}

// The keyword file installed with the program is read and never written
// back: it is not the user's to tidy.
runtime::Status LoadInstalled(dictionary::Dictionary& dictionary,
                              const std::string& installed, bool& loaded) {
  const keyword_file::KeysLoaded load =
      keyword_file::LoadKeysWithoutWriteBack(dictionary, installed);
  KAV_RETURN_IF_ERROR(load.status);
  if (load.result == keyword_file::LoadResult::kRead) loaded = true;
  return {};
}

}  // namespace

runtime::Status StartUp(bool& loaded, dictionary::Dictionary& dictionary,
                        text::Str80* keyword_dir) {
  loaded = false;
  runtime::Status failed;
  startup::SearchKeywordFile([&](const std::string& name, bool installed) {
    failed = installed ? LoadInstalled(dictionary, name, loaded)
                       : Load(dictionary, name, loaded, keyword_dir);
    return loaded || !failed.ok();
  });
  KAV_RETURN_IF_ERROR(failed);
  // Drive C becomes current first, so that without \TP\PROGRAMM the program
  // goes on in the current directory of drive C.
  (void)dos::ChDir(kDriveC);
  (void)dos::ChDir(kStartDirectory);
  return {};
}

}  // namespace startup
