#include "runtime/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using runtime::signals::HoldSignals;

void NoCoreDumps() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

// Two requests would end the program at once, a crash signal would kill it:
// inside the hold neither happens, and both take effect when it ends.
TEST(HoldSignalsDeathTest, HoldsEveryRequestAndCrashSignalUntilItEnds) {
  EXPECT_EXIT(
      {
        runtime::signals::Install();
        {
          const HoldSignals hold;
          raise(SIGQUIT);
          raise(SIGUSR1);
          if (runtime::signals::PendingBreak() != 0) std::_Exit(1);
          std::fputs("held to the end\n", stderr);
        }
        std::_Exit(2);
      },
      // The kernel chooses which of the two it delivers first.
      [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 128 + SIGQUIT ||
                                     WEXITSTATUS(status) == 128 + SIGUSR1);
      },
      "held to the end");
  EXPECT_EXIT(
      {
        NoCoreDumps();
        runtime::signals::Install();
        {
          const HoldSignals hold;
          kill(getpid(), SIGSEGV);
          std::fputs("held to the end\n", stderr);
        }
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGSEGV), "held to the end");
}

// Without a safe point in between, a pending request stays pending: the
// kernel's SIGPIPE and SIGXFSZ come with every failed write and must not end
// the program in the middle of a file.
TEST(HoldSignalsDeathTest, RepeatedPipeAndFileSizeSignalsWaitForTheSafePoint) {
  EXPECT_EXIT(
      {
        runtime::signals::Install();
        for (int i = 0; i < 3; ++i) {
          raise(SIGPIPE);
          raise(SIGXFSZ);
        }
        std::_Exit(runtime::signals::PendingBreak() == 128 + SIGPIPE ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

// The clean-up of a crash runs on the program's own thread, whichever
// thread the signal reached: there nothing can go on to create another work
// file behind the clean-up's back.  The program dies of the signal.
void SayWhichThreadCleansUp() {
  std::fputs(gettid() == getpid() ? "cleaned up on the program's thread\n"
                                  : "cleaned up on another thread\n",
             stderr);
}

TEST(CrashSignalDeathTest, IsHandledOnTheProgramsOwnThread) {
  for (const int sig : {SIGABRT, SIGSEGV, SIGBUS}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          NoCoreDumps();
          runtime::signals::Install();
          runtime::signals::SetAbruptEndCleanup(SayWhichThreadCleansUp);
          std::thread worker;
          {
            const runtime::signals::BlockForNewThreads blocked;
            worker = std::thread([sig] { raise(sig); });
          }
          worker.join();  // interrupted by the forwarded signal
          std::_Exit(2);
        },
        ::testing::KilledBySignal(sig), "cleaned up on the program's thread");
  }
}

}  // namespace
