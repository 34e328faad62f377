#include "format/edit.h"

#include <gtest/gtest.h>

#include <string>

#include "format/tasten.h"
#include "platform/console.h"

namespace {

struct Skriptende {};

std::string Zwei(std::uint8_t zweitcode) {
  return std::string{'\0', static_cast<char>(zweitcode)};
}
std::string Ctrl(char letter) {
  return std::string(1, static_cast<char>(letter - 'A' + 1));
}
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Window(1, 1, crt::kSpalten, crt::kZeilen);
    crt::SetTextAttr(0x07);
    crt::ClrScr();
  }

  // Edits text at column 5 of row 3 with the keys given; the keys must end
  // the edit.
  std::string Bearbeite(std::string text, const std::string& keys,
                        std::size_t kapazitaet = 12) {
    crt::UseScriptedKeys(keys, [] { throw Skriptende{}; });
    crt::GotoXY(5, 3);
    Edit(text, kapazitaet);
    return text;
  }
};

struct Fall {
  const char* was;
  std::string start;
  std::string keys;
  std::string ergebnis;
  int bewegung;
};

TEST_F(EditTest, KeysOfTheEditor) {
  const std::string voll = "ABCDEFGHIJKL";
  const Fall faelle[] = {
      {"Enter at once", "abc", kEnter, "abc", 0},
      {"Esc drops every change", "abc", "xy\x08" + Zwei(zweitcode::Delete) + kEsc,
       "abc", 27},
      {"Restore, then go on after the end", "abc", "XY" + Ctrl('O') + "d" + kEnter,
       "abcd", 0},
      {"typing starts in front of the text", "abc", "X" + kEnter, "Xabc", 0},
      {"Backspace", "abc", Zwei(zweitcode::End) + "\x08" + kEnter, "ab", 0},
      {"Backspace at the start", "abc", "\x08" + kEnter, "abc", 0},
      {"Delete", "abc", Zwei(zweitcode::Delete) + kEnter, "bc", 0},
      {"Delete after the end", "abc", Ctrl('F') + Ctrl('G') + kEnter, "abc", 0},
      {"Ctrl+End from the cursor on", "abcdef",
       Zwei(zweitcode::Right) + Zwei(zweitcode::Right) + Zwei(zweitcode::CtrlEnd) +
           kEnter,
       "ab", 0},
      {"Ctrl+Right clears", "abc", Zwei(zweitcode::CtrlRight) + "x" + kEnter, "x",
       0},
      {"Home after End", "abc",
       Zwei(zweitcode::End) + Zwei(zweitcode::Home) + "X" + kEnter, "Xabc", 0},
      {"End then type", "abc", Zwei(zweitcode::End) + "X" + kEnter, "abcX", 0},
      {"Left at the start stays", "abc", Zwei(zweitcode::Left) + "X" + kEnter,
       "Xabc", 0},
      {"Left from the end", "abc",
       Ctrl('F') + Ctrl('S') + "X" + kEnter, "abXc", 0},
      {"Ctrl+Home and Tab do nothing", "abc",
       Zwei(zweitcode::CtrlHome) + "\t" + "X" + kEnter, "Xabc", 0},
      {"codes without an action", "abc",
       "\x02\x09\x0A\x0B\x0C\x10\x11\x1C\x1D\x1E\x1F" + std::string("X") + kEnter,
       "Xabc", 0},
      {"an unmapped two-code key moves right", "abc",
       Zwei(zweitcode::CtrlPgUp) + "X" + kEnter, "aXbc", 0},
      {"and not past the end", "abc",
       Zwei(zweitcode::F2) + Zwei(zweitcode::F2) + Zwei(zweitcode::F2) +
           Zwei(zweitcode::F2) + Zwei(zweitcode::F2) + "X" + kEnter,
       "abcX", 0},
      {"127 and code page 437 letters are typed", "", "\x7f\x84\xE1" + kEnter,
       "\x7f\x84\xE1", 0},
      {"overwrite replaces", "abc", Zwei(zweitcode::Insert) + "XY" + kEnter, "XYc",
       0},
      {"overwrite on an empty field appends", "",
       Zwei(zweitcode::Insert) + "abc" + kEnter, "abc", 0},
      {"Ctrl+V toggles back to insert", "abc", Ctrl('V') + Ctrl('V') + "X" + kEnter,
       "Xabc", 0},
      {"insert at a full field cuts the last character", voll, "x" + kEnter,
       "xABCDEFGHIJK", 0},
      {"insert after the end of a full field is lost", voll,
       Zwei(zweitcode::End) + "x" + kEnter, voll, 0},
      {"overwrite after the end of a full field is dropped", voll,
       Zwei(zweitcode::Insert) + Zwei(zweitcode::End) + "x" + kEnter, voll, 0},
      {"insert on the last character of a full field", voll,
       Zwei(zweitcode::End) + Zwei(zweitcode::Left) + "xyz" + kEnter,
       "ABCDEFGHIJKz", 0},
      {"overwrite on the last character of a full field", voll,
       Zwei(zweitcode::Insert) + Zwei(zweitcode::End) + Zwei(zweitcode::Left) +
           "xyz" + kEnter,
       "ABCDEFGHIJKz", 0},
  };
  for (const Fall& f : faelle) {
    E_Bewegung = 99;
    EXPECT_EQ(Bearbeite(f.start, f.keys), f.ergebnis) << f.was;
    EXPECT_EQ(E_Bewegung, f.bewegung) << f.was;
  }
}

TEST_F(EditTest, PublishedCodesEndTheEditAndKeepTheChanges) {
  struct Ende {
    std::string taste;
    int code;
  };
  const Ende enden[] = {
      {Zwei(zweitcode::Up), 5},        {Zwei(zweitcode::Down), 24},
      {Zwei(zweitcode::PgUp), 18},     {Zwei(zweitcode::PgDn), 3},
      {Zwei(zweitcode::F1), 14},       {Zwei(zweitcode::CtrlLeft), 21},
      {Zwei(zweitcode::CtrlPgDn), 26}, {Zwei(zweitcode::AltGleich), 23},
      {Ctrl('E'), 5},                  {Ctrl('Z'), 26},
  };
  for (const Ende& e : enden) {
    EXPECT_EQ(Bearbeite("abc", "Z" + e.taste), "Zabc") << e.code;
    EXPECT_EQ(E_Bewegung, e.code);
  }
}

TEST_F(EditTest, CtrlEndDeletesEightyCharactersNotTheWholeRest) {
  const std::string lang(90, 'x');
  EXPECT_EQ(Bearbeite(lang, Zwei(zweitcode::CtrlEnd) + kEnter, 100),
            std::string(10, 'x'));
}

TEST_F(EditTest, RedrawClearsToTheEndOfTheRowInTheColoursInForce) {
  crt::GotoXY(1, 3);
  crt::Write(std::string(80, '.'));
  crt::SetTextAttr(0x1E);
  Bearbeite("abcdef", Zwei(zweitcode::Delete) + kEnter);
  const std::string row = crt::ScreenRow(3);
  EXPECT_EQ(row.substr(0, 4), "....");
  EXPECT_EQ(row.substr(4), "bcdef" + std::string(71, ' '));
  EXPECT_EQ(crt::ScreenCell(5, 3).attr, 0x1E);
  EXPECT_EQ(crt::ScreenCell(80, 3).attr, 0x1E);
}

TEST_F(EditTest, TextIsShownAndTheCursorStartsOnItsFirstCharacter) {
  crt::UseScriptedKeys("", [] {
    // The first key is awaited with the text on the screen.
    EXPECT_EQ(crt::ScreenRow(3).substr(4, 4), "abc ");
    EXPECT_EQ(crt::WhereX(), 5);
    EXPECT_EQ(crt::WhereY(), 3);
    throw Skriptende{};
  });
  crt::GotoXY(5, 3);
  std::string text = "abc";
  EXPECT_THROW(Edit(text, 12), Skriptende);
}

TEST_F(EditTest, CursorStaysOnTheLastPositionOfAFullField) {
  std::string text = "ABCDEFGHIJKL";
  crt::UseScriptedKeys(Zwei(zweitcode::End) + Zwei(zweitcode::Left) + "xyz",
                       [] { throw Skriptende{}; });
  crt::GotoXY(5, 3);
  EXPECT_THROW(Edit(text, 12), Skriptende);
  EXPECT_EQ(crt::WhereX(), 5 + 11);
}

TEST_F(EditTest, EscLeavesTheFieldAsLastDrawn) {
  EXPECT_EQ(Bearbeite("abc", "X" + kEsc), "abc");
  EXPECT_EQ(crt::ScreenRow(3).substr(4, 5), "Xabc ");
}

TEST_F(EditTest, BoundedStringsKeepTheirCapacity) {
  Filename name = "demo";
  crt::UseScriptedKeys(Zwei(zweitcode::End) + ".pas1234567" + kEnter,
                       [] { throw Skriptende{}; });
  Edit(name);
  // Past the capacity each character replaces the last one.
  EXPECT_EQ(name.view(), "demo.pas1237");
  EXPECT_EQ(E_Bewegung, 0);
}

}  // namespace
