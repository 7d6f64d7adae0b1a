// Test support shared by the container tests: an event recorder that logs each
// event with its Sender and arguments, in order.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"

namespace orvo::testing {

struct EventEntry {
  std::string event;  // "change", "resize" or "exchange"
  const rtl::TObject* sender = nullptr;
  // ExchgWhat, index1, index2, first, last of an exchange; zeros otherwise.
  std::array<int32_t, 5> args{};

  friend bool operator==(const EventEntry&, const EventEntry&) = default;
  friend std::ostream& operator<<(std::ostream& os, const EventEntry& e) {
    os << e.event << "(" << e.sender;
    if (e.event == "exchange")
      for (int32_t a : e.args) os << ", " << a;
    return os << ")";
  }
};

class EventRecorder {
 public:
  // Binds the recorder to the container's three events. The handlers capture
  // the recorder by pointer, so copies of them (Assign) log here too.
  template <class C>
  void Attach(C& c) {
    c.OnChange = [this](rtl::TObject* s) { log.push_back({"change", s, {}}); };
    c.OnResize = [this](rtl::TObject* s) { log.push_back({"resize", s, {}}); };
    c.OnSortExchange = [this](rtl::TObject* s, uint8_t what, int32_t i1, int32_t i2, int32_t first,
                              int32_t last) {
      log.push_back({"exchange", s, {what, i1, i2, first, last}});
    };
  }
  static EventEntry Change(const rtl::TObject* s) { return {"change", s, {}}; }
  static EventEntry Resize(const rtl::TObject* s) { return {"resize", s, {}}; }
  static EventEntry Exchange(const rtl::TObject* s, int32_t what, int32_t i1, int32_t i2, int32_t first,
                             int32_t last) {
    return {"exchange", s, {what, i1, i2, first, last}};
  }
  // The events' names only, for order checks.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const EventEntry& e : log) n.push_back(e.event);
    return n;
  }

  std::vector<EventEntry> log;
};

}  // namespace orvo::testing
