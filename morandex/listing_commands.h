// morandex's --pdf and --view: a listing NAME.TXT (or any WordStar
// document) printed to a PDF, or shown in the terminal.  Neither opens the
// console, reads a keyword file or changes the directory; names are DOS
// paths, found whatever the case of their letters, as the formatter's are.
// A failure comes back about the file it concerns, for the program to end
// with: with runtime::UseOneLineReports one line naming the file and the
// reason, the DOS error number as exit status (2 for a listing that is not
// there).
#pragma once

#include <string>

#include "runtime/status.h"
#include "wordstar/sheet.h"

namespace morandex {

// The PDF beside a listing: its own name up to its last dot, then ".pdf"
// (DEMO.TXT gives DEMO.pdf, SUB\DEMO gives SUB\DEMO.pdf).
std::string PdfNameOf(const std::string& listing);

// Prints the listing to the PDF pdf (empty: PdfNameOf(listing)), on sheets
// of the paper given (wordstar/sheet.h).  The PDF
// is written to the work file pdf + ".$$$" beside it, created anew, which
// replaces pdf once complete (dos::CreateDerivedFile): a PDF is never
// written through a link, onto a pipe or a device or over the listing, and
// a failure (full disk, Ctrl-C, any signal that asks the program to end)
// removes the work file and leaves pdf as it was.  The directories of both
// are locked against the programs' other runs meanwhile, and the PDF is
// flushed to the disk at the end, as a listing is.  A break between two
// pages ends the program there (runtime::Exit).
runtime::Status PrintListing(const std::string& listing, std::string pdf,
                             wordstar::Paper paper);

// Shows the listing in the terminal: through the pager (morandex/pager.h)
// when standard output is a terminal, else the same text on standard
// output.  A pager the user quits early ends the showing, not as a failure;
// a failure meanwhile comes back once the user has left the pager.
runtime::Status ViewListing(const std::string& listing);

}  // namespace morandex
