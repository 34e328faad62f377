// The local path a document's URI names.
#pragma once

#include <string>
#include <string_view>

namespace lsp {

// The percent-decoded path of a file: URI with an empty authority or
// "localhost" ("file:///a/b", "file://localhost/a/b", and "file:/a/b"),
// without its query and fragment.  Empty for any other URI: another scheme
// or host, a bad percent escape, or an escaped NUL.
std::string PathOfFileUri(std::string_view uri);

}  // namespace lsp
