#include "console/snapshot.h"

#include "console/io.h"
#include "text/cp437.h"

namespace console {

namespace {

void AppendTextRow(std::string& out, const ScreenModel& screen, int y) {
  int last = kColumns;
  // Code 0 shows as a blank too.
  while (last >= 1 &&
         (screen.At(last, y).ch == ' ' || screen.At(last, y).ch == 0)) {
    --last;
  }
  for (int x = 1; x <= last; ++x) {
    cp437::AppendUtf8(out, cp437::ToUnicode(screen.At(x, y).ch));
  }
  out.push_back('\n');
}

void AppendAttributeRow(std::string& out, const ScreenModel& screen, int y) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int x = 1; x <= kColumns; ++x) {
    const std::uint8_t attr = screen.At(x, y).attr;
    out.push_back(kHex[attr >> 4]);
    out.push_back(kHex[attr & 15]);
  }
  out.push_back('\n');
}

}  // namespace

std::string Snapshot(const ScreenModel& screen, bool with_attributes) {
  std::string out;
  for (int y = 1; y <= kRowCount; ++y) {
    AppendTextRow(out, screen, y);
    if (with_attributes) AppendAttributeRow(out, screen, y);
  }
  out += "----\n";
  return out;
}

void SnapshotDisplay::Show(const ScreenModel& screen, Moment moment) {
  if (moment == Moment::kWaitingForKey) WriteIfChanged(screen);
}

void SnapshotDisplay::Close(const ScreenModel& screen) {
  WriteIfChanged(screen);
}

void SnapshotDisplay::WriteIfChanged(const ScreenModel& screen) {
  if (written_version_ == screen.Version()) return;
  WriteAll(fd_, Snapshot(screen, with_attributes_));
  written_version_ = screen.Version();
}

}  // namespace console
