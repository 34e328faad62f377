// What a report says of morandex's own work on a listing that failed:
// writing it beside its source, printing it to a PDF (--pdf) and showing it
// in the terminal (--view).  A status is made About a file with one of
// these (runtime/status.h).
#pragma once

#include "runtime/failure_advice.h"

namespace morandex {

// The listing of a source, about the source.
runtime::AdviceTable ListingAdvice();

// The PDF of a listing, about the PDF and its work file.
runtime::AdviceTable PdfAdvice();

// A listing shown in the terminal, about the listing.
runtime::AdviceTable ViewAdvice();

}  // namespace morandex
