#include "settings/keyword_files.h"

#include "runtime/steps.h"
#include "startup/keyword_search.h"

namespace settings {

namespace {

using runtime::Status;

// Loads file into dictionary without writing it back; true when it was
// read.  A file that cannot be opened is a failure only where it must be
// there.
bool LoadInto(Dictionary& dictionary, const std::string& file, bool must_open,
              Status& status) {
  const KeysLoaded load = LoadKeysWithoutWriteBack(dictionary, file);
  const auto fail = [&](int code) {
    status = Status(code, runtime::steps::kReadKeys)
                 .About(file, runtime::Role::kKeys);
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

const KeywordFiles::Loaded& KeywordFiles::Load(const std::string& name) {
  std::unique_ptr<Loaded>& slot = loaded_[name];
  if (slot != nullptr) return *slot;
  slot = std::make_unique<Loaded>(capacity_);
  Loaded& loaded = *slot;
  if (!name.empty()) {
    LoadInto(loaded.dictionary, name, true, loaded.status);
  } else {
    startup::SearchKeywordFile([&loaded](const std::string& found, bool) {
      return LoadInto(loaded.dictionary, found, false, loaded.status) ||
             !loaded.status.ok();
    });
  }
  loaded.index = std::make_unique<KeyIndex>(loaded.dictionary);
  return loaded;
}

Status KeywordFiles::For(const std::string& keys_file, const KeyIndex*& index) {
  const Loaded& loaded = Load(keys_file);
  index = loaded.index.get();
  return loaded.status;
}

}  // namespace settings
