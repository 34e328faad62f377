// The cores the process may run on.
#pragma once

namespace runtime {

// As the system allows this process (taskset, a container's limit), at
// least 1.
unsigned UsableCores();

}  // namespace runtime
