/*
 * Turns values between their forms: option text and parsed settings file values are checked and
 * stored as typed values, and typed values are written back as TOML. A reader that refuses a value
 * returns a Problem, or false with a refusal line, and the scalar kinds then leave the target as
 * it was. Writers keep two results apart: none for a value that TOML cannot hold, and an empty
 * string for no value at all.
 */
#include "settings/setting_kinds.h"

#include <filesystem>

#include "dos/files.h"
#include "runtime/errors.h"
#include "settings/exclude_glob.h"
#include "text/utf8.h"

namespace settings {

namespace {

const std::string* StringOf(const FileValue& value) {
  return std::get_if<std::string>(&value.value);
}

// Adds quotes but escapes nothing, which does for messages and the case letter. Values that may
// hold quotes, backslashes or control bytes go through TomlString.
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

char LetterOf(engine::CaseMode mode) {
  switch (mode) {
    case engine::CaseMode::kUnchanged:
      return 'U';
    case engine::CaseMode::kLower:
      return 'K';
    case engine::CaseMode::kUpper:
      return 'G';
    case engine::CaseMode::kCapitalized:
      return 'N';
  }
  // A mode outside the cases above is written as U.
  return 'U';
}

// Whether a DOS path begins with a drive ("C:").
bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') ||
          (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::optional<std::string> TomlString(std::string_view text) {
  utf8::Validator utf8;
  utf8.Feed(text);
  // Checked for the whole text first, so the loop can copy bytes from 0x80 up one at a time
  // without looking at sequences.
  if (!utf8.Valid()) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (u < 0x20 || u == 0x7F) {
      quoted += "\\u00";
      quoted += kHex[u >> 4];
      quoted += kHex[u & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::optional<Problem> Switch::Read(const FileValue& value,
                                    std::string_view key, const std::string&,
                                    bool& into) {
  // Null for any other type, so 1 or "true" in quotes is refused.
  const bool* on = std::get_if<bool>(&value.value);
  if (on == nullptr)
    return Problem{std::string(key) + " must be true or false"};
  into = *on;
  return std::nullopt;
}

std::optional<std::string> Switch::Written(bool value) {
  return value ? "true" : "false";
}

bool CaseLetter::FromText(std::string_view option, std::string_view arg,
                          std::string_view text, engine::CaseMode& into,
                          std::string& refusal) {
  // Lower case as in the menu, where n, g, k and u work too.
  const char letter = text.size() != 1 ? '\0'
                      : text[0] >= 'a' && text[0] <= 'z'
                          ? static_cast<char>(text[0] - 0x20)
                          : text[0];
  // An empty or longer text comes here as '\0', so the refusal relies on that being no mode's key.
  // An n, 0x6E, comes as N, 0x4E.
  const std::optional<engine::CaseMode> mode = engine::CaseModeOfKey(letter);
  if (!mode) {
    refusal = std::string(option) + " takes N, G, K or U: " + std::string(arg);
    return false;
  }
  into = *mode;
  return true;
}

std::optional<Problem> CaseLetter::Read(const FileValue& value,
                                        std::string_view key,
                                        const std::string&,
                                        engine::CaseMode& into) {
  const std::string* text = StringOf(value);
  // The letter is passed as it stands, without the change to upper case that FromText makes.
  const std::optional<engine::CaseMode> mode =
      text != nullptr && text->size() == 1 ? engine::CaseModeOfKey((*text)[0])
                                           : std::nullopt;
  if (!mode) {
    return Problem{std::string(key) + " must be \"U\", \"N\", \"G\" or \"K\""};
  }
  into = *mode;
  return std::nullopt;
}

std::optional<std::string> CaseLetter::Written(engine::CaseMode value) {
  return Quoted(std::string(1, LetterOf(value)));
}

bool KeywordFile::FromText(std::string_view option, std::string_view,
                           std::string_view text, std::string& into,
                           std::string& refusal) {
  if (text.empty()) {
    refusal = std::string(option) + " needs a value";
    return false;
  }
  // Kept as typed; only Written makes it absolute.
  into = std::string(text);
  return true;
}

std::optional<Problem> KeywordFile::Read(const FileValue& value,
                                         std::string_view key,
                                         const std::string& directory,
                                         std::string& into) {
  const std::string* text = StringOf(value);
  if (text == nullptr || text->empty() ||
      text->find('\0') != std::string::npos) {
    return Problem{std::string(key) + " must be a file name in quotes"};
  }
  into = (std::filesystem::path(directory) / *text).string();
  return std::nullopt;
}

std::optional<std::string> KeywordFile::Written(const std::string& value) {
  // Empty, not none: none would make ConfigTextOf report the key as unwritable.
  if (value.empty()) return "";
  // Found as the keyword load finds it, whatever the case of its letters;
  // a name that leads nowhere is still taken from the current directory.
  std::string path;
  if (dos::ResolvePath(value, path) != runtime::kOk) {
    // A path with a drive is left alone, since on a POSIX system std::filesystem takes C: for an
    // ordinary relative name and would put the current directory before it.
    path = HasDrive(value) ? value : std::filesystem::absolute(value).string();
  }
  return TomlString(path);
}

std::optional<Problem> GlobList::Read(const FileValue& value,
                                      std::string_view key, const std::string&,
                                      Value& into) {
  const auto* list = std::get_if<std::vector<FileValue>>(&value.value);
  if (list == nullptr) {
    return Problem{std::string(key) + " must be a list of globs in quotes"};
  }
  // Globs are added to what into already holds, so it must come in empty to end up with this list
  // alone. Those before a refused element have been added by the time the Problem is returned.
  for (const FileValue& element : *list) {
    const std::string* glob = StringOf(element);
    if (glob == nullptr || glob->empty()) {
      return Problem{
          std::string(key) + " must hold globs in quotes, none empty",
          element.line};
    }
    // The split into names would drop the leading /, and /old would then match just as old does.
    if (glob->front() == '/') {
      return Problem{std::string(key) + " glob " + Quoted(*glob) +
                         " must be relative to the settings file's directory",
                     element.line};
    }
    // Matching does not check a glob's form again, so a faulty one has to be stopped here, where
    // its line is known.
    if (const std::string never = GlobProblem(*glob); !never.empty()) {
      return Problem{std::string(key) + " glob " + Quoted(*glob) +
                         " can never match: " + never,
                     element.line};
    }
    into.push_back(*glob);
  }
  return std::nullopt;
}

std::optional<std::string> GlobList::Written(const Value& value) {
  std::string list = "[";
  for (const std::string& glob : value) {
    const std::optional<std::string> quoted = TomlString(glob);
    if (!quoted) return std::nullopt;
    // A size above 1 means that a glob already follows the bracket. An empty list gives [], which
    // is a value to write and not the empty string that stands for none.
    if (list.size() > 1) list += ", ";
    list += *quoted;
  }
  return list + "]";
}

}  // namespace settings
