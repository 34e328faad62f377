// What the fuzz targets that go through real files share: a scratch
// directory of their own, whole files written and read as bytes, and the
// report of a broken check.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "dos/files.h"
#include "dos/text_file.h"
#include "runtime/errors.h"

namespace fuzz_files {

// Makes a fresh directory the current one and the current drive's root
// relative to it, so that DOS names are plain files there.
inline void IntoOwnDirectory() {
  char pattern_text[] = "/dev/shm/kavfuzz.XXXXXX";
  if (mkdtemp(pattern_text) == nullptr || chdir(pattern_text) != 0)
    std::abort();
  dos::ResetDrives();
}

inline void WriteFile(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void Hex(const char* title, std::string_view bytes) {
  std::fprintf(stderr, "  %s:", title);
  for (unsigned char c : bytes) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n");
}

[[noreturn]] inline void LookupResult(const char* was, std::size_t line,
                                      std::string_view in,
                                      std::string_view out) {
  std::fprintf(stderr, "%s in line %zu\n", was, line);
  Hex("in ", in);
  Hex("out", out);
  std::abort();
}

inline void ExpectCase(bool ok, const char* was) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", was);
    std::abort();
  }
}

// The input and output files of a run, opened the way the programs open
// them; a failure here is the target's own fault.
class FilePair {
 public:
  FilePair(const char* source, const char* target) {
    source_.Assign(source);
    target_.Assign(target);
    ExpectCase(
        source_.Reset() == runtime::kOk && target_.Rewrite() == runtime::kOk,
        "files of the run not opened");
  }
  dos::TextFile& source() { return source_; }
  dos::TextFile& target() { return target_; }
  void Close() {
    ExpectCase(
        source_.Close() == runtime::kOk && target_.Close() == runtime::kOk,
        "files of the run not closed");
  }

 private:
  dos::TextFile source_;
  dos::TextFile target_;
};

// A line of a comment that fills the first read buffer up to offset bytes
// before its end, so that the text behind it crosses the buffer's end.
inline std::string LeadIn(std::uint8_t offset) {
  const std::size_t length = dos::kBufferSize - offset;
  return "{" + std::string(length - 4, '-') + "}\r\n";
}

// An input of a target that reads a file: the first byte chooses the
// settings; when its top bit is set the next byte gives the LeadIn in front
// of the rest.
struct FuzzInput {
  std::uint8_t pick = 0;
  std::string lead_in;
  std::string_view rest;
};

// False when the input is too short for what its first byte asks for.
inline bool SplitInput(const std::uint8_t* data, std::size_t size,
                       FuzzInput& e) {
  if (size == 0) return false;
  e.pick = data[0];
  e.rest = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  if (e.pick & 0x80) {
    if (e.rest.empty()) return false;
    e.lead_in = LeadIn(static_cast<std::uint8_t>(e.rest[0]));
    e.rest.remove_prefix(1);
  }
  return true;
}

// The next line of the text (up to LF) is taken off and returned.
inline std::string_view FirstLine(std::string_view& text) {
  const std::size_t end = std::min(text.find('\n'), text.size());
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(std::min(end + 1, text.size()));
  return line;
}

}  // namespace fuzz_files
