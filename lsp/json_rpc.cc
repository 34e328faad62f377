#include "lsp/json_rpc.h"

#include <utility>

namespace lsp {
namespace {

using nlohmann::json;

Incoming Invalid(json id, ErrorCode code, std::string message) {
  Incoming m;
  m.id = std::move(id);
  m.error = {code, std::move(message)};
  return m;
}

bool IsUsableId(const json& id) { return id.is_number() || id.is_string(); }

Incoming Classify(json& message) {
  if (!message.is_object()) {
    return Invalid(nullptr, ErrorCode::kInvalidRequest,
                   message.is_array() ? "batches are not accepted"
                                      : "a message must be a JSON object");
  }
  const auto id = message.find("id");
  const bool has_id = id != message.end();
  json usable_id = has_id && IsUsableId(*id) ? *id : json();
  if (has_id && usable_id.is_null()) {
    return Invalid(nullptr, ErrorCode::kInvalidRequest,
                   "an id must be a number or a string");
  }
  const auto version = message.find("jsonrpc");
  if (version == message.end() || *version != "2.0") {
    return Invalid(std::move(usable_id), ErrorCode::kInvalidRequest,
                   "\"jsonrpc\" must be \"2.0\"");
  }
  const auto method = message.find("method");
  if (method == message.end()) {
    if (has_id && (message.contains("result") || message.contains("error"))) {
      Incoming m;
      m.kind = Incoming::Kind::kResponse;
      m.id = std::move(usable_id);
      return m;
    }
    return Invalid(std::move(usable_id), ErrorCode::kInvalidRequest,
                   "a request needs a method");
  }
  if (!method->is_string()) {
    return Invalid(std::move(usable_id), ErrorCode::kInvalidRequest,
                   "a method must be a string");
  }
  const auto params = message.find("params");
  if (params != message.end() && !params->is_object() && !params->is_array()) {
    return Invalid(std::move(usable_id), ErrorCode::kInvalidRequest,
                   "params must be an object or an array");
  }
  Incoming m;
  m.kind = has_id ? Incoming::Kind::kRequest : Incoming::Kind::kNotification;
  m.id = std::move(usable_id);
  m.method = std::move(method->get_ref<std::string&>());
  if (params != message.end()) m.params = std::move(*params);
  return m;
}

}  // namespace

Incoming ParseMessage(std::string_view body) {
  json message = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) {
    return Invalid(nullptr, ErrorCode::kParseError, "the message is not JSON");
  }
  return Classify(message);
}

json ResultMessage(const json& id, json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json ErrorMessage(const json& id, const RpcError& error) {
  return {
      {"jsonrpc", "2.0"},
      {"id", id},
      {"error",
       {{"code", static_cast<int>(error.code)}, {"message", error.message}}}};
}

}  // namespace lsp
