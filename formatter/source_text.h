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
#include "runtime/status.h"
#include "settings/setting_list.h"

namespace formatter {

// How the umlauts that the settings convert are written.
enum class UmlautEncoding {
  kTheSources,  // in the source's own encoding (rewrite::IsUtf8Source)
  // In UTF-8, whatever the text holds: the text of an editor's document,
  // which the editor protocol carries as UTF-8.
  kUtf8,
};

// The pass from in to out and what stands behind it; both are closed.
// line_count: the lines the pass read.
runtime::Status FormatText(
    dos::TextFile& in, dos::TextFile& out, const Settings& settings,
    const KeyIndex& key_index, long long* line_count = nullptr,
    UmlautEncoding umlauts = UmlautEncoding::kTheSources);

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
    const KeyIndex& key_index,
    const std::vector<project::LineRange>& lines, std::string& new_text,
    long long* line_count = nullptr,
    UmlautEncoding umlauts = UmlautEncoding::kTheSources);

// The source named (a DOS path) read whole.  A directory, a pipe or a
// device is refused as a file that cannot be opened.
runtime::Status ReadSource(const std::string& name, std::string& text);

// Whether the new text of the source named differs from it, comparing as
// both come, so that no more than a buffer of either is held however large
// the source.
runtime::Status WouldChange(const std::string& name, const Settings& settings,
                            const KeyIndex& key_index, bool& differs);

}  // namespace formatter
