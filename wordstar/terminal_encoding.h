// The characters of the terminal, in the character set its locale names.
//
// Under a UTF-8 locale (LC_ALL, else LC_CTYPE, else LANG, as the C library
// reads them) every character is written as UTF-8.  Under any other the
// locale's own character set is written through iconv: a character that set
// lacks becomes what the C library transliterates it to, else '?' (ISO
// 8859-1 keeps the umlauts; box drawing, and in plain ASCII the umlauts too,
// become '?').  Code page 437's own bytes are never written: on a Linux
// terminal they are other characters, or broken UTF-8.  A locale the system
// does not have installed counts by its name: UTF-8 when it names UTF-8,
// else ASCII.
#pragma once

#include <iconv.h>

#include <string>
#include <unordered_map>

namespace wordstar {

class TerminalEncoding {
 public:
  // The character set of the locale the environment names; sets the
  // program's LC_CTYPE from the environment on the way.
  static std::string LocaleCodeset();

  // codeset: as iconv names it ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968").
  explicit TerminalEncoding(const std::string& codeset);
  ~TerminalEncoding();
  TerminalEncoding(const TerminalEncoding&) = delete;
  TerminalEncoding& operator=(const TerminalEncoding&) = delete;

  void Append(std::string& out, char32_t c);

 private:
  std::string Encoded(char32_t c);

  bool utf8_;
  iconv_t to_codeset_;
  // Documents hold the 256 characters of code page 437 at most.
  std::unordered_map<char32_t, std::string> known_;
};

}  // namespace wordstar
