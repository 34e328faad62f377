// One source's new text, as the formatter makes it: in the structured style
// (structured/structured_style.h), or by the classic rules, the line pass
// over the whole source and the text behind it, exactly as a run of the menu
// writes it; and where only some lines may change, the source with those
// lines in their new form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/key_index.h"
#include "dos/text_file.h"
#include "engine/settings.h"
#include "project/line_ranges.h"
#include "rewrite/text_transform.h"
#include "runtime/status.h"
#include "settings/setting_list.h"
#include "structured/structured_style.h"

namespace formatter {

// How the umlauts that the settings convert are written.
enum class UmlautEncoding {
  kTheSources,  // in the source's own encoding (rewrite::IsUtf8Source)
  // In UTF-8, whatever the text holds: the text of an editor's document,
  // which the editor protocol carries as UTF-8.
  kUtf8,
};

// The formatter's transform of a source in the style of its settings: by
// the classic rules, the line pass over every line; in the structured style
// (structured/structured_style.h), the whole text at once, which it never
// streams (Stream reads the rest of the source whole first).  Where ranges
// is given, only the lines of ranges are kept in their new form
// (project::SpliceLineRanges, SpliceKeptLines), none where it is empty.
// count_lines: whether the structured style counts the lines of a text
// (Transformed::line_count), as the line pass always does.  settings,
// key_index and ranges must outlive it.
class SourceFormat final : public rewrite::TextTransform {
 public:
  SourceFormat(const settings::SettingValues& settings,
               const dictionary::KeyIndex& key_index,
               const std::vector<project::LineRange>* ranges = nullptr,
               UmlautEncoding umlauts = UmlautEncoding::kTheSources,
               bool count_lines = true);

  runtime::Status Make(std::string_view text, dos::ByteSink& out,
                       rewrite::Transformed& made) const override;
  runtime::Status Stream(dos::LineSource& source, dos::ByteSink& out,
                         rewrite::Transformed& made) const override;

 private:
  runtime::Status MakeStructured(std::string_view text, dos::ByteSink& out,
                                 rewrite::Transformed& made) const;

  const rewrite::LinePassTransform pass_;
  const bool structured_;
  const structured::StyleSettings style_;
  const dictionary::KeyIndex& key_index_;
  const std::vector<project::LineRange>* const ranges_;
  const bool count_lines_;
};

// The pass from in to out and what stands behind it; both are closed.
// line_count: the lines the pass read.
runtime::Status FormatText(dos::TextFile& in, dos::TextFile& out,
                           const engine::Settings& settings,
                           const dictionary::KeyIndex& key_index,
                           long long* line_count = nullptr);

// The largest source the structured style takes: it reads the text whole
// and holds several times its size meanwhile, where the classic rules
// stream.
inline constexpr std::uint64_t kLargestStructured = std::uint64_t{256} << 20;

// The line that refuses the source shown, larger than that, without the
// program's name.
std::string TooLargeForStructured(const std::string& shown);

// The new text of the bytes of a source in the style of settings: by the
// classic rules, as FormatText makes it, or in the structured style, which
// keeps every byte but the leading blanks and tabs of lines and the letters
// of the words it respells (and never fails; text no larger than
// kLargestStructured).  lines: the ranges whose lines may change
// (project::SpliceLineRanges, SpliceKeptLines); empty: every line.
// line_count: the lines the pass read; the structured style's, every line.
runtime::Status FormatBytes(
    std::string_view text, const settings::SettingValues& settings,
    const dictionary::KeyIndex& key_index,
    const std::vector<project::LineRange>& lines, std::string& new_text,
    long long* line_count = nullptr,
    UmlautEncoding umlauts = UmlautEncoding::kTheSources);

// Whether the new text of the source named differs from it, comparing as
// both come, so that no more than a buffer of either is held however large
// the source; the pass ends at the first difference.
runtime::Status WouldChange(const std::string& name,
                            const engine::Settings& settings,
                            const dictionary::KeyIndex& key_index,
                            bool& differs);

}  // namespace formatter
