#include "morandex/listing_output.h"

#include <cstdint>

#include "dos/work_files.h"
#include "morandex/file_names.h"
#include "morandex/listing_file.h"
#include "runtime/errors.h"
#include "runtime/status.h"
#include "runtime/steps.h"

namespace morandex {

namespace {

// The listing's name ends in ".TXT"; its work file ends in ".$$$" instead.
std::string WorkName(const std::string& listing_name) {
  return listing_name.substr(0, listing_name.size() - 4) + ".$$$";
}

}  // namespace

runtime::Status CreateListingFile(const std::string& listing_name,
                                  const dos::TextFile& source,
                                  dos::TextFile& target,
                                  std::string_view step) {
  return dos::CreateDerivedFile(listing_name, WorkName(listing_name), source,
                                target, step);
}

runtime::Status PutListingInPlace(const std::string& listing_name,
                                  const dos::TextFile& source,
                                  dos::TextFile& target,
                                  std::string_view step) {
  return dos::PutDerivedFileInPlace(listing_name, source, target, step);
}

runtime::Status FinishListing(std::string_view file_name, dos::TextFile& source,
                              dos::TextFile& target,
                              const dictionary::Dictionary& dictionary,
                              const dos::Date& today) {
  std::uint64_t lines = 0;
  KAV_RETURN_IF_ERROR(WriteListingFile(source, target, dictionary, today,
                                       FullPath(FilePath(file_name)), lines));
  KAV_RETURN_IF_ERROR(runtime::Status(source.Close(), runtime::steps::kClose));
  return PutListingInPlace(ListingName(file_name), source, target,
                           runtime::steps::kClose);
}

}  // namespace morandex
