#include "formatter/keyword_files.h"

#include "dictionary/keys_advice.h"
#include "runtime/steps.h"
#include "startup/installed_files.h"

namespace formatter {

namespace {

using runtime::Status;

constexpr const char* kStartKeys = "TP.KEY";
constexpr const char* kFallbackKeys = "C:\\tp\\daten\\tp.key";

// Loads file into dictionary without writing it back; true when it was
// read.  A file that cannot be opened is a failure only where it must be
// there.
bool LoadInto(Dictionary& dictionary, const std::string& file, bool must_open,
              Status& status) {
  const KeysLoaded load = LoadKeysWithoutWriteBack(dictionary, file);
  const auto fail = [&](int code) {
    status = Status(code, runtime::steps::kReadKeys)
                 .About(file, KeywordFileAdvice());
  };
  switch (load.result) {
    case LoadResult::kRead:
      return true;
    case LoadResult::kNotOpened:
      if (must_open) fail(load.open_error);
      return false;
    case LoadResult::kTooMany:
      // A dictionary without the user's words would give another text than
      // the menu, which refuses such a file.
      fail(runtime::kNotEnoughMemory);
      return false;
    case LoadResult::kFailed:
      status = load.status;
      return false;
  }
  return false;
}

}  // namespace

KeywordFiles::KeywordFiles(std::string keys_file)
    : keys_file_(std::move(keys_file)) {}

const KeywordFiles::Loaded& KeywordFiles::Load(const std::string& name) {
  std::unique_ptr<Loaded>& slot = loaded_[name];
  if (slot != nullptr) return *slot;
  slot = std::make_unique<Loaded>();
  Loaded& loaded = *slot;
  if (!name.empty()) {
    LoadInto(loaded.dictionary, name, true, loaded.status);
  } else if (!LoadInto(loaded.dictionary, kStartKeys, false, loaded.status) &&
             loaded.status.ok() &&
             !LoadInto(loaded.dictionary, kFallbackKeys, false,
                       loaded.status) &&
             loaded.status.ok()) {
    const std::string installed = startup::InstalledKeywordFile();
    if (!installed.empty()) {
      LoadInto(loaded.dictionary, installed, false, loaded.status);
    }
  }
  loaded.index = std::make_unique<KeyIndex>(loaded.dictionary);
  return loaded;
}

Status KeywordFiles::For(const project::FileSettings* settings,
                         const KeyIndex*& index) {
  std::string name = keys_file_;
  if (name.empty() && settings != nullptr && settings->keys_file) {
    name = *settings->keys_file;
  }
  const Loaded& loaded = Load(name);
  index = loaded.index.get();
  return loaded.status;
}

}  // namespace formatter
