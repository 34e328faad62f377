#include "settings/keyword_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/files.h"
#include "keyword_file/keys_advice.h"
#include "keyword_file/keyword_file.h"
#include "runtime/errors.h"
#include "runtime/steps.h"
#include "startup/keyword_search.h"

namespace settings {

namespace {

using runtime::Status;

// Whether the file at the host path is a pipe or a device that reads
// empty, without waiting: nothing to read and no writer to wait for.
bool ReadsEmpty(const std::string& host) {
  const int fd =
      ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  char byte;
  const bool empty = ::fstat(fd, &st) == 0 &&
                     (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) &&
                     ::read(fd, &byte, 1) == 0;
  ::close(fd);
  return empty;
}

// Whether following the links of the host path leads round in a loop.
bool LinkLoop(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) != 0 && errno == ELOOP;
}

// Loads file into dictionary without writing it back; true when it was
// read.  A file that cannot be opened is a failure only where it must be
// there.
bool LoadInto(dictionary::Dictionary& dictionary, const std::string& file,
              bool must_open, Status& status, std::string& told) {
  const keyword_file::KeysLoaded load =
      keyword_file::LoadKeysWithoutWriteBack(dictionary, file);
  const auto fail = [&](int code) {
    status = Status(code, runtime::steps::kReadKeys)
                 .About(file, keyword_file::KeywordFileAdvice());
  };
  std::string host;
  switch (load.result) {
    case keyword_file::LoadResult::kRead:
      return true;
    case keyword_file::LoadResult::kNotOpened:
      if (!must_open) return false;
      if (dos::ResolvePath(file, host) == runtime::kOk && ReadsEmpty(host)) {
        return true;
      }
      fail(load.open_error);
      if (LinkLoop(host.empty() ? file : host)) {
        told = "the keyword file " + file +
               " is a link that leads round in a loop";
      }
      return false;
    case keyword_file::LoadResult::kTooMany:
      // A dictionary without the user's words would give another text than
      // the menu, which refuses such a file.
      fail(runtime::kNotEnoughMemory);
      return false;
    case keyword_file::LoadResult::kFailed:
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
    loaded.file = name;
    LoadInto(loaded.dictionary, name, true, loaded.status, loaded.told);
  } else {
    startup::SearchKeywordFile([&loaded](const std::string& found, bool) {
      const bool taken = LoadInto(loaded.dictionary, found, false,
                                  loaded.status, loaded.told) ||
                         !loaded.status.ok();
      if (taken) loaded.file = found;
      return taken;
    });
  }
  loaded.index = std::make_unique<dictionary::KeyIndex>(loaded.dictionary);
  return loaded;
}

KeywordLookup KeywordFiles::For(const std::string& keys_file) {
  const Loaded& loaded = Load(keys_file);
  return {loaded.index.get(), loaded.file, loaded.status, loaded.told};
}

std::string KeywordLookup::Report(std::string_view program) const {
  return told.empty() ? runtime::ReportOf(status)
                      : std::string(program) + ": " + told + "\n";
}

}  // namespace settings
