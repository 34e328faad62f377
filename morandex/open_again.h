// The step between the rewrite and the listing: the choice of the keyword
// file in the keyword directory, the source opened again, the listing file
// created next to it.
#pragma once

#include "morandex/morandex.h"
#include "runtime/status.h"

namespace morandex {

// opened: true when m.source is open on the rewritten source and m.target on
// the work file of its listing; false when the source cannot be opened
// again or the directory cannot be changed back, and then no listing is
// written.  Failing to change into the keyword directory, to load the
// keyword file chosen once it was open or to create the listing's work file
// comes back, for the program to end with, and so does a listing name held
// by anything but an ordinary file other than the source.
runtime::Status OpenAgain(Morandex& program, bool& opened);

}  // namespace morandex
