// Line ranges as the tests' messages show them: "3:7".
#pragma once

#include <ostream>

#include "project/line_ranges.h"

namespace project {

inline void PrintTo(const LineRange& r, std::ostream* os) {
  *os << r.first << ':' << r.last;
}

}  // namespace project
