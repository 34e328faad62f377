// textDocument/formatting and textDocument/rangeFormatting: the text edits
// that turn an open document into what the formatter makes of it.
#pragma once

#include <nlohmann/json.hpp>
#include <variant>

#include "lsp/documents.h"
#include "lsp/formatter.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

namespace lsp {

// The result of a formatting request (an array of edits, empty when nothing
// changes), or its error: kInvalidParams for params without a document's URI
// or with a bad range, and for a document that is not open; kRequestFailed
// when the formatter gives no text or throws.
std::variant<nlohmann::json, RpcError> FormatDocument(
    const nlohmann::json& params, bool range, const OpenDocuments& documents,
    DocumentFormatter& formatter, PositionEncoding encoding);

// The lines, counted from 1, that a range from start to end touches in a
// document of line_count lines: a range that ends at the start of a line
// leaves that line out, unless the range is empty.  Lines past the end count
// as the last one.
// REQUIRES: start is not behind end; line_count > 0.
LineRange LinesTouched(Position start, Position end, std::size_t line_count);

}  // namespace lsp
