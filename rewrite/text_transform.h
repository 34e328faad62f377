// What a rewrite makes of a source's text: its new text, and how much of the
// old one that new text stands for; what stands behind is kept as it stands.
// The line pass is one such transform; one that formats a whole text at once
// is another.  Either way the new text is made from a text in memory (a
// source read ahead of its turn), or from an open source as it is read (one
// too large to hold), into any sink.
#pragma once

#include <cstddef>
#include <string_view>

#include "dictionary/key_index.h"
#include "dos/line_source.h"
#include "engine/settings.h"
#include "runtime/status.h"

namespace rewrite {

struct Transformed {
  long long line_count = 0;  // the lines the transform read
  // The bytes at the text's start that the new text stands for; the rest
  // behind them is copied as it stands (dos::RestAsCopied).
  std::size_t taken = 0;
};

// Used by any number of threads at once.
class TextTransform {
 public:
  virtual ~TextTransform() = default;

  // Writes the new text of text to out.  A failure of out's ends it there,
  // as a failure of Zeile_Uebersetzen.
  virtual runtime::Status Make(std::string_view text, dos::ByteSink& out,
                               Transformed& made) const = 0;
  // The same of what source holds, read from where it stands, leaving the
  // rest behind unread.  By default the whole rest is read first, Make made
  // of it and what it did not take written behind it.
  virtual runtime::Status Stream(dos::LineSource& source, dos::ByteSink& out,
                                 Transformed& made) const;
};

// The whole new text of text, made by transform, to out: what it makes, and
// behind it the rest of text as a copy keeps it (a write of that fails at
// Processfile).
runtime::Status MakeWhole(const TextTransform& transform, std::string_view text,
                          dos::ByteSink& out, Transformed& made);

// The line pass (engine/line_pass.h) with settings and key_index, which
// must outlive it.  umlauts_in_utf8: the umlauts the settings convert come
// in UTF-8 whatever the text holds (an editor's text); else in the text's
// own encoding.
class LinePassTransform final : public TextTransform {
 public:
  LinePassTransform(const engine::Settings& settings,
                    const dictionary::KeyIndex& key_index,
                    bool umlauts_in_utf8 = false)
      : settings_(settings),
        key_index_(key_index),
        umlauts_in_utf8_(umlauts_in_utf8) {}

  runtime::Status Make(std::string_view text, dos::ByteSink& out,
                       Transformed& made) const override;
  // Reads as it goes: memory does not grow with the source.
  runtime::Status Stream(dos::LineSource& source, dos::ByteSink& out,
                         Transformed& made) const override;

 private:
  runtime::Status Pass(dos::LineSource& source, dos::ByteSink& out,
                       Transformed& made) const;

  const engine::Settings& settings_;
  const dictionary::KeyIndex& key_index_;
  const bool umlauts_in_utf8_;
};

}  // namespace rewrite
