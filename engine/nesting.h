// Nesting and indentation: the nesting depth carried from line to line and
// the leading blanks of each line, decided from the block keywords that the
// pass over the line found in it (engine/nesting.cc).
#pragma once

struct LineState;
struct RewrittenLine;

// Gives the rewritten line its leading blanks by the nesting tests, carries
// the nesting in z on to the next line, and puts the line into z.line.
void IndentLine(LineState& z, const RewrittenLine& rewritten);
