// The start-up that both programs share once the console is set up: the
// dictionary from TP.KEY of the start directory or else
// from C:\tp\daten\tp.key, then the change to C:\TP\PROGRAMM.
#pragma once

#include "dictionary/dictionary.h"
#include "engine/settings.h"
#include "text/bounded_string.h"

// Every failure here is silent: without a keyword file loaded stays false,
// and without drive C (or the directory) the program stays where it is.
// keyword_dir is given in morandex only.
void StartUp(Settings& settings, Dictionary& dictionary,
             Str80* keyword_dir = nullptr);
