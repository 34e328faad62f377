#include "wordstar/document_file.h"

#include "runtime/errors.h"
#include "runtime/steps.h"

namespace wordstar {

namespace {

// The report of a failure names the document, whatever else is being made
// from it meanwhile.
void CheckDocument(const dos::TextFile& file, int code,
                   std::string_view step) {
  if (code == runtime::kOk) return;
  const runtime::FatalSubject subject(file.Name(), runtime::Role::kReadOnly);
  runtime::Fatal(code, step);
}

}  // namespace

void OpenDocument(dos::TextFile& file, const std::string& name) {
  file.Assign(name);
  CheckDocument(file, file.Reset(), runtime::steps::kOpen);
}

void ReadDocument(dos::TextFile& file, Paginator& paginator,
                  const std::function<bool()>& go_on) {
  std::string line;
  for (;;) {
    int error = runtime::kOk;
    const bool at_end = file.Eof(error);
    CheckDocument(file, error, runtime::steps::kProcessFile);
    if (at_end) break;
    CheckDocument(file, file.ReadLine(line), runtime::steps::kProcessFile);
    paginator.TakeLine(line);
    if (!go_on()) return;
  }
  paginator.Finish();
}

}  // namespace wordstar
