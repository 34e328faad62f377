// Inside the DOS file layer: DOS paths turned into host places.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace dos {
class DirectoryListing;
}

namespace dos::host {

// What the lookup of a path's last name learnt on disk, so that the caller
// need not ask again for what it just found out.
enum class LookupResult {
  kUnknown,  // not looked at alone (a root, ".", "..", a closing separator)
  kMissing,  // no entry: its lstat failed with HostPlace::error
  kPresent,  // there, with its lstat in HostPlace::lst
};

// Where a DOS path leads on the host.
struct HostPlace {
  std::string path;  // host path, each existing component spelled as on disk
  bool is_root = false;  // the root of a drive, or the host root "/"
  LookupResult last = LookupResult::kUnknown;
  struct stat lst {};
  int error = 0;
};

// How the last name of a path is looked up.
enum class LastName {
  kAny,
  // For a file to be created exclusively, which fails by itself where the
  // exact spelling is there: where a listing names the candidates, only
  // the other spellings are looked at.
  kToCreate,
};

// Resolves a DOS path (see ResolvePath) and tells whether it names a root.
int Resolve(std::string_view dos_path, HostPlace& place,
            const DirectoryListing* listing = nullptr,
            LastName last = LastName::kAny);

// Equal but for the case of the letters a-z.
bool SameLetters(std::string_view a, std::string_view b);

// Whether the directory entry is what a user means by name: the same but for
// the case of a-z as the bytes stand, or the same but for the case of its
// letters (umlauts too) as the screen shows the entry (its UTF-8 characters
// in code page 437), since a typed name holds the codes of the screen.
bool SameName(std::string_view entry, std::string_view name);

// The entry of the directory whose name is spelled exactly so, else the first
// one in byte order that is the SameName; empty when there is none.
// Where findings is given, it tells what the lookup's lstat calls showed.
// A listing of dir names the candidates in place of a scan.  kToCreate: see
// LastName.
std::string FindEntry(const std::string& dir, std::string_view name,
                      HostPlace* findings = nullptr,
                      const DirectoryListing* listing = nullptr,
                      LastName last = LastName::kAny);

std::string Join(const std::string& dir, std::string_view name);

}  // namespace dos::host
