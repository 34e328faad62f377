#include "engine/line_pass.h"

#include "engine/pipeline.h"

namespace engine {

bool LinePass::Rewrite() {
  ++state_.line_count;
  TransformLine(state_);
  return state_.line != "END.";
}

}  // namespace engine
