/*
 * Checks the template parsing on its own and then runs real processes through RunOn. The fixture
 * makes a directory holding one small input file, to which tests add shell scripts that fail in a
 * chosen way, and removes it all afterwards.
 */
#include "bench/fidelity/command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fidelity {
namespace {

TEST(FormatterCommandTest, ParsesANameAndTheWordsOfItsTemplate) {
  const Command ptop = ParseCommand("ptop=ptop  -i 2 {in} {out}");
  EXPECT_EQ(ptop.name, "ptop");
  EXPECT_EQ(ptop.words,
            (std::vector<std::string>{"ptop", "-i", "2", "{in}", "{out}"}));
  EXPECT_FALSE(ReadsStandardInput(ptop));
  EXPECT_FALSE(WritesStandardOutput(ptop));
  EXPECT_EQ(Expand(ptop, "/a b", "/o"),
            (std::vector<std::string>{"ptop", "-i", "2", "/a b", "/o"}));
  const Command filter = ParseCommand("s=format --in={in},{in}");
  EXPECT_TRUE(WritesStandardOutput(filter));
  // Both places in a single word are filled, not just the first.
  EXPECT_EQ(Expand(filter, "x", "y").back(), "--in=x,x");
  EXPECT_TRUE(ReadsStandardInput(ParseCommand("s=format")));
  // In turn: no '=', an empty name, an empty template, and a template of blanks only.
  for (const char* bad : {"format", "=format", "s=", "s=  "}) {
    EXPECT_TRUE(ParseCommand(bad).words.empty()) << bad;
  }
}

class FormatterRunTest : public testing::Test {
 protected:
  FormatterRunTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("fidelity_command_test." + std::to_string(getpid()))) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    std::filesystem::create_directories(dir_);
    Put("in.pas", "begin end.\n");
  }
  ~FormatterRunTest() override { std::filesystem::remove_all(dir_); }

  std::string Put(const std::string& name, const std::string& text) {
    const std::string path = dir_ / name;
    // The temporary stream is closed at the end of this statement; a script still open for writing
    // could not be executed.
    std::ofstream(path) << text;
    chmod(path.c_str(), 0755);
    return path;
  }
  RunResult Run(const std::string& command, int seconds = 10) {
    return RunOn(ParseCommand(command), dir_ / "in.pas", dir_ / "out",
                 std::chrono::seconds(seconds));
  }

  std::filesystem::path dir_;
};

TEST_F(FormatterRunTest, TakesTheOutputFromStandardOutputOrTheFileNamed) {
  // The three ways through RunOn: standard input to standard output, file to standard output, and
  // file to file.
  for (const char* command : {"f=cat", "f=cat {in}", "f=cp {in} {out}"}) {
    const RunResult run = Run(command);
    EXPECT_TRUE(run.ok) << command << ": " << run.why;
    EXPECT_EQ(run.output, "begin end.\n") << command;
  }
  // RunOn deletes the output file once it has read it.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

TEST_F(FormatterRunTest, TellsWhyARunFailed) {
  const std::string fails =
      Put("fails", "#!/bin/sh\necho 'no good' >&2\necho more >&2\nexit 3\n");
  // The shell kills itself here, so the signal is told apart from a kill at the deadline.
  const std::string dies = Put("dies", "#!/bin/sh\nkill -9 $$\n");
  const struct {
    std::string command;
    std::string why;
  } cases[] = {
      {"f=" + fails, "exit status 3: no good"},
      {"f=" + dies, "killed by signal 9"},
      {"f=sleep 20", "killed after 1 s"},
      {"f=/nonexistent/formatter",
       "cannot run /nonexistent/formatter: No such file or directory"},
  };
  for (const auto& c : cases) {
    // One second is the limit for each case, and the sleep is there to outlast it.
    const RunResult run = Run(c.command, 1);
    EXPECT_FALSE(run.ok) << c.command;
    EXPECT_EQ(run.why, c.why);
  }
}

}  // namespace
}  // namespace fidelity
