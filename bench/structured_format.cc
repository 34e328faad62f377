// The structured style on one source, for trying it and for the fidelity
// benchmark before the command line knows it:
//   structured_format [--indent-width=N] [--begin=aligned|indented]
//                     [--indent-with=spaces|tabs] [--case=U|K|G|N] [--all]
//                     [--keep-indent] [--keys=FILE] < IN > OUT
// --all respells every word as the classic rules do, --keep-indent leaves
// the leading whitespace as it is.  The keyword file is read, never written.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "dictionary/key_index.h"
#include "keyword_file/keyword_file.h"
#include "structured/structured_style.h"

namespace {

int Usage(std::string_view arg) {
  std::cerr << "structured_format: unknown option " << arg << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  structured::StyleSettings settings;
  std::string keys;
  for (int a = 1; a < argc; ++a) {
    const std::string_view arg = argv[a];
    const auto value = [&](std::string_view name) -> std::string_view {
      return arg.substr(0, name.size()) == name ? arg.substr(name.size())
                                                : std::string_view();
    };
    if (const auto v = value("--indent-width="); !v.empty()) {
      settings.indent_width = std::stoi(std::string(v));
      if (settings.indent_width < 1 || settings.indent_width > 8)
        return Usage(arg);
    } else if (arg == "--begin=aligned") {
      settings.begin = structured::BeginPlacement::kAligned;
    } else if (arg == "--begin=indented") {
      settings.begin = structured::BeginPlacement::kIndented;
    } else if (arg == "--indent-with=spaces") {
      settings.indent_with = structured::IndentChars::kSpaces;
    } else if (arg == "--indent-with=tabs") {
      settings.indent_with = structured::IndentChars::kTabs;
    } else if (const auto c = value("--case=");
               c.size() == 1 && engine::CaseModeOfKey(c[0])) {
      settings.case_mode = *engine::CaseModeOfKey(c[0]);
    } else if (arg == "--all") {
      settings.respell_all = true;
    } else if (arg == "--keep-indent") {
      settings.reindent = false;
    } else if (const auto k = value("--keys="); !k.empty()) {
      keys = std::string(k);
    } else {
      return Usage(arg);
    }
  }
  dictionary::Dictionary dictionary(800);
  std::unique_ptr<dictionary::KeyIndex> index;
  if (!keys.empty()) {
    const keyword_file::KeysLoaded load =
        keyword_file::LoadKeysWithoutWriteBack(dictionary, keys);
    if (load.result != keyword_file::LoadResult::kRead) {
      std::cerr << "structured_format: cannot read " << keys << "\n";
      return 1;
    }
    index = std::make_unique<dictionary::KeyIndex>(dictionary);
  }
  std::string text;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
    text.append(buffer, n);
  const std::string out =
      structured::FormatStructured(text, settings, index.get());
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}
