#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "ui/key_input.h"

namespace ui {

namespace {

struct ScriptEnd {};

std::string TwoCode(std::uint8_t second_code) {
  return std::string{'\0', static_cast<char>(second_code)};
}
std::string Ctrl(char letter) {
  return std::string(1, static_cast<char>(letter - 'A' + 1));
}
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Window(1, 1, console::kColumns, console::kRowCount);
    console::SetTextAttr(0x07);
    console::ClrScr();
  }

  // Edits text at column 5 of row 3 with the keys given; the keys must end
  // the edit.
  std::string EditText(std::string text, const std::string& keys,
                       std::size_t capacity = 12) {
    console::UseScriptedKeys(keys, [] { throw ScriptEnd{}; });
    console::GotoXY(5, 3);
    end_ = static_cast<int>(Edit(text, capacity));
    return text;
  }

  int end_ = 99;  // the code of how the last EditText ended
};

struct Case {
  const char* was;
  std::string start;
  std::string keys;
  std::string result;
  int exit_code;
};

TEST_F(EditTest, KeysOfTheEditor) {
  const std::string full = "ABCDEFGHIJKL";
  const Case cases[] = {
      {"Enter at once", "abc", kEnter, "abc", 0},
      {"Esc drops every change", "abc",
       "xy\x08" + TwoCode(second_code::kDelete) + kEsc, "abc", 27},
      {"Restore, then go on after the end", "abc",
       "XY" + Ctrl('O') + "d" + kEnter, "abcd", 0},
      {"typing starts in front of the text", "abc", "X" + kEnter, "Xabc", 0},
      {"Backspace", "abc", TwoCode(second_code::kEnd) + "\x08" + kEnter, "ab",
       0},
      {"Backspace at the start", "abc", "\x08" + kEnter, "abc", 0},
      {"Delete", "abc", TwoCode(second_code::kDelete) + kEnter, "bc", 0},
      {"Delete after the end", "abc", Ctrl('F') + Ctrl('G') + kEnter, "abc", 0},
      {"Ctrl+End from the cursor on", "abcdef",
       TwoCode(second_code::kRight) + TwoCode(second_code::kRight) +
           TwoCode(second_code::kCtrlEnd) + kEnter,
       "ab", 0},
      {"Ctrl+Right clears", "abc",
       TwoCode(second_code::kCtrlRight) + "x" + kEnter, "x", 0},
      {"Home after End", "abc",
       TwoCode(second_code::kEnd) + TwoCode(second_code::kHome) + "X" + kEnter,
       "Xabc", 0},
      {"End then type", "abc", TwoCode(second_code::kEnd) + "X" + kEnter,
       "abcX", 0},
      {"Left at the start stays", "abc",
       TwoCode(second_code::kLeft) + "X" + kEnter, "Xabc", 0},
      {"Left from the end", "abc", Ctrl('F') + Ctrl('S') + "X" + kEnter, "abXc",
       0},
      {"Ctrl+Home and Tab do nothing", "abc",
       TwoCode(second_code::kCtrlHome) + "\t" + "X" + kEnter, "Xabc", 0},
      {"codes without an action", "abc",
       "\x02\x09\x0A\x0B\x0C\x10\x11\x1C\x1D\x1E\x1F" + std::string("X") +
           kEnter,
       "Xabc", 0},
      {"an unmapped two-code key moves right", "abc",
       TwoCode(second_code::kCtrlPgUp) + "X" + kEnter, "aXbc", 0},
      {"and not past the end", "abc",
       TwoCode(second_code::kF2) + TwoCode(second_code::kF2) +
           TwoCode(second_code::kF2) + TwoCode(second_code::kF2) +
           TwoCode(second_code::kF2) + "X" + kEnter,
       "abcX", 0},
      {"127 and code page 437 letters are typed", "", "\x7f\x84\xE1" + kEnter,
       "\x7f\x84\xE1", 0},
      {"overwrite replaces", "abc",
       TwoCode(second_code::kInsert) + "XY" + kEnter, "XYc", 0},
      {"overwrite on an empty field appends", "",
       TwoCode(second_code::kInsert) + "abc" + kEnter, "abc", 0},
      {"Ctrl+V toggles back to insert", "abc",
       Ctrl('V') + Ctrl('V') + "X" + kEnter, "Xabc", 0},
      {"insert at a full field cuts the last character", full, "x" + kEnter,
       "xABCDEFGHIJK", 0},
      {"insert after the end of a full field is lost", full,
       TwoCode(second_code::kEnd) + "x" + kEnter, full, 0},
      {"overwrite after the end of a full field is dropped", full,
       TwoCode(second_code::kInsert) + TwoCode(second_code::kEnd) + "x" +
           kEnter,
       full, 0},
      {"insert on the last character of a full field", full,
       TwoCode(second_code::kEnd) + TwoCode(second_code::kLeft) + "xyz" +
           kEnter,
       "ABCDEFGHIJKz", 0},
      {"overwrite on the last character of a full field", full,
       TwoCode(second_code::kInsert) + TwoCode(second_code::kEnd) +
           TwoCode(second_code::kLeft) + "xyz" + kEnter,
       "ABCDEFGHIJKz", 0},
  };
  for (const Case& f : cases) {
    end_ = 99;
    EXPECT_EQ(EditText(f.start, f.keys), f.result) << f.was;
    EXPECT_EQ(end_, f.exit_code) << f.was;
  }
}

TEST_F(EditTest, PublishedCodesEndTheEditAndKeepTheChanges) {
  struct Ending {
    std::string key;
    int code;
  };
  const Ending endings[] = {
      {TwoCode(second_code::kUp), 5},
      {TwoCode(second_code::kDown), 24},
      {TwoCode(second_code::kPgUp), 18},
      {TwoCode(second_code::kPgDn), 3},
      {TwoCode(second_code::kF1), 14},
      {TwoCode(second_code::kCtrlLeft), 21},
      {TwoCode(second_code::kCtrlPgDn), 26},
      {TwoCode(second_code::kAltEquals), 23},
      {Ctrl('E'), 5},
      {Ctrl('Z'), 26},
  };
  for (const Ending& e : endings) {
    EXPECT_EQ(EditText("abc", "Z" + e.key), "Zabc") << e.code;
    EXPECT_EQ(end_, e.code);
  }
}

TEST_F(EditTest, CtrlEndDeletesEightyCharactersNotTheWholeRest) {
  const std::string long_text(90, 'x');
  EXPECT_EQ(EditText(long_text, TwoCode(second_code::kCtrlEnd) + kEnter, 100),
            std::string(10, 'x'));
}

TEST_F(EditTest, RedrawClearsToTheEndOfTheRowInTheColoursInForce) {
  console::GotoXY(1, 3);
  console::Write(std::string(80, '.'));
  console::SetTextAttr(0x1E);
  EditText("abcdef", TwoCode(second_code::kDelete) + kEnter);
  const std::string row = console::ScreenRow(3);
  EXPECT_EQ(row.substr(0, 4), "....");
  EXPECT_EQ(row.substr(4), "bcdef" + std::string(71, ' '));
  EXPECT_EQ(console::ScreenCell(5, 3).attr, 0x1E);
  EXPECT_EQ(console::ScreenCell(80, 3).attr, 0x1E);
}

TEST_F(EditTest, TextIsShownAndTheCursorStartsOnItsFirstCharacter) {
  console::UseScriptedKeys("", [] {
    // The first key is awaited with the text on the screen.
    EXPECT_EQ(console::ScreenRow(3).substr(4, 4), "abc ");
    EXPECT_EQ(console::WhereX(), 5);
    EXPECT_EQ(console::WhereY(), 3);
    throw ScriptEnd{};
  });
  console::GotoXY(5, 3);
  std::string text = "abc";
  EXPECT_THROW(Edit(text, 12), ScriptEnd);
}

TEST_F(EditTest, CursorStaysOnTheLastPositionOfAFullField) {
  std::string text = "ABCDEFGHIJKL";
  console::UseScriptedKeys(
      TwoCode(second_code::kEnd) + TwoCode(second_code::kLeft) + "xyz",
      [] { throw ScriptEnd{}; });
  console::GotoXY(5, 3);
  EXPECT_THROW(Edit(text, 12), ScriptEnd);
  EXPECT_EQ(console::WhereX(), 5 + 11);
}

TEST_F(EditTest, EscLeavesTheFieldAsLastDrawn) {
  EXPECT_EQ(EditText("abc", "X" + kEsc), "abc");
  EXPECT_EQ(console::ScreenRow(3).substr(4, 5), "Xabc ");
}

TEST_F(EditTest, BoundedStringsKeepTheirCapacity) {
  text::Filename name = "demo";
  console::UseScriptedKeys(TwoCode(second_code::kEnd) + ".pas1234567" + kEnter,
                           [] { throw ScriptEnd{}; });
  const EditEnd end = Edit(name);
  // Past the capacity each character replaces the last one.
  EXPECT_EQ(name.view(), "demo.pas1237");
  EXPECT_EQ(end, EditEnd::kEnter);
}

}  // namespace

}  // namespace ui
