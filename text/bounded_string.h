// Bounded strings with Pascal semantics: a length byte and up to N bytes of
// code page 437 text.  Assigning a longer value cuts it to N.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

template <std::size_t N>
class BoundedString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");

 public:
  BoundedString() = default;
  BoundedString(std::string_view s) { assign(s); }  // NOLINT: cut on assignment
  BoundedString(const char* s)
      : BoundedString(std::string_view(s)) {}  // NOLINT
  BoundedString(const std::string& s)
      : BoundedString(std::string_view(s)) {}  // NOLINT

  BoundedString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  BoundedString& operator=(const char* s) {
    return *this = std::string_view(s);
  }
  BoundedString& operator=(const std::string& s) {
    return *this = std::string_view(s);
  }

  void assign(std::string_view s) {
    len_ = static_cast<std::uint8_t>(std::min(s.size(), N));
    std::copy_n(s.data(), len_, data_.data());
  }

  std::size_t length() const { return len_; }
  bool empty() const { return len_ == 0; }

  std::string_view view() const { return {data_.data(), len_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }

  friend bool operator==(const BoundedString& a, const BoundedString& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const BoundedString& a, std::string_view b) {
    return a.view() == b;
  }
  // Byte order on unsigned codes, the shorter first where one is a prefix of
  // the other.
  friend std::strong_ordering operator<=>(const BoundedString& a,
                                          const BoundedString& b) {
    return CompareBytes(a.view(), b.view());
  }

  static std::strong_ordering CompareBytes(std::string_view a,
                                           std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const auto ca = static_cast<unsigned char>(a[i]);
      const auto cb = static_cast<unsigned char>(b[i]);
      if (ca != cb) return ca <=> cb;
    }
    return a.size() <=> b.size();
  }

 private:
  std::uint8_t len_ = 0;
  std::array<char, N> data_{};
};

constexpr std::size_t kWordLength = 21;

using WordString =
    BoundedString<kWordLength>;          // dictionary entries, keyword tables
using Filename = BoundedString<12>;      // an 8.3 file name
using Str40 = BoundedString<40>;         // texts of the menu routines
using OutputString = BoundedString<40>;  // what DeleteBlanks cuts to
using Str80 = BoundedString<80>;         // directories

}  // namespace text
