#include "structured/structured_style.h"

#include <gtest/gtest.h>

namespace structured {
namespace {

TEST(StructuredStyle, Placeholder) {
  EXPECT_EQ(FormatStructured("begin\nx;\nend.\n", {}, nullptr), "begin\n  x;\nend.\n");
}

}  // namespace
}  // namespace structured
