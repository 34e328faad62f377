// The start-up that both programs share once the console and the Format unit
// have started: the dictionary from TP.KEY of the start directory or else
// from C:\tp\daten\tp.key, then the change to C:\TP\PROGRAMM.
#pragma once

#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "format/pstring.h"

// Every failure here is silent: without a keyword file Geladen stays false,
// and without drive C (or the directory) the program stays where it is.
// Schluesseldir is given in morandex only.
void Programmstart(Einstellungen& Einst, Woerterbuch& Wb,
                   Str80* Schluesseldir = nullptr);
