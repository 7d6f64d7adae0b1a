// The two progress schemes of TMat4D, shared by its topic files.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_math.h"

namespace orvo::detail {

// Percentage reports through the matrix's OnPercentDone: the counter rises by
// one per Step(); whenever it is a multiple of total div 100 (at least 1),
// PercDone(Round(counter x 100 / total)) fires, halves to even.
class TMat4DPercentSteps {
 public:
  TMat4DPercentSteps(TMat4D& m, int64_t total) noexcept
      : m_(m), total_(std::max<int64_t>(total, 1)), step_(std::max<int64_t>(total / 100, 1)) {}
  void Step() {
    ++count_;
    if (count_ % step_ == 0)
      m_.PercDone(&m_, static_cast<int32_t>(rtl::Round(static_cast<long double>(count_) * 100.0L /
                                                       static_cast<long double>(total_))));
  }

 private:
  TMat4D& m_;
  int64_t total_;
  int64_t step_;
  int64_t count_ = 0;
};

// Progress through the global hooks, one Step() per (column, row) pair before
// its layers and time slots: at each multiple of Trunc(pairs / 100) + 1,
// ProcStat rises by 1 and MathFeedBackProc is called. The abort flag is not
// tested.
class TMat4DHookSteps {
 public:
  explicit TMat4DHookSteps(int64_t pairs) noexcept : step_(std::max<int64_t>(pairs, 0) / 100 + 1) {}
  void Step() {
    if (++count_ % step_ == 0) ReportProgress();
  }

 private:
  int64_t step_;
  int64_t count_ = 0;
};

}  // namespace orvo::detail
