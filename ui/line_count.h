// The line count that both programs show behind a rewritten file's name.
#pragma once

namespace ui {

// Writes the count, six places wide, then " Zeilen", and ends the line.
void WriteLineCount(long long line_count);

}  // namespace ui
