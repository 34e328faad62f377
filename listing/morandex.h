// morandex, the interactive structurer: the user picks one source file,
// which is rewritten in place, then a keyword file, and gets a WordStar
// listing of the file next to it.
#pragma once

#include <cstddef>
#include <functional>

#include "dictionary/woerterbuch.h"
#include "engine/einstellungen.h"
#include "format/pstring.h"
#include "platform/dir_lock.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"

inline constexpr std::size_t kMorandexMaximum = 1000;

// What the program keeps for the whole run.
struct Morandex {
  Einstellungen Einst;
  Woerterbuch Wb{kMorandexMaximum};
  Str80 Schluesseldir;      // the directory of the keyword file loaded last
  Filename Dateiname;       // the chosen source, upper case, as typed
  Filename Schluesselname;  // the keyword file typed for the listing
  dos::TextFile Quelle;
  dos::TextFile Ziel;
  dos::Textpuffer Lesebuf{};
  dos::Textpuffer Schreibuf{};
  // Held from the creation of a work file until it has taken its original's
  // place; never while the program waits for a key.
  dos::DirectoryLocks Sperren;
  // The date the listing's footer carries.
  std::function<dos::Datum()> Heute = dos::GetDate;
};

// The dictionary from TP.KEY of the start directory or the fallback, then the
// change to the start directory (every failure there silent).
void Morandex_Start(Morandex& m);

// One run after the menu: the file choice, the rewrite through TEMP.PAS, the
// keyword choice, the listing, and the reload of TP.KEY from the keyword
// directory.  Returns early, with nothing more done, when the user gives no
// file name or the rewritten file cannot be opened again.
void Lauf(Morandex& m);

// The menu cycle; ends only through the menu's Esc or a fatal error.
[[noreturn]] void Hauptschleife(Morandex& m);
