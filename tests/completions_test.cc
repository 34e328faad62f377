// The shell completions the build makes from completions/*.options, loaded
// and called in bash, zsh and fish as each shell does it: what they offer
// for options, their values, files and directories, and that they offer
// every option the program's --help names.  A shell that is not installed
// is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "tests/shell_run.h"
#include "tests/test_dir.h"

namespace {

const std::string kBuild = KAV_BINARY_DIR;
const std::string kSource = KAV_SOURCE_DIR;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Shell {
  const char* name;
  // The command line that prints what the shell offers for a line, with
  // the completions of the build loaded.
  std::string (*command)(const std::string& program, const std::string& line);
};

const Shell kShells[] = {
    {"bash",
     [](const std::string& program, const std::string& line) {
       return "bash --norc --noprofile " +
              Quoted(kSource + "/tests/bash_complete.bash") + " " +
              Quoted(kBuild + "/completions/" + program + ".bash") + " " +
              Quoted(line);
     }},
    {"zsh",
     [](const std::string&, const std::string& line) {
       return "zsh -f " + Quoted(kSource + "/tests/zsh_complete.zsh") + " " +
              Quoted(kBuild + "/completions") + " " + Quoted(line);
     }},
    {"fish",
     [](const std::string& program, const std::string& line) {
       return "fish --no-config -c " +
              Quoted("source " +
                     Quoted(kBuild + "/completions/" + program + ".fish") +
                     "; complete -C " + Quoted(line));
     }},
};

// One candidate as the user would pick it: the value alone where the word
// being completed holds '=' (fish offers --case=N, the others N), without
// fish's description, a directory's '/' or the '=' of an option that takes
// a value.
std::string Candidate(std::string text, const std::string& line) {
  text = text.substr(0, text.find('\t'));
  const std::string word = line.substr(line.rfind(' ') + 1);
  if (word.find('=') != std::string::npos && text.rfind("-", 0) == 0) {
    text = text.substr(text.find('=') + 1);
  }
  while (!text.empty() && (text.back() == '/' || text.back() == '=')) {
    text.pop_back();
  }
  return text;
}

void PrintTo(const Shell& shell, std::ostream* out) { *out << shell.name; }

class CompletionsTest : public ::testing::TestWithParam<Shell> {
 protected:
  void SetUp() override {
    const std::string shell = GetParam().name;
    if (std::system(("command -v " + shell + " >/dev/null 2>&1").c_str()) !=
        0) {
      GTEST_SKIP() << "no " << shell;
    }
    dir.Put("work/example.key", "");
    dir.Put("work/exdir/inside.pas", "");
    dir.Put("work/other.pas", "");
  }

  // What the shell offers for the line, typed in the directory work.
  std::set<std::string> Offered(const std::string& line) {
    const std::string program = line.substr(0, line.find(' '));
    const ShellOutcome o =
        RunShell(dir,
                 "cd " + Quoted(dir.path() + "/work") + " && " +
                     GetParam().command(program, line),
                 "");
    EXPECT_EQ(o.status, 0) << line << ": " << o.err;
    EXPECT_EQ(o.err, "") << line;
    std::set<std::string> offered;
    for (std::size_t at = 0; at < o.out.size();) {
      const std::size_t end = o.out.find('\n', at);
      const std::string text = o.out.substr(at, end - at);
      if (!text.empty()) offered.insert(Candidate(text, line));
      at = end == std::string::npos ? o.out.size() : end + 1;
    }
    return offered;
  }

  TestDir dir;
};

TEST_P(CompletionsTest, OffersOptionsTheirValuesFilesAndDirectories) {
  const struct {
    std::string line;
    std::set<std::string> offered;
  } cases[] = {
      {"kavendor --case=", {"N", "G", "K", "U"}},
      {"kavendor --ca", {"--case"}},
      {"kavendor --style=", {"structured", "classic"}},
      {"kavendor --indent-w", {"--indent-width", "--indent-with"}},
      {"kavendor --indent-with=", {"auto", "spaces", "tabs"}},
      {"kavendor --no-c", {"--no-compact", "--no-config"}},
      {"kavendor --keys=ex", {"example.key", "exdir"}},
      {"kavendor --check ex", {"example.key", "exdir"}},
      {"kavendor --lines=ex", {}},
      {"morandex --pdf ex", {"example.key", "exdir"}},
      {"morandex --vi", {"--view"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Offered(c.line), c.offered) << GetParam().name << ": " << c.line;
  }
}

// A new option of a program that its table lacks fails here: the long
// options offered after "--" are those its --help names.
TEST_P(CompletionsTest, OffersEveryLongOptionOfTheProgramsHelp) {
  for (const std::string program : {"kavendor", "morandex"}) {
    const ShellOutcome help =
        RunShell(dir, Quoted(kBuild + "/" + program) + " --help", "");
    ASSERT_EQ(help.status, 0) << program;
    std::set<std::string> named;
    const std::regex option("--[a-z][a-z-]*");
    for (auto m =
             std::sregex_iterator(help.out.begin(), help.out.end(), option);
         m != std::sregex_iterator(); ++m) {
      named.insert(m->str());
    }
    ASSERT_FALSE(named.empty()) << help.out;
    EXPECT_EQ(Offered(program + " --"), named)
        << GetParam().name << ": " << program;
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionsTest, ::testing::ValuesIn(kShells),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
