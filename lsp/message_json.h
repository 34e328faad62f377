// A message body parsed as JSON, with the bytes its id was sent in.
//
// The parser holds a number in 64 bits where it can and in a double
// elsewhere, which rounds an id of 20 digits or more, and writes a number
// or a string again in a spelling of its own (-0 as 0, 1.50e3 as 1500.0,
// "\u00e4" as "ä"): an answer built from the parsed id would not give the
// client its id back as it sent it.  The parse therefore keeps the bytes of
// the top-level "id" member's value.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lsp {

// json's moves and destructor are noexcept; the check does not see it
// through the library's templates.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct MessageJson {
  nlohmann::json value;  // discarded when the body is not JSON
  // The bytes of value["id"] as the body has them, where value is an object
  // whose id is a number or a string; else empty.
  std::string id_text;
};

MessageJson ParseMessageJson(std::string_view body);

}  // namespace lsp
