#include "project/subprocess.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace project {
namespace {

TEST(RunProgram, PassesEachArgumentAsItIsAndReadsBothOutputsApart) {
  const std::string odd = "a b'\"c $HOME; *";
  const ProgramResult r =
      RunProgram({"sh", "-c", "printf '%s' \"$1\"; printf 'to err' >&2; exit 3",
                  "sh", odd});
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_EQ(r.out, odd);
  EXPECT_EQ(r.err, "to err");
}

TEST(RunProgram, ReadsLargeOutputsOnBothPipesWithoutWaitingOnEither) {
  const ProgramResult r = RunProgram(
      {"sh", "-c", "head -c 300000 /dev/zero >&2; head -c 500000 /dev/zero"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, std::string(500000, '\0'));
  EXPECT_EQ(r.err, std::string(300000, '\0'));
}

TEST(RunProgram, GivesStandardInputAtItsEnd) {
  const ProgramResult r = RunProgram({"cat"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(RunProgram, OverridesOnlyTheNamedVariables) {
  ::setenv("PROJECT_TEST_KEPT", "kept", 1);
  ::setenv("PROJECT_TEST_SET", "old", 1);
  const ProgramResult r = RunProgram(
      {"sh", "-c",
       "printf '%s %s' \"$PROJECT_TEST_KEPT\" \"$PROJECT_TEST_SET\""},
      {"PROJECT_TEST_SET=new"});
  EXPECT_EQ(r.out, "kept new");
  // One value of the name, not the old one too.
  const ProgramResult all = RunProgram({"env"}, {"PROJECT_TEST_SET=new"});
  EXPECT_EQ(all.out.find("PROJECT_TEST_SET=old"), std::string::npos);
}

TEST(RunProgram, SaysWhyTheProgramDidNotRunToItsEnd) {
  const ProgramResult missing = RunProgram({"no-such-program-anywhere"});
  EXPECT_EQ(missing.failure, "no-such-program-anywhere: not found on PATH");
  const ProgramResult killed = RunProgram({"sh", "-c", "kill -9 $$"});
  EXPECT_EQ(killed.failure, "sh was ended by signal 9");
}

}  // namespace
}  // namespace project
