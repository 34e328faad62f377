// The Format unit's identification and its start-up, which sets the console
// defaults before either program's own code runs.
#pragma once

#include <cstdint>

#include "format/pstring.h"

extern Ausgabestrtype Version;
extern Ausgabestrtype Datum;
extern std::uint8_t Lenverdat;

// Break checking on, direct video on, snow checking off, the identification
// set, white on black.  Runs once, after crt::Init.
void Format_Start();
