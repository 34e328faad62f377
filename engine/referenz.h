// The stages of the line engine and the pipeline in their plain, literal
// form: each step as the rules state it, one search or one pass at a time.
// The engine's own stages do the same work in fewer passes; the tests hold
// them against these on generated and real text.
#pragma once

#include <string>

#include "engine/engine.h"

namespace referenz {

void Parse(Zeilenzustand& z);
void Optimieren(Zeilenzustand& z);
void Bearbeitung(Zeilenzustand& z);
void Schachtelung(Zeilenzustand& z);
void Ersetzen(Zeilenzustand& z);
void Entmaskieren(std::string& Zeile);

// The pipeline for one line with the stages above.
void Zeile_Transformieren(Zeilenzustand& z);

}  // namespace referenz
