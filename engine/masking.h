// The masking stage of the pipeline: the line's strings and comments masked
// into the line state's work space by the scan of engine/comment_scan.h, with
// the umlaut conversion when the settings ask for it.
#pragma once

#include <cstddef>

namespace engine {

struct LineState;

// The masked line, length characters in z.buffer.
struct MaskedLine {
  std::size_t length;
};

// Masks z.line into z.buffer; what stands open at its end carries over in
// z.open_text.  z.line stays as it is.
MaskedLine MaskLine(LineState& z);

// The masking alone, on the whole line state, for the tests and the
// benchmarks: z.line becomes its masked form.
void Mask(LineState& z);

}  // namespace engine
