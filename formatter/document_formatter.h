// The formatter behind kavendor --lsp: the new text of a document an editor
// holds, made as --stdout makes it of the file the document is (as --lines
// makes it for a range), with the settings the command line would give that
// file.
//
// - Settings: those of the nearest kavendor.toml of the document's path (or
//   the --config file, or none with --no-config), then the options given
//   after --lsp.  A directory of the path that is not there holds no
//   settings file, so the nearest one is looked for from the nearest
//   directory of the path that is; a document without a path (an unsaved
//   buffer, a URI of another scheme) has the settings of the current
//   directory, as standard input has.  The exclude globs do not apply: a
//   document is formatted as a file named on the command line is.
// - The keyword file: --keys, else the one the settings file names, else
//   the one the formatter finds from the current directory.
// - Each settings file and each keyword file is read once, at the first
//   document it serves, and kept for the server's life: a change to one
//   counts from the next start of the server.  Nothing is ever written.
// - A bad settings file, a keyword file that cannot be read and memory that
//   runs out are the request's failure, never the end of the program.
// - The style is the document's settings': the structured style changes
//   no line end, and a range's lines take the indentation the whole
//   document gives them.  A stage of the classic rules in force for it
//   (settings::ClassicStageRefusal) fails the request.
// - Line ends under the classic rules are the pass's: LF throughout where
//   the first line ends with a lone LF, else CR LF, so that an LF buffer
//   stays LF and a CR LF buffer CR LF.  A document whose last line has no
//   line end keeps it without one, where --stdout ends every line it
//   writes: an editor would otherwise gain an empty line at the end.
// - The umlauts that --umlauts converts come in UTF-8, as the protocol
//   carries the text, whatever the text holds (--stdout writes them in code
//   page 437 in a text that does not read as UTF-8); the editor saves them
//   in the file's encoding.
#pragma once

#include <string>

#include "formatter/options.h"
#include "formatter/sources.h"
#include "lsp/formatter.h"
#include "settings/keyword_files.h"
#include "settings/settings_file.h"
#include "settings/settings_lookup.h"

namespace formatter {

class DocumentFormatter final : public lsp::DocumentFormatter {
 public:
  // options: the settings given after --lsp; its mode, names and lines play
  // no part.  The --config file is read here.
  explicit DocumentFormatter(const Options& options);

  // What keeps the server from starting, as the formatter's run would
  // report it: a bad --config file, a --keys file that cannot be read.
  SetupFailure StartFailure();

  // The failure of a request is the report the formatter's run gives for
  // the file (runtime::ReportOf), without its line end: one line where the
  // program gives one-line reports (runtime::UseOneLineReports).
  lsp::FormatResult Format(const lsp::FormatRequest& request) override;

 private:
  const settings::GivenSettings given_;
  settings::SettingsLookup lookup_;
  settings::KeywordFiles keywords_;
};

}  // namespace formatter
