// The steps of the fatal report ("Runtime error N at STEP."): every name a
// report can show, each with what failed at it.  The names are the report's
// own words, as users and their scripts know them.
#pragma once

#include <string_view>

namespace runtime::steps {

// An allocation failed, wherever it was.
inline constexpr std::string_view kMemory = "Speicher";
// A directory's lock stayed taken.
inline constexpr std::string_view kLock = "Lock";
// A source or the work file TEMP.PAS opened or created, or a file's directory
// resolved; a listing opened for its PDF or the terminal, and the PDF's work
// file created.
inline constexpr std::string_view kOpen = "Open";
// A source read by the pass, or the rest behind its last line copied; a
// listing read for its PDF or the terminal.
inline constexpr std::string_view kProcessFile = "Processfile";
// A rewritten line written.
inline constexpr std::string_view kTranslateLine = "Zeile_Uebersetzen";
// A file closed, or the file system flushed at the end of a run.
inline constexpr std::string_view kClose = "Close";
// The source checked before the work file replaces it: read-only or a
// directory.
inline constexpr std::string_view kErase = "Erase";
// The work file renamed over the source, or the source changed meanwhile.
inline constexpr std::string_view kRename = "Rename";
// The keyword file read.
inline constexpr std::string_view kReadKeys = "Lese_Schluessel";
// The keyword file written back through its work file.
inline constexpr std::string_view kSaveKeys = "Save_Keys";
// The listing written.
inline constexpr std::string_view kPrintFile = "Druckfile";
// The source opened again for the listing, and the listing's work file.
inline constexpr std::string_view kOpenAgain = "Open_Again";
// The PDF of a listing written to its work file, put in its place and
// flushed to the disk.
inline constexpr std::string_view kWritePdf = "Pdf_Schreiben";
// A listing's text written to the pager or to standard output, or the pager
// started.
inline constexpr std::string_view kView = "Anzeige";

}  // namespace runtime::steps
