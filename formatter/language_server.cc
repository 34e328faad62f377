#include "formatter/language_server.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "formatter/document_formatter.h"
#include "lsp/byte_stream.h"
#include "lsp/server.h"
#include "runtime/errors.h"
#include "startup/command_line.h"

namespace formatter {

namespace {

constexpr const char* kProgram = "kavendor";

// "4.01 (build ...)", as --version gives it behind the program's name.
std::string Version() {
  std::string version = startup::VersionText(kProgram);
  version.erase(0, std::string(kProgram).size() + 1);
  while (!version.empty() && version.back() == '\n') version.pop_back();
  return version;
}

}  // namespace

int RunLanguageServer(const Options& options) {
  runtime::UseOneLineReports(kProgram);
  DocumentFormatter formatter(options);
  const SetupFailure setup = formatter.StartFailure();
  if (setup.status != 0) {
    std::fputs(setup.report.c_str(), stderr);
    return setup.status;
  }
  // A client gone makes the next write fail (EPIPE), which ends the server,
  // where SIGPIPE would kill it.
  ::signal(SIGPIPE, SIG_IGN);
  lsp::FdReader in(STDIN_FILENO);
  lsp::FdWriter out(STDOUT_FILENO);
  lsp::ServerOptions server_options;
  server_options.info = {kProgram, Version()};
  lsp::Server server(formatter, std::cerr, server_options);
  return server.Run(in, out);
}

}  // namespace formatter
