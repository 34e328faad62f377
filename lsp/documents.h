// The texts of the open documents, by URI, as the editor holds them, kept
// by the notifications of full text synchronisation.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lsp {

class OpenDocuments {
 public:
  // Each takes the params of its notification (the text is moved out of
  // them) and returns an empty string when it applied them, else why not.
  std::string Open(nlohmann::json& params);
  // A change the document cannot take (a range: the server announced full
  // text only) forgets it, so that no edit is ever computed on a text the
  // editor does not hold.
  std::string Change(nlohmann::json& params);
  std::string Close(const nlohmann::json& params);

  // The document's text, or null when it is not open.
  const std::string* Find(std::string_view uri) const;

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace lsp
