// Which settings go with which style: the command line's refusals, the
// refusal of a classic stage in force under the structured style with
// where each comes from, and the options a program of the classic rules
// alone refuses.
#include "settings/style_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_options.h"

namespace settings {
namespace {

// Builds the settings as a program would, one argument after the other into the same options. Each
// argument has to be recognised and accepted, or a case would test other settings than the ones it
// lists.
GivenSettings CommandLine(const std::vector<std::string>& args) {
  SettingsOptions options;
  for (const std::string& arg : args) {
    std::string refusal;
    EXPECT_TRUE(ReadSettingsOption(arg, options, refusal)) << arg;
    EXPECT_EQ(refusal, "") << arg;
  }
  return options.given;
}

TEST(StyleRules, TheCommandLineGivesNoStyleWithTheOthersSettings) {
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
  };
  // The cases cover both directions of the clash, --style before and after the other option, a
  // setting that goes with either style (--case), and a switch turned off, which asks for nothing.
  // With two structured settings given, only --respell is named.
  const Case cases[] = {
      {{"--style=classic", "--indent-width=auto"},
       "--indent-width is the structured style's and has no effect with "
       "--style=classic"},
      {{"--respell=all", "--style=classic", "--begin=aligned"},
       "--respell is the structured style's and has no effect with "
       "--style=classic"},
      {{"--style=classic", "--compact", "--case=G"}, ""},
      {{"--umlauts", "--style=structured"},
       "--umlauts is a stage of the classic rules, not of --style=structured"},
      {{"--style=structured", "--no-compact", "--indent-with=tabs"}, ""},
      // Without a style the settings file's decides, file by file.
      {{"--compact", "--begin=indented"}, ""},
  };
  for (const Case& c : cases) {
    // Names only the first argument, which several cases share; the refusal in a failure's output
    // tells them apart.
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(StyleConflictOf(CommandLine(c.args)), c.refusal);
  }
}

TEST(StyleRules, AClassicStageInForceUnderTheStructuredStyleIsRefused) {
  const std::string file = "/p/kavendor.toml";
  struct Case {
    std::string settings_file;  // its text; empty: none
    std::vector<std::string> args;
    std::string refusal;
  };
  // The stage and the style each come from the default, the file or the command line, and the way
  // out changes with them. A stage in the file can be answered in the file; a style given on the
  // command line leaves --no-compact as the advice. The cases without a refusal have the classic
  // style, or a stage that is off.
  const Case cases[] = {
      {"compact = true\n",
       {},
       file + ": compact = true is a stage of the classic rules, which the "
              "structured style (the default) has not: add style = "
              "\"classic\" there, or give --style=classic"},
      {"compact = true\nstyle = \"classic\"\n", {}, ""},
      {"compact = true\n", {"--style=classic"}, ""},
      {"compact = true\n", {"--no-compact"}, ""},
      {"compact = true\n",
       {"--style=structured"},
       file + ": compact = true is a stage of the classic rules, which the "
              "structured style (--style=structured) has not: give "
              "--no-compact with it"},
      {"style = \"structured\"\n",
       {"--umlauts"},
       "--umlauts is a stage of the classic rules, which the structured "
       "style (style = \"structured\" in " +
           file + ") has not: give --style=classic with it"},
      {"",
       {"--compact"},
       "--compact is a stage of the classic rules, which the structured "
       "style (the default) has not: give --style=classic with it"},
      {"umlauts = false\nindent_width = 3\n", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings_file);
    // The text is parsed directly, under the path that the refusals are expected to name.
    const SettingsFileResult parsed =
        ParseSettings(c.settings_file, file, "/p");
    // An assertion, not an expectation: after an error there would be no settings for the next
    // step to read.
    ASSERT_EQ(parsed.error, "");
    // A null pointer stands for "no settings file", which an empty text means here. The command
    // line goes on top, so --no-compact turns off the file's compact = true and the refusal is
    // empty.
    const GivenSettings in_force =
        SettingsFor(c.settings_file.empty() ? nullptr : &parsed.settings->given,
                    CommandLine(c.args));
    EXPECT_EQ(ClassicStageRefusal(in_force), c.refusal);
  }
}

TEST(StyleRules, TheStructuredStylesOptionsAreFoundAmongTheGiven) {
  // --case goes with both styles and is passed over.
  EXPECT_EQ(StructuredOptionGiven(CommandLine({"--case=G", "--respell=all"})),
            "--respell");
  // --style itself counts here, even when it asks for the classic rules.
  EXPECT_EQ(StructuredOptionGiven(CommandLine({"--style=classic"})), "--style");
  // compact is a classic stage and indent belongs to no single style, so neither is found.
  EXPECT_EQ(StructuredOptionGiven(CommandLine({"--compact", "--no-indent"})),
            "");
}

}  // namespace
}  // namespace settings
