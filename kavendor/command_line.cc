#include "kavendor/command_line.h"

#include <map>
#include <optional>
#include <string>

#include "startup/command_line.h"

namespace kavendor {

namespace {

constexpr std::string_view kProgram = "kavendor";

struct Parser {
  CommandLine line;
  startup::CommonArguments& common = line.common;
  bool formatter_option = false;  // a setting that needs a formatter mode
  // Each setting given, by name, with the value it was given: the same
  // setting twice must agree, since either value would be a guess.
  std::map<std::string, std::string, std::less<>> given;

  // Records that arg gave setting name the value value; false when it had
  // been given another value.
  bool Give(std::string_view name, std::string value, std::string_view arg) {
    formatter_option = true;
    const auto [at, first] = given.try_emplace(std::string(name), value);
    if (first || at->second == value) return true;
    common.Refuse(std::string(name) +
                  " given twice with different values: " + std::string(arg));
    return false;
  }

  void SetMode(Action mode, std::string_view arg) {
    if (line.action != Action::kMenu && line.action != mode) {
      common.Refuse("only one of --stdout, --check and --in-place: " +
                    std::string(arg));
    }
    line.action = mode;
  }

  void CaseOption(std::string_view arg, std::string_view value) {
    // Lower case as in the menu, where n, g, k and u work too.
    const char mode = value.size() == 1 && value[0] >= 'a' && value[0] <= 'z'
                          ? static_cast<char>(value[0] - 0x20)
                      : value.empty() ? '\0'
                                      : value[0];
    const std::optional<CaseMode> case_mode = CaseModeOfKey(mode);
    if (value.size() != 1 || !case_mode) {
      common.Refuse("--case takes N, G, K or U: " + std::string(arg));
    } else if (Give("--case", std::string(1, mode), arg)) {
      line.options.case_mode = *case_mode;
    }
  }

  bool Option(std::string_view arg) {
    std::string_view value;
    if (arg == "--stdout") {
      SetMode(Action::kStdout, arg);
    } else if (arg == "--check") {
      SetMode(Action::kCheck, arg);
    } else if (arg == "--in-place") {
      SetMode(Action::kInPlace, arg);
    } else if (startup::TakeValue(arg, "--case=", value)) {
      CaseOption(arg, value);
    } else if (arg == "--no-indent") {
      if (Give("--indent", "off", arg)) line.options.indent = false;
    } else if (arg == "--compact") {
      if (Give("--compact", "on", arg)) line.options.compact = true;
    } else if (arg == "--umlauts") {
      if (Give("--umlauts", "on", arg)) line.options.umlauts = true;
    } else if (startup::TakeValue(arg, "--keys=", value)) {
      if (value.empty()) common.Refuse("--keys needs a file name");
      if (Give("--keys", std::string(value), arg)) {
        line.options.keys_file = std::string(value);
      }
    } else {
      return false;
    }
    return true;
  }

  // What the options read ask together.
  void Finish() {
    const bool formatter = line.action != Action::kMenu;
    line.options.files = common.names;
    if (!line.options.files.empty() && !formatter) {
      common.Refuse("a file name needs --stdout, --check or --in-place: " +
                    line.options.files.front());
    }
    if (line.action == Action::kCheck || line.action == Action::kInPlace) {
      for (const std::string& file : line.options.files) {
        if (file == "-") common.Refuse("standard input (-) only with --stdout");
      }
    }
    if (formatter_option && !formatter) {
      common.Refuse("settings need --stdout, --check or --in-place");
    }
    line.answer = startup::AnswerOf(common);
  }
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  Parser p;
  startup::ReadArguments(args, p.common,
                         [&p](std::string_view arg, startup::Arguments&) {
                           return p.Option(arg);
                         });
  p.Finish();
  return p.line;
}

std::string UsageText() {
  return "Usage: kavendor [-h | --help | --version]\n"
         "       kavendor --stdout   [SETTINGS] [FILE...]\n"
         "       kavendor --check    [SETTINGS] [FILE...]\n"
         "       kavendor --in-place [SETTINGS] [FILE...]\n"
         "Without arguments: the menu; S rewrites every *.INC and *.PAS file\n"
         "of the current directory.\n"
         "  --stdout     each file's new text to standard output (no FILE or\n"
         "               -: standard input); nothing on disk changes\n"
         "  --check      name each file whose text would change; status 1 if\n"
         "               any would (no FILE: the directory's files, as a run)\n"
         "  --in-place   rewrite the files as a run does (no FILE: the\n"
         "               directory's files), one line a file\n"
         "SETTINGS, as in the menu:\n"
         "  --case=N|G|K|U  first letter upper (default), upper, lower,\n"
         "                  unchanged\n"
         "  --no-indent     keep the indentation\n"
         "  --compact       squeeze out unneeded blanks\n"
         "  --umlauts       convert the CPC umlaut substitutes in strings\n"
         "  --keys=FILE     the keyword file (default: TP.KEY, else\n"
         "                  C:\\tp\\daten\\tp.key); never written back\n"
         "Exit status: 0 done, 1 --check found files to change, 2 usage,\n"
         "otherwise the DOS error number of the failure.  See kavendor(1).\n";
}

int GiveAnswer(const CommandLine& line) {
  return startup::GiveAnswer(line.answer, kProgram, line.common, UsageText());
}

}  // namespace kavendor
