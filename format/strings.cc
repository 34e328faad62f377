#include "format/strings.h"

#include <algorithm>

std::string Upper(std::string_view St) {
  std::string r(St);
  UpperInPlace(r);
  return r;
}

std::string Lower(std::string_view St) {
  std::string r(St);
  LowerInPlace(r);
  return r;
}

void UpperInPlace(std::string& St) {
  for (char& c : St) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
}

void LowerInPlace(std::string& St) {
  for (char& c : St) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
}

std::size_t Instr(std::string_view Na, std::string_view AS, std::size_t Anfang) {
  if (Na.empty() || Anfang < 1 || Anfang > AS.size()) return 0;
  const std::size_t p = AS.find(Na, Anfang - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

void Replace(std::string& Source, std::string_view Ersatz, std::size_t Position) {
  for (std::size_t k = 0; k < Ersatz.size() && Position + k <= Source.size();
       ++k) {
    Source[Position - 1 + k] = Ersatz[k];
  }
}

std::string Rept(char Zeichen, unsigned char Laenge) {
  return std::string(Laenge, Zeichen);
}

Str80 Space(unsigned char Laenge) { return Str80(Rept(' ', Laenge)); }

Ausgabestrtype Delspace(Ausgabestrtype Strng) {
  std::string r;
  for (char c : Strng.view()) {
    if (c != ' ') r.push_back(c);
  }
  return Ausgabestrtype(r);
}
