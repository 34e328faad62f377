// The reader behind ReadStructure (indenter.h): the frames of the nesting it
// keeps, and the class that walks the tokens, in three files: the walk, the
// placing of lines and the tokens of no particular part (reader.cc), the
// statements (reader_statements.cc) and the declarations
// (reader_declarations.cc).  Only those files and indenter.cc include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "structured/indenter.h"
#include "structured/keywords.h"
#include "structured/tokenizer.h"

namespace structured::reader {

// Deeper nesting is read as if it went no deeper: nothing overflows.
constexpr std::size_t kMaxFrames = 256;
constexpr std::size_t kMaxParens = 256;
constexpr std::size_t kMaxConditionals = 64;

enum class Ctx : std::uint8_t {
  kFile,     // the file's top: declarations and statements alike
  kSection,  // the items of a uses, type, const, var ... section
  kRoutine,  // a routine's declarations, in front of its body
  kBlock,    // begin ... end, initialization ... end
  kAsm,
  kRepeat,
  kTry,
  kCase,
  kIf,
  kLoop,     // while, for, with, on: the statement behind do
  kType,     // the members of a class, object, interface or record
  kVariant,  // the variants of a record's case
};

enum Phase : std::uint8_t {
  kHead = 0,    // kIf: condition; kLoop: in front of do; kCase: selector
  kBranch = 1,  // kIf: then; kLoop: body; kCase: a label
  kElseBranch = 2,
  kArm = 3,  // kCase: the statement behind a label
  kExceptPart = 4,
  kFinallyPart = 5,
};

struct Frame {
  Ctx ctx = Ctx::kFile;
  std::uint8_t phase = 0;
  bool in_stmt = false;       // a statement or item of this frame is under way
  bool header = false;        // ... and it is a routine's header
  bool routine_body = false;  // kBlock, kAsm: the body of the kRoutine below
  bool anonymous = false;     // kRoutine: an anonymous method's
  bool record = false;        // kType: a record (which may have variants)
  bool interface_part = false;  // kFile: between interface and implementation
  bool flat =
      false;  // kBlock: its statements at its own level; kCase: its labels
  std::int32_t sample =
      -1;  // kBlock: its BeginSample, until its first statement
  std::int32_t case_sample = -1;  // kCase: its CaseSample
  std::int32_t arm_sample =
      -1;  // kBlock: its ArmBeginSample, until its first statement
  std::int32_t else_if_sample = -1;  // kIf: its ElseIfSample
  std::int32_t level = 0;
  FirstLevels firsts;              // of its level
  std::int32_t cases = 0;          // of its level, those case labels give
  bool stepped = false;            // its first inner line is placed
  std::uint32_t anchor = 0;        // the line the statement under way began on
  std::int32_t anchor_level = 0;   // its level
  std::uint32_t stmt_first = 0;    // its first token
  std::uint32_t header_token = 0;  // kRoutine: the first token of its header
  std::uint32_t stmt_header = 0;   // the first token of the header under way
  std::uint32_t paren_base = 0;
  // kSection: the first item where it shares the section keyword's line, for
  // the items after it to go under; else ~0.
  std::uint32_t align_token = ~std::uint32_t{0};
};

struct State {
  std::vector<Frame> frames;
  std::vector<std::uint32_t> parens;  // the tokens of the open parentheses
};

struct Conditional {
  State at_if;
  std::optional<State> first_branch;
};

inline bool IsSym(const Token& t, char c) {
  return t.kind == TokenKind::kSymbol && t.c0 == c && t.c1 == '\0';
}

// Whether word is lower (letters only, in lower case) in any letter case.
inline bool IsWord(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if ((word[k] | 0x20) != lower[k]) return false;
  return true;
}

inline bool IsFinal(std::string_view word) { return IsWord(word, "final"); }

inline bool IsCode(const Token& t) {
  return t.kind != TokenKind::kComment && t.kind != TokenKind::kDirective;
}

class Reader {
 public:
  Reader(const Source& source, BlockStyle style, std::vector<bool>& bodyless,
         bool learning)
      : src_(source),
        tok_(source.tokens),
        style_(style),
        bodyless_(bodyless),
        learning_(learning) {
    out_.lines.resize(source.lines.size());
    out_.reserved.assign(tok_.size(), false);
    line_level_.assign(source.lines.size(), 0);
    line_firsts_.assign(source.lines.size(), FirstLevels{});
    line_cases_.assign(source.lines.size(), 0);
    st_.frames.push_back(Frame{});
    st_.frames.reserve(64);
  }

  Reading Run();

 private:
  // ---- the lines no token places ----

  void PlanQuietLines();

  void PlanConditionalLines();

  bool HasCodeOnLine(std::uint32_t i) const;

  void Plan(std::uint32_t line, LinePlan plan) { out_.lines[line] = plan; }

  // ---- the stack ----

  Frame& Top() { return st_.frames.back(); }
  const Frame& Top() const { return st_.frames.back(); }

  Frame* Below(std::size_t k);

  bool Push(Frame f);

  void Pop();

  Frame Make(Ctx ctx, std::int32_t level, std::uint32_t i) const;

  std::uint32_t Depth() const;

  // ---- placing lines ----

  static bool SingleStatement(const Frame& f);

  // The level of a statement or item that begins a line in f.
  std::int32_t NewLevel(const Frame& f) const;
  // Whether the else of case f goes with its labels, one level in.
  bool CaseElseWithLabels(const Frame& f) const {
    return f.ctx == Ctx::kCase && !f.flat && style_.case_else_with_labels;
  }

  // The first levels of a line at level in f.
  static FirstLevels FirstsAt(const Frame& f, std::int32_t level);
  // Of the levels of a line at level in f, how many the labels of the cases
  // it stands in give, one a case: flat labels take these away.
  static std::int32_t CasesAt(const Frame& f, std::int32_t level) {
    return f.cases + (f.ctx == Ctx::kCase && level > f.level ? 1 : 0);
  }

  void Put(std::int32_t level);

  // Puts a keyword that closes a block at level, the comments right in
  // front of it at body, the level of the block's statements.
  void PutClosing(std::int32_t level, std::int32_t body);

  void PutContinuation();

  // The statement under way in f is the condition of an if, while or until.
  bool InCondition(const Frame& f) const;

  // t begins a line of f's statement that goes under its keyword: the then
  // of an if, the do of a loop, an and or or of a condition.
  bool LeadsOnCondition(const Frame& f, const Token& t) const;

  // The token i begins a statement or item of the top frame, or goes on
  // with the one under way.
  void Step();

  // Whether the item that begins at token i is a declaration: a name (or a
  // list of them, or generic parameters) and then ':' or '=', maybe behind
  // an attribute; no statement begins so.
  bool StartsDeclaration(std::uint32_t i) const;

  // The statement of the top frame begins at the current token, placed.
  void Begin();

  std::int32_t LineLevel() const { return line_level_[tok_[cur_].line]; }

  // ---- looking around ----

  std::uint32_t NextCode(std::uint32_t i) const;

  bool NextIs(std::uint32_t i, Kw kw) const;

  bool NextIsSym(std::uint32_t i, char c) const;

  bool PrevIsSym(char c) const {
    return have_prev_ && IsSym(tok_[prev_code_], c);
  }
  bool PrevIs(Kw kw) const;

  // Behind the parenthesis that closes the one at i.
  std::uint32_t SkipParens(std::uint32_t i) const;

  bool IsAsmEnd(std::uint32_t i) const;

  static bool DeclContext(Ctx c);

  bool InTypeBody() const;

  // ---- conditional directives ----

  void ConditionalDirective(structured::Conditional c);

  // ---- the tokens ----

  void Reserve() { out_.reserved[cur_] = true; }

  void Code(std::uint32_t i);

  void ReadCode(std::uint32_t i);

  // Reads a word that may be a keyword; false: read it as any token.
  bool Word(Kw kw);

  static bool StatementContext(Ctx c);

  // Pushes the frame of a statement whose keyword is the current token.
  void PushStatement(Ctx ctx);

  void ToFile();

  void PopSections();

  void PopSectionsInType();

  bool BlockStart(Ctx ctx);

  bool End();

  bool Else();

  // An if: after an else alone on the line before, at the else's level
  // where the file has it so.
  void If();

  bool Case();

  bool Of();

  // Pops the statements a keyword that closes a part of frame ctx ends.
  bool PopTo(Ctx ctx);

  bool Until();

  bool TryPart(Phase phase);

  bool Section(Kw kw);

  // A word that stands alone on its line, or in front of another such
  // word (strict private).
  bool AloneOnLine(std::uint32_t i) const;

  bool Visibility();

  bool Class();

  // class, interface, object, record in a type: the members follow unless it
  // is only named (class; class of T; class(TParent);).  They begin behind
  // the words and parents that follow the keyword.
  bool TypeBody(bool record);

  void PushPendingType();

  bool Qualified(std::uint32_t i) const;

  bool Header();

  // The ';' that ends a routine's header: the directives behind it belong to
  // the header, and a body follows unless it is only declared.
  void HeaderEnd();

  void FinishHeader();

  const Frame& FileFrame() const { return st_.frames.front(); }

  void Symbol(const Token& t);

  void Semicolon();

  static constexpr std::uint32_t kNoPending = ~std::uint32_t{0};

  const Source& src_;
  const std::vector<Token>& tok_;
  const BlockStyle style_;
  std::vector<bool>& bodyless_;
  const bool learning_;
  Reading out_;
  std::vector<std::int32_t> line_level_;
  std::vector<FirstLevels> line_firsts_;
  std::vector<std::int32_t> line_cases_;
  State st_;
  std::vector<Conditional> conditionals_;
  std::size_t ignored_conditionals_ = 0;
  std::uint32_t cur_ = 0;
  std::uint32_t prev_code_ = 0;
  bool have_prev_ = false;
  bool at_line_start_ = false;
  std::uint32_t placed_line_ = Line::kNoLine;
  std::uint32_t logical_line_ = Line::kNoLine;
  std::uint32_t asm_line_ = 0;
  std::uint32_t pending_header_end_ = kNoPending;
  std::uint32_t type_push_at_ = kNoPending;
  Frame type_frame_;
  bool pending_body_ = false;
  std::int32_t pending_level_ = 0;
  std::uint32_t pending_header_ = 0;
};

}  // namespace structured::reader
