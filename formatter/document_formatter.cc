#include "formatter/document_formatter.h"

#include <stdlib.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "formatter/source_text.h"
#include "project/line_ranges.h"
#include "rewrite/rewrite_advice.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "runtime/steps.h"

namespace formatter {

namespace {

using runtime::Status;

lsp::FormatResult Failed(std::string message) {
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return {std::nullopt, std::move(message)};
}

lsp::FormatResult Failed(Status status, const std::string& name) {
  return Failed(runtime::ReportOf(
      std::move(status).About(name, rewrite::ReadOnlyAdvice())));
}

// The real path of the directory whose settings govern a document: the
// nearest directory of its path that is there (one that is not holds no
// settings file), the current directory for a document without a path.
// Empty, with why in problem, where that cannot be found.
std::string RealDirectoryOf(const std::string& path, std::string& problem) {
  namespace fs = std::filesystem;
  fs::path dir = path.empty() ? fs::path(".") : fs::path(path).parent_path();
  for (;;) {
    if (dir.empty()) dir = ".";
    char real[PATH_MAX];
    if (::realpath(dir.c_str(), real) != nullptr) return real;
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing || dir == "." || dir == dir.parent_path()) {
      problem =
          dir.string() + ": cannot find the directory: " + std::strerror(errno);
      return {};
    }
    dir = dir.parent_path();
  }
}

// The pass ends every line it writes; an editor's document whose last line
// has none keeps it so.  Only the pass's own last line can have gained one:
// a text behind the pass's last line comes out as it was, and a text that
// ends with Ctrl-Z bytes loses them, its last line being ended before.
void KeepLastLineOpen(std::string_view text, std::string& new_text) {
  if (text.empty() || text.back() == '\n' || text.back() == '\r' ||
      text.back() == '\x1a') {
    return;
  }
  if (!new_text.empty() && new_text.back() == '\n') new_text.pop_back();
  if (!new_text.empty() && new_text.back() == '\r') new_text.pop_back();
}

}  // namespace

DocumentFormatter::DocumentFormatter(const Options& options)
    : given_(options.given),
      nearest_settings_(options.settings_source == SettingsSource::kNearest),
      keys_given_(!options.keys_file.empty()),
      lookup_(SettingsLookupOf(options)),
      keywords_(options.keys_file) {}

SetupFailure DocumentFormatter::StartFailure() {
  SetupFailure failure;
  for (const std::string& bad : lookup_.BadFiles()) {
    failure.report += "kavendor: " + bad + "\n";
    failure.status = 2;
  }
  if (failure.status != 0 || !keys_given_) return failure;
  // Named for every document, it must be there before any is formatted.
  const KeyIndex* index = nullptr;
  const Status keys = keywords_.For(nullptr, index);
  if (!keys.ok()) {
    failure.report = runtime::ReportOf(keys);
    failure.status = keys.code();
  }
  return failure;
}

project::SettingsFileResult DocumentFormatter::GoverningSettings(
    const std::string& path) {
  std::string real_dir;
  if (nearest_settings_) {
    project::SettingsFileResult unknown;
    real_dir = RealDirectoryOf(path, unknown.error);
    if (real_dir.empty()) return unknown;
  }
  // With --config or --no-config every directory has the same answer.
  return lookup_.ForRealDirectory(real_dir);
}

lsp::FormatResult DocumentFormatter::Format(const lsp::FormatRequest& request) {
  const std::string name =
      request.path.empty() ? std::string(request.uri) : request.path;
  const project::SettingsFileResult governing = GoverningSettings(request.path);
  if (!governing.error.empty()) return Failed("kavendor: " + governing.error);
  const project::FileSettings* file = governing.settings.get();
  const KeyIndex* keys = nullptr;
  Status status = keywords_.For(file, keys);
  if (!status.ok()) return Failed(std::move(status), name);
  std::vector<project::LineRange> lines;
  if (request.lines) {
    lines.push_back({static_cast<long long>(request.lines->first),
                     static_cast<long long>(request.lines->last)});
  }
  std::string new_text;
  try {
    // A document too large for the memory left fails its request alone.
    const runtime::OutOfMemoryThrows failure_is_the_requests;
    status = FormatBytes(request.text, SettingsOf(given_, file), *keys, lines,
                         new_text, nullptr, UmlautEncoding::kUtf8);
  } catch (const std::bad_alloc&) {
    new_text = std::string();
    status = Status(runtime::kNotEnoughMemory, runtime::steps::kMemory);
  }
  if (!status.ok()) return Failed(std::move(status), name);
  KeepLastLineOpen(request.text, new_text);
  return {std::move(new_text), ""};
}

}  // namespace formatter
