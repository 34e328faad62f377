// The console defaults that both programs start from, set before either
// program's own code runs.
#pragma once

// Break checking on, white on black.  Runs once, after console::Init.
void StartConsoleDefaults();
