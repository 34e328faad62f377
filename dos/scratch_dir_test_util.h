// For the tests of the DOS file layer: a fresh directory under /tmp that is
// the working directory while a test runs, with no drive mapped.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "dos/files.h"
#include "runtime/errors.h"

namespace dos::testing {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char d = 'A'; d <= 'Z'; ++d) {
      const char* value = ::getenv(Var(d).c_str());
      if (value != nullptr) saved_env_[d - 'A'] = value;
      ::unsetenv(Var(d).c_str());
    }
    char pattern[] = "/tmp/dosfiles_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    char real[PATH_MAX];
    ASSERT_NE(::realpath(pattern, real), nullptr);
    root_ = real;
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    dos::ResetDrives();
  }

  void TearDown() override {
    EXPECT_EQ(::chdir(old_cwd_.c_str()), 0);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    for (char d = 'A'; d <= 'Z'; ++d) {
      if (saved_env_[d - 'A']) {
        ::setenv(Var(d).c_str(), saved_env_[d - 'A']->c_str(), 1);
      } else {
        ::unsetenv(Var(d).c_str());
      }
    }
    dos::ResetDrives();
  }

  static std::string Var(char drive) {
    return std::string("DOSDRIVE_") + drive;
  }

  // Maps a drive to a directory below the scratch directory.
  void MapDrive(char drive, const std::string& rel) {
    ::setenv(Var(drive).c_str(), Path(rel).c_str(), 1);
    dos::ResetDrives();
  }

  std::string Path(std::string_view rel) const {
    return rel.empty() ? root_ : root_ + "/" + std::string(rel);
  }

  void MakeDir(std::string_view rel) const {
    std::filesystem::create_directories(Path(rel));
  }

  void WriteBytes(std::string_view rel, std::string_view bytes) const {
    std::ofstream out(Path(rel), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string ReadBytes(std::string_view rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }

  bool Exists(std::string_view rel) const {
    struct stat st;
    return ::lstat(Path(rel).c_str(), &st) == 0;
  }

  void MakeReadOnly(std::string_view rel) const {
    ASSERT_EQ(::chmod(Path(rel).c_str(), 0444), 0);
  }

  std::string root_;

 private:
  std::string old_cwd_;
  std::array<std::optional<std::string>, 26> saved_env_;
};

}  // namespace dos::testing
