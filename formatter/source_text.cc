#include "formatter/source_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "dos/memory_text.h"
#include "rewrite/file_pass.h"
#include "runtime/steps.h"

namespace formatter {

namespace {

using runtime::Status;
namespace steps = runtime::steps;

// Holds the bytes written to it against a file's bytes as they come, and
// refuses more once they differ, which ends the pass that writes them.  A
// read that fails is a failure of the check (kDiskRead at Processfile).
class Comparison final : public dos::ByteSink {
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

  int Write(std::string_view bytes) override {
    while (!failed_ && !differs_ && !bytes.empty()) {
      const std::size_t n = Read(std::min(bytes.size(), buffer_.size()));
      if (n == 0 || std::memcmp(buffer_.data(), bytes.data(), n) != 0) {
        differs_ = true;
      }
      bytes.remove_prefix(n);
    }
    return failed_ || differs_ ? runtime::kDiskWrite : runtime::kOk;
  }

  // Whether it refused what came: they differ, or the file failed to read.
  bool stopped() const { return failed_ || differs_; }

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

}  // namespace

SourceFormat::SourceFormat(const settings::SettingValues& settings,
                           const dictionary::KeyIndex& key_index,
                           const std::vector<project::LineRange>* ranges,
                           UmlautEncoding umlauts, bool count_lines)
    : pass_(settings, key_index, umlauts == UmlautEncoding::kUtf8),
      structured_(settings.style == settings::Style::kStructured),
      style_(StructuredSettingsOf(settings)),
      key_index_(key_index),
      ranges_(ranges),
      count_lines_(count_lines) {}

// The structured style keeps every line with its own end and what stands
// behind a Ctrl-Z: it takes the whole text.
Status SourceFormat::MakeStructured(std::string_view text, dos::ByteSink& out,
                                    rewrite::Transformed& made) const {
  made.taken = text.size();
  if (count_lines_) made.line_count = project::LineCount(text);
  // The lines kept as they are show the house style, not those the ranges
  // change, so that formatting a range again gives what it gave.
  std::vector<structured::LineSpan> changing;
  if (ranges_ != nullptr) {
    for (const project::LineRange& r : *ranges_)
      changing.push_back({r.first, r.last});
  }
  std::string formatted =
      structured::FormatStructured(text, style_, &key_index_, changing);
  if (ranges_ != nullptr) {
    std::optional<std::string> spliced =
        project::SpliceKeptLines(text, formatted, *ranges_);
    // The style keeps every line, so the texts always fit.
    if (!spliced) return {runtime::kDiskRead, steps::kProcessFile};
    formatted = std::move(*spliced);
  }
  return {out.Write(formatted), steps::kTranslateLine};
}

Status SourceFormat::Make(std::string_view text, dos::ByteSink& out,
                          rewrite::Transformed& made) const {
  if (ranges_ != nullptr && ranges_->empty()) {
    // No line of it may change.
    made.taken = text.size();
    return {out.Write(text), steps::kTranslateLine};
  }
  if (structured_) return MakeStructured(text, out, made);
  if (ranges_ == nullptr) return pass_.Make(text, out, made);
  std::string formatted;
  dos::StringSink whole(formatted);
  KAV_RETURN_IF_ERROR(rewrite::MakeWhole(pass_, text, whole, made));
  made.taken = text.size();
  const std::optional<std::string> spliced =
      project::SpliceLineRanges(text, formatted, made.line_count, *ranges_);
  // The pass reads every line it counts, so the texts always fit.
  if (!spliced) return {runtime::kDiskRead, steps::kProcessFile};
  return {out.Write(*spliced), steps::kTranslateLine};
}

Status SourceFormat::Stream(dos::LineSource& source, dos::ByteSink& out,
                            rewrite::Transformed& made) const {
  if (ranges_ == nullptr && !structured_) {
    return pass_.Stream(source, out, made);
  }
  return TextTransform::Stream(source, out, made);
}

Status FormatText(dos::TextFile& in, dos::TextFile& out,
                  const engine::Settings& settings,
                  const dictionary::KeyIndex& key_index,
                  long long* line_count) {
  const rewrite::LinePassTransform pass(settings, key_index);
  rewrite::Transformed made;
  KAV_RETURN_IF_ERROR(pass.Stream(in, out, made));
  if (line_count != nullptr) *line_count = made.line_count;
  KAV_RETURN_IF_ERROR(rewrite::CopyRest(in, out));
  KAV_RETURN_IF_ERROR(Status(in.Close(), steps::kClose));
  return {out.Close(), steps::kTranslateLine};
}

std::string TooLargeForStructured(const std::string& shown) {
  return shown + ": larger than " + std::to_string(kLargestStructured >> 20) +
         " MiB, more than the structured style reads whole (--style=classic "
         "streams it)";
}

Status FormatBytes(std::string_view text,
                   const settings::SettingValues& settings,
                   const dictionary::KeyIndex& key_index,
                   const std::vector<project::LineRange>& lines,
                   std::string& new_text, long long* line_count,
                   UmlautEncoding umlauts) {
  const SourceFormat format(settings, key_index,
                            lines.empty() ? nullptr : &lines, umlauts,
                            line_count != nullptr);
  std::string formatted;
  dos::StringSink out(formatted);
  rewrite::Transformed made;
  KAV_RETURN_IF_ERROR(rewrite::MakeWhole(format, text, out, made));
  if (line_count != nullptr) *line_count = made.line_count;
  new_text = std::move(formatted);
  return {};
}

Status WouldChange(const std::string& name, const engine::Settings& settings,
                   const dictionary::KeyIndex& key_index, bool& differs) {
  dos::TextFile in;
  in.Assign(name);
  KAV_RETURN_IF_ERROR(Status(in.Reset(), steps::kOpen));
  Comparison comparison(in);
  const rewrite::LinePassTransform pass(settings, key_index);
  rewrite::Transformed made;
  Status compared = pass.Stream(in, comparison, made);
  if (compared.ok()) compared = rewrite::CopyRest(in, comparison);
  // The first difference answers: the pass ended there.
  if (comparison.stopped()) return comparison.Differs(differs);
  KAV_RETURN_IF_ERROR(compared);
  KAV_RETURN_IF_ERROR(Status(in.Close(), steps::kClose));
  return comparison.Differs(differs);
}

}  // namespace formatter
