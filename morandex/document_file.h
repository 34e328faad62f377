// A WordStar document read from its file, line by line, as DOS text: CR LF
// (or a lone CR or LF) ends a line, a Ctrl-Z the text.
#pragma once

#include <functional>
#include <string>

#include "dos/text_file.h"
#include "runtime/status.h"
#include "wordstar/paginator.h"

namespace morandex {

// Opens the document name (a DOS path, found whatever the case of its
// letters) for reading.  A failure comes back about the document at
// runtime::steps::kOpen: 2 when there is no such file.
runtime::Status OpenDocument(dos::TextFile& file, const std::string& name);

// Gives each line of the open document to the paginator, then finishes it;
// stops early, without finishing, once go_on answers false after a line.
// A read error comes back about the document at
// runtime::steps::kProcessFile.
runtime::Status ReadDocument(dos::TextFile& file,
                             wordstar::Paginator& paginator,
                             const std::function<bool()>& go_on);

}  // namespace morandex
