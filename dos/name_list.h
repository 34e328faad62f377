// A listing of the current directory held for the length of a batch run.
//
// A name is looked up case-insensitively when its exact spelling does not
// exist, and a directory search for one name is a scan of the directory too.
// A run over a directory of n files makes a few such lookups per file, so the
// scans cost time in n squared.  While a HeldDirectoryListing lives, these
// lookups take their candidates (the names that differ only in letter case)
// from one listing read when it was made, and confirm each candidate on disk
// afresh: a name erased or renamed since is not reported, and the exact
// spelling is always looked up on disk.  What the held listing cannot show is
// a name created by another process meanwhile in a spelling other than the
// one asked for.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos {

class HeldDirectoryListing {
 public:
  HeldDirectoryListing();
  ~HeldDirectoryListing();
  HeldDirectoryListing(const HeldDirectoryListing&) = delete;
  HeldDirectoryListing& operator=(const HeldDirectoryListing&) = delete;
};

namespace host {

// The names of the held listing, by their upper-case (a-z only) form.
struct NameList {
  std::string dir;  // host path of the directory
  std::unordered_map<std::string, std::vector<std::string>> names;

  // The names that equal name but for the case of a-z, as they stand or as
  // the screen shows them, or nullptr.
  const std::vector<std::string>* Variants(std::string_view name) const;
};

// The held listing when one is held for the host directory dir, else nullptr.
const NameList* HeldNames(const std::string& dir);

}  // namespace host
}  // namespace dos
