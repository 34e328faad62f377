// Code page 437 and Unicode: the glyphs the PC shows for each of the 256
// codes (graphics for the control codes, as direct video draws them), and the
// way back from a typed Unicode character to its code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The character the PC shows for the code; code 0 shows as a blank.
char32_t ToUnicode(std::uint8_t code);

void AppendUtf8(std::string& out, char32_t cp);
std::string ToUtf8(std::string_view cp437_text);

// The code of a character from 0x20 up; -1 when code page 437 has none.
// Below 0x20 the answer is the character itself, as a key code.
int FromUnicode(char32_t cp);

// The UTF-8 sequence at the start of a non-empty text: kWhole with its
// character in cp and its length; kCut when the text ends inside it; kBroken
// when it is no character, length being the bytes that belong to the broken
// sequence (at least 1).
enum class Utf8 { kWhole, kCut, kBroken };
Utf8 ReadUtf8(std::string_view in, char32_t& cp, std::size_t& length);

// A host file name as code page 437 text for the screen: each well-formed
// UTF-8 sequence becomes its code ('?' where code page 437 has none); every
// other byte is taken to be a code page 437 code already.
std::string FromHostName(std::string_view name);

// The upper-case form a file name's letter takes in code page 437, as DOS
// compares names: a-z and the lower-case letters that have an upper-case
// code of their own (\x84 a-umlaut becomes \x8E, \x81 u-umlaut \x9A, ...).
char NameUpCase(char c);
std::string NameUpper(std::string_view name);

}  // namespace cp437
