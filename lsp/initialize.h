// The answer to initialize: the position encoding agreed on and what the
// server can do.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/positions.h"

namespace lsp {

struct ServerInfo {
  std::string name;
  std::string version;
};

// From the encodings the client offers in capabilities.general.
// positionEncodings: utf-16 when it offers it or offers none, as every
// client must understand it; else the first of utf-8 and utf-32 it offers;
// else utf-16 all the same.
PositionEncoding NegotiatedEncoding(const nlohmann::json& initialize_params);

// Full text synchronisation with open and close, formatting of documents and
// of ranges, and positions in the encoding.
nlohmann::json InitializeResult(PositionEncoding encoding,
                                const ServerInfo& info);

}  // namespace lsp
