// Class sizes, means and variances with the between-class and pooled
// within-class scatter matrices of a labelled data array.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "numerics/elementary/Orvo_openarrays.h"
#include "numerics/elementary/Orvo_openarrays_nd.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// A [cols][rows] array of zeros.
TDouble2DArray Zeros(std::size_t cols, std::size_t rows) {
  return TDouble2DArray(cols, TDoubleArray(rows, 0.0));
}

// cell += term, the sum formed in extended precision and stored as a double.
void Accumulate(double& cell, long double term) {
  cell = static_cast<double>(static_cast<long double>(cell) + term);
}

}  // namespace

int32_t ClassScatterMatrices(const TDouble2DArray& Data, const TIntArray& Classes, int32_t& NumClasses,
                             TIntArray& ClassSize, TDouble2DArray& ClassMeans, TDouble2DArray& ClassVars,
                             TDouble2DArray& BetweenScatter, TDouble2DArray& WithinScatter) {
  // Every variable must hold one value per entry of the class list; an empty
  // data array has nothing to split.
  const auto shape = detail::Inspect(Data);
  if (shape.status != 0 || Classes.size() != static_cast<std::size_t>(shape.ext[1])) return -1;
  const std::size_t nv = static_cast<std::size_t>(shape.ext[0]);
  const std::size_t no = static_cast<std::size_t>(shape.ext[1]);

  rtl::TFPGuard guard;
  TDoubleArray grand;
  EdgeVector(Data, orHoriz, eopMean, grand);

  // Class sizes; a number outside 1..no is counted nowhere and fails the call
  // once the counting is complete.
  TIntArray sizes(no, 0);
  bool invalid = false;
  for (const int32_t c : Classes) {
    if (c >= 1 && static_cast<std::size_t>(c) <= no)
      ++sizes[static_cast<std::size_t>(c) - 1];
    else
      invalid = true;
  }
  if (invalid) {
    NumClasses = 0;
    ClassSize = std::move(sizes);
    return -2;
  }

  // The classes must be 1..nc without a gap: nothing may follow the first
  // empty class.
  std::size_t nc = 0;
  while (nc < no && sizes[nc] > 0) ++nc;
  for (std::size_t c = nc; c < no; ++c) {
    if (sizes[c] > 0) {
      NumClasses = static_cast<int32_t>(nc);
      ClassSize = std::move(sizes);
      return -3;
    }
  }
  sizes.resize(nc);

  TDouble2DArray means = Zeros(nv, nc);
  TDouble2DArray vars = Zeros(nv, nc);
  TDouble2DArray sumsq = Zeros(nv, nc);
  for (std::size_t k = 0; k < no; ++k) {
    const std::size_t c = static_cast<std::size_t>(Classes[k]) - 1;
    for (std::size_t j = 0; j < nv; ++j) {
      const long double x = Data[j][k];
      Accumulate(means[j][c], x);
      Accumulate(sumsq[j][c], x * x);
    }
  }

  // The sample variance (made non-negative against rounding); a class of one
  // object shows no spread, so its variance is 0 rather than 0/0.
  for (std::size_t c = 0; c < nc; ++c) {
    const long double n = sizes[c];
    for (std::size_t j = 0; j < nv; ++j) {
      const long double s = means[j][c];
      if (sizes[c] > 1) vars[j][c] = static_cast<double>(std::fabs((sumsq[j][c] - s * s / n) / (n - 1)));
      means[j][c] = static_cast<double>(s / n);
    }
  }

  TDouble2DArray between = Zeros(nv, nv);
  for (std::size_t c = 0; c < nc; ++c) {
    const long double n = sizes[c];
    for (std::size_t j1 = 0; j1 < nv; ++j1) {
      const long double d1 = static_cast<long double>(means[j1][c]) - grand[j1];
      for (std::size_t j2 = 0; j2 < nv; ++j2)
        Accumulate(between[j1][j2], d1 * n * (static_cast<long double>(means[j2][c]) - grand[j2]));
    }
  }

  TDouble2DArray within = Zeros(nv, nv);
  for (std::size_t k = 0; k < no; ++k) {
    const std::size_t c = static_cast<std::size_t>(Classes[k]) - 1;
    for (std::size_t j1 = 0; j1 < nv; ++j1) {
      const long double d1 = static_cast<long double>(Data[j1][k]) - means[j1][c];
      for (std::size_t j2 = 0; j2 < nv; ++j2)
        Accumulate(within[j1][j2], d1 * (static_cast<long double>(Data[j2][k]) - means[j2][c]));
    }
  }

  guard.Check();
  NumClasses = static_cast<int32_t>(nc);
  ClassSize = std::move(sizes);
  ClassMeans = std::move(means);
  ClassVars = std::move(vars);
  BetweenScatter = std::move(between);
  WithinScatter = std::move(within);
  return 0;
}

}  // namespace orvo
