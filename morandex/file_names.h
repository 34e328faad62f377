// The names morandex works out from what the user typed: the source file
// with its default extension, the keyword file with its own, the listing
// next to the source, and the source's full path for the listing's footer.
#pragma once

#include <string>
#include <string_view>

#include "text/bounded_string.h"

namespace morandex {

// A typed source name: ".pas" appended when it holds no dot (as far as 12
// characters allow), then upper-cased.
text::Filename CompleteSourceName(const text::Filename& input);
// What the chosen source is looked up by: the completed name as typed where
// a file is spelled exactly so, so that of names that differ only in case
// the one typed wins; else the name in capitals (CompleteSourceName), found
// as any name is: exactly, else the first in byte order, every time.
text::Filename SourceSpelling(const text::Filename& input);

// What a source named on the command line (a path as the host names it) is
// listed by, as a name typed at the prompt is: the path as the screen
// shows it (code page 437), its own name in capitals, its directory part
// as given, which leads to the source's directory.  ListingName and
// FullPath take it.
std::string ListedName(std::string_view named);

// A typed keyword file name: ".key" appended when it holds no dot (as far as
// 12 characters allow); the case is kept.
text::Filename CompleteKeywordName(const text::Filename& input);

// The path the file operations use for a typed name: a dot that ends the
// name stands for no extension, as DOS reads it (DEMO. is the file DEMO).
std::string FilePath(std::string_view file_name);

// The listing of a source: its own name up to the first dot, ".TXT", in the
// source's directory (DEMO.PAS gives DEMO.TXT, ..\X.Y.PAS gives ..\X.TXT).
// The name is not cut to 12 characters: a source named without room for an
// extension would otherwise be its own listing.  file_name is typed (code
// page 437); the listing's name is in UTF-8, as the screen shows it.
std::string ListingName(std::string_view file_name);

// The source's full path as the footer names it: its real directory (the
// current one, or the one its directory part leads to), a backslash, its own
// name.  Where that directory is none, the path is built from the current
// directory and the name as typed.  No directory is made current.
std::string FullPath(std::string_view file_name);

// Whether two DOS paths lead to the same file on the host (an existing file
// found whatever the case of its letters).
bool SameFile(std::string_view a, std::string_view b);

}  // namespace morandex
