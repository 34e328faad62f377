#include "lsp/server.h"

#include <utility>

#include "lsp/formatting.h"

namespace lsp {

using nlohmann::json;

Server::Server(DocumentFormatter& formatter, std::ostream& log,
               ServerOptions options)
    : formatter_(formatter), log_(log), options_(std::move(options)) {}

int Server::Run(ByteReader& in, ByteWriter& out) {
  out_ = &out;
  MessageReader reader(in, options_.max_message_bytes);
  while (!exited_ && !out_failed_) {
    const Frame frame = reader.Next();
    switch (frame.kind) {
      case Frame::Kind::kMessage:
        Handle(ParseMessage(frame.body));
        break;
      case Frame::Kind::kBad:
        Log("skipped " + frame.problem);
        Reply(kNullId, RpcError{ErrorCode::kParseError, frame.problem});
        break;
      case Frame::Kind::kTooLarge: {
        const std::string problem = "a message of " +
                                    std::to_string(frame.length) +
                                    " bytes, over the limit of " +
                                    std::to_string(options_.max_message_bytes);
        Log("skipped " + problem);
        Reply(kNullId, RpcError{ErrorCode::kInvalidRequest, problem});
        break;
      }
      case Frame::Kind::kEnd:
        if (!frame.problem.empty()) Log(frame.problem);
        exited_ = true;
        break;
    }
  }
  return state_ == State::kShutDown ? 0 : 1;
}

void Server::Handle(Incoming message) {
  switch (message.kind) {
    case Incoming::Kind::kRequest:
      Reply(message.id, Serve(message));
      break;
    case Incoming::Kind::kNotification:
      Notice(message);
      break;
    case Incoming::Kind::kResponse:
      Log("a response to no request, id " + message.id);
      break;
    case Incoming::Kind::kInvalid:
      Reply(message.id, std::move(message.error));
      break;
  }
}

Server::Answer Server::Serve(const Incoming& request) {
  const std::string& method = request.method;
  if (state_ == State::kStarting) {
    if (method != "initialize") {
      return RpcError{ErrorCode::kServerNotInitialized,
                      "initialize must come first"};
    }
    state_ = State::kRunning;
    encoding_ = NegotiatedEncoding(request.params);
    return InitializeResult(encoding_, options_.info);
  }
  if (state_ == State::kShutDown) {
    return RpcError{ErrorCode::kInvalidRequest,
                    "the server is shut down: only exit may follow"};
  }
  if (method == "initialize") {
    return RpcError{ErrorCode::kInvalidRequest, "initialize came before"};
  }
  if (method == "shutdown") {
    state_ = State::kShutDown;
    return json(nullptr);
  }
  if (method == "textDocument/formatting" ||
      method == "textDocument/rangeFormatting") {
    return FormatDocument(request.params,
                          method == "textDocument/rangeFormatting", documents_,
                          formatter_, encoding_);
  }
  return RpcError{ErrorCode::kMethodNotFound, "no method " + method};
}

// Notifications the server does not know, those of "$/" among them, are
// passed over; before initialize and after shutdown all but exit are.
void Server::Notice(Incoming& notification) {
  const std::string& method = notification.method;
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (state_ != State::kRunning) return;
  std::string problem;
  if (method == "textDocument/didOpen") {
    problem = documents_.Open(notification.params);
  } else if (method == "textDocument/didChange") {
    problem = documents_.Change(notification.params);
  } else if (method == "textDocument/didClose") {
    problem = documents_.Close(notification.params);
  }
  if (!problem.empty()) Log(problem);
}

// Text that is not valid UTF-8, which the formatter may give, cannot go into
// JSON: the request it answers fails instead.
void Server::Reply(std::string_view id, Answer answer) {
  std::string body;
  try {
    const auto* error = std::get_if<RpcError>(&answer);
    body = error != nullptr ? ErrorMessage(id, *error)
                            : ResultMessage(id, std::get<json>(answer));
  } catch (const json::type_error& e) {
    body = ErrorMessage(id, {ErrorCode::kRequestFailed,
                             std::string("the answer holds text that is not "
                                         "valid UTF-8: ") +
                                 e.what()});
  }
  if (!WriteMessage(*out_, body)) out_failed_ = true;
}

void Server::Log(std::string_view line) {
  log_ << options_.info.name << ": " << line << std::endl;
}

}  // namespace lsp
