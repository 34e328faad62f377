// The work file TEMP.PAS in the current directory, through which a source
// file is rewritten in place: the input is read while TEMP.PAS is written,
// and only after both are closed is the input erased and TEMP.PAS given its
// name, so that at every moment the input, TEMP.PAS or both hold the whole
// text.
#pragma once

#include <string_view>

#include "platform/text_file.h"

inline constexpr const char* kArbeitsdatei = "TEMP.PAS";

// Creates TEMP.PAS as Ziel.  An existing TEMP.PAS is never emptied, since it
// may hold the only copy of a file whose rename failed: the program then ends
// with error 80 (file exists) before anything has changed.
void Arbeitsdatei_Anlegen(dos::TextFile& Ziel, dos::Textpuffer& Puffer);

// After the pass over Quelle: copies what the pass did not read (text behind
// "END." or behind a Ctrl-Z) behind the rewritten lines, closes both files,
// erases the input and gives TEMP.PAS its name Dateiname (spelled as the
// directory holds it) and its permission bits.  Every step is checked and a
// failure is fatal.
void Arbeitsdatei_Einsetzen(dos::TextFile& Quelle, dos::TextFile& Ziel,
                            std::string_view Dateiname);
