// kavendor --lsp in a real editor: Neovim, headless, formats a CR LF file,
// an LF file and one with characters of two UTF-16 code units through its
// own client (tests/neovim_format.lua) and writes them; each file then
// holds what kavendor --stdout makes of it.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor_sources.h"
#include "tests/test_dir.h"

namespace {

const std::string kScript =
    std::string(KAV_SOURCE_DIR) + "/tests/neovim_format.lua";

TEST(NeovimTest, FormatsCrLfAndLfFilesAsStdoutDoes) {
  if (EditorStatus("command -v nvim >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "nvim is not installed (Debian: neovim)";
  }
  TestDir dir;
  const std::vector<EditorSource> sources = PutEditorSources(dir);
  std::string command = EditorCommandPrefix(dir) +
                        "nvim --clean --headless -c 'luafile " + kScript + "'";
  for (const EditorSource& source : sources) command += " " + source.name;
  command += " >'" + dir.path() + "/out' 2>'" + dir.path() + "/err' </dev/null";
  EXPECT_EQ(EditorStatus(command), 0) << dir.Get("err");
  for (const EditorSource& source : sources) {
    EXPECT_EQ(dir.Get("work/" + source.name), source.expected) << source.name;
  }
  EXPECT_NE(sources[0].expected.find("\r\n"), std::string::npos);
  EXPECT_EQ(sources[1].expected.find('\r'), std::string::npos);
}

}  // namespace
