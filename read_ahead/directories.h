// The directories a run's files lie in, each read once when its first file
// needs it: one listing that every lookup in that directory shares, on
// whichever thread, in place of a scan of the directory for each lookup.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dos/name_list.h"

namespace read_ahead {

class Directories {
 public:
  // The directories of names (DOS paths), which must outlive this.
  explicit Directories(const std::vector<std::string>& names);
  Directories(const Directories&) = delete;
  Directories& operator=(const Directories&) = delete;

  // The listing of the directory of file i, read at the first call for any
  // file of it.  Threads may ask at once; it lives as long as this.
  const dos::DirectoryListing* ListingOf(std::size_t i);

 private:
  struct Directory {
    std::string dos_dir;
    std::once_flag read;
    std::unique_ptr<const dos::DirectoryListing> listing;
  };
  std::vector<std::unique_ptr<Directory>> directories_;
  std::vector<std::size_t> directory_of_;  // for each file
};

}  // namespace read_ahead
