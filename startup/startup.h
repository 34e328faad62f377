// The start-up that both programs share once the console is set up: the
// dictionary from TP.KEY of the start directory or else
// from C:\tp\daten\tp.key, then the change to C:\TP\PROGRAMM.
#pragma once

#include "dictionary/dictionary.h"
#include "runtime/status.h"
#include "text/bounded_string.h"

namespace startup {

// The dictionary from TP.KEY of the start directory, else from
// C:\tp\daten\tp.key, both tidied and written back, else from the keyword
// file installed with the program, which is read and never written back.
// A keyword file that cannot be opened is passed over silently: without one
// loaded stays false; a failure once it was open comes back, about the
// keyword file, before the directory is changed, for the program to end
// with.  Without drive C (or the directory) the program stays where it is.
// keyword_dir is given in morandex only: it is set to the directory of the
// file loaded.
runtime::Status StartUp(bool& loaded, dictionary::Dictionary& dictionary,
                        text::Str80* keyword_dir = nullptr);

}  // namespace startup
