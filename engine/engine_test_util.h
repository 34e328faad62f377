// Helpers for tests of the line engine: a dictionary built from spellings,
// and lines run through one line state, as a pass runs them.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"
#include "engine/engine.h"
#include "engine/pipeline.h"
#include "engine/settings.h"
#include "text/strings.h"

namespace engine {

namespace engine_testing {

// Settings with the nesting off, so that a test sees only the stages it means.
inline Settings WithoutNesting(CaseMode case_mode = CaseMode::kUnchanged) {
  Settings settings;
  settings.indent = false;
  settings.case_mode = case_mode;
  return settings;
}

// A dictionary as a load leaves it: the spellings sorted by their upper-case
// keys.  The spellings must have distinct keys.
inline dictionary::Dictionary DictionaryOf(
    std::initializer_list<std::string_view> spellings,
    std::size_t maximum = 800) {
  std::vector<std::string> sorted(spellings.begin(), spellings.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) {
              return text::WordString::CompareBytes(text::Upper(a),
                                                    text::Upper(b)) < 0;
            });
  dictionary::Dictionary dictionary(maximum);
  for (const std::string& s : sorted) {
    ++dictionary.count;
    dictionary.spellings[dictionary.count] = s;
    dictionary.keys[dictionary.count] = text::Upper(s);
  }
  return dictionary;
}

// Transforms the lines in order with one line state, so that an open string
// or comment carries on into the next line.
inline std::vector<std::string> Transform(
    const Settings& settings, const dictionary::Dictionary& dictionary,
    const std::vector<std::string>& lines) {
  LineState line_state(settings, dictionary);
  std::vector<std::string> result;
  for (const std::string& line : lines) {
    line_state.line = line;
    TransformLine(line_state);
    result.push_back(line_state.line);
  }
  return result;
}

// One line through a fresh line state.
inline std::string Transform(const Settings& settings,
                             const dictionary::Dictionary& dictionary,
                             const std::string& line) {
  return Transform(settings, dictionary, std::vector<std::string>{line})
      .front();
}

}  // namespace engine_testing

}  // namespace engine
