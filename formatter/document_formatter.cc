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
#include "settings/style_rules.h"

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
    : given_(options.settings.given),
      lookup_(settings::SettingsLookup::Of(options.settings)),
      keywords_(options.dictionary_capacity) {}

SetupFailure DocumentFormatter::StartFailure() {
  return settings::CheckSetup("kavendor", lookup_, keywords_, given_);
}

lsp::FormatResult DocumentFormatter::Format(const lsp::FormatRequest& request) {
  const std::string name =
      request.path.empty() ? std::string(request.uri) : request.path;
  const settings::SettingsFileResult governing = lookup_.ForFile(request.path);
  if (!governing.error.empty()) return Failed("kavendor: " + governing.error);
  const settings::FileSettings* file = governing.settings.get();
  const settings::GivenSettings resolved =
      settings::SettingsFor(file != nullptr ? &file->given : nullptr, given_);
  const std::string refusal = settings::ClassicStageRefusal(resolved);
  if (!refusal.empty()) return Failed("kavendor: " + refusal);
  const bool structured = resolved.values.style == settings::Style::kStructured;
  if (structured && request.text.size() > kLargestStructured) {
    return Failed("kavendor: " + TooLargeForStructured(name));
  }
  const settings::KeywordLookup keys = keywords_.For(resolved.values.keys_file);
  if (!keys.ok()) return Failed(keys.Report("kavendor"));
  std::vector<project::LineRange> lines;
  if (request.lines) {
    lines.push_back({static_cast<long long>(request.lines->first),
                     static_cast<long long>(request.lines->last)});
  }
  std::string new_text;
  Status status;
  try {
    // A document too large for the memory left fails its request alone.
    const runtime::OutOfMemoryThrows failure_is_the_requests;
    status = FormatBytes(request.text, resolved.values, *keys.index, lines,
                         new_text, nullptr, UmlautEncoding::kUtf8);
  } catch (const std::bad_alloc&) {
    new_text = std::string();
    status = Status(runtime::kNotEnoughMemory, runtime::steps::kMemory);
  }
  if (!status.ok()) return Failed(std::move(status), name);
  // The structured style keeps the last line's end as it is already.
  if (!structured) KeepLastLineOpen(request.text, new_text);
  return {std::move(new_text), ""};
}

}  // namespace formatter
