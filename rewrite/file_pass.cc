#include "rewrite/file_pass.h"

#include "rewrite/source_encoding.h"
#include "runtime/steps.h"

namespace rewrite {

using runtime::Status;
namespace steps = runtime::steps;

Status RunPass(dos::TextFile& source, dos::TextFile& target, LinePass& pass) {
  // Unless the caller has decided it (an editor's text is UTF-8), the
  // source's bytes tell the umlauts' encoding.
  if (pass.ConvertsUmlauts() && !pass.WritesUmlautsInUtf8()) {
    bool utf8 = false;
    KAV_RETURN_IF_ERROR(IsUtf8Source(source, utf8));
    if (utf8) pass.WriteUmlautsInUtf8();
  }
  for (;;) {
    int err = runtime::kOk;
    const bool at_end = source.Eof(err);
    if (err == runtime::kOk && !at_end) err = source.ReadLine(pass.line());
    if (err != runtime::kOk) return {err, steps::kProcessFile};
    if (at_end) return {};
    if (pass.line_count() == 0 && source.LastLineEnd() == dos::LineEnd::kLf) {
      target.UseLfLineEnds();
    }
    const bool more = pass.Rewrite();
    KAV_RETURN_IF_ERROR(
        Status(target.WriteLine(pass.line()), steps::kTranslateLine));
    if (!more) return {};
  }
}

Status CopyRest(dos::TextFile& source, dos::TextFile& target) {
  return {source.CopyRestTo(target), steps::kProcessFile};
}

}  // namespace rewrite
