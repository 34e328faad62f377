// Which encoding a source is written in, for the umlauts its rewrite puts
// into its strings: a source from a Linux editor is UTF-8, and code page 437
// bytes in it would be malformed characters.
#pragma once

#include "dos/line_source.h"
#include "runtime/status.h"

namespace rewrite {

// Whether an open source, the whole of it whatever has been read of it,
// reads as UTF-8: its bytes are well-formed UTF-8 and they hold a character
// of two bytes or more, or its first line ends with a lone LF (the line end
// of Linux tools).  Anything else is code page 437.  A read error fails at
// Processfile.
runtime::Status IsUtf8Source(dos::LineSource& source, bool& utf8);

}  // namespace rewrite
