// A fresh temporary directory that is the root of drive C, with
// C:\TP\PROGRAMM in it as the current directory, as on the machine the
// programs were made for.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos_files.h"
#include "tests/test_dir.h"

class LaufwerkC {
 public:
  LaufwerkC() {
    if (const char* alt = std::getenv("DOSDRIVE_C")) alt_ = alt;
    ::setenv("DOSDRIVE_C", root.path().c_str(), 1);
    std::filesystem::create_directories(root.path() + "/TP/PROGRAMM");
    std::filesystem::current_path(root.path() + "/TP/PROGRAMM");
    dos::ResetDrives();
  }
  ~LaufwerkC() {
    if (alt_) {
      ::setenv("DOSDRIVE_C", alt_->c_str(), 1);
    } else {
      ::unsetenv("DOSDRIVE_C");
    }
    dos::ResetDrives();
  }
  LaufwerkC(const LaufwerkC&) = delete;
  LaufwerkC& operator=(const LaufwerkC&) = delete;

  // Files below the root of C (host spelling, '/' separated).
  TestDir root;
  static constexpr const char* kProgramm = "TP/PROGRAMM/";

 private:
  std::optional<std::string> alt_;
};
