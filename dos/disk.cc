#include "dos/disk.h"

namespace dos {

namespace {

class Host final : public Disk {
 public:
  int Allow(Op, std::string_view) override { return 0; }
  bool InOrder() const override { return false; }
};

}  // namespace

Disk& HostDisk() {
  // Never destroyed: a thread of a run that is ending may still ask it.
  static auto* const host = new Host;
  return *host;
}

}  // namespace dos
