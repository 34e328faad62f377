#include "formatter/source_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#include "engine/line_pass.h"
#include "rewrite/file_pass.h"
#include "runtime/steps.h"
#include "structured/structured_style.h"

namespace formatter {

namespace {

using runtime::Status;
namespace steps = runtime::steps;

// Holds the bytes written to it against a file's bytes as they come.  A
// read that fails is a failure of the check (kDiskRead at Processfile).
class Comparison {
 public:
  // The file as it was opened for the pass (same device and inode), opened
  // again without waiting on anything but an ordinary file.
  explicit Comparison(const dos::TextFile& original)
      : fd_(::open(original.HostPath().c_str(),
                   O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st;
    failed_ = fd_ < 0 || ::fstat(fd_, &st) != 0 ||
              st.st_dev != original.Opened().st_dev ||
              st.st_ino != original.Opened().st_ino;
  }
  ~Comparison() {
    if (fd_ >= 0) ::close(fd_);
  }
  Comparison(const Comparison&) = delete;
  Comparison& operator=(const Comparison&) = delete;

  void Take(std::string_view bytes) {
    while (!failed_ && !differs_ && !bytes.empty()) {
      const std::size_t n = Read(std::min(bytes.size(), buffer_.size()));
      if (n == 0 || std::memcmp(buffer_.data(), bytes.data(), n) != 0) {
        differs_ = true;
      }
      bytes.remove_prefix(n);
    }
  }

  // Whether what was written differs from the whole file.
  Status Differs(bool& differs) {
    if (!failed_ && !differs_ && Read(1) != 0) differs_ = true;  // longer
    differs = differs_;
    return {failed_ ? runtime::kDiskRead : runtime::kOk, steps::kProcessFile};
  }

 private:
  // Reads up to n bytes of the file into the buffer; 0 at its end.
  std::size_t Read(std::size_t n) {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) {
        failed_ = true;
        return 0;
      }
    }
  }

  int fd_;
  bool failed_ = false;
  bool differs_ = false;
  std::array<char, 8192> buffer_;
};

}  // namespace

Status FormatText(dos::TextFile& in, dos::TextFile& out,
                  const Settings& settings, const KeyIndex& key_index,
                  long long* line_count, UmlautEncoding umlauts) {
  LinePass pass(settings, key_index);
  if (umlauts == UmlautEncoding::kUtf8 && pass.ConvertsUmlauts()) {
    pass.WriteUmlautsInUtf8();
  }
  KAV_RETURN_IF_ERROR(rewrite::RunPass(in, out, pass));
  if (line_count != nullptr) *line_count = pass.line_count();
  KAV_RETURN_IF_ERROR(rewrite::CopyRest(in, out));
  KAV_RETURN_IF_ERROR(Status(in.Close(), steps::kClose));
  return {out.Close(), steps::kTranslateLine};
}

std::string TooLargeForStructured(const std::string& shown) {
  return shown + ": larger than " +
         std::to_string(kLargestStructured >> 20) +
         " MiB, more than the structured style reads whole (--style=classic "
         "streams it)";
}

namespace {

structured::StyleSettings StructuredSettingsOf(
    const settings::SettingValues& settings) {
  structured::StyleSettings style;
  style.reindent = settings.indent;
  style.case_mode = settings.case_mode;
  style.respell_all = settings.respell == settings::Respell::kAll;
  style.indent_width = settings.indent_width;
  style.begin = settings.begin;
  style.indent_with = settings.indent_with;
  return style;
}

// The structured style's new text, which has the lines of text.
Status FormatStructuredBytes(std::string_view text,
                             const settings::SettingValues& settings,
                             const KeyIndex& key_index,
                             const std::vector<project::LineRange>& lines,
                             std::string& new_text, long long* lines_read) {
  // The lines kept as they are show the house style, not those the range
  // changes, so that formatting a range again gives what it gave.
  std::vector<structured::LineSpan> changing;
  for (const project::LineRange& r : lines) changing.push_back({r.first, r.last});
  std::string formatted = structured::FormatStructured(
      text, StructuredSettingsOf(settings), &key_index, changing);
  if (lines_read != nullptr) *lines_read = project::LineCount(text);
  if (lines.empty()) {
    new_text = std::move(formatted);
    return {};
  }
  std::optional<std::string> spliced =
      project::SpliceKeptLines(text, formatted, lines);
  // The style keeps every line, so the texts always fit.
  if (!spliced) return {runtime::kDiskRead, steps::kProcessFile};
  new_text = std::move(*spliced);
  return {};
}

}  // namespace

Status FormatBytes(std::string_view text,
                   const settings::SettingValues& settings,
                   const KeyIndex& key_index,
                   const std::vector<project::LineRange>& lines,
                   std::string& new_text, long long* lines_read,
                   UmlautEncoding umlauts) {
  if (settings.style == settings::Style::kStructured) {
    return FormatStructuredBytes(text, settings, key_index, lines, new_text,
                                 lines_read);
  }
  // Made before the files, so that it outlives out, whose end writes what
  // out still holds into it.
  std::string formatted;
  dos::TextFile in;
  dos::TextFile out;
  in.AssignText(text, "text");
  out.AssignSink(
      [&formatted](std::string_view b) {
        // Memory that ran out (where it throws) ends out before the text is
        // complete; the text is lost then, and a throw from out's end would
        // end the program.
        if (std::uncaught_exceptions() > 0) return;
        formatted.append(b);
      },
      "memory");
  long long line_count = 0;
  KAV_RETURN_IF_ERROR(
      FormatText(in, out, settings, key_index, &line_count, umlauts));
  if (lines_read != nullptr) *lines_read = line_count;
  if (lines.empty()) {
    new_text = std::move(formatted);
    return {};
  }
  std::optional<std::string> spliced =
      project::SpliceLineRanges(text, formatted, line_count, lines);
  // The pass reads every line it counts, so the texts always fit.
  if (!spliced) return {runtime::kDiskRead, steps::kProcessFile};
  new_text = std::move(*spliced);
  return {};
}

Status ReadSource(const std::string& name, std::string& text) {
  dos::TextFile in;
  in.Assign(name);
  KAV_RETURN_IF_ERROR(Status(in.Reset(), steps::kOpen));
  text.clear();
  KAV_RETURN_IF_ERROR(Status(in.ReadRest(text), steps::kProcessFile));
  return {in.Close(), steps::kClose};
}

namespace {

// The new text of text against it, as it comes.
Status TextWouldChange(std::string_view text, const Settings& settings,
                       const KeyIndex& key_index, bool& differs) {
  // Made before the files, so that it outlives out, whose end hands what
  // out still holds to the sink.
  std::string_view rest = text;
  dos::TextFile in;
  dos::TextFile out;
  in.AssignText(text, "text");
  differs = false;
  // The first difference answers: the pass ends there.
  out.AssignSink(
      [&rest, &differs, &out](std::string_view b) {
        if (std::uncaught_exceptions() > 0) return;  // memory ran out
        if (rest.substr(0, b.size()) != b) {
          differs = true;
          out.StopSink();
        } else {
          rest.remove_prefix(b.size());
        }
      },
      "memory");
  const Status formatted = FormatText(in, out, settings, key_index);
  if (differs) return {};
  KAV_RETURN_IF_ERROR(formatted);
  if (!rest.empty()) differs = true;  // shorter
  return {};
}

}  // namespace

// A source this long or shorter is read whole and compared in memory; a
// longer one is read twice as the pass goes, so that memory stays bounded.
constexpr std::size_t kComparedInMemory = std::size_t{1} << 20;

Status WouldChange(const std::string& name, const Settings& settings,
                   const KeyIndex& key_index, bool& differs) {
  dos::TextFile in;
  in.Assign(name);
  KAV_RETURN_IF_ERROR(Status(in.Reset(), steps::kOpen));
  if (static_cast<std::uint64_t>(in.Opened().st_size) <= kComparedInMemory) {
    std::string text;
    KAV_RETURN_IF_ERROR(Status(in.ReadRest(text), steps::kProcessFile));
    KAV_RETURN_IF_ERROR(Status(in.Close(), steps::kClose));
    return TextWouldChange(text, settings, key_index, differs);
  }
  // Made before out, which hands it what it still holds at its end.
  Comparison comparison(in);
  dos::TextFile out;
  out.AssignSink(
      [&comparison](std::string_view b) {
        if (std::uncaught_exceptions() == 0) comparison.Take(b);
      },
      "memory");
  KAV_RETURN_IF_ERROR(FormatText(in, out, settings, key_index));
  return comparison.Differs(differs);
}

}  // namespace formatter
