#include "startup/command_line.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#ifndef KAV_BUILD
#define KAV_BUILD "unknown"
#endif

namespace {

constexpr std::string_view kVersion = "4.01";

const char* Name(Program program) {
  return program == Program::kKavendor ? "kavendor" : "morandex";
}

bool TakeValue(std::string_view arg, std::string_view option,
               std::string_view& value) {
  if (arg.substr(0, option.size()) != option) return false;
  value = arg.substr(option.size());
  return true;
}

struct Parser {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool formatter_option = false;  // a setting that needs a formatter mode
  // Each setting given, by name, with the value it was given: the same
  // setting twice must agree, since either value would be a guess.
  std::map<std::string, std::string, std::less<>> given;

  void Refuse(std::string why) {
    if (line.error.empty()) line.error = std::move(why);
  }

  // Records that arg gave setting name the value value; false when it had
  // been given another value.
  bool Give(std::string_view name, std::string value, std::string_view arg) {
    formatter_option = true;
    const auto [at, first] = given.try_emplace(std::string(name), value);
    if (first || at->second == value) return true;
    Refuse(std::string(name) + " given twice with different values: " +
           std::string(arg));
    return false;
  }

  // The program's modes, for the refusal of two at once.
  std::string_view modes;

  void SetMode(Action mode, std::string_view arg) {
    if (line.action != Action::kMenu && line.action != mode) {
      Refuse("only one of " + std::string(modes) + ": " + std::string(arg));
    }
    line.action = mode;
  }

  // morandex: --pdf or --view, and -o with its value.
  bool output_next = false;
  std::optional<std::string> output;
  void Listing(std::string_view arg) {
    if (arg == "--pdf") {
      SetMode(Action::kPdf, arg);
    } else if (arg == "--view") {
      SetMode(Action::kView, arg);
    } else if (arg == "-o") {
      if (output) Refuse("-o only once");
      output_next = true;
    } else {
      Refuse("unknown option " + std::string(arg));
    }
  }

  // What morandex's --pdf and --view need: one listing, -o with a name and
  // only with --pdf.
  void CheckListing() {
    const std::vector<std::string>& files = line.options.files;
    if (output_next || (output && (output->empty() || *output == "-"))) {
      Refuse("-o needs the name of a file");
    } else if (output && line.action != Action::kPdf) {
      Refuse("-o needs --pdf");
    } else if (output) {
      line.pdf = *output;
    }
    if (line.action == Action::kMenu) {
      if (!files.empty()) {
        Refuse("a file name needs --pdf or --view: " + files.front());
      }
      return;
    }
    if (files.size() != 1) {
      Refuse("--pdf and --view take one listing (NAME.TXT)");
    } else if (files.front() == "-") {
      Refuse("--pdf and --view read a listing file, not standard input (-)");
    }
  }

  void Formatter(std::string_view arg) {
    std::string_view value;
    if (arg == "--stdout") {
      SetMode(Action::kStdout, arg);
    } else if (arg == "--check") {
      SetMode(Action::kCheck, arg);
    } else if (arg == "--in-place") {
      SetMode(Action::kInPlace, arg);
    } else if (TakeValue(arg, "--case=", value)) {
      // Lower case as in the menu, where n, g, k and u work too.
      const char mode = value.size() == 1 && value[0] >= 'a' && value[0] <= 'z'
                            ? static_cast<char>(value[0] - 0x20)
                            : value.empty() ? '\0' : value[0];
      const std::optional<CaseMode> case_mode = CaseModeOfKey(mode);
      if (value.size() != 1 || !case_mode) {
        Refuse("--case takes N, G, K or U: " + std::string(arg));
      } else if (Give("--case", std::string(1, mode), arg)) {
        line.options.case_mode = *case_mode;
      }
    } else if (arg == "--no-indent") {
      if (Give("--indent", "off", arg)) line.options.indent = false;
    } else if (arg == "--compact") {
      if (Give("--compact", "on", arg)) line.options.compact = true;
    } else if (arg == "--umlauts") {
      if (Give("--umlauts", "on", arg)) line.options.umlauts = true;
    } else if (TakeValue(arg, "--keys=", value)) {
      if (value.empty()) Refuse("--keys needs a file name");
      if (Give("--keys", std::string(value), arg)) {
        line.options.keys_file = std::string(value);
      }
    } else {
      Refuse("unknown option " + std::string(arg));
    }
  }
};

}  // namespace

CommandLine ParseCommandLine(Program program,
                             const std::vector<std::string_view>& args) {
  Parser p;
  p.modes = program == Program::kKavendor ? "--stdout, --check and --in-place"
                                          : "--pdf and --view";
  bool options_end = false;
  for (const std::string_view arg : args) {
    if (p.output_next) {
      p.output_next = false;
      p.output = std::string(arg);
    } else if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      p.line.options.files.emplace_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "-h" || arg == "--help") {
      p.help = true;
    } else if (arg == "--version") {
      p.version = true;
    } else if (program == Program::kKavendor) {
      p.Formatter(arg);
    } else {
      p.Listing(arg);
    }
  }
  const bool formatter = p.line.action != Action::kMenu;
  if (program == Program::kMorandex) {
    p.CheckListing();
  } else if (!p.line.options.files.empty() && !formatter) {
    p.Refuse("a file name needs --stdout, --check or --in-place: " +
             p.line.options.files.front());
  }
  if (p.line.action == Action::kCheck || p.line.action == Action::kInPlace) {
    for (const std::string& file : p.line.options.files) {
      if (file == "-") p.Refuse("standard input (-) only with --stdout");
    }
  }
  if (p.formatter_option && !formatter) {
    p.Refuse("settings need --stdout, --check or --in-place");
  }
  if (!p.line.error.empty()) {
    p.line.action = Action::kUsageError;
  } else if (p.help) {
    p.line.action = Action::kHelp;
  } else if (p.version) {
    p.line.action = Action::kVersion;
  }
  return p.line;
}

std::string UsageText(Program program) {
  if (program == Program::kMorandex) {
    return "Usage: morandex [-h | --help | --version]\n"
           "       morandex --pdf NAME.TXT [-o OUT.pdf]\n"
           "       morandex --view NAME.TXT\n"
           "Without arguments: the menu.  At S it asks for one source file,\n"
           "rewrites it in place and writes its numbered listing NAME.TXT.\n"
           "  --pdf    print the listing to NAME.pdf beside it (or OUT.pdf),\n"
           "           its pages as WordStar prints them; nothing else changes\n"
           "  --view   show the listing in the terminal through $PAGER\n"
           "           (default less -R); without a terminal, on standard\n"
           "           output\n"
           "Exit status: 0 done, 2 usage or no such listing, otherwise the\n"
           "DOS error number of the failure.  See morandex(1).\n";
  }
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

std::string VersionText(Program program) {
  return std::string(Name(program)) + " " + std::string(kVersion) +
         " (build " KAV_BUILD ")\n";
}

int AnswerCommandLine(Program program, const CommandLine& line) {
  switch (line.action) {
    case Action::kHelp:
      std::fputs(UsageText(program).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kVersion:
      std::fputs(VersionText(program).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    default:
      std::fprintf(stderr, "%s: %s\n%s", Name(program), line.error.c_str(),
                   UsageText(program).c_str());
      return kUsageStatus;
  }
}
