#include "runtime/cores.h"

#include <sched.h>

#include <thread>

namespace runtime {

unsigned UsableCores() {
  unsigned cores = std::thread::hardware_concurrency();
#ifdef CPU_COUNT
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&set));
  }
#endif
  return cores > 0 ? cores : 1;
}

}  // namespace runtime
