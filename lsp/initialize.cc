#include "lsp/initialize.h"

#include <optional>

#include "lsp/params.h"

namespace lsp {

using nlohmann::json;

PositionEncoding NegotiatedEncoding(const json& initialize_params) {
  const json* capabilities = Member(initialize_params, "capabilities");
  const json* general =
      capabilities == nullptr ? nullptr : Member(*capabilities, "general");
  const json* offered =
      general == nullptr ? nullptr : Member(*general, "positionEncodings");
  if (offered == nullptr || !offered->is_array()) {
    return PositionEncoding::kUtf16;
  }
  std::optional<PositionEncoding> chosen;
  for (const json& name : *offered) {
    if (!name.is_string()) continue;
    const auto encoding = EncodingNamed(name.get_ref<const std::string&>());
    if (encoding == PositionEncoding::kUtf16) return *encoding;
    if (!chosen) chosen = encoding;
  }
  return chosen.value_or(PositionEncoding::kUtf16);
}

json InitializeResult(PositionEncoding encoding, const ServerInfo& info) {
  constexpr int kFullTextSync = 1;
  json server_info = {{"name", info.name}};
  if (!info.version.empty()) server_info["version"] = info.version;
  return {
      {"capabilities",
       {{"positionEncoding", NameOf(encoding)},
        {"textDocumentSync", {{"openClose", true}, {"change", kFullTextSync}}},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true}}},
      {"serverInfo", std::move(server_info)}};
}

}  // namespace lsp
