// Helpers shared by the data table's topic files.
#pragma once

#include <string_view>
#include <utility>

namespace orvo::detail {

inline constexpr std::string_view kDataTableNoMemory = "not enough memory on heap";

// Puts an event handler aside for the guard's lifetime and puts it back when
// the guard closes (also when an exception leaves the scope), so that the
// event does not fire meanwhile. A handler assigned during the hold is
// replaced by the one put aside.
template <class Handler>
class TPutAside {
 public:
  explicit TPutAside(Handler& slot) : FSlot(slot) { FSaved.swap(FSlot); }
  ~TPutAside() { FSlot.swap(FSaved); }
  TPutAside(const TPutAside&) = delete;
  TPutAside& operator=(const TPutAside&) = delete;

 private:
  Handler& FSlot;
  Handler FSaved;
};

// Fires a handler through a copy, so that it may replace or clear itself.
template <class Handler, class... Args>
void FireEvent(const Handler& handler, Args&&... args) {
  if (handler) {
    const Handler call = handler;
    call(std::forward<Args>(args)...);
  }
}

}  // namespace orvo::detail
