// A disk for tests: it asks a rule whether each operation of the file layer
// goes ahead or fails, one question at a time whichever thread asks, and
// counts in the order of one file after another.
#pragma once

#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

#include "dos/disk.h"

namespace dos::testing {

class FailingDisk : public Disk {
 public:
  // rule: 0 to let op on name go ahead, else the DOS error it fails with.
  using Rule = std::function<int(Op op, std::string_view name)>;
  FailingDisk() = default;
  explicit FailingDisk(Rule rule) : rule_(std::move(rule)) {}

  // From now on; an empty rule lets everything go ahead.
  void SetRule(Rule rule) {
    const std::lock_guard lock(mutex_);
    rule_ = std::move(rule);
  }

  int Allow(Op op, std::string_view name) override {
    const std::lock_guard lock(mutex_);
    return rule_ ? rule_(op, name) : 0;
  }
  bool InOrder() const override { return true; }

 private:
  std::mutex mutex_;
  Rule rule_;
};

}  // namespace dos::testing
