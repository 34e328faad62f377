// The listing of a rewritten source file in WordStar's conventions: five dot
// commands for the page, a footer with the date, the page number and the
// file's full path, then every source line numbered, with dictionary words in
// double strike and extended characters marked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/woerterbuch.h"
#include "platform/dos_files.h"

namespace dos {
class TextFile;
}

// The footer line: ".fo ...", the date, a tab, the page counter, a tab and
// the source's full path.
std::string Fusszeile(const dos::Datum& Heute, std::string_view Pfad);

// Writes the listing of Quelle to Ziel: the page set-up and the footer (with
// Heute and Pfad, the source's full path), then one listing line per source
// line.  Stops after a line that the listing shows as exactly "END."; text
// behind it is not listed.  Both files stay open.  Every read and write is
// checked (fatal on failure).  Returns the number of lines listed.
std::uint64_t Druckfile(dos::TextFile& Quelle, dos::TextFile& Ziel,
                        const Woerterbuch& Wb, const dos::Datum& Heute,
                        std::string_view Pfad);
