// A fresh temporary directory that a test works in: made current on
// construction, removed with everything in it on destruction.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/files.h"

class TestDir {
 public:
  TestDir() {
    char tmpl[] = "/tmp/kavtest.XXXXXX";
    path_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    dos::ResetDrives();
  }
  ~TestDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    dos::ResetDrives();
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& path() const { return path_; }

  void Put(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(
        std::filesystem::path(path_ + "/" + name).parent_path());
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    return Read(path_ + "/" + name);
  }
  // The bytes of a file anywhere.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(path_ + "/" + name);
  }
  void Chmod(const std::string& name, unsigned mode) const {
    ::chmod((path_ + "/" + name).c_str(), mode);
  }
  unsigned Mode(const std::string& name) const {
    struct stat st {};
    ::stat((path_ + "/" + name).c_str(), &st);
    return st.st_mode & 07777;
  }

 private:
  std::string path_;
  std::filesystem::path old_;
};
