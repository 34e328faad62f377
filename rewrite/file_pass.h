// The line pass over a text: the lines of a source, rewritten by the
// engine's pass, to a sink (a work file, standard output, memory), and what
// stands behind the pass's last line copied as it is.  The source and the
// sink are either end of dos/line_source.h: a text file, or text in memory.
#pragma once

#include "dos/line_source.h"
#include "engine/line_pass.h"
#include "runtime/status.h"

namespace rewrite {

// Reads source line by line, rewrites each line and writes it to target,
// until the end of the text or the pass's last line.  The lines written end
// with LF where the first line of source ended with a lone LF, so that a
// file from a Linux tool keeps its line ends, else with CR LF.  Where the
// settings convert umlauts, they come out in the source's own encoding (see
// IsUtf8Source), which is read whole first, unless the pass was told to
// write them in UTF-8.  A read fails at Processfile, a write at
// Zeile_Uebersetzen.
//
// REQUIRES: a source that can be scanned from its start (a file, not a
// pipe) where the pass converts umlauts.
runtime::Status RunPass(dos::LineSource& source, dos::ByteSink& target,
                        engine::LinePass& pass);

// Copies what source holds behind what was read to target (text behind
// "END." or behind a Ctrl-Z); a failure at Processfile.
runtime::Status CopyRest(dos::LineSource& source, dos::ByteSink& target);

}  // namespace rewrite
