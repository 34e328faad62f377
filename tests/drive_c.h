// A fresh temporary directory that is the root of drive C, with
// C:\TP\PROGRAMM in it as the current directory, as on the machine the
// programs were made for.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dos/files.h"
#include "tests/test_dir.h"

class DriveC {
 public:
  DriveC() {
    if (const char* old = std::getenv("DOSDRIVE_C")) saved_ = old;
    ::setenv("DOSDRIVE_C", root.path().c_str(), 1);
    std::filesystem::create_directories(root.path() + "/TP/PROGRAMM");
    std::filesystem::current_path(root.path() + "/TP/PROGRAMM");
    dos::ResetDrives();
  }
  ~DriveC() {
    if (saved_) {
      ::setenv("DOSDRIVE_C", saved_->c_str(), 1);
    } else {
      ::unsetenv("DOSDRIVE_C");
    }
    dos::ResetDrives();
  }
  DriveC(const DriveC&) = delete;
  DriveC& operator=(const DriveC&) = delete;

  // Files below the root of C (host spelling, '/' separated).
  TestDir root;
  static constexpr const char* kProgramDir = "TP/PROGRAMM/";

 private:
  std::optional<std::string> saved_;
};
