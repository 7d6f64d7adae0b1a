// Shape check shared by the inversion and multivariate array routines.
#pragma once

#include <vector>

namespace orvo::detail {

// True when every column is as long as the first one.
template <class T>
bool IsRectangular2D(const std::vector<std::vector<T>>& a) {
  for (const auto& col : a)
    if (col.size() != a[0].size()) return false;
  return true;
}

}  // namespace orvo::detail
