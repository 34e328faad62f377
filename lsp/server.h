// The protocol's server on a byte stream: it reads messages, keeps the open
// documents and answers formatting requests through a formatter, until exit
// or the end of its input.  Bad input never ends it: a bad request gets an
// error answer, a bad notification a line in the log, and a broken frame
// both, and the next message is read.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "lsp/byte_stream.h"
#include "lsp/documents.h"
#include "lsp/formatter.h"
#include "lsp/framing.h"
#include "lsp/initialize.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

namespace lsp {

struct ServerOptions {
  // Announced in the answer to initialize; the name begins each log line.
  ServerInfo info{"kavendor", ""};
  // A message with a longer body is answered with an error as soon as its
  // header is read, and its body dropped as it comes; a document the editor
  // sent in it is then not open in the server.
  std::size_t max_message_bytes = kDefaultMaxBody;
};

class Server {
 public:
  // The formatter and the log must outlive the server.
  Server(DocumentFormatter& formatter, std::ostream& log,
         ServerOptions options = {});
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Serves the messages of in, answering on out, until exit, the end of in
  // or a failed write to out, and returns the exit status: 0 when shutdown
  // came before, else 1.
  // REQUIRES: called once.
  int Run(ByteReader& in, ByteWriter& out);

 private:
  enum class State { kStarting, kRunning, kShutDown };
  using Answer = std::variant<nlohmann::json, RpcError>;

  void Handle(Incoming message);
  Answer Serve(const Incoming& request);
  void Notice(Incoming& notification);
  void Reply(std::string_view id, Answer answer);
  void Log(std::string_view line);

  DocumentFormatter& formatter_;
  std::ostream& log_;
  const ServerOptions options_;
  ByteWriter* out_ = nullptr;
  State state_ = State::kStarting;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  OpenDocuments documents_;
  bool exited_ = false;
  bool out_failed_ = false;
};

}  // namespace lsp
