// The sources a run rewrites: every *.INC, then every *.PAS file of the
// current directory, whole and as the directory holds them, in the order
// the directory search gives them, without the work file TEMP.PAS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rewrite {

// sizes, where given, receives each file's size as the search found it.
std::vector<std::string> RunSources(
    std::vector<std::uint64_t>* sizes = nullptr);

}  // namespace rewrite
