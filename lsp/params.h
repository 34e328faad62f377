// The members of a message's params, which a client may leave out or send
// with the wrong type: each reader gives null or nothing for both.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace lsp {

// REQUIRES of each: nothing; object need not be an object.
const nlohmann::json* Member(const nlohmann::json& object,
                             std::string_view key);
nlohmann::json* Member(nlohmann::json& object, std::string_view key);
const std::string* StringMember(const nlohmann::json& object,
                                std::string_view key);
// A whole number from 0 up.
std::optional<std::size_t> UnsignedMember(const nlohmann::json& object,
                                          std::string_view key);

}  // namespace lsp
