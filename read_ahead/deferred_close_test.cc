#include "read_ahead/deferred_close.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

namespace read_ahead {
namespace {

// Lines as /proc/self/mountinfo holds them: the option may stand among the
// mount's options or the file system's own, and only the device asked for
// counts.
TEST(DeferredCloseTest, DiscardIsToldFromTheMountOfTheDevice) {
  const std::string mounts =
      "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
      "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard,resv_strict\n"
      "30 28 254:1 / /data rw,discard shared:1 - xfs /dev/vdb rw\n"
      "31 28 254:2 / /home rw,relatime - ext4 /dev/vdc rw,nodiscard,data=x\n"
      "32 28 0:40 / /dev/shm rw - tmpfs tmpfs rw,size=100k\n";
  const struct {
    const char* device;
    bool discards;
  } cases[] = {{"254:0", true}, {"254:1", true},  {"254:2", false},
               {"0:40", false}, {"254:9", false}, {"54:0", false}};
  for (const auto& c : cases) {
    std::istringstream in(mounts);
    EXPECT_EQ(DiscardsFreedBlocks(in, c.device), c.discards) << c.device;
  }
}

// However many threads close them, and however few may wait.
TEST(DeferredCloseTest, ClosesEveryDescriptorByTheEnd) {
  for (const unsigned threads : {1u, 4u}) {
    int fds[16];
    {
      DeferredClose closer(2, threads);
      for (int& fd : fds) {
        fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        closer.Close(fd);
      }
    }
    for (const int fd : fds) EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << fd;
  }
}

}  // namespace
}  // namespace read_ahead
