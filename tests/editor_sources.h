// What the tests of real editors share: the sources they format through
// kavendor --lsp, each with what kavendor --stdout makes of it, and the
// command line prefix that starts an editor as a user of its own, in the
// sources' directory, with $KAV_KAVENDOR naming the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_dir.h"

inline const std::string kEditorKavendor =
    std::string(KAV_BINARY_DIR) + "/kavendor";

inline int EditorStatus(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct EditorSource {
  std::string name;   // in work/
  std::string lines;  // "FIRST:LAST" to format those lines, else empty
  std::string expected;
};

// In work/ of dir: KUNDEN.PAS with CR LF line ends, HILFEN.INC with LF,
// UTF.PAS with characters of two UTF-16 code units, each to be formatted
// whole, and then those of ranges (name and "FIRST:LAST") with text of
// KUNDEN.PAS.  A kavendor.toml of case mode G changes words behind the wide
// characters too.  Each source's expected text differs from its own.
inline std::vector<EditorSource> PutEditorSources(
    const TestDir& dir,
    const std::vector<std::pair<std::string, std::string>>& ranges = {}) {
  const std::string example = std::string(KAV_SOURCE_DIR) + "/example";
  const std::string kunden = TestDir::Read(example + "/KUNDEN.PAS");
  std::string lf = TestDir::Read(example + "/HILFEN.INC");
  std::erase(lf, '\r');
  dir.Put("work/kavendor.toml", "case = \"G\"\n");
  dir.Put("work/KUNDEN.PAS", kunden);
  dir.Put("work/HILFEN.INC", lf);
  dir.Put("work/UTF.PAS",
          "begin\n{ Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80 }\nwriteln('"
          "\xF0\x9F\x98\x80\xF0\x9F\x98\x80'); x := zahl;\nend;\n");
  std::vector<EditorSource> sources = {
      {"KUNDEN.PAS", "", ""}, {"HILFEN.INC", "", ""}, {"UTF.PAS", "", ""}};
  for (const auto& [name, lines] : ranges) {
    dir.Put("work/" + name, kunden);
    sources.push_back({name, lines, ""});
  }
  for (EditorSource& source : sources) {
    const std::string lines =
        source.lines.empty() ? "" : "--lines=" + source.lines + " ";
    const std::string out = "../" + source.name + ".expected";
    EXPECT_EQ(
        EditorStatus("cd '" + dir.path() + "/work' && '" + kEditorKavendor +
                     "' --stdout " + lines + source.name + " >" + out),
        0)
        << source.name;
    source.expected = dir.Get(source.name + ".expected");
    EXPECT_NE(source.expected, dir.Get("work/" + source.name)) << source.name;
  }
  return sources;
}

// "cd DIR/work && env ... timeout -s KILL 60 ", with a home of the editor's
// own in DIR/home, no drive C, and $KAV_KAVENDOR set.
inline std::string EditorCommandPrefix(const TestDir& dir) {
  const std::string home = dir.path() + "/home";
  std::filesystem::create_directories(home);
  return "cd '" + dir.path() + "/work' && env -u DOSDRIVE_C HOME='" + home +
         "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
         "/data' XDG_STATE_HOME='" + home + "/state' XDG_CACHE_HOME='" + home +
         "/cache' KAV_KAVENDOR='" + kEditorKavendor + "' timeout -s KILL 60 ";
}
