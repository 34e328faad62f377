#include "kavendor/command_line.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "kavendor/dictionary_capacity.h"
#include "project/line_ranges.h"
#include "settings/settings_options.h"
#include "settings/style_rules.h"

namespace kavendor {

namespace {

constexpr std::string_view kProgram = "kavendor";
constexpr std::string_view kModes = "--stdout, --check, --diff or --in-place";

using formatter::Mode;

struct Parser {
  CommandLine line;
  startup::CommonArguments& common = line.common;
  std::optional<Mode> mode;
  bool language_server = false;   // --lsp
  bool print_config = false;      // --print-config
  bool formatter_option = false;  // an option that needs a formatter mode
  // Each option given, by name, with the value it was given: the same
  // option twice must agree, since either value would be a guess.
  std::map<std::string, std::string, std::less<>> given;

  formatter::Options& options() { return line.options; }

  // Records that arg gave option name the value value; false when it had
  // been given another value.
  bool Give(std::string_view name, std::string value, std::string_view arg) {
    formatter_option = true;
    const auto [at, first] = given.try_emplace(std::string(name), value);
    if (first || at->second == value) return true;
    common.Refuse(std::string(name) +
                  " given twice with different values: " + std::string(arg));
    return false;
  }

  void SetMode(Mode m, std::string_view arg) {
    if (mode && *mode != m) {
      common.Refuse("only one of " + std::string(kModes) + ": " +
                    std::string(arg));
    }
    mode = m;
  }

  bool Value(std::string_view arg, std::string_view option, std::string& into) {
    std::string_view value;
    if (!startup::TakeValue(arg, option, value)) return false;
    if (value.empty()) {
      common.Refuse(std::string(option.substr(0, option.size() - 1)) +
                    " needs a value");
    } else if (Give(option.substr(0, option.size() - 1), std::string(value),
                    arg)) {
      into = std::string(value);
    }
    return true;
  }

  void LinesOption(std::string_view arg, std::string_view value) {
    formatter_option = true;
    const project::ParsedLineRange parsed = project::ParseLineRange(value);
    if (!parsed.error.empty()) {
      common.Refuse(parsed.error + ": " + std::string(arg));
    } else {
      options().lines.push_back(parsed.range);
    }
  }

  void ColourOption(std::string_view arg, std::string_view value) {
    formatter_option = true;
    using project::ColourChoice;
    const std::pair<std::string_view, ColourChoice> kChoices[] = {
        {"auto", ColourChoice::kAuto},
        {"always", ColourChoice::kAlways},
        {"never", ColourChoice::kNever}};
    for (const auto& [name, choice] : kChoices) {
      if (value == name) {
        if (Give("--color", std::string(value), arg)) options().colour = choice;
        return;
      }
    }
    common.Refuse("--color takes auto, always or never: " + std::string(arg));
  }

  void Verbosity(formatter::Verbosity v, std::string_view arg) {
    if (Give("verbosity", v == formatter::Verbosity::kQuiet ? "q" : "v", arg)) {
      options().verbosity = v;
    }
  }

  void PrintConfigOption(std::string_view arg, std::string_view value) {
    print_config = true;
    if (arg != "--print-config" && value.empty()) {
      common.Refuse("--print-config= needs a file or directory");
    }
    const std::string of = arg == "--print-config" ? "" : std::string(value);
    if (Give("--print-config", of, arg)) options().print_config_for = of;
  }

  // --no-ignore: respect_gitignore off, a setting that only kavendor's walk
  // heeds and so the one of its settings without an option of its own.
  void NoIgnore() {
    formatter_option = true;
    constexpr std::size_t kIndex = settings::SettingIndex("respect_gitignore");
    settings::GivenSettings& given = options().settings.given;
    std::get<kIndex>(settings::kSettings).Of(given.values) = false;
    given.origins[kIndex] = {settings::Origin::Place::kCommandLine, ""};
  }

  // An option of the settings, read as every program that formats reads
  // them.
  bool SettingsOption(std::string_view arg) {
    std::string refusal;
    if (!settings::ReadSettingsOption(arg, options().settings, refusal)) {
      return false;
    }
    formatter_option = true;
    if (!refusal.empty()) common.Refuse(refusal);
    return true;
  }

  bool Option(std::string_view arg) {
    std::string_view value;
    if (SettingsOption(arg)) {
    } else if (arg == "--stdout") {
      SetMode(Mode::kStdout, arg);
    } else if (arg == "--check") {
      SetMode(Mode::kCheck, arg);
    } else if (arg == "--diff") {
      SetMode(Mode::kDiff, arg);
    } else if (arg == "--in-place") {
      SetMode(Mode::kInPlace, arg);
    } else if (arg == "--no-ignore") {
      NoIgnore();
    } else if (arg == "--force") {
      formatter_option = true;
      options().force = true;
    } else if (startup::TakeValue(arg, "--color=", value)) {
      ColourOption(arg, value);
    } else if (arg == "--lsp") {
      language_server = true;
    } else if (arg == "--print-config" ||
               startup::TakeValue(arg, "--print-config=", value)) {
      PrintConfigOption(arg, value);
    } else if (arg == "--script") {
      line.script = true;
    } else if (Value(arg, "--stdin-filename=", options().stdin_name)) {
    } else if (startup::TakeValue(arg, "--lines=", value)) {
      LinesOption(arg, value);
    } else if (arg == "--changed" ||
               startup::TakeValue(arg, "--changed=", value)) {
      const std::string revision =
          arg == "--changed" ? "HEAD" : std::string(value);
      if (revision.empty()) common.Refuse("--changed= needs a revision");
      if (Give("--changed", revision, arg)) options().changed_since = revision;
    } else if (arg == "-v" || arg == "--verbose") {
      Verbosity(formatter::Verbosity::kVerbose, arg);
    } else if (arg == "-q" || arg == "--quiet") {
      Verbosity(formatter::Verbosity::kQuiet, arg);
    } else {
      return false;
    }
    return true;
  }

  // What the options read ask together.
  void Finish(bool input_is_terminal) {
    std::vector<std::string>& names = options().names;
    names = common.names;
    const std::string conflict =
        settings::StyleConflictOf(options().settings.given);
    if (!conflict.empty()) common.Refuse(conflict);
    if (print_config) {
      FinishPrintConfig();
    } else if (language_server) {
      FinishLanguageServer();
    } else if (!mode) {
      if (!names.empty()) {
        common.Refuse("a file name needs " + std::string(kModes) + ": " +
                      names.front());
      } else if (formatter_option) {
        common.Refuse("settings need " + std::string(kModes));
      } else if (!line.script && !input_is_terminal && given.empty() &&
                 !common.help && !common.version) {
        // No terminal and no arguments: a filter, as formatters are, never
        // a run over the directory.
        mode = Mode::kStdout;
      }
    }
    if (mode && !language_server && !print_config) FinishFormatter();
    line.answer = startup::AnswerOf(common);
  }

  // --lsp takes the settings alone: the editor names the documents and the
  // lines, and the protocol carries the answers.
  void FinishLanguageServer() {
    if (mode) {
      common.Refuse("--lsp is a mode of its own, not one with " +
                    std::string(kModes));
    }
    if (!common.names.empty()) {
      common.Refuse(
          "--lsp takes no file names, the editor gives the "
          "documents: " +
          common.names.front());
    }
    SettingsOnly("--lsp", " (the editor gives the range)");
    line.action = Action::kLanguageServer;
  }

  // Refuses for action what is no setting: --script and the options of the
  // formatter's files; lines_note follows the refusal of --lines.
  void SettingsOnly(std::string_view action, std::string_view lines_note) {
    const std::string takes =
        std::string(action) + " takes settings only, not ";
    if (line.script) {
      common.Refuse("--script is the menu's, not " + std::string(action) +
                    "'s");
    }
    const std::pair<const char*, const char*> kNotSettings[] = {
        {"--stdin-filename", "--stdin-filename"},
        {"--changed", "--changed"},
        {"--color", "--color"},
        {"verbosity", "-v or -q"}};
    for (const auto& [option, shown] : kNotSettings) {
      if (given.contains(option)) common.Refuse(takes + shown);
    }
    if (options().force) common.Refuse(takes + "--force");
    if (!options().lines.empty()) {
      common.Refuse(takes + "--lines" + std::string(lines_note));
    }
  }

  // --print-config takes the settings alone, and the file or directory
  // they are for in its value.
  void FinishPrintConfig() {
    if (mode || language_server) {
      common.Refuse(
          "--print-config is an action of its own, not one with "
          "--lsp, --stdout, --check, --diff or --in-place");
    }
    if (!common.names.empty()) {
      common.Refuse(
          "--print-config takes no file names (--print-config=FILE "
          "names one): " +
          common.names.front());
    }
    SettingsOnly("--print-config", "");
    line.action = Action::kPrintConfig;
  }

  void FinishFormatter() {
    std::vector<std::string>& names = options().names;
    if (line.script)
      common.Refuse("--script is the menu's, not " + std::string(kModes) +
                    "'s");
    // An editor that names the file it sends on standard input means that
    // text, in every mode, not the directory's files.
    const bool stdin_named = !options().stdin_name.empty();
    if (names.empty() && (*mode == Mode::kStdout || stdin_named)) {
      names.emplace_back("-");
    } else if (stdin_named &&
               std::find(names.begin(), names.end(), "-") == names.end()) {
      common.Refuse(
          "--stdin-filename names standard input (-), which is "
          "not read here");
    }
    for (const std::string& name : names) {
      if (name == "-" && *mode == Mode::kInPlace) {
        common.Refuse("standard input (-) cannot be rewritten in place");
      }
    }
    if (!options().lines.empty()) {
      if (names.size() != 1) {
        common.Refuse("--lines needs one file, or standard input (-)");
      }
      if (options().changed_since) {
        common.Refuse("--lines and --changed choose the lines each");
      }
    }
    if (options().changed_since) {
      for (const std::string& name : names) {
        if (name == "-")
          common.Refuse("--changed needs files, not standard input (-)");
      }
    }
    line.action = Action::kFormatter;
    options().mode = *mode;
  }
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args,
                             bool input_is_terminal) {
  Parser p;
  p.options().dictionary_capacity = kKavendorMaximum;
  startup::ReadArguments(args, p.common,
                         [&p](std::string_view arg, startup::Arguments&) {
                           return p.Option(arg);
                         });
  p.Finish(input_is_terminal);
  return p.line;
}

std::string UsageText() {
  return "Usage: kavendor [-h | --help | --version]\n"
         "       kavendor [--script]\n"
         "       kavendor --stdout   [SETTINGS] [FILE | DIR | -]...\n"
         "       kavendor --check    [SETTINGS] [-q | -v] [FILE | DIR]...\n"
         "       kavendor --diff     [SETTINGS] [-v] [FILE | DIR | -]...\n"
         "       kavendor --in-place [SETTINGS] [-v] [FILE | DIR]...\n"
         "       kavendor --lsp      [SETTINGS]\n"
         "       kavendor --print-config[=FILE] [SETTINGS]\n"
         "Without arguments: the menu; S rewrites every *.INC and *.PAS file\n"
         "of the current directory.  Without a terminal: standard input\n"
         "formatted to standard output (--script: the menu, its keys read\n"
         "from standard input).\n"
         "  --stdout     each file's new text to standard output (no FILE:\n"
         "               standard input); nothing on disk changes\n"
         "  --check      name each file whose text would change; status 1 if\n"
         "               any would\n"
         "  --diff       a unified diff of each file that would change, for\n"
         "               patch -p0; status 1 if any would\n"
         "  --in-place   rewrite the files through TEMP.PAS beside each\n"
         "  --lsp        the Language Server Protocol on standard input and\n"
         "               output, for editors: each document formatted as\n"
         "               --stdout formats its file; SETTINGS from --style to\n"
         "               --no-config\n"
         "  --print-config[=FILE]\n"
         "               the settings FILE (default: the current directory) is\n"
         "               formatted with, as a kavendor.toml, each with its source\n"
         "  DIR          walked: its .pas .pp .p .inc .lpr .dpr .dpk files,\n"
         "               but what git ignores\n"
         "  no FILE      the current directory, walked\n" +
         settings::SettingsUsage(true) +
         "  --no-ignore            walk what git ignores too\n"
         "  --stdin-filename=PATH  the name standard input stands for\n"
         "  --lines=FIRST:LAST     only these lines may change (repeatable)\n"
         "  --changed[=REV]        only the lines changed since REV (HEAD)\n"
         "  --force                format a binary file named too\n"
         "  --color=WHEN           colour the diff: auto (on a terminal),\n"
         "                         always or never\n"
         "  -v, --verbose  on standard error, a line for each file formatted\n"
         "                 and how many files there were of each kind\n"
         "  -q, --quiet    no names; the status tells\n"
         "A binary file (a NUL byte in its first 8000 bytes) is passed over.\n"
         "Exit status: 0 done, 1 --check or --diff found files to change,\n"
         "2 usage, a file that is not there or a bad settings file,\n"
         "otherwise the DOS error number of the first failure.\n"
         "See kavendor(1).\n";
}

int GiveAnswer(const CommandLine& line) {
  return startup::GiveAnswer(line.answer, kProgram, line.common, UsageText());
}

}  // namespace kavendor
