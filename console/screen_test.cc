#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

std::string Row(const ScreenModel& s, int y, int x1 = 1, int x2 = kColumns) {
  std::string row;
  for (int x = x1; x <= x2; ++x)
    row.push_back(static_cast<char>(s.At(x, y).ch));
  return row;
}

// Marks the whole screen so that a test can see which cells were touched.
void FillWith(ScreenModel& s, char ch) {
  for (int y = 1; y <= kRowCount; ++y) {
    s.GotoXY(1, y);
    s.Write(std::string(y == kRowCount ? kColumns - 1 : kColumns, ch));
  }
  s.GotoXY(1, 1);
}

TEST(ScreenModel, StartsAsDosLeavesTheScreen) {
  ScreenModel s;
  for (int y = 1; y <= kRowCount; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      ASSERT_EQ(s.At(x, y).ch, ' ');
      ASSERT_EQ(s.At(x, y).attr, 0x07);
    }
  }
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 1);
  EXPECT_EQ(s.TextAttr(), 0x07);
}

TEST(ScreenModel, WrapsAtTheWindowsRightEdgeAndKeepsTheAttribute) {
  ScreenModel s;
  s.Window(10, 5, 14, 7);
  s.SetTextAttr(0x1E);
  s.Write("abcdefg");
  EXPECT_EQ(Row(s, 5, 9, 15), " abcde ");
  EXPECT_EQ(Row(s, 6, 9, 15), " fg    ");
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 2);
  EXPECT_EQ(s.At(11, 6).attr, 0x1E);
  EXPECT_EQ(s.At(12, 6).attr, 0x07);
}

TEST(ScreenModel, ScrollsOnlyTheWindowAndFillsTheNewRowInTheTextAttribute) {
  ScreenModel s;
  FillWith(s, '.');
  s.Window(10, 5, 14, 6);
  s.SetTextAttr(0x4F);
  s.Write("11111");  // wraps to row 2 of the window
  s.Write("22222");  // fills row 2; the wrap scrolls
  s.Write("33");
  EXPECT_EQ(Row(s, 4, 9, 15), ".......");
  EXPECT_EQ(Row(s, 5, 9, 15), ".22222.");
  EXPECT_EQ(Row(s, 6, 9, 15), ".33   .");
  EXPECT_EQ(Row(s, 7, 9, 15), ".......");
  EXPECT_EQ(s.At(14, 6).attr, 0x4F);
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 2);
}

TEST(ScreenModel, LineFeedAtTheBottomScrollsTheWholeScreen) {
  ScreenModel s;
  s.Write("first");
  s.GotoXY(1, kRowCount);
  s.Write("last\r\n");
  EXPECT_EQ(Row(s, 1, 1, 5), "     ");
  EXPECT_EQ(Row(s, kRowCount - 1, 1, 5), "last ");
  EXPECT_EQ(s.WhereY(), kRowCount);
}

TEST(ScreenModel, ControlCharactersActAsOnThePc) {
  ScreenModel s;
  s.Window(3, 2, 20, 10);
  s.Write("abc\x08X");  // BS steps back over c
  EXPECT_EQ(Row(s, 2, 3, 6), "abX ");
  s.Write("\r\x08\x08Y");  // CR to column 1; BS not past it
  EXPECT_EQ(Row(s, 2, 3, 6), "YbX ");
  s.Write("\nZ");  // LF keeps the column
  EXPECT_EQ(Row(s, 3, 3, 6), " Z  ");
  s.Write("\x07");  // BEL changes nothing
  EXPECT_EQ(s.WhereX(), 3);
  // Every other byte is a glyph, as direct video shows it.
  s.Write(std::string("\x01\x1A\x1B\x00\x7F", 5));
  EXPECT_EQ(Row(s, 3, 5, 9), std::string("\x01\x1A\x1B\x00\x7F", 5));
}

TEST(ScreenModel, ClrEolClearsOnlyToTheWindowsEdgeAndKeepsTheCursor) {
  ScreenModel s;
  FillWith(s, '#');
  s.Window(5, 3, 12, 4);
  s.SetTextAttr(0x70);
  s.GotoXY(3, 2);
  s.ClrEol();
  EXPECT_EQ(Row(s, 4, 4, 13), "###      #");
  EXPECT_EQ(Row(s, 3, 4, 13), "##########");
  EXPECT_EQ(s.At(7, 4).attr, 0x70);
  EXPECT_EQ(s.At(13, 4).attr, 0x07);
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 2);
}

TEST(ScreenModel, ClrScrFillsTheWindowInTheTextAttributeAndHomes) {
  ScreenModel s;
  FillWith(s, '#');
  s.Window(2, 2, 3, 3);
  s.GotoXY(2, 2);
  s.SetTextAttr(0x1F);
  s.ClrScr();
  EXPECT_EQ(Row(s, 1, 1, 4), "####");
  EXPECT_EQ(Row(s, 2, 1, 4), "#  #");
  EXPECT_EQ(Row(s, 3, 1, 4), "#  #");
  EXPECT_EQ(Row(s, 4, 1, 4), "####");
  EXPECT_EQ(s.At(3, 3).attr, 0x1F);
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 1);
}

TEST(ScreenModel, GotoXYOutsideTheWindowLeavesTheCursor) {
  ScreenModel s;
  s.Window(11, 6, 30, 10);  // 20 columns, 5 rows
  s.GotoXY(4, 3);
  const int outside[][2] = {{0, 1}, {1, 0}, {21, 1}, {1, 6}, {-3, 2}, {99, 99}};
  for (const auto& xy : outside) {
    s.GotoXY(xy[0], xy[1]);
    EXPECT_EQ(s.WhereX(), 4) << xy[0] << "," << xy[1];
    EXPECT_EQ(s.WhereY(), 3) << xy[0] << "," << xy[1];
  }
  s.GotoXY(20, 5);
  EXPECT_EQ(s.WhereX(), 20);
  EXPECT_EQ(s.WhereY(), 5);
  s.Write("x");  // the window's bottom right corner: written, then scrolled
  EXPECT_EQ(s.At(30, 9).ch, 'x');
  EXPECT_EQ(s.At(30, 10).ch, ' ');
}

TEST(ScreenModel, InvalidWindowIsIgnored) {
  ScreenModel s;
  s.Window(5, 5, 10, 10);
  s.GotoXY(2, 2);
  const int invalid[][4] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25},
                            {1, 1, 80, 26}, {6, 1, 5, 25},  {1, 9, 80, 8}};
  for (const auto& w : invalid) {
    s.Window(w[0], w[1], w[2], w[3]);
    EXPECT_EQ(s.WhereX(), 2);
    EXPECT_EQ(s.WhereY(), 2);
  }
  s.Write("x");
  EXPECT_EQ(s.At(6, 6).ch, 'x');
  s.Window(80, 25, 80, 25);  // a single cell is a valid window
  EXPECT_EQ(s.CursorColumn(), 80);
  EXPECT_EQ(s.CursorRow(), 25);
}

TEST(ScreenModel, ColoursChangeTheirPartOfTheAttribute) {
  struct Case {
    std::uint8_t start;
    bool foreground;
    std::uint8_t colour;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {0x07, true, 15, 0x0F},       {0x47, true, 12, 0x4C},
      {0x47, true, 12 + 128, 0xCC}, {0xC7, true, 10, 0x4A},
      {0x47, true, 0x3E, 0x4E},     {0x07, false, 1, 0x17},
      {0x8F, false, 4, 0xCF},       {0x1F, false, 12, 0x4F},
      {0x7F, false, 0, 0x0F},
  };
  for (const Case& c : cases) {
    ScreenModel s;
    s.SetTextAttr(c.start);
    if (c.foreground) {
      s.TextColor(c.colour);
    } else {
      s.TextBackground(c.colour);
    }
    EXPECT_EQ(s.TextAttr(), c.expected)
        << std::hex << int(c.start) << (c.foreground ? " fg " : " bg ")
        << int(c.colour);
  }
}

TEST(ScreenModel, VersionGrowsOnlyWhenACellChanges) {
  ScreenModel s;
  const auto before = s.Version();
  s.GotoXY(5, 5);
  s.Write("\x07");
  EXPECT_EQ(s.Version(), before);
  s.Write(" ");  // a blank over a blank in the same attribute
  EXPECT_EQ(s.Version(), before);
  s.Write("a");
  EXPECT_GT(s.Version(), before);
}

}  // namespace
}  // namespace console
