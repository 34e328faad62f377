// kavendor --lsp: the editor protocol's server (lsp::Server) on standard
// input and output, formatting each document as --stdout would format its
// file (formatter/document_formatter.h), its log on standard error.
#pragma once

#include "formatter/options.h"

namespace formatter {

// Serves until exit or the end of standard input and returns the exit
// status: 0 where shutdown came before, else 1; where the settings given
// keep the server from starting (a bad --config file, a --keys file that
// cannot be read), the report on standard error and the status the
// formatter's run would end with, before anything is read.  A client that
// goes away ends the server as the end of its input does.
int RunLanguageServer(const Options& options);

}  // namespace formatter
