// kavendor --lsp in a real editor: Neovim, headless, formats a CR LF file,
// an LF file and one with characters of two UTF-16 code units through its
// own client (tests/neovim_format.lua) and writes them; each file then
// holds what kavendor --stdout makes of it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_dir.h"

namespace {

const std::string kKavendor = std::string(KAV_BINARY_DIR) + "/kavendor";
const std::string kExample = std::string(KAV_SOURCE_DIR) + "/example";
const std::string kScript =
    std::string(KAV_SOURCE_DIR) + "/tests/neovim_format.lua";

int Status(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(NeovimTest, FormatsCrLfAndLfFilesAsStdoutDoes) {
  if (Status("command -v nvim >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "nvim is not installed (Debian: neovim)";
  }
  TestDir dir;
  // A case mode that changes words behind the wide characters too.
  dir.Put("work/kavendor.toml", "case = \"G\"\n");
  dir.Put("work/KUNDEN.PAS", TestDir::Read(kExample + "/KUNDEN.PAS"));
  std::string lf = TestDir::Read(kExample + "/HILFEN.INC");
  std::erase(lf, '\r');
  dir.Put("work/HILFEN.INC", lf);
  dir.Put("work/UTF.PAS",
          "begin\n{ Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80 }\nwriteln('"
          "\xF0\x9F\x98\x80\xF0\x9F\x98\x80'); x := zahl;\nend;\n");
  const std::vector<std::string> files = {"KUNDEN.PAS", "HILFEN.INC",
                                          "UTF.PAS"};
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    const std::string out = "../" + file + ".expected";
    ASSERT_EQ(Status("cd '" + dir.path() + "/work' && '" + kKavendor +
                     "' --stdout " + file + " >" + out),
              0);
    expected.push_back(dir.Get(file + ".expected"));
    EXPECT_NE(expected.back(), dir.Get("work/" + file)) << file;
  }
  const std::string home = dir.path() + "/home";
  std::filesystem::create_directories(home);
  std::string command =
      "cd '" + dir.path() + "/work' && env -u DOSDRIVE_C HOME='" + home +
      "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
      "/data' XDG_STATE_HOME='" + home + "/state' XDG_CACHE_HOME='" + home +
      "/cache' KAV_KAVENDOR='" + kKavendor +
      "' timeout -s KILL 60 nvim --clean --headless -c "
      "'luafile " +
      kScript + "'";
  for (const std::string& file : files) command += " " + file;
  command += " >'" + dir.path() + "/out' 2>'" + dir.path() + "/err' </dev/null";
  EXPECT_EQ(Status(command), 0) << dir.Get("err");
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(dir.Get("work/" + files[i]), expected[i]);
  }
  EXPECT_NE(expected[0].find("\r\n"), std::string::npos);
  EXPECT_EQ(expected[1].find('\r'), std::string::npos);
}

}  // namespace
