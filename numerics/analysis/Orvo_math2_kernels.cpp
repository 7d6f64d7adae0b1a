// Square-kernel convolution, the compass and Kirsch edge operators, the
// correlation of bitmap areas, Gaussian radial-basis kernels and generators
// of synthetic test signals.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/Orvo_orvocolors.h"
#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

using TKernel3 = std::array<std::array<double, 3>, 3>;

// Indexed by direction; each kernel [a][b] as the convolution reads it.
constexpr std::array<TKernel3, 8> CompassKernels{{
    {{{-1, -1, -1}, {1, -2, 1}, {1, 1, 1}}},
    {{{1, -1, -1}, {1, -2, -1}, {1, 1, 1}}},
    {{{1, 1, -1}, {1, -2, -1}, {1, 1, -1}}},
    {{{1, 1, 1}, {1, -2, -1}, {1, -1, -1}}},
    {{{1, 1, 1}, {1, -2, 1}, {-1, -1, -1}}},
    {{{1, 1, 1}, {-1, -2, 1}, {-1, -1, 1}}},
    {{{-1, 1, 1}, {-1, -2, 1}, {-1, 1, 1}}},
    {{{-1, -1, 1}, {-1, -2, 1}, {1, 1, 1}}},
}};
static_assert(CompassKernels.size() == 8);

// Three weights of 5 and five of -3 make the sum of a kernel 0, so constant data convolves to 0
// and only changes between neighbours leave a response.
constexpr std::array<TKernel3, 8> KirschKernels{{
    {{{-3, -3, -3}, {-3, 0, -3}, {5, 5, 5}}},
    {{{-3, -3, -3}, {5, 0, -3}, {5, 5, -3}}},
    {{{5, -3, -3}, {5, 0, -3}, {5, -3, -3}}},
    {{{5, 5, -3}, {5, 0, -3}, {-3, -3, -3}}},
    {{{5, 5, 5}, {-3, 0, -3}, {-3, -3, -3}}},
    {{{-3, 5, 5}, {-3, 0, 5}, {-3, -3, -3}}},
    {{{-3, -3, 5}, {-3, 0, 5}, {-3, -3, 5}}},
    {{{-3, -3, -3}, {-3, 0, 5}, {-3, 5, 5}}},
}};
static_assert(KirschKernels.size() == 8);

// Copies the chosen fixed table into the nested vectors that KernelConvolve takes and passes on
// its status. The copy is a regular 3 x 3 kernel, so -1 here means a bad Direction and -2 means
// ragged Data; Result is untouched in both cases.
int32_t ApplyTableKernel(const std::array<TKernel3, 8>& table, int32_t Direction, const TDouble2DArray& Data,
                         TDouble2DArray& Result, const TOnPercentDoneEvent& Feedback) {
  if (Direction < 0 || Direction > 7) return -1;
  const TKernel3& src = table[static_cast<std::size_t>(Direction)];
  TDouble2DArray kernel(3, TDoubleArray(3, 0.0));
  for (std::size_t a = 0; a < 3; ++a)
    for (std::size_t b = 0; b < 3; ++b) kernel[a][b] = src[a][b];
  return KernelConvolve(kernel, Data, Result, Feedback);
}

// The first column sets the expected length. An empty array and an array of empty columns both
// count as regular.
bool IsRagged(const TDouble2DArray& a) {
  if (a.empty()) return false;
  const std::size_t n = a[0].size();
  return std::any_of(a.begin(), a.end(), [n](const TDoubleArray& c) { return c.size() != n; });
}

}  // namespace

// Sums the products of the kernel and the data around each cell, with Kernel[a][b] meeting Data[i
// + a - h][j + b - h]. The kernel is neither mirrored nor normalised, so an averaging kernel must
// already sum to 1. Empty regular Data gives an empty Result and status 0.
int32_t KernelConvolve(const TDouble2DArray& Kernel, const TDouble2DArray& Data, TDouble2DArray& Result,
                       const TOnPercentDoneEvent& Feedback) {
  const int64_t k = static_cast<int64_t>(Kernel.size());
  int32_t status = 0;
  // Later tests overwrite earlier ones, so the last matching fault is reported: a ragged kernel of
  // size 4 yields -2, and an empty one passes through -2 to -3. Testing k > 0 first keeps
  // Kernel[0] from being read on an empty kernel.
  if (k > 0 && IsRagged(Kernel)) status = -1;
  if (k > 0 && static_cast<int64_t>(Kernel[0].size()) != k) status = -1;
  if (k % 2 == 0) status = -2;
  if (k < 3) status = -3;
  if (status == 0 && IsRagged(Data)) status = -2;
  if (status != 0) return status;

  const int64_t nc = static_cast<int64_t>(Data.size());
  const int64_t nr = nc > 0 ? static_cast<int64_t>(Data[0].size()) : 0;
  // Cells on each side of the kernel centre; k = 5 gives h = 2 and offsets -2 to 2.
  const int64_t h = k / 2;
  // Computed aside so that Result may be Data and stays intact on a fault.
  TDouble2DArray out(static_cast<std::size_t>(nc), TDoubleArray(static_cast<std::size_t>(nr), 0.0));
  rtl::TFPGuard guard;

  int64_t step = ((nc - k) * (nr - k)) / 100;
  // Small data makes the quotient 0, and count % step would then divide by zero.
  if (step < 1) step = 1;
  int64_t count = 0;
  const auto ku = static_cast<std::size_t>(k);
  const auto hu = static_cast<std::size_t>(h);

  // Inner cells: the whole kernel lies inside the data.
  for (int64_t i = h; i < nc - h; ++i) {
    for (int64_t j = h; j < nr - h; ++j) {
      if (Feedback) {
        ++count;
        if (count % step == 0) Feedback(nullptr, static_cast<int32_t>(count / step));
      }
      const auto iu = static_cast<std::size_t>(i);
      const auto ju = static_cast<std::size_t>(j);
      double sum = 0.0;
      for (std::size_t a = 0; a < ku; ++a) {
        // The index is unsigned, so the sum comes before the subtraction: i >= h keeps iu + a - hu
        // from wrapping below zero.
        const TDoubleArray& col = Data[iu + a - hu];
        const TDoubleArray& kcol = Kernel[a];
        for (std::size_t b = 0; b < ku; ++b) sum += col[ju + b - hu] * kcol[b];
      }
      out[iu][ju] = sum;
    }
  }

  // Border cells: the data indices clamped into the array.
  auto border = [&](int64_t i, int64_t j) {
    double sum = 0.0;
    for (int64_t a = 0; a < k; ++a) {
      // Clamping repeats the outermost values. With k = 3 and i = 0 the wanted columns -1, 0, 1
      // become 0, 0, 1, so column 0 enters the sum twice.
      const int64_t ci = std::clamp<int64_t>(i + a - h, 0, nc - 1);
      const TDoubleArray& col = Data[static_cast<std::size_t>(ci)];
      const TDoubleArray& kcol = Kernel[static_cast<std::size_t>(a)];
      for (int64_t b = 0; b < k; ++b) {
        const int64_t cj = std::clamp<int64_t>(j + b - h, 0, nr - 1);
        sum += col[static_cast<std::size_t>(cj)] * kcol[static_cast<std::size_t>(b)];
      }
    }
    out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = sum;
  };
  for (int64_t i = 0; i < nc; ++i) {
    // When the data is narrower than the kernel no index qualifies: nc = 2 with k = 3 would need i
    // >= 1 and i < 1. Such cells are then computed by the clamped path alone.
    const bool innerCol = i >= h && i < nc - h;
    for (int64_t j = 0; j < nr; ++j) {
      const bool innerRow = j >= h && j < nr - h;
      if (!innerCol || !innerRow) border(i, j);
    }
  }
  // Has to run before the move, because Result may be the caller's Data and must not change if the
  // check raises.
  guard.Check();
  Result = std::move(out);
  return 0;
}

int32_t ApplyCompassKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                           const TOnPercentDoneEvent& Feedback) {
  return ApplyTableKernel(CompassKernels, Direction, Data, Result, Feedback);
}

int32_t ApplyKirschKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                          const TOnPercentDoneEvent& Feedback) {
  return ApplyTableKernel(KirschKernels, Direction, Data, Result, Feedback);
}

// Pairs the pixels of two equally sized areas by position, reduces each to one number chosen by
// Mode, and returns the correlation coefficient that TCurveFit computes from the pairs.
double CalcImgCorrelation(const rtl::TBitmap& Img1, const rtl::TBitmap& Img2, const rtl::TRect& Area1,
                          const rtl::TRect& Area2, TImgCompareMode Mode) {
  // Widening before the subtraction avoids 32-bit overflow for extreme coordinates. The result is
  // one less than the number of columns visited, as the loops below include Right and Bottom.
  const int64_t w1 = int64_t{Area1.Right} - Area1.Left;
  const int64_t h1 = int64_t{Area1.Bottom} - Area1.Top;
  if (w1 != int64_t{Area2.Right} - Area2.Left || h1 != int64_t{Area2.Bottom} - Area2.Top)
    RaiseRoutineError<EOrvoMath2Error>("CalcImgCorrelation", "image ranges to compare are not of equal size");

  // One value of the compared channel.
  auto value = [Mode](rtl::TColor c) -> double {
    // Red sits in the lowest byte: 0x00336699 splits into r = 153, g = 102 and b = 51.
    const auto r = static_cast<int32_t>(c & 0xFFu);
    const auto g = static_cast<int32_t>((c >> 8) & 0xFFu);
    const auto b = static_cast<int32_t>((c >> 16) & 0xFFu);
    double hue = 0.0;
    double sat = 0.0;
    double inten = 0.0;
    switch (Mode) {
      case icmRed: return r;
      case icmGreen: return g;
      case icmBlue: return b;
      case icmGrayValues: return RGBtoGray(r, g, b);
      case icmHue:
      case icmLightness:
      case icmSaturation:
        RGBtoHSI(r, g, b, hue, sat, inten);
        return Mode == icmHue ? hue : Mode == icmSaturation ? sat : inten;
    }
    return 0.0;
  };

  auto acc = std::make_unique<TCurveFit>(nullptr);
  // Shift from a position in the first area to its partner in the second; Left values of 10 and 25
  // give dx = 15.
  const int64_t dx = int64_t{Area2.Left} - Area1.Left;
  const int64_t dy = int64_t{Area2.Top} - Area1.Top;
  // Positions beyond the 32-bit range lie outside every bitmap.
  auto pixel = [](const rtl::TBitmap& img, int64_t x, int64_t y) -> rtl::TColor {
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return rtl::kInvalidColor;
    return img.Canvas().Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
  };
  // With 64-bit counters the inclusive test can still end when Right or Bottom is INT32_MAX; a
  // 32-bit counter would overflow there.
  for (int64_t x = Area1.Left; x <= Area1.Right; ++x)
    for (int64_t y = Area1.Top; y <= Area1.Bottom; ++y)
      acc->EnterStatValue(value(pixel(Img1, x, y)), value(pixel(Img2, x + dx, y + dy)));

  int32_t n = 0;
  double mx = 0.0, my = 0.0, sx = 0.0, sy = 0.0, md = 0.0, sd = 0.0, rxy = 0.0;
  acc->CalcStatistics(n, mx, my, sx, sy, md, sd, rxy);
  return rxy;
}

namespace {

// Expects d to be the squared distance already and returns exp(-d / Sigma^2), without the factor 2
// of the normal density. For d = 8 and Sigma = 2 the exponent is -2 and the result about 0.135.
double GaussOfDistance(long double d, double Sigma) {
  rtl::TFPGuard guard;
  long double q = rtl::FDiv(d, static_cast<long double>(Sigma) * Sigma);
  // The cap puts a floor of exp(-20), about 2e-9, under the result, so distant points do not reach
  // 0.
  if (q > 20.0L) q = 20.0L;
  return guard.Checked(static_cast<double>(std::exp(-q)));
}

}  // namespace

// Y sets the number of dimensions, so X needs at least as many elements; further ones in X are
// ignored.
double CalcGaussKernel(const TVector& X, const TVector& Y, double Sigma) {
  double d = 0.0;
  for (int32_t i = 1; i <= Y.NrOfElem(); ++i) {
    const double diff = X.GetVal(i) - Y.GetVal(i);
    d += diff * diff;
  }
  return GaussOfDistance(d, Sigma);
}

// Same kernel with one row of M as the second point, read in place; the columns of M set the
// number of dimensions.
double CalcGaussKernelMat(const TVector& X, const TMatrix& M, int32_t Row, double Sigma) {
  double d = 0.0;
  for (int32_t i = 1; i <= M.NrOfColumns(); ++i) {
    const double diff = X.GetVal(i) - M.GetVal(i, Row);
    d += diff * diff;
  }
  return GaussOfDistance(d, Sigma);
}

// Data supplies only the size of the grid; its old values are replaced. Cx and Cy count from 1, so
// Cx = 1 puts the centre on Data[0]. At a distance of Width from the centre the value has fallen
// to Amplitude / e.
int32_t Gauss2D(int32_t Cx, int32_t Cy, double Width, double Amplitude, TDouble2DArray& Data) {
  int32_t status = 0;
  // Written as a negation so that NaN is refused along with zero and negative widths. A size fault
  // found next overrides this status.
  if (!(Width > 0.0)) status = -1;
  if (Data.size() < 2 || Data[0].size() < 2 || IsRagged(Data)) status = -2;
  if (status != 0) return status;

  rtl::TFPGuard guard;
  const long double w2 = static_cast<long double>(Width) * Width;
  TDouble2DArray out = Data;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const long double di = static_cast<long double>(static_cast<int64_t>(i) + 1 - Cx);
    for (std::size_t j = 0; j < out[i].size(); ++j) {
      const long double dj = static_cast<long double>(static_cast<int64_t>(j) + 1 - Cy);
      out[i][j] = static_cast<double>(Amplitude * std::exp(-rtl::FDiv(di * di + dj * dj, w2)));
    }
  }
  guard.Check();
  Data = std::move(out);
  return 0;
}

// Adds up the peaks at positions counted from 1 and overwrites Data, whose length is kept. A peak
// has its full Height at Position and Height / e at a distance of Width. If both inputs are
// unusable, -2 for the short Data wins.
int32_t CreateGaussianPeaks(const TPeakParamsList& Peaks, TDoubleArray& Data) {
  int32_t status = 0;
  if (Peaks.empty()) status = -1;
  if (Data.size() < 3) status = -2;
  if (status != 0) return status;

  rtl::TFPGuard guard;
  TDoubleArray out(Data.size(), 0.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = static_cast<double>(i + 1);
    double sum = 0.0;
    for (const TPeakParams& p : Peaks) {
      const double z = static_cast<double>(rtl::FDiv(x - p.Position, p.Width));
      sum += p.Height * std::exp(-(z * z));
    }
    out[i] = sum;
  }
  guard.Check();
  Data = std::move(out);
  return 0;
}

// Logistic step around element Center, counted from 1, where the value is Offset + Amplitude / 2:
// Offset 1 and Amplitude 4 give 3 there. A positive Slope rises towards Offset + Amplitude, a
// negative one falls towards Offset.
int32_t CreateSigmoidArray(TDoubleArray& Data, double Slope, double Offset, double Amplitude, int32_t Center) {
  if (Data.size() < 3) return -1;
  rtl::TFPGuard guard;
  TDoubleArray out(Data.size(), 0.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(static_cast<int64_t>(i) + 1 - Center);
    out[i] = Offset + Amplitude / (1.0 + std::exp(-Slope * t));
  }
  guard.Check();
  Data = std::move(out);
  return 0;
}

}  // namespace orvo
