// What the server asks of the program behind it: the new text of one open
// document.  The server knows nothing of settings; the formatter finds them
// from the document's path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lsp {

// Lines counted from 1, both included, as the protocol counts lines (each
// ended by LF, CR LF or a lone CR).
struct LineRange {
  std::size_t first = 1;
  std::size_t last = 1;
  bool operator==(const LineRange&) const = default;
};

struct FormatRequest {
  std::string_view uri;  // as the editor names the document
  // The local path of a file: URI (see PathOfFileUri); empty for another.
  std::string path;
  // The document as the editor holds it: UTF-8, its line ends as in the
  // buffer.  Valid for the call only.
  std::string_view text;
  // For a range: the lines it touches; first <= last, and last at most the
  // document's line count.  Absent for the whole document.
  std::optional<LineRange> lines;
};

// The new text, or without it one line for the editor that says why.
struct FormatResult {
  std::optional<std::string> text;
  std::string error;
};

class DocumentFormatter {
 public:
  virtual ~DocumentFormatter() = default;
  // The document's new text, whole, for a range too: the formatter decides
  // what changes.  It must not end the program; an exception it throws is
  // answered as a failed request.  Text that is not valid UTF-8 is answered
  // as a failed request too.
  virtual FormatResult Format(const FormatRequest& request) = 0;
};

}  // namespace lsp
