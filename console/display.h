// Where the screen model is shown: the terminal (renderer) or, when standard
// output is not a terminal, plain-text snapshots for scripts.
#pragma once

#include "console/screen.h"

namespace console {

class Display {
 public:
  enum class Moment {
    kWritten,        // after a Write: may be held back to keep a run fast
    kFlush,          // the program asks for it now
    kWaitingForKey,  // the user is to see everything, cursor included
  };

  virtual ~Display() = default;
  virtual void Show(const ScreenModel& screen, Moment moment) = 0;
  // False while the screen cannot be seen (a terminal too small for it,
  // which shows a message instead): keys are not for a screen unseen.
  virtual bool ScreenSeen() const { return true; }
  // The last picture, then the terminal as the program found it.
  virtual void Close(const ScreenModel& screen) = 0;
};

}  // namespace console
