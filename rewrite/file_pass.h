// The line pass over a text file: the lines of a source, rewritten by the
// engine's pass, to a target (a work file, standard output, memory), and
// what stands behind the pass's last line copied as it is.
#pragma once

#include "dos/text_file.h"
#include "engine/line_pass.h"
#include "runtime/status.h"

namespace rewrite {

// Reads source line by line, rewrites each line and writes it to target,
// until the end of the text or the pass's last line.  target ends its lines
// with LF where the first line of source ended with a lone LF, so that a
// file from a Linux tool keeps its line ends, else with CR LF.  Where the
// settings convert umlauts, they come out in the source's own encoding (see
// IsUtf8Source), which is read whole first, unless the pass was told to
// write them in UTF-8.  A read fails at Processfile, a
// write at Zeile_Uebersetzen.
//
// REQUIRES: source is a file, or a descriptor that can be read at an offset,
// where the pass converts umlauts.
runtime::Status RunPass(dos::TextFile& source, dos::TextFile& target,
                        LinePass& pass);

// Copies what source holds behind what was read to target (text behind
// "END." or behind a Ctrl-Z); a failure at Processfile.
runtime::Status CopyRest(dos::TextFile& source, dos::TextFile& target);

}  // namespace rewrite
