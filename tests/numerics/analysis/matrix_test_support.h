// Test helpers: matrices and vectors written as literals.
#pragma once

#include <cstdint>
#include <vector>

#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo::test_support {

// A matrix written as its rows: Rows[i][j] is row i + 1, column j + 1, that
// is cell (j + 1, i + 1).
using Rows = std::vector<std::vector<double>>;

inline void Load(TMatrix& m, const Rows& rows) {
  const auto nr = static_cast<int32_t>(rows.size());
  const auto nc = static_cast<int32_t>(rows[0].size());
  m.Resize(nc, nr);
  for (int32_t r = 1; r <= nr; ++r)
    for (int32_t c = 1; c <= nc; ++c)
      m.SetVal(c, r, rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]);
}

inline void Load(TVector& v, const std::vector<double>& e) {
  v.Resize(static_cast<int32_t>(e.size()));
  for (size_t i = 0; i < e.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), e[i]);
}

}  // namespace orvo::test_support
