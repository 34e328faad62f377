#include "lsp/uri.h"

#include <gtest/gtest.h>

namespace lsp {
namespace {

struct UriCase {
  const char* uri;
  const char* path;  // empty: no local path
};

TEST(PathOfFileUriTest, LocalFileUrisGiveTheirDecodedPathAndOthersNone) {
  const UriCase kCases[] = {
      {"file:///home/u/A.PAS", "/home/u/A.PAS"},
      {"file://localhost/home/u/A.PAS", "/home/u/A.PAS"},
      {"FILE://LocalHost/x", "/x"},
      {"file:/x/y", "/x/y"},
      {"file:///", "/"},
      {"file:///a%20b/%C3%A4.pas", "/a b/\xC3\xA4.pas"},
      {"file:///a%2fb%2F", "/a/b/"},
      {"file:///a%25b", "/a%b"},
      {"file:///a?query#fragment", "/a"},
      {"file:///a#b?c", "/a"},
      {"file://server/share/x", ""},
      {"file://localhost.example/x", ""},
      {"file://", ""},
      {"file:relative/x", ""},
      {"untitled:Untitled-1", ""},
      {"https://localhost/x", ""},
      {"file:///a%2", ""},
      {"file:///a%", ""},
      {"file:///a%zzb", ""},
      {"file:///a%00b", ""},
  };
  for (const UriCase& c : kCases) {
    EXPECT_EQ(PathOfFileUri(c.uri), c.path) << c.uri;
  }
}

}  // namespace
}  // namespace lsp
