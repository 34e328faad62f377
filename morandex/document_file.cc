#include "morandex/document_file.h"

#include "rewrite/rewrite_advice.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

namespace morandex {

namespace {

// The report of a failure names the document, whatever else is being made
// from it meanwhile.
runtime::Status AboutTheDocument(const dos::TextFile& file, int code,
                                 std::string_view step) {
  return runtime::Status(code, step)
      .About(file.Name(), rewrite::ReadOnlyAdvice());
}

}  // namespace

runtime::Status OpenDocument(dos::TextFile& file, const std::string& name) {
  file.Assign(name);
  return AboutTheDocument(file, file.Reset(), runtime::steps::kOpen);
}

runtime::Status ReadDocument(dos::TextFile& file,
                             wordstar::Paginator& paginator,
                             const std::function<bool()>& go_on) {
  std::string line;
  for (;;) {
    int error = runtime::kOk;
    const bool at_end = file.Eof(error);
    KAV_RETURN_IF_ERROR(
        AboutTheDocument(file, error, runtime::steps::kProcessFile));
    if (at_end) break;
    KAV_RETURN_IF_ERROR(AboutTheDocument(file, file.ReadLine(line),
                                         runtime::steps::kProcessFile));
    paginator.TakeLine(line);
    if (!go_on()) return {};
  }
  paginator.Finish();
  return {};
}

}  // namespace morandex
