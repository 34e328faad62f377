// Which encoding a source is written in, for the umlauts its rewrite puts
// into its strings: a source from a Linux editor is UTF-8, and code page 437
// bytes in it would be malformed characters.
#pragma once

#include <string_view>

#include "dos/text_file.h"
#include "runtime/status.h"

namespace rewrite {

// Whether the text reads as UTF-8: its bytes are well-formed UTF-8 and they
// hold a character of two bytes or more, or its first line ends with a lone
// LF (the line end of Linux tools).  Anything else is code page 437.
bool IsUtf8Text(std::string_view text);

// The same for the whole of an open source, whatever has been read of it; a
// read error fails at Processfile.
runtime::Status IsUtf8Source(dos::TextFile& source, bool& utf8);

}  // namespace rewrite
