#include "morandex/listing_file.h"

#include <string>

#include "dos/text_file.h"
#include "morandex/listing_line.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "runtime/steps.h"

namespace {

// Page length 66 lines, page offset 6 columns, right margin at column 72,
// no top margin, a bottom margin of 4 lines for the footer.
constexpr const char* kPageSetup[] = {
    ".pl 66", ".po 6", ".rm 72", ".mt 0", ".mb 4",
};

runtime::Status Checked(int code) { return {code, runtime::steps::kPrintFile}; }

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

runtime::Status WriteListingFile(dos::TextFile& source, dos::TextFile& target,
                                 const dictionary::Dictionary& dictionary,
                                 const dos::Date& today, std::string_view path,
                                 std::uint64_t& lines) {
  for (const char* command : kPageSetup) {
    KAV_RETURN_IF_ERROR(Checked(target.WriteLine(command)));
  }
  KAV_RETURN_IF_ERROR(Checked(target.WriteLine(Footer(today, path))));

  ListingState listing_state(dictionary);
  for (;;) {
    int err = runtime::kOk;
    const bool at_end = source.Eof(err);
    KAV_RETURN_IF_ERROR(Checked(err));
    if (at_end) break;
    // The whole line: the listing shows every character of it.
    KAV_RETURN_IF_ERROR(Checked(source.ReadLine(listing_state.line)));
    NextListingLine(listing_state);
    KAV_RETURN_IF_ERROR(
        Checked(target.Write(LineNumber(listing_state.line_count) + ": ")));
    KAV_RETURN_IF_ERROR(Checked(target.WriteLine(listing_state.line)));
    if (listing_state.line == "END.") break;
  }
  lines = listing_state.line_count;
  return {};
}
