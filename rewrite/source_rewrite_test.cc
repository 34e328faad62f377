#include "rewrite/source_rewrite.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkFileTest, ANameIsTheWorkFileWhateverTheCaseOfItsLetters) {
  const struct {
    const char* name;
    bool work_file;
  } cases[] = {
      {"TEMP.PAS", true},  {"temp.pas", true},   {"Temp.Pas", true},
      {"TEMP.PA", false},  {"TEMP.PASX", false}, {"ATEMP.PAS", false},
      {"TEMP_PAS", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rewrite::IsWorkFileName(c.name), c.work_file) << c.name;
  }
}

}  // namespace
