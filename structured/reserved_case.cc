/*
 * Changes the letter case of words inside a text that has been tokenized already. RespellWords
 * picks the ranges, either the tokens marked as reserved or runs of identifier characters, and
 * passes them to a Speller, which applies the case mode, then the keyword file's spelling, and
 * writes the result back. A range is replaced by one of the same length, so offsets taken from the
 * source remain valid in the text throughout.
 */
#include "structured/reserved_case.h"

#include "engine/letter_case.h"
#include "engine/spelling.h"

namespace structured {

namespace {

constexpr std::size_t kPad = 16;  // covers the slack of both stages

bool IsRunChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_';
}

class Speller {
 public:
  Speller(engine::CaseMode mode, const dictionary::KeyIndex* spellings,
          std::string& text)
      : mode_(mode), spellings_(spellings), text_(text) {}

  // The run of identifier characters [begin, end) of the text.
  void Run(std::size_t begin, std::size_t end) {
    const std::size_t n = end - begin;
    from_.assign(n + kPad, '\0');
    line_.assign(n + kPad, '\0');
    upper_.assign(n + kPad, '\0');
    text_.copy(from_.data(), n, begin);
    // A run at the very start of the text is treated as if a blank stood before it.
    const unsigned char before =
        begin > 0 ? static_cast<unsigned char>(text_[begin - 1]) : ' ';
    const bool exponent = engine::letter_case::CaseRun<true>(
        mode_, reinterpret_cast<const unsigned char*>(from_.data()), n, before,
        reinterpret_cast<unsigned char*>(line_.data()),
        reinterpret_cast<unsigned char*>(upper_.data()));
    // The sign lies outside the run, so it is checked here: in "1e+5" the run is "1e", and its
    // last letter becomes E because a plus follows.
    if (exponent && end < text_.size() &&
        (text_[end] == '+' || text_[end] == '-'))
      line_[n - 1] = 'E';
    // Looked up by the upper-case form and written over line_, so the keyword file wins over the
    // case mode.
    if (spellings_ != nullptr)
      engine::spelling::SpellRun(*spellings_, upper_.data(), n, line_.data());
    text_.replace(begin, n, line_.data(), n);
  }

 private:
  const engine::CaseMode mode_;
  const dictionary::KeyIndex* const spellings_;
  std::string& text_;
  std::string from_, line_, upper_;
};

}  // namespace

void RespellWords(const Source& source, const std::vector<bool>& reserved,
                  engine::CaseMode mode, bool respell_all,
                  const dictionary::KeyIndex* spellings, std::string& text) {
  const bool no_dictionary =
      spellings == nullptr || spellings->dictionary().count == 0;
  // An empty dictionary counts as none; with no case change asked for either, the text stays as it
  // is.
  if (mode == engine::CaseMode::kUnchanged && no_dictionary) return;
  if (no_dictionary) spellings = nullptr;
  Speller speller(mode, spellings, text);
  const std::vector<Token>& tokens = source.tokens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (!respell_all) {
      // reserved is indexed by token and needs an entry for each one.
      if (reserved[i]) speller.Run(t.begin, t.end);
      continue;
    }
    if (t.kind == TokenKind::kString || t.kind == TokenKind::kComment ||
        t.kind == TokenKind::kDirective)
      continue;
    // The runs of a stretch of program text: a run may go on from one token
    // into the next ("12abc").
    std::size_t at = t.begin;
    while (at < t.end) {
      if (!IsRunChar(source.text[at])) {
        ++at;
        continue;
      }
      if (at > t.begin || at == 0 || !IsRunChar(source.text[at - 1])) {
        std::size_t e = at;
        while (e < source.text.size() && IsRunChar(source.text[e])) ++e;
        speller.Run(at, e);
        at = e;
      } else {
        ++at;  // begun with the token in front
      }
    }
  }
}

}  // namespace structured
