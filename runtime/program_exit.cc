#include "runtime/program_exit.h"

#include <cstdlib>
#include <thread>
#include <utility>

namespace runtime {

namespace {

// The registrations form a stack on the program's own thread.
StopBeforeExit* newest = nullptr;
std::thread::id owner;

void (*end_cleanup)() = nullptr;

}  // namespace

StopBeforeExit::StopBeforeExit(std::function<void()> stop)
    : previous_(newest), stop_(std::move(stop)) {
  owner = std::this_thread::get_id();
  newest = this;
}

StopBeforeExit::~StopBeforeExit() { newest = previous_; }

void StopOtherThreads() {
  if (newest == nullptr || std::this_thread::get_id() != owner) return;
  for (StopBeforeExit* s = newest; s != nullptr; s = s->previous_) {
    if (s->stop_) s->stop_();
  }
}

void SetEndCleanup(void (*cleanup)()) { end_cleanup = cleanup; }

void StopAndCleanUp() {
  StopOtherThreads();
  if (end_cleanup != nullptr) end_cleanup();
}

[[noreturn]] void Exit(int status) {
  StopAndCleanUp();
  std::exit(status);
}

}  // namespace runtime
