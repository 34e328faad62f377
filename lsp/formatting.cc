#include "lsp/formatting.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "lsp/params.h"
#include "lsp/text_edits.h"
#include "lsp/uri.h"

namespace lsp {
namespace {

using nlohmann::json;

RpcError InvalidParams(std::string message) {
  return {ErrorCode::kInvalidParams, std::move(message)};
}

std::optional<Position> PositionMember(const json& range,
                                       std::string_view key) {
  const json* position = Member(range, key);
  if (position == nullptr) return std::nullopt;
  const auto line = UnsignedMember(*position, "line");
  const auto character = UnsignedMember(*position, "character");
  if (!line || !character) return std::nullopt;
  return Position{*line, *character};
}

bool IsBehind(Position a, Position b) {
  return a.line != b.line ? a.line > b.line : a.character > b.character;
}

// The lines of params.range, or the error it is.
std::variant<LineRange, RpcError> RangeLines(const json& params,
                                             std::string_view text) {
  const json* range = Member(params, "range");
  const std::optional<Position> start =
      range == nullptr ? std::nullopt : PositionMember(*range, "start");
  const std::optional<Position> end =
      range == nullptr ? std::nullopt : PositionMember(*range, "end");
  if (!start || !end) {
    return InvalidParams(
        "range needs start and end, each a line and a character");
  }
  if (IsBehind(*start, *end)) {
    return InvalidParams("range ends before it starts");
  }
  return LinesTouched(*start, *end, LineIndex(text).LineCount());
}

// Members are set one by one: an initializer list would build each pair as
// an array first, which costs a third of the answer for thousands of edits.
json PositionJson(Position p) {
  json position;
  position["line"] = p.line;
  position["character"] = p.character;
  return position;
}

json EditsJson(const std::vector<TextEdit>& edits) {
  json array = json::array();
  array.get_ref<json::array_t&>().reserve(edits.size());
  for (const TextEdit& e : edits) {
    json edit;
    json& range = edit["range"];
    range["start"] = PositionJson(e.start);
    range["end"] = PositionJson(e.end);
    edit["newText"] = e.new_text;
    array.push_back(std::move(edit));
  }
  return array;
}

// The formatter's text, or the error its failure is answered with.
std::variant<std::string, RpcError> NewText(DocumentFormatter& formatter,
                                            const FormatRequest& request) {
  FormatResult result;
  try {
    result = formatter.Format(request);
  } catch (const std::exception& e) {
    return RpcError{ErrorCode::kRequestFailed,
                    std::string("the formatter failed: ") + e.what()};
  } catch (...) {
    return RpcError{ErrorCode::kRequestFailed, "the formatter failed"};
  }
  if (!result.text) return RpcError{ErrorCode::kRequestFailed, result.error};
  return std::move(*result.text);
}

}  // namespace

LineRange LinesTouched(Position start, Position end, std::size_t line_count) {
  std::size_t last = end.line;
  if (end.character == 0 && end.line > start.line) --last;
  const std::size_t final_line = line_count - 1;
  return {std::min(start.line, final_line) + 1, std::min(last, final_line) + 1};
}

std::variant<json, RpcError> FormatDocument(const json& params, bool range,
                                            const OpenDocuments& documents,
                                            DocumentFormatter& formatter,
                                            PositionEncoding encoding) {
  const json* document = Member(params, "textDocument");
  const std::string* uri =
      document == nullptr ? nullptr : StringMember(*document, "uri");
  if (uri == nullptr) return InvalidParams("textDocument.uri is missing");
  const std::string* text = documents.Find(*uri);
  if (text == nullptr) {
    return InvalidParams("the document is not open: " + *uri);
  }
  FormatRequest request{*uri, PathOfFileUri(*uri), *text, std::nullopt};
  if (range) {
    auto lines = RangeLines(params, *text);
    if (auto* error = std::get_if<RpcError>(&lines)) return std::move(*error);
    request.lines = std::get<LineRange>(lines);
  }
  auto new_text = NewText(formatter, request);
  if (auto* error = std::get_if<RpcError>(&new_text)) return std::move(*error);
  return EditsJson(
      EditsBetween(*text, std::get<std::string>(new_text), encoding));
}

}  // namespace lsp
