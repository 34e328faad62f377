#include "console/snapshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace console {
namespace {

std::string ReadAll(int fd) {
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

TEST(Snapshot, RowsInUtf8WithoutTrailingBlanksThenTheSeparator) {
  ScreenModel screen;
  screen.GotoXY(3, 1);
  screen.Write("Gr\x81\xE1 \xC9\xCD  ");
  screen.GotoXY(80, 24);
  screen.Write(std::string(1, '\x01'));
  std::string expected = "  Gr\u00FC\u00DF \u2554\u2550\n";
  for (int row = 2; row <= 23; ++row) expected += "\n";
  expected += std::string(79, ' ') + "\u263A\n\n----\n";
  EXPECT_EQ(Snapshot(screen, false), expected);
}

TEST(Snapshot, AttributeRowsFollowTheirTextRows) {
  ScreenModel screen;
  screen.SetTextAttr(0x1E);
  screen.Write("A");
  screen.SetTextAttr(0xCF);
  screen.GotoXY(80, 1);
  screen.Write(" ");
  std::string plain_attrs;
  for (int x = 0; x < 80; ++x) plain_attrs += "07";
  std::string expected_first = "1E";
  for (int x = 2; x < 80; ++x) expected_first += "07";
  expected_first += "CF";
  std::string expected = "A\n" + expected_first + "\n";
  for (int row = 2; row <= 25; ++row) expected += "\n" + plain_attrs + "\n";
  expected += "----\n";
  EXPECT_EQ(Snapshot(screen, true), expected);
}

TEST(SnapshotDisplay, WritesAtKeyWaitsAndAtTheEndOnlyWhenTheScreenChanged) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ScreenModel screen;
  screen.Write("before");
  {
    SnapshotDisplay display(fds[1], false, screen);
    display.Show(screen, Display::Moment::kWaitingForKey);  // nothing new
    screen.Write("X");
    display.Show(screen, Display::Moment::kWritten);
    display.Show(screen, Display::Moment::kFlush);
    display.Show(screen, Display::Moment::kWaitingForKey);
    display.Show(screen, Display::Moment::kWaitingForKey);
    display.Close(screen);  // unchanged since the last one
    screen.Write("Y");
    display.Close(screen);
  }
  close(fds[1]);
  const std::string out = ReadAll(fds[0]);
  close(fds[0]);
  const std::string tail = std::string(24, '\n') + "----\n";
  EXPECT_EQ(out, "beforeX\n" + tail + "beforeXY\n" + tail);
}

}  // namespace
}  // namespace console
