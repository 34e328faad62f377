// The steps of the fatal report ("Runtime error N at STEP."): every name a
// report can show, with where the program reports it, so that a report leads
// to one place in the code.  The names are the report's own words, as users
// and their scripts know them.
#pragma once

#include <string_view>

namespace runtime::steps {

// An allocation failed, wherever it was (runtime/errors).
inline constexpr std::string_view kMemory = "Speicher";
// A directory's lock stayed taken (dos/dir_lock).
inline constexpr std::string_view kLock = "Lock";
// A source or the work file TEMP.PAS opened or created, or a file's directory
// resolved (kavendor/batch_run, kavendor/formatter_mode, rewrite/work_file);
// a listing opened for its PDF or the terminal, and the PDF's work file
// created (wordstar/document_file, wordstar/listing_commands).
inline constexpr std::string_view kOpen = "Open";
// A source read by the pass, or the rest behind its last line copied
// (engine/pass, rewrite/work_file, kavendor/formatter_mode); a listing read
// for its PDF or the terminal (wordstar/document_file).
inline constexpr std::string_view kProcessFile = "Processfile";
// A transformed line written (engine/pass, kavendor/formatter_mode).
inline constexpr std::string_view kTranslateLine = "Zeile_Uebersetzen";
// A file closed, or the file system flushed at the end of a run
// (rewrite/work_file, kavendor/, morandex/).
inline constexpr std::string_view kClose = "Close";
// The source checked before the work file replaces it: read-only or a
// directory (rewrite/work_file, through dos::PutInPlace).
inline constexpr std::string_view kErase = "Erase";
// The work file renamed over the source, or the source changed meanwhile
// (rewrite/work_file, through dos::PutInPlace).
inline constexpr std::string_view kRename = "Rename";
// The keyword file read (dictionary/dictionary, kavendor/formatter_mode).
inline constexpr std::string_view kReadKeys = "Lese_Schluessel";
// The keyword file written back through its work file (dictionary/dictionary).
inline constexpr std::string_view kSaveKeys = "Save_Keys";
// The listing written (morandex/listing_file).
inline constexpr std::string_view kPrintFile = "Druckfile";
// The source opened again for the listing, and the listing's work file
// (morandex/open_again, morandex/listing_output).
inline constexpr std::string_view kOpenAgain = "Open_Again";
// The PDF of a listing written to its work file, put in its place and
// flushed to the disk (wordstar/listing_commands).
inline constexpr std::string_view kWritePdf = "Pdf_Schreiben";
// A listing's text written to the pager or to standard output, or the pager
// started (wordstar/listing_commands).
inline constexpr std::string_view kView = "Anzeige";

}  // namespace runtime::steps
