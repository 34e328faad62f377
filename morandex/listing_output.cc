#include "morandex/listing_output.h"

#include "dos/work_files.h"
#include "runtime/status.h"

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
