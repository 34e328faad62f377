// JSON-RPC 2.0 as the protocol uses it: the kinds of message a body holds,
// and the answers to requests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lsp {

// The error codes the server answers with.
enum class ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,  // well-formed, but the server could not serve it
};

struct RpcError {
  ErrorCode code;
  std::string message;
};

// The id of an answer that answers no id.
inline constexpr std::string_view kNullId = "null";

struct Incoming {
  enum class Kind {
    kRequest,       // has an id, which an answer must give back
    kNotification,  // has no id and gets no answer
    kResponse,      // answers a request; the server sends none
    kInvalid,       // error says why; id is the message's if usable, else null
  };
  Kind kind = Kind::kInvalid;
  // The id as the JSON text the client sent, to be given back as it came;
  // kNullId for the kinds without one.
  std::string id{kNullId};
  std::string method;
  // An object or an array; null when absent or null, as many clients send
  // the void params of shutdown and exit.
  nlohmann::json params;
  RpcError error{ErrorCode::kInvalidRequest, ""};
};

// Tells what a message body is.  A body that is not JSON is kInvalid with
// kParseError; one that is JSON but no JSON-RPC 2.0 message (a batch among
// them: the protocol sends none) is kInvalid with kInvalidRequest.
Incoming ParseMessage(std::string_view body);

// The bodies of the answers to the request whose id is id (JSON text, as
// Incoming has it).  Each throws nlohmann::json::type_error where a string
// of result or of the message is not valid UTF-8.
std::string ResultMessage(std::string_view id, const nlohmann::json& result);
std::string ErrorMessage(std::string_view id, const RpcError& error);

}  // namespace lsp
