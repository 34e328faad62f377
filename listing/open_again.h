// The step between the rewrite and the listing: the choice of the keyword
// file in the keyword directory, the source opened again, the listing file
// created next to it.
#pragma once

#include "listing/morandex.h"

// True when m.Quelle is open on the rewritten source and m.Ziel on its new
// listing.  False when the source cannot be opened again, the directory
// cannot be changed back, or the listing would be the source itself; then
// no listing is written.  Failing to change into the keyword directory or to
// create the listing is fatal.
bool Open_Again(Morandex& m);
