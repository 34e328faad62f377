#include "engine/engine.h"

// Placeholder: leaves the line unchanged until the stage is built.
void Optimieren(Zeilenzustand&) {}
