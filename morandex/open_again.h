// The step between the rewrite and the listing: the choice of the keyword
// file in the keyword directory, the source opened again, the listing file
// created next to it.
#pragma once

#include "morandex/morandex.h"

// True when m.source is open on the rewritten source and m.target on the work
// file of its listing.  False when the source cannot be opened again or the
// directory cannot be changed back; then no listing is written.  Failing to
// change into the keyword directory or to create the listing's work file is
// fatal, and so is a listing name held by anything but an ordinary file
// other than the source.
bool OpenAgain(Morandex& m);
