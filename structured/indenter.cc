#include "structured/indenter.h"

#include <algorithm>

#include "structured/reader.h"

namespace structured {

Reading ReadStructure(const Source& source, BlockStyle style) {
  std::vector<bool> bodyless(source.tokens.size(), false);
  Reading first = reader::Reader(source, style, bodyless, true).Run();
  if (std::find(bodyless.begin(), bodyless.end(), true) == bodyless.end())
    return first;
  return reader::Reader(source, style, bodyless, false).Run();
}

}  // namespace structured
