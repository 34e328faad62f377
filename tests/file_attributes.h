// Extended attributes and ACLs of the files a test makes, through the same
// C libraries the programs use.
#pragma once

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <optional>
#include <string>

// An ACL whose named user widens the mask: the permission bits show 0660,
// while the owning group may only read.
inline constexpr const char* kAclBeyondTheGroup =
    "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---";

// Sets the ACL of the kind type, given as text, on path.
inline bool SetAcl(const std::string& path, const char* text,
                   acl_type_t type = ACL_TYPE_ACCESS) {
  acl_t acl = ::acl_from_text(text);
  if (acl == nullptr) return false;
  const bool set = ::acl_set_file(path.c_str(), type, acl) == 0;
  ::acl_free(acl);
  return set;
}

// The access ACL of path, with numeric ids, or "" where it has none to read.
inline std::string AclText(const std::string& path) {
  acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return "";
  char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
  std::string result = text != nullptr ? text : "";
  ::acl_free(text);
  ::acl_free(acl);
  return result;
}

// Whether path has an ACL beyond its permission bits.
inline bool HasExtendedAcl(const std::string& path) {
  return ::acl_extended_file(path.c_str()) == 1;
}

inline bool SetAttribute(const std::string& path, const char* name,
                         const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The value of the extended attribute name of path, if it has one.
inline std::optional<std::string> Attribute(const std::string& path,
                                            const char* name) {
  const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
  if (size < 0) return std::nullopt;
  std::string value(static_cast<std::size_t>(size), '\0');
  if (::getxattr(path.c_str(), name, value.data(), value.size()) != size) {
    return std::nullopt;
  }
  return value;
}

// Whether a file made in dir takes a user attribute and the ACL above (the
// user nobody included).
inline bool HoldsAttributesAndAcls(const std::string& dir) {
  const std::string probe = dir + "/attribute-probe";
  const bool made = ::close(::creat(probe.c_str(), 0600)) == 0;
  const bool holds = made && SetAttribute(probe, "user.probe", "1") &&
                     SetAcl(probe, kAclBeyondTheGroup);
  ::unlink(probe.c_str());
  return holds;
}
