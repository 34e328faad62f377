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

struct Incoming {
  enum class Kind {
    kRequest,       // has an id, which an answer must give back
    kNotification,  // has no id and gets no answer
    kResponse,      // answers a request; the server sends none
    kInvalid,       // error says why; id is the message's if usable, else null
  };
  Kind kind = Kind::kInvalid;
  nlohmann::json id;  // a number or a string; null for the other kinds
  std::string method;
  nlohmann::json params;  // an object or an array; null when absent
  RpcError error{ErrorCode::kInvalidRequest, ""};
};

// Tells what a message body is.  A body that is not JSON is kInvalid with
// kParseError; one that is JSON but no JSON-RPC 2.0 message (a batch among
// them: the protocol sends none) is kInvalid with kInvalidRequest.
Incoming ParseMessage(std::string_view body);

nlohmann::json ResultMessage(const nlohmann::json& id, nlohmann::json result);
nlohmann::json ErrorMessage(const nlohmann::json& id, const RpcError& error);

}  // namespace lsp
