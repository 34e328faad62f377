// The scan that tells string literals and comments from program text and
// masks them, and the removal of the masks, shared by the line engine and
// the listing.
//
// Pascal's rules: in program text a quote opens a string, '{' a brace
// comment, "(*" a parenthesis-star comment and "//" a line comment.  Inside a
// string only the quote counts (it closes; a doubled quote reopens at once),
// inside a brace comment only '}', inside a (* *) comment only "*)" (so "(*)"
// does not close and "(**)" does), and a // comment runs to the end of its
// line.  The opening delimiter is masked, both characters of "(*" and "//";
// the closing one is not, neither character of "*)".
//
// The masks: inside a string or comment a character below 0x80 is stored
// with bit 7 set, and a character of 0x80 or above is stored unchanged behind
// a kMarker marker.  Characters of 0x80 or above and NUL bytes of the program
// text get a kMarker marker too, so that removing the masks gives every byte
// back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

constexpr char kMarker = '\0';

// What the scan leaves open at the end of a line for the next one.  A //
// comment ends with its line, so it never stays open.
enum class OpenText : std::uint8_t {
  kNone,
  kString,
  kBraceComment,
  kParenStarComment,
};

// What becomes of the CPC umlaut substitutes inside strings: nothing, their
// code page 437 characters, or their UTF-8 characters (two bytes each), for
// a source written in UTF-8.
enum class UmlautForm : std::uint8_t { kNone, kCodePage437, kUtf8 };

// Masks the n characters at in into out, which must have room for 2 n (4 n
// with UmlautForm::kUtf8), and returns the length of the masked text.  The
// CPC umlaut substitutes of strings become the umlauts of the form asked for.
// open says what stands open in front of the text and is left saying what
// stands open behind it.
std::size_t MaskText(const char* in, std::size_t n, OpenText& open,
                     UmlautForm umlauts, char* out);
// The most characters MaskText can give for the n characters at in: more
// than n only for those that may come out behind a marker.  A long line needs
// far less room than 2 n when few of its characters are such.
std::size_t MaskedLengthBound(const char* in, std::size_t n,
                              UmlautForm umlauts);
// The room MaskText needs at most for n characters of any kind.
constexpr std::size_t MaskedRoom(std::size_t n, UmlautForm umlauts) {
  return (umlauts == UmlautForm::kUtf8 ? 4 : 2) * n;
}

// Removes the masks and markers from line.
void Unmask(std::string& line);

// The 7-bit German substitute of the Amstrad CPC character set as its code
// page 437 umlaut; any other character as it is.
char ConvertUmlaut(char c);
// The same umlaut in UTF-8, or nothing for any other character.
std::string_view Utf8Umlaut(char c);

// Whether program text left, blank, right would, without the blank, open a
// comment that was not there: "( *" and "/ /" (the right one may be the
// masked first character of a // comment).
constexpr bool JoinOpensComment(char left, char right) {
  return (left == '(' && right == '*') ||
         (left == '/' &&
          (right == '/' || right == static_cast<char>('/' | 0x80)));
}

}  // namespace engine
