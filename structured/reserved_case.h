// The letter case of words: the reserved words the reading found (or, with
// respell_all, every run of identifier characters of the program text, as
// the classic rules spell them) in the case mode, then in the keyword file's
// spelling where it has the word.  Strings, comments and directives are never
// touched, nor is any byte but a letter.
#pragma once

#include <string>
#include <vector>

#include "dictionary/key_index.h"
#include "engine/settings.h"
#include "structured/tokenizer.h"

namespace structured {

// Respells the words of source.text in place in text, a copy of it.
void RespellWords(const Source& source, const std::vector<bool>& reserved,
                  engine::CaseMode mode, bool respell_all,
                  const dictionary::KeyIndex* spellings, std::string& text);

}  // namespace structured
