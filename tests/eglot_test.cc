// kavendor --lsp in Emacs with eglot, headless (tests/eglot_format.el): a
// CR LF file, an LF file and one with characters of two UTF-16 code units
// are formatted whole and another in a range of its lines, and saved; each
// file then holds what kavendor --stdout (with --lines for the range) makes
// of it, and eglot's shutdown and exit end the server with status 0.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor_sources.h"
#include "tests/test_dir.h"

namespace {

const std::string kScript =
    std::string(KAV_SOURCE_DIR) + "/tests/eglot_format.el";

TEST(EglotTest, FormatsFilesAndRangesAsStdoutDoesAndShutsTheServerDown) {
  if (EditorStatus("emacs --batch --eval '(require (quote eglot))' "
                   ">/dev/null 2>&1 </dev/null") != 0) {
    GTEST_SKIP() << "emacs with eglot is not installed (Debian: emacs-nox, "
                    "elpa-eglot)";
  }
  TestDir dir;
  // Lines inside a record: those around them, which formatting the whole
  // changes, stay.
  const std::vector<EditorSource> sources =
      PutEditorSources(dir, {{"RANGE.PAS", "10:12"}});
  std::string command =
      EditorCommandPrefix(dir) + "emacs --batch -l '" + kScript + "'";
  for (const EditorSource& source : sources) {
    command += " " + source.name;
    if (!source.lines.empty()) command += ":" + source.lines;
  }
  command += " >'" + dir.path() + "/out' 2>'" + dir.path() + "/err' </dev/null";
  EXPECT_EQ(EditorStatus(command), 0) << dir.Get("err");
  for (const EditorSource& source : sources) {
    EXPECT_EQ(dir.Get("work/" + source.name), source.expected) << source.name;
  }
  EXPECT_NE(sources[3].expected, sources[0].expected);
}

}  // namespace
