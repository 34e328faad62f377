// Plain-text pictures of the screen for when standard output is not a
// terminal, so that scripts and process tests can see what the program shows.
//
// A snapshot is the 25 rows of the screen in UTF-8, each without its trailing
// blanks, followed by a line "----".  With DOSCONSOLE_ATTRS=1 in the
// environment each text row is followed by a row of the 80 cells' attributes
// as two upper-case hex digits each (160 characters, never trimmed).  One is
// written each time the program waits for a key and when it ends, and only
// if the screen changed since the last one.
#pragma once

#include <cstdint>
#include <string>

#include "console/display.h"

namespace console {

std::string Snapshot(const ScreenModel& screen, bool with_attributes);

class SnapshotDisplay : public Display {
 public:
  // Starts from the screen as it is now: that picture is not written.
  SnapshotDisplay(int fd, bool with_attributes, const ScreenModel& screen)
      : fd_(fd),
        with_attributes_(with_attributes),
        written_version_(screen.Version()) {}
  void Show(const ScreenModel& screen, Moment moment) override;
  void Close(const ScreenModel& screen) override;

 private:
  void WriteIfChanged(const ScreenModel& screen);

  int fd_;
  bool with_attributes_;
  std::uint64_t written_version_;
};

}  // namespace console
