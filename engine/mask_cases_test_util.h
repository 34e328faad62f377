// Lines and their masked forms for the tests of the masking scan, which the
// line engine and the listing share.
#pragma once

#include <string>
#include <vector>

#include "engine/comment_scan.h"
#include "engine/engine.h"

namespace engine {

namespace mask_test {

// Text as it stands masked inside a string or comment.
inline std::string M(const std::string& s) {
  std::string r;
  for (char c : s) r.push_back(static_cast<char>(c | 0x80));
  return r;
}

// A character behind its marker.
inline std::string Z(char c) { return std::string(1, kMarker) + c; }

struct MaskCase {
  const char* what;
  OpenText before;  // open in front of the line
  std::string line;
  std::string masked;
  OpenText after;  // open behind it
};

// The three comment forms and strings, each delimiter inside each other
// form, the pairs that are no delimiters, and lines that start inside.
inline std::vector<MaskCase> MaskCases() {
  constexpr OpenText kNone = OpenText::kNone;
  constexpr OpenText kString = OpenText::kString;
  constexpr OpenText kBrace = OpenText::kBraceComment;
  constexpr OpenText kParen = OpenText::kParenStarComment;
  return {
      {"string", kNone, "x := 'a b';", "x := " + M("'a b") + "';", kNone},
      {"brace comment", kNone, "begin { a } end",
       "begin " + M("{ a ") + "} end", kNone},
      {"(* *) comment", kNone, "begin (* a *) end",
       "begin " + M("(* a ") + "*) end", kNone},
      {"// comment", kNone, "x := 1; // a b", "x := 1; " + M("// a b"), kNone},
      {"(*) does not close", kNone, "(*) x", M("(*) x"), kParen},
      {"(**) closes", kNone, "(**) x", M("(*") + "*) x", kNone},
      {"(*) closed later", kNone, "(*) x *) y", M("(*) x ") + "*) y", kNone},
      {"(* *) does not nest", kNone, "(* a (* b *) c *)",
       M("(* a (* b ") + "*) c *)", kNone},
      {"braces do not nest", kNone, "{ a { b } c }", M("{ a { b ") + "} c }",
       kNone},
      {"no comment delimiters", kNone, "a := (x*y) / 2; ( * ) / / *) }",
       "a := (x*y) / 2; ( * ) / / *) }", kNone},
      {"delimiters in a string", kNone, "s := '{ (* // } *)';",
       "s := " + M("'{ (* // } *)") + "';", kNone},
      {"delimiters in a brace comment", kNone, "{ ' (* // *) } x",
       M("{ ' (* // *) ") + "} x", kNone},
      {"delimiters in a (* *) comment", kNone, "(* ' { } // *) x",
       M("(* ' { } // ") + "*) x", kNone},
      {"delimiters in a // comment", kNone, "// it's { (* *) } '",
       M("// it's { (* *) } '"), kNone},
      {"doubled quote", kNone, "'It''s'", M("'It") + "'" + M("'s") + "'",
       kNone},
      {"comment right behind a string", kNone, "'a'//b",
       M("'a") + "'" + M("//b"), kNone},
      {"umlaut in a string", kNone, "'\x84'", M("'") + Z('\x84') + "'", kNone},
      {"umlaut in a brace comment", kNone, "{\x94}", M("{") + Z('\x94') + "}",
       kNone},
      {"umlaut in a (* *) comment", kNone, "(*\x94*)",
       M("(*") + Z('\x94') + "*)", kNone},
      {"umlaut in a // comment", kNone, "//\x94", M("//") + Z('\x94'), kNone},
      {"NUL in a string", kNone, std::string("'\0'", 3),
       M(std::string("'\0", 2)) + "'", kNone},
      {"high byte and NUL in program text", kNone,
       std::string("a\xC3\xB6\0b", 5),
       std::string("a").append(Z('\xC3') + Z('\xB6') + Z('\0')).append("b"),
       kNone},
      {"// at the end", kNone, "x //", "x " + M("//"), kNone},
      {"lone / at the end", kNone, "x /", "x /", kNone},
      {"(* at the end", kNone, "x (*", "x " + M("(*"), kParen},
      {"lone ( at the end", kNone, "x (", "x (", kNone},
      {"* at the end of a (* *) comment", kNone, "(* a *", M("(* a *"), kParen},
      {"open string", kNone, "s := 'abc", "s := " + M("'abc"), kString},
      {"open brace comment", kNone, "x { abc", "x " + M("{ abc"), kBrace},
      {"inside a string", kString, "a (* b' c", M("a (* b") + "' c", kNone},
      {"inside a brace comment", kBrace, "a ' *) b } c", M("a ' *) b ") + "} c",
       kNone},
      {"inside a (* *) comment", kParen, "a ' } b *) c", M("a ' } b ") + "*) c",
       kNone},
      {"wholly inside a (* *) comment", kParen, "  a // b", M("  a // b"),
       kParen},
      {"the ) behind a * of the line before", kParen, ") x", M(") x"), kParen},
  };
}

}  // namespace mask_test

}  // namespace engine
