// The listing NAME.TXT beside the source.  It is written to the work file
// NAME.$$$ beside it, which replaces it once complete (dos/work_files.h): so
// the listing is never written through a link, onto a pipe or a device, nor
// onto the source, and a failure leaves the listing that was there before.
#pragma once

#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "runtime/status.h"

namespace morandex {

// Creates the work file of the listing listing_name as target.  Refused, with
// error 5 at step, when listing_name is held by anything but an ordinary file
// other than the source (open as source): a link, a pipe, a device, a
// directory, the source itself.  An existing work file is error 80.
runtime::Status CreateListingFile(const std::string& listing_name,
                                  const dos::TextFile& source,
                                  dos::TextFile& target, std::string_view step);

// Closes the complete work file and puts it in the place of listing_name, with
// the owner, group, permission bits, extended attributes and ACL of the
// listing it replaces. listing_name
// is looked at again right before: what holds it then is refused as above.
runtime::Status PutListingInPlace(const std::string& listing_name,
                                  const dos::TextFile& source,
                                  dos::TextFile& target, std::string_view step);

// The listing of the source named file_name (typed, code page 437, as
// ListingName and FullPath take it), open as source, written to its work
// file target (WriteListingFile, its footer dated today), both closed and
// the listing put in place (PutListingInPlace at runtime::steps::kClose):
// what the menu's S and morandex FILE both do once the work file is made.
runtime::Status FinishListing(std::string_view file_name, dos::TextFile& source,
                              dos::TextFile& target,
                              const dictionary::Dictionary& dictionary,
                              const dos::Date& today);

}  // namespace morandex
