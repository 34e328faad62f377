// As many distinct words as kavendor's dictionary holds: the menu's and the
// formatter's alike.
#pragma once

#include <cstddef>

inline constexpr std::size_t kKavendorMaximum = 800;
