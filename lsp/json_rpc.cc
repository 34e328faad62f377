#include "lsp/json_rpc.h"

#include <utility>

#include "lsp/message_json.h"

namespace lsp {
namespace {

using nlohmann::json;

Incoming Invalid(std::string id, ErrorCode code, std::string message) {
  Incoming m;
  m.id = std::move(id);
  m.error = {code, std::move(message)};
  return m;
}

Incoming Classify(MessageJson parsed) {
  json& message = parsed.value;
  if (!message.is_object()) {
    return Invalid(std::string(kNullId), ErrorCode::kInvalidRequest,
                   message.is_array() ? "batches are not accepted"
                                      : "a message must be a JSON object");
  }
  const auto id = message.find("id");
  const bool has_id = id != message.end();
  std::string usable_id(kNullId);
  if (has_id) {
    if (!id->is_number() && !id->is_string()) {
      return Invalid(std::string(kNullId), ErrorCode::kInvalidRequest,
                     "an id must be a number or a string");
    }
    usable_id = std::move(parsed.id_text);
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
  if (params != message.end() && !params->is_null() && !params->is_object() &&
      !params->is_array()) {
    return Invalid(std::move(usable_id), ErrorCode::kInvalidRequest,
                   "params must be an object, an array or null");
  }
  Incoming m;
  m.kind = has_id ? Incoming::Kind::kRequest : Incoming::Kind::kNotification;
  m.id = std::move(usable_id);
  m.method = std::move(method->get_ref<std::string&>());
  if (params != message.end()) m.params = std::move(*params);
  return m;
}

// The body {"jsonrpc":"2.0","id":ID,"NAME":VALUE}.
std::string Answer(std::string_view id, std::string_view name,
                   const json& value) {
  std::string body = R"({"jsonrpc":"2.0","id":)";
  body += id;
  body += ",\"";
  body += name;
  body += "\":";
  body += value.dump();
  body += '}';
  return body;
}

}  // namespace

Incoming ParseMessage(std::string_view body) {
  MessageJson parsed = ParseMessageJson(body);
  if (parsed.value.is_discarded()) {
    return Invalid(std::string(kNullId), ErrorCode::kParseError,
                   "the message is not JSON");
  }
  return Classify(std::move(parsed));
}

std::string ResultMessage(std::string_view id, const json& result) {
  return Answer(id, "result", result);
}

std::string ErrorMessage(std::string_view id, const RpcError& error) {
  return Answer(
      id, "error",
      {{"code", static_cast<int>(error.code)}, {"message", error.message}});
}

}  // namespace lsp
