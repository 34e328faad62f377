#include "rewrite/file_pass.h"

#include <string_view>

#include "rewrite/source_encoding.h"
#include "runtime/steps.h"

namespace rewrite {

using runtime::Status;
namespace steps = runtime::steps;

Status RunPass(dos::LineSource& source, dos::ByteSink& target,
               engine::LinePass& pass) {
  // Unless the caller has decided it (an editor's text is UTF-8), the
  // source's bytes tell the umlauts' encoding.
  if (pass.ConvertsUmlauts() && !pass.WritesUmlautsInUtf8()) {
    bool utf8 = false;
    KAV_RETURN_IF_ERROR(IsUtf8Source(source, utf8));
    if (utf8) pass.WriteUmlautsInUtf8();
  }
  std::string_view line_end = "\r\n";
  for (;;) {
    int err = runtime::kOk;
    const bool at_end = source.Eof(err);
    if (err == runtime::kOk && !at_end) err = source.ReadLine(pass.line());
    if (err != runtime::kOk) return {err, steps::kProcessFile};
    if (at_end) return {};
    if (pass.line_count() == 0 && source.LastLineEnd() == dos::LineEnd::kLf) {
      line_end = "\n";
    }
    const bool more = pass.Rewrite();
    int written = target.Write(pass.line());
    if (written == runtime::kOk) written = target.Write(line_end);
    KAV_RETURN_IF_ERROR(Status(written, steps::kTranslateLine));
    if (!more) return {};
  }
}

Status CopyRest(dos::LineSource& source, dos::ByteSink& target) {
  return {source.CopyRestTo(target), steps::kProcessFile};
}

}  // namespace rewrite
