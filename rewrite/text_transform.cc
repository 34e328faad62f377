#include "rewrite/text_transform.h"

#include <string>

#include "dos/memory_text.h"
#include "engine/line_pass.h"
#include "rewrite/file_pass.h"
#include "runtime/steps.h"

namespace rewrite {

using runtime::Status;
namespace steps = runtime::steps;

Status MakeWhole(const TextTransform& transform, std::string_view text,
                 dos::ByteSink& out, Transformed& made) {
  KAV_RETURN_IF_ERROR(transform.Make(text, out, made));
  const std::string_view rest = dos::RestAsCopied(text.substr(made.taken));
  made.taken = text.size();
  return {rest.empty() ? runtime::kOk : out.Write(rest), steps::kProcessFile};
}

Status TextTransform::Stream(dos::LineSource& source, dos::ByteSink& out,
                             Transformed& made) const {
  std::string text;
  KAV_RETURN_IF_ERROR(Status(source.ReadRest(text), steps::kProcessFile));
  return MakeWhole(*this, text, out, made);
}

Status LinePassTransform::Pass(dos::LineSource& source, dos::ByteSink& out,
                               Transformed& made) const {
  engine::LinePass pass(settings_, key_index_);
  if (umlauts_in_utf8_ && pass.ConvertsUmlauts()) pass.WriteUmlautsInUtf8();
  Status passed = RunPass(source, out, pass);
  made.line_count = pass.line_count();
  return passed;
}

Status LinePassTransform::Make(std::string_view text, dos::ByteSink& out,
                               Transformed& made) const {
  dos::TextInMemory source(text);
  Status passed = Pass(source, out, made);
  made.taken = text.size() - source.Unread().size();
  return passed;
}

Status LinePassTransform::Stream(dos::LineSource& source, dos::ByteSink& out,
                                 Transformed& made) const {
  return Pass(source, out, made);
}

}  // namespace rewrite
