#include "lsp/message_json.h"

#include <cstddef>
#include <iterator>

namespace lsp {
namespace {

using nlohmann::json;

// Walks the body for the parser and tells how far it has read: when the
// parser reports a value, the bytes read end with that value's, and after a
// number with the one byte that told the parser the number had ended.
class ReadingPoint {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  ReadingPoint(const char* at, const char** reached)
      : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  ReadingPoint& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  ReadingPoint operator++(int) {
    ReadingPoint before = *this;
    ++*this;
    return before;
  }
  bool operator==(const ReadingPoint& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** reached_;
};

// The value within the bytes read from the end of the "id" key up to the
// report of its value: blanks and the colon before it, and after a number
// the blank, comma or brace that ended it, none of which ends a number or a
// string.
std::string_view ValueIn(std::string_view read) {
  const std::size_t first = read.find_first_not_of(" \t\r\n:");
  if (first == read.npos) return {};
  const std::size_t last = read.find_last_not_of(" \t\r\n,}");
  return read.substr(first, last + 1 - first);
}

}  // namespace

MessageJson ParseMessageJson(std::string_view body) {
  const char* reached = body.data();
  const char* key_end = nullptr;  // behind the top-level "id" key, if last
  MessageJson parsed;
  // Depth 1 holds the members of the top-level value; only a number or a
  // string is reported as a value of depth 1 right behind its key.
  const json::parser_callback_t note_id =
      [&](int depth, json::parse_event_t event, json& value) {
        if (depth != 1) return true;
        if (event == json::parse_event_t::value && key_end != nullptr) {
          parsed.id_text =
              value.is_number() || value.is_string()
                  ? std::string(ValueIn(std::string_view(
                        key_end, static_cast<std::size_t>(reached - key_end))))
                  : std::string();
        }
        key_end = event == json::parse_event_t::key && value == "id" ? reached
                                                                     : nullptr;
        return true;
      };
  parsed.value =
      json::parse(ReadingPoint(body.data(), &reached),
                  ReadingPoint(body.data() + body.size(), &reached), note_id,
                  /*allow_exceptions=*/false);
  if (!parsed.value.is_object()) parsed.id_text.clear();
  return parsed;
}

}  // namespace lsp
