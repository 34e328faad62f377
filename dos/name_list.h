// A listing of a directory, read once and handed to the lookups of a run
// that works in it.
//
// A name is looked up case-insensitively when its exact spelling does not
// exist, and a directory search for one name is a scan of the directory too.
// A run over a directory of n files makes a few such lookups per file, so the
// scans cost time in n squared.  The lookups that are given a listing
// (ResolvePath, FindFirst, TextFile::Assign) take their candidates (the names
// that differ only in letter case) from it when they look in its directory,
// and confirm each candidate on disk afresh: a name erased or renamed since
// is not reported, and the exact spelling is always looked up on disk.  What
// the listing cannot show is a name created by another process meanwhile in
// a spelling other than the one asked for.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos {

class DirectoryListing {
 public:
  // Reads the directory a DOS path names, found as a lookup finds it (the
  // current directory where it is empty).  A directory that cannot be read
  // gives a listing that lists nothing: every lookup then scans.
  explicit DirectoryListing(std::string_view dos_dir = {});
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  // Whether this is the listing of the host directory dir (with or without
  // a separator at its end).
  bool Lists(std::string_view dir) const;
  // The names that equal name but for the case of a-z, as they stand or as
  // the screen shows them, or nullptr.
  const std::vector<std::string>* Variants(std::string_view name) const;
  // Whether a file created in the directory may be given extended
  // attributes by it (a default ACL): false only where the directory had
  // none at all when it was read.
  bool GivesNewFilesAttributes() const { return gives_attributes_; }

 private:
  std::string dir_;  // host path of the directory; empty when not read
  // The names by their upper-case (a-z only) form.
  std::unordered_map<std::string, std::vector<std::string>> names_;
  bool gives_attributes_ = true;
};

}  // namespace dos
