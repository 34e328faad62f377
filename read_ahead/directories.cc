/*
 * The constructor gives each file the index of its directory's entry, one entry for each distinct
 * directory part; ListingOf fills an entry when first asked.
 */
#include "read_ahead/directories.h"

#include <string_view>
#include <unordered_map>

#include "dos/dos_path.h"

namespace read_ahead {

Directories::Directories(const std::vector<std::string>& names) {
  std::unordered_map<std::string_view, std::size_t> known;
  directory_of_.reserve(names.size());
  for (const std::string& name : names) {
    const std::string_view dir = dos::path::DirectoryPart(name);
    // A new directory gets the index push_back will give it; directories A, B, A yield 0, 1, 0.
    auto [it, added] = known.try_emplace(dir, directories_.size());
    if (added) {
      directories_.push_back(std::make_unique<Directory>());
      directories_.back()->dos_dir = std::string(dir);
    }
    directory_of_.push_back(it->second);
  }
}

const dos::DirectoryListing* Directories::ListingOf(std::size_t i) {
  Directory& d = *directories_[directory_of_[i]];
  // Threads asking for the same directory wait here until its listing is made.
  std::call_once(d.read, [&d] {
    d.listing = std::make_unique<const dos::DirectoryListing>(d.dos_dir);
  });
  return d.listing.get();
}

}  // namespace read_ahead
