// What a report says of a source that failed: rewritten in place through
// its work file, only read (its new text going to standard output), and the
// files put in place flushed to the disk.  A status is made About a source
// with one of these (runtime/status.h).
#pragma once

#include "runtime/failure_advice.h"

namespace rewrite {

// A source rewritten through its work file (source_rewrite.h); the status
// names the work file.
runtime::AdviceTable RewriteAdvice();

// A source only read, its new text written to standard output or compared.
runtime::AdviceTable ReadOnlyAdvice();

// The files put in place, flushed to the disk at the end of a run.
runtime::AdviceTable FlushAdvice();

}  // namespace rewrite
