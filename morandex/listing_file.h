// The listing of a rewritten source file in WordStar's conventions: five dot
// commands for the page, a footer with the date, the page number and the
// file's full path, then every source line numbered, with dictionary words in
// double strike and extended characters marked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "dos/files.h"
#include "runtime/status.h"

namespace dos {
class TextFile;
}

// The footer line: ".fo ...", the date, a tab, the page counter, a tab and
// the source's full path.
std::string Footer(const dos::Date& today, std::string_view path);

// Writes the listing of source to target: the page set-up and the footer (with
// today and path, the source's full path), then one listing line per source
// line.  Stops after a line that the listing shows as exactly "END."; text
// behind it is not listed.  Both files stay open.  Every read and write is
// checked: the first that fails comes back at runtime::steps::kPrintFile.
// lines: the number of lines listed.
runtime::Status WriteListingFile(dos::TextFile& source, dos::TextFile& target,
                                 const dictionary::Dictionary& dictionary,
                                 const dos::Date& today, std::string_view path,
                                 std::uint64_t& lines);
