#include "dos/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dos::path {
namespace {

TEST(DosPath, SplitsDirectoryNameAndExtension) {
  struct Case {
    std::string path, dir, name, ext;
  };
  const Case cases[] = {
      {"C:\\X\\DEMO.PAS", "C:\\X\\", "DEMO", ".PAS"},
      {"DEMO.PAS", "", "DEMO", ".PAS"},
      {"C:tp.key", "C:", "tp", ".key"},
      {"a/b/archiv.tar.gz", "a/b/", "archiv.tar", ".gz"},
      {"README", "", "README", ""},
      {"C:\\X.Y\\README", "C:\\X.Y\\", "README", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const Parts parts = Split(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
    EXPECT_EQ(DirectoryPart(c.path), c.dir) << c.path;
    EXPECT_EQ(OwnName(c.path), c.name + c.ext) << c.path;
  }
}

TEST(DosPath, DrivesSeparatorsAndJoins) {
  EXPECT_EQ(DriveOf("c:\\x"), 2);
  EXPECT_EQ(DriveOf("Z:"), 25);
  for (const char* none : {"", "C", "1:", "\\C:", "ä:"}) {
    EXPECT_EQ(DriveOf(none), kNoDrive) << none;
  }
  EXPECT_EQ(WithoutClosingSeparator("C:\\TP\\"), "C:\\TP");
  EXPECT_EQ(WithoutClosingSeparator("C:\\"), "C:");
  EXPECT_EQ(WithoutClosingSeparator("\\"), "\\");
  EXPECT_EQ(WithoutClosingSeparator("C:\\TP"), "C:\\TP");
  EXPECT_EQ(Join("C:\\TP", "TP.KEY"), "C:\\TP\\TP.KEY");
  EXPECT_EQ(Join("C:", "TP.KEY"), "C:\\TP.KEY");
  EXPECT_EQ(Join("C:\\", "SUB\\X.PAS"), "C:\\SUB\\X.PAS");
  // A directory under no drive is a host path, joined the host's way.
  EXPECT_EQ(Join("/home/x", "SUB\\X.PAS"), "/home/x/SUB/X.PAS");
  EXPECT_EQ(Components("a\\b/c"),
            (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_EQ(Components("a\\"), (std::vector<std::string_view>{"a", ""}));
}

}  // namespace
}  // namespace dos::path
