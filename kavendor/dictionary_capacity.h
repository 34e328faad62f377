// As many distinct words as kavendor's dictionary holds: the menu's and the
// formatter's alike.
#pragma once

#include <cstddef>

namespace kavendor {

inline constexpr std::size_t kKavendorMaximum = 800;

}  // namespace kavendor
