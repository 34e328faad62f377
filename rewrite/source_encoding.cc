#include "rewrite/source_encoding.h"

#include <cstddef>
#include <string_view>

#include "runtime/steps.h"
#include "text/utf8.h"

namespace rewrite {

namespace {

// The text fed in pieces: well-formed, and how its first line ends.
class EncodingScan {
 public:
  void Feed(std::string_view bytes) {
    if (first_end_ == kUnseen) {
      // The first line ends at CR (CR LF too), at a lone LF, or where a
      // Ctrl-Z ends the text.
      const std::size_t at = bytes.find_first_of("\r\n\x1A");
      if (at != std::string_view::npos) first_end_ = bytes[at];
    }
    validator_.Feed(bytes);
  }
  bool Utf8() const {
    return validator_.Valid() &&
           (validator_.HadMultiByte() || first_end_ == '\n');
  }

 private:
  static constexpr char kUnseen = '\0';
  utf8::Validator validator_;
  char first_end_ = kUnseen;
};

}  // namespace

runtime::Status IsUtf8Source(dos::LineSource& source, bool& utf8) {
  EncodingScan scan;
  const int error = source.ScanFromStart(
      [&scan](std::string_view bytes) { scan.Feed(bytes); });
  utf8 = error == runtime::kOk && scan.Utf8();
  return {error, runtime::steps::kProcessFile};
}

}  // namespace rewrite
