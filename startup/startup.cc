#include "startup/startup.h"

#include "dos/files.h"
#include "runtime/status.h"

namespace {
constexpr const char* kStartKeywordFile = "TP.KEY";
constexpr const char* kFallbackKeywordFile = "C:\\tp\\daten\\tp.key";
constexpr const char* kDriveC = "C:";
constexpr const char* kStartDirectory = "C:\\TP\\PROGRAMM";
}  // namespace

void StartUp(Settings& settings, Dictionary& dictionary, Str80* keyword_dir) {
  settings.loaded = false;
  runtime::Check(LoadKeywordFile(dictionary, kStartKeywordFile, settings.loaded,
                                 keyword_dir)
                     .status);
  if (!settings.loaded) {
    runtime::Check(LoadKeywordFile(dictionary, kFallbackKeywordFile,
                                   settings.loaded, keyword_dir)
                       .status);
  }
  // Drive C becomes current first, so that without \TP\PROGRAMM the program
  // goes on in the current directory of drive C.
  (void)dos::ChDir(kDriveC);
  (void)dos::ChDir(kStartDirectory);
}
