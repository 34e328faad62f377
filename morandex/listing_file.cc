#include "morandex/listing_file.h"

#include <string>

#include "dos/text_file.h"
#include "morandex/listing_line.h"
#include "runtime/errors.h"
#include "runtime/steps.h"

namespace {

// Page length 66 lines, page offset 6 columns, right margin at column 72,
// no top margin, a bottom margin of 4 lines for the footer.
constexpr const char* kPageSetup[] = {
    ".pl 66", ".po 6", ".rm 72", ".mt 0", ".mb 4",
};

void WriteChecked(dos::TextFile& target, std::string_view line) {
  runtime::Check(target.WriteLine(line), runtime::steps::kPrintFile);
}

}  // namespace

std::string Footer(const dos::Date& today, std::string_view path) {
  std::string footer = ".fo Pascal KAVENDOR/TOBRIN Ausdruck vom ";
  footer += std::to_string(today.day) + "." + std::to_string(today.month) +
            "." + std::to_string(today.year);
  // The word processor puts the page number in place of '#'.
  footer += "\tSeite - # -\tDatei : ";
  footer += path;
  return footer;
}

std::uint64_t WriteListingFile(dos::TextFile& source, dos::TextFile& target,
                               const Dictionary& dictionary,
                               const dos::Date& today, std::string_view path) {
  for (const char* command : kPageSetup) WriteChecked(target, command);
  WriteChecked(target, Footer(today, path));

  ListingState z(dictionary);
  for (;;) {
    int err = runtime::kOk;
    const bool at_end = source.Eof(err);
    runtime::Check(err, runtime::steps::kPrintFile);
    if (at_end) break;
    // The whole line: the listing shows every character of it.
    runtime::Check(source.ReadLine(z.line), runtime::steps::kPrintFile);
    NextListingLine(z);
    runtime::Check(target.Write(LineNumber(z.line_count) + ": "),
                   runtime::steps::kPrintFile);
    WriteChecked(target, z.line);
    if (z.line == "END.") break;
  }
  return z.line_count;
}
