#include "morandex/command_line.h"

#include <optional>

#include "settings/settings_options.h"
#include "settings/style_rules.h"
#include "startup/command_line.h"

namespace morandex {

namespace {

constexpr std::string_view kProgram = "morandex";

struct Parser {
  CommandLine line;
  startup::CommonArguments& common = line.common;
  bool output_given = false;
  std::optional<std::string> output;
  bool paper_given = false;
  std::string first_setting;  // the first option of the settings given

  void SetMode(Action mode, std::string_view arg) {
    if (line.action != Action::kMenu && line.action != mode) {
      common.Refuse("only one of --pdf and --view: " + std::string(arg));
    }
    line.action = mode;
  }

  void PaperOption(std::string_view value) {
    if (paper_given) common.Refuse("--paper only once");
    paper_given = true;
    line.paper = wordstar::PaperNamed(value);
    if (!line.paper) {
      common.Refuse("--paper takes a4 or letter: " + std::string(value));
    }
  }

  // An option of the settings, read as every program that formats reads
  // them.
  bool SettingsOption(std::string_view arg) {
    std::string refusal;
    if (!settings::ReadSettingsOption(arg, line.settings, refusal)) {
      return false;
    }
    if (first_setting.empty()) first_setting = std::string(arg);
    if (!refusal.empty()) common.Refuse(refusal);
    return true;
  }

  bool Option(std::string_view arg, startup::Arguments& rest) {
    std::string_view value;
    if (SettingsOption(arg)) {
    } else if (arg == "--pdf") {
      SetMode(Action::kPdf, arg);
    } else if (arg == "--view") {
      SetMode(Action::kView, arg);
    } else if (arg == "--script") {
      line.script = true;
    } else if (startup::TakeValue(arg, "--paper=", value)) {
      PaperOption(value);
    } else if (arg == "-o") {
      if (output_given) common.Refuse("-o only once");
      output_given = true;
      if (!rest.Done()) output = std::string(rest.Next());
    } else {
      return false;
    }
    return true;
  }

  // What the options read ask together: for --pdf and --view one listing,
  // -o with a name and only with --pdf.
  void Finish() {
    const std::vector<std::string>& names = common.names;
    const std::string_view structured =
        settings::StructuredOptionGiven(line.settings.given);
    if (!structured.empty()) {
      common.Refuse(std::string(structured) +
                    " is kavendor's; morandex formats with the classic rules");
    }
    if (output_given && (!output || output->empty() || *output == "-")) {
      common.Refuse("-o needs the name of a file");
    } else if (output && line.action != Action::kPdf) {
      common.Refuse("-o needs --pdf");
    } else if (output) {
      line.pdf = *output;
    }
    if (paper_given && line.action != Action::kPdf) {
      common.Refuse("--paper needs --pdf");
    }
    if (line.script && line.action != Action::kMenu) {
      common.Refuse("--script is the menu's, not --pdf's or --view's");
    }
    if (line.action == Action::kMenu) {
      FinishFiles();
    } else if (!first_setting.empty()) {
      common.Refuse("--pdf and --view take no settings: " + first_setting);
    } else if (names.size() != 1) {
      common.Refuse("--pdf and --view take one listing (NAME.TXT)");
    } else if (names.front() == "-") {
      common.Refuse(
          "--pdf and --view read a listing file, not standard input (-)");
    } else {
      line.listing = names.front();
    }
    line.answer = startup::AnswerOf(common);
  }

  // Sources named without --pdf or --view: each rewritten and listed
  // without the menu, which neither the settings nor --script go with.
  void FinishFiles() {
    const std::vector<std::string>& names = common.names;
    if (names.empty()) {
      if (!first_setting.empty()) {
        common.Refuse("settings need a FILE to rewrite: " + first_setting);
      }
      return;
    }
    if (line.script) {
      common.Refuse(
          "--script is the menu's; a FILE is rewritten without "
          "it: " +
          names.front());
    }
    for (const std::string& name : names) {
      if (name == "-") {
        common.Refuse("standard input (-) cannot be rewritten in place");
      }
    }
    line.action = Action::kFiles;
    line.sources = names;
  }
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  Parser p;
  startup::ReadArguments(args, p.common,
                         [&p](std::string_view arg, startup::Arguments& rest) {
                           return p.Option(arg, rest);
                         });
  p.Finish();
  return p.line;
}

std::string UsageText() {
  return "Usage: morandex [-h | --help | --version]\n"
         "       morandex [--script]\n"
         "       morandex [SETTINGS] FILE...\n"
         "       morandex --pdf NAME.TXT [-o OUT.pdf] [--paper=a4|letter]\n"
         "       morandex --view NAME.TXT\n"
         "Without arguments: the menu.  At S it asks for one source file,\n"
         "rewrites it in place and writes its numbered listing NAME.TXT.\n"
         "  FILE     what S does, without the menu and with no terminal\n"
         "           needed: each FILE rewritten through TEMP.PAS beside it,\n"
         "           then its listing NAME.TXT written beside it\n"
         "  --script the menu's keys read from standard input, which need\n"
         "           be no terminal\n"
         "  --pdf    print the listing to NAME.pdf beside it (or OUT.pdf),\n"
         "           its pages as WordStar prints them; nothing else changes\n"
         "  --paper  the PDF's sheet, a4 or letter (default: the locale's\n"
         "           LC_PAPER where it is letter, else a4)\n"
         "  --view   show the listing in the terminal through $PAGER\n"
         "           (default less -R); without a terminal, on standard\n"
         "           output\n" +
         settings::SettingsUsage(false) +
         "Exit status: 0 done, 2 usage, a file or listing that is not there\n"
         "or a bad settings file, otherwise the DOS error number of the\n"
         "first failure.  See morandex(1).\n";
}

int GiveAnswer(const CommandLine& line) {
  return startup::GiveAnswer(line.answer, kProgram, line.common, UsageText());
}

}  // namespace morandex
