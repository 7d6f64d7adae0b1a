// The start-up list runner shared by the runtime libraries: each library
// defines one constant list of its modules' start-up and shut-down work, in
// module order, and one static ModuleList over it. Start-up runs the list
// forwards when the library loads, shut-down backwards when it unloads.
#pragma once

#include <cstddef>

namespace orvo::detail {

struct ModuleStep {
  void (*startup)();
  void (*shutdown)();
};

template <size_t N>
class ModuleList {
 public:
  explicit ModuleList(const ModuleStep (&steps)[N]) : steps_(steps) {
    for (const ModuleStep& m : steps_) m.startup();
  }
  ~ModuleList() {
    for (size_t i = N; i-- > 0;) steps_[i].shutdown();
  }
  ModuleList(const ModuleList&) = delete;
  ModuleList& operator=(const ModuleList&) = delete;

 private:
  const ModuleStep (&steps_)[N];
};

}  // namespace orvo::detail
