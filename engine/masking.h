// The masking stage of the pipeline: the line's strings and comments masked
// into the line state's work space by the scan of engine/comment_scan.h, with
// the umlaut conversion when the settings ask for it.
#pragma once

#include <cstddef>

namespace engine {

struct LineState;

// The masked line, length characters in line_state.buffer.
struct MaskedLine {
  std::size_t length;
};

// Masks line_state.line into line_state.buffer; what stands open at its end carries over in
// line_state.open_text.  line_state.line stays as it is.
MaskedLine MaskLine(LineState& line_state);

// The masking alone, on the whole line state, for the tests and the
// benchmarks: line_state.line becomes its masked form.
void Mask(LineState& line_state);

}  // namespace engine
