// One source's new text, as the formatter makes it: the line pass over the
// whole source and the text behind it, exactly as a run of the menu writes
// it, and where only some lines may change, the source with those lines in
// their new form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/key_index.h"
#include "dos/text_file.h"
#include "engine/settings.h"
#include "project/line_ranges.h"
#include "rewrite/text_transform.h"
#include "runtime/status.h"

namespace formatter {

// How the umlauts that the settings convert are written.
enum class UmlautEncoding {
  kTheSources,  // in the source's own encoding (rewrite::IsUtf8Source)
  // In UTF-8, whatever the text holds: the text of an editor's document,
  // which the editor protocol carries as UTF-8.
  kUtf8,
};

// The formatter's transform of a source: the line pass of its settings
// over every line, or where ranges is given, over every line with only the
// lines of ranges kept in their new form (project::SpliceLineRanges), none
// where it is empty.  settings, key_index and ranges must outlive it.
class SourceFormat final : public rewrite::TextTransform {
 public:
  SourceFormat(const Settings& settings, const KeyIndex& key_index,
               const std::vector<project::LineRange>* ranges = nullptr,
               UmlautEncoding umlauts = UmlautEncoding::kTheSources)
      : pass_(settings, key_index, umlauts == UmlautEncoding::kUtf8),
        ranges_(ranges) {}

  runtime::Status Make(std::string_view text, dos::ByteSink& out,
                       rewrite::Transformed& made) const override;
  runtime::Status Stream(dos::LineSource& source, dos::ByteSink& out,
                         rewrite::Transformed& made) const override;

 private:
  const rewrite::LinePassTransform pass_;
  const std::vector<project::LineRange>* const ranges_;
};

// The pass from in to out and what stands behind it; both are closed.
// line_count: the lines the pass read.
runtime::Status FormatText(dos::TextFile& in, dos::TextFile& out,
                           const Settings& settings, const KeyIndex& key_index,
                           long long* line_count = nullptr);

// The new text of the bytes of a source.  lines: the ranges whose lines may
// change (project::SpliceLineRanges); empty: every line.  line_count: the
// lines the pass read.
runtime::Status FormatBytes(
    std::string_view text, const Settings& settings, const KeyIndex& key_index,
    const std::vector<project::LineRange>& lines, std::string& new_text,
    long long* line_count = nullptr,
    UmlautEncoding umlauts = UmlautEncoding::kTheSources);

// Whether the new text of the source named differs from it, comparing as
// both come, so that no more than a buffer of either is held however large
// the source; the pass ends at the first difference.
runtime::Status WouldChange(const std::string& name, const Settings& settings,
                            const KeyIndex& key_index, bool& differs);

}  // namespace formatter
