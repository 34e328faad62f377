// The kinds of value a setting takes, apart from any setting: what each
// reads from an option and from a settings file, what it refuses, and what
// it writes back for --print-config.
#include "settings/setting_kinds.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace settings {
namespace {

enum class Side { kLeft, kRight, kBoth };

// Choice takes its words from kNames, and the table's order is the order in which the refusals
// below list them: left, right or both.
struct SideNames {
  using Value = Side;
  static constexpr std::array<std::pair<std::string_view, Side>, 3> kNames = {
      {{"left", Side::kLeft}, {"right", Side::kRight}, {"both", Side::kBoth}}};
};

using Width = Number<1, 8>;
using Sides = Choice<SideNames>;

TEST(SettingKinds, ANumberInItsRange) {
  struct Case {
    const char* text;
    bool taken;
    int value;
  };
  // Both ends of the range are taken, and 0 and 9 lie just outside it. The text must be the number
  // and nothing else: "2x" is refused for what follows the digit, " 4" for the blank before it.
  // The refused rows expect 0, which value starts with, so a 2 stored from "2x" before the refusal
  // would show.
  const Case cases[] = {{"1", true, 1},   {"8", true, 8},  {"0", false, 0},
                        {"9", false, 0},  {"", false, 0},  {"2x", false, 0},
                        {"-3", false, 0}, {" 4", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = 0;
    std::string refusal;
    const std::string arg = std::string("--width=") + c.text;
    EXPECT_EQ(Width::FromText("--width", arg, c.text, value, refusal), c.taken);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(refusal,
              c.taken ? "" : "--width takes a number from 1 to 8: " + arg);
  }
  int value = 0;
  EXPECT_EQ(Width::Read({std::int64_t{3}}, "width", "", value), std::nullopt);
  EXPECT_EQ(value, 3);
  // A file value must have the right type as well as the right size: "3" in quotes and true are no
  // numbers here. 1 << 40 does not fit a 32-bit int, yet gets the same message as 9.
  for (const FileValue& wrong :
       {FileValue{std::int64_t{9}}, FileValue{std::string("3")},
        FileValue{true}, FileValue{std::int64_t{1} << 40}}) {
    const std::optional<Problem> problem =
        Width::Read(wrong, "width", "", value);
    // Stops the test here if there is no problem, since the next line dereferences the optional.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->what, "width must be a number from 1 to 8");
  }
  EXPECT_EQ(Width::Written(5), "5");
}

// auto, or a value of the kind within: auto is the kind's Value{}, and what
// the kind refuses is refused naming both.
TEST(SettingKinds, AutoOrANumber) {
  using AutoWidth = OrAuto<Width>;
  struct Case {
    const char* text;
    bool taken;
    int value;
  };
  const Case cases[] = {{"auto", true, 0},
                        {"3", true, 3},
                        {"0", false, -1},
                        {"Auto", false, -1},
                        {"", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at -1, because auto stores 0 and a start of 0 would hide a call that stored nothing.
    int value = -1;
    std::string refusal;
    const std::string arg = std::string("--width=") + c.text;
    EXPECT_EQ(AutoWidth::FromText("--width", arg, c.text, value, refusal),
              c.taken);
    // The -1 in the refused rows is never compared; only the result and the message count there.
    if (c.taken) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(
        refusal,
        c.taken ? "" : "--width takes auto or a number from 1 to 8: " + arg);
  }
  int value = -1;
  EXPECT_EQ(AutoWidth::Read({std::string("auto")}, "width", "", value),
            std::nullopt);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(AutoWidth::Read({std::int64_t{8}}, "width", "", value),
            std::nullopt);
  EXPECT_EQ(value, 8);
  // 0 is refused although it is what auto stores: the number within starts at 1, so a 0 in the
  // field can only mean auto. The one string taken is "auto", so "4" in quotes fails too.
  for (const FileValue& wrong :
       {FileValue{std::int64_t{0}}, FileValue{std::string("4")},
        FileValue{false}}) {
    const std::optional<Problem> problem =
        AutoWidth::Read(wrong, "width", "", value);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->what, "width must be \"auto\" or a number from 1 to 8");
  }
  // The reverse of Read: the stored 0 goes back to the quoted word, not to a 0 that Read would
  // refuse.
  EXPECT_EQ(AutoWidth::Written(0), "\"auto\"");
  EXPECT_EQ(AutoWidth::Written(4), "4");
}

TEST(SettingKinds, OneOfTheNamedValues) {
  // One variable serves all the calls; each accepted word differs from the value before it, so
  // each check proves a store.
  Side side = Side::kLeft;
  std::string refusal;
  EXPECT_TRUE(Sides::FromText("--side", "--side=both", "both", side, refusal));
  EXPECT_EQ(side, Side::kBoth);
  EXPECT_FALSE(Sides::FromText("--side", "--side=Both", "Both", side, refusal));
  EXPECT_EQ(refusal, "--side takes left, right or both: --side=Both");
  EXPECT_EQ(Sides::Read({std::string("right")}, "side", "", side),
            std::nullopt);
  EXPECT_EQ(side, Side::kRight);
  const std::optional<Problem> problem =
      Sides::Read({std::string("up")}, "side", "", side);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->what, "side must be \"left\", \"right\" or \"both\"");
  EXPECT_EQ(Sides::Written(Side::kRight), "\"right\"");
}

// What a settings file reads back as the text: quotes, backslashes and
// control characters escaped; bytes that are not UTF-8 cannot be held.
TEST(SettingKinds, TomlStringsReadBackAsTheirText) {
  EXPECT_EQ(TomlString("/home/u/TP.KEY"), "\"/home/u/TP.KEY\"");
  EXPECT_EQ(TomlString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(TomlString("tab\there\nnul"), "\"tab\\u0009here\\u000Anul\"");
  EXPECT_EQ(TomlString("M\xC3\xBCnchen"), "\"M\xC3\xBCnchen\"");
  // The byte FC occurs nowhere in UTF-8, so there is no string to return, whereas the pair C3 BC
  // above passes unchanged.
  EXPECT_EQ(TomlString("M\xFCnchen"), std::nullopt);
}

}  // namespace
}  // namespace settings
