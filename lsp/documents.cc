#include "lsp/documents.h"

#include <utility>

#include "lsp/params.h"

namespace lsp {

using nlohmann::json;

namespace {

const std::string* UriOf(const json& params) {
  const json* document = Member(params, "textDocument");
  return document == nullptr ? nullptr : StringMember(*document, "uri");
}

// The text of a change that replaces the whole document, or null.
std::string* FullText(json& change) {
  json* text = Member(change, "text");
  if (text == nullptr || !text->is_string() || change.contains("range")) {
    return nullptr;
  }
  return &text->get_ref<std::string&>();
}

}  // namespace

std::string OpenDocuments::Open(json& params) {
  const std::string* uri = UriOf(params);
  json* document = Member(params, "textDocument");
  json* text = document == nullptr ? nullptr : Member(*document, "text");
  if (uri == nullptr || text == nullptr || !text->is_string()) {
    return "didOpen needs textDocument.uri and textDocument.text";
  }
  texts_.insert_or_assign(*uri, std::move(text->get_ref<std::string&>()));
  return {};
}

std::string OpenDocuments::Change(json& params) {
  const std::string* uri = UriOf(params);
  if (uri == nullptr) return "didChange needs textDocument.uri";
  const auto open = texts_.find(*uri);
  if (open == texts_.end()) return "didChange of a document not open: " + *uri;
  json* changes = Member(params, "contentChanges");
  std::string* text = nullptr;
  bool all_full = changes != nullptr && changes->is_array();
  for (std::size_t i = 0; all_full && i < changes->size(); ++i) {
    text = FullText((*changes)[i]);
    all_full = text != nullptr;
  }
  if (!all_full) {
    texts_.erase(open);
    return "didChange without the whole text in each of contentChanges: " +
           *uri + " is forgotten until it is opened again";
  }
  if (text != nullptr) open->second = std::move(*text);
  return {};
}

std::string OpenDocuments::Close(const json& params) {
  const std::string* uri = UriOf(params);
  if (uri == nullptr) return "didClose needs textDocument.uri";
  if (texts_.erase(*uri) == 0) {
    return "didClose of a document not open: " + *uri;
  }
  return {};
}

const std::string* OpenDocuments::Find(std::string_view uri) const {
  const auto it = texts_.find(uri);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace lsp
