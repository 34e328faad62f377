#include "morandex/listing_output.h"

#include <sys/stat.h>

#include <cerrno>

#include "dos/files.h"
#include "dos/work_files.h"
#include "runtime/errors.h"
#include "runtime/status.h"

namespace {

// The listing's name ends in ".TXT"; its work file ends in ".$$$" instead.
std::string WorkName(const std::string& listing_name) {
  return listing_name.substr(0, listing_name.size() - 4) + ".$$$";
}

// What holds the listing's name now: nothing (false), or an ordinary file
// other than the source, whose status is put in present.  Anything else
// is refused.
bool ExistingListing(const std::string& listing_name,
                     const dos::TextFile& source, std::string& host,
                     struct stat& present, std::string_view step) {
  runtime::Check(dos::ResolvePath(listing_name, host), step);
  if (::lstat(host.c_str(), &present) != 0) {
    if (errno == ENOENT) return false;
    runtime::Fatal(runtime::FromErrno(errno, runtime::kAccessDenied), step);
  }
  const struct stat& source_stat = source.Opened();
  if (!S_ISREG(present.st_mode) || (present.st_dev == source_stat.st_dev &&
                                    present.st_ino == source_stat.st_ino)) {
    runtime::Fatal(runtime::kAccessDenied, step);
  }
  return true;
}

}  // namespace

void CreateListingFile(const std::string& listing_name,
                       const dos::TextFile& source, dos::TextFile& target,
                       std::string_view step) {
  std::string host;
  struct stat present;
  // A new listing gets the permission bits any new file gets; one that
  // replaces another takes over that one's at the end.
  const unsigned mode =
      ExistingListing(listing_name, source, host, present, step) ? 0600 : 0666;
  target.Assign(WorkName(listing_name));
  runtime::Check(target.CreateNew(mode), step);
}

void PutListingInPlace(const std::string& listing_name,
                       const dos::TextFile& source, dos::TextFile& target,
                       std::string_view step) {
  std::string host;
  struct stat present;
  if (ExistingListing(listing_name, source, host, present, step)) {
    runtime::Check(target.Close({present, host}), step);
  } else {
    runtime::Check(target.Close(), step);
  }
  runtime::Check(dos::RenameOver(target, host, step));
}
