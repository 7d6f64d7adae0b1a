// Kernel convolution and edge operators, bitmap-area correlation, Gaussian
// radial-basis kernels and the synthetic signal generators, checked against
// small cases worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_canvas.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

// A [cols][rows] array with cell [i][j] = 10 i + j.
TDouble2DArray Grid(std::size_t cols, std::size_t rows) {
  TDouble2DArray d(cols, TDoubleArray(rows));
  // With at most ten rows the digits name the source cell: 21 comes from column 2, row 1. A
  // shifted result can therefore be read directly.
  for (std::size_t i = 0; i < cols; ++i)
    for (std::size_t j = 0; j < rows; ++j) d[i][j] = 10.0 * static_cast<double>(i) + static_cast<double>(j);
  return d;
}

// Convolving with this k x k kernel, k odd, copies one neighbour: Result[i][j] is Data[i + a - k /
// 2][j + b - k / 2], with both indices clamped to the data.
TDouble2DArray SingleOne(std::size_t k, std::size_t a, std::size_t b) {
  TDouble2DArray kernel(k, TDoubleArray(k, 0.0));
  kernel[a][b] = 1.0;
  return kernel;
}

// Its 1 x 1 shape and value differ from what a successful call here would give, so a write to the
// result on a failing path is noticed.
const TDouble2DArray kSentinel{{-7.0}};

TEST(KernelConvolve, CentredUnitKernelReproducesData) {
  const TDouble2DArray data = Grid(4, 3);
  // The result starts with the wrong size, so the call has to resize it to the 4 x 3 of the data.
  TDouble2DArray result = kSentinel;
  ASSERT_EQ(KernelConvolve(SingleOne(3, 1, 1), data, result, nullptr), 0);
  EXPECT_EQ(result, data);
}

TEST(KernelConvolve, CornerUnitKernelShiftsWithRepeatedEdges) {
  const TDouble2DArray data = Grid(4, 3);
  TDouble2DArray result;
  ASSERT_EQ(KernelConvolve(SingleOne(3, 0, 0), data, result, nullptr), 0);
  // Result[i][j] = Data[max(i-1, 0)][max(j-1, 0)]; the kernel is not mirrored.
  const TDouble2DArray expected{{0, 0, 1}, {0, 0, 1}, {10, 10, 11}, {20, 20, 21}};
  EXPECT_EQ(result, expected);
  // The opposite corner shifts the other way, the last column and row repeating.
  ASSERT_EQ(KernelConvolve(SingleOne(3, 2, 2), data, result, nullptr), 0);
  // Here Result[i][j] = Data[min(i + 1, 3)][min(j + 1, 2)], so cell [3][2] reads itself and stays
  // 32.
  const TDouble2DArray expected2{{11, 12, 12}, {21, 22, 22}, {31, 32, 32}, {31, 32, 32}};
  EXPECT_EQ(result, expected2);
}

TEST(KernelConvolve, BoxSumInsideAndAtClampedCorner) {
  TDouble2DArray data(3, TDoubleArray(3));
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) data[i][j] = static_cast<double>(3 * i + j);
  TDouble2DArray result;
  ASSERT_EQ(KernelConvolve(TDouble2DArray(3, TDoubleArray(3, 1.0)), data, result, nullptr), 0);
  EXPECT_EQ(result[1][1], 36.0);
  // Corner: 4 d[0][0] + 2 d[0][1] + 2 d[1][0] + d[1][1] = 0 + 2 + 6 + 4.
  EXPECT_EQ(result[0][0], 12.0);
  // Corner [2][2]: 4*8 + 2*7 + 2*5 + 4.
  EXPECT_EQ(result[2][2], 60.0);
}

TEST(KernelConvolve, KernelShapeStatusesLeaveResultUntouched) {
  struct Case {
    TDouble2DArray kernel;
    int32_t status;
  };
  // Status -3 means a size below 3, -2 an even size and -1 a kernel that is not square. The 2 x 2
  // kernel is even as well but gives -3, so the minimum size takes precedence.
  const std::vector<Case> cases{
      {TDouble2DArray(4, TDoubleArray(4, 1.0)), -2},
      {TDouble2DArray(2, TDoubleArray(2, 1.0)), -3},
      {TDouble2DArray(3, TDoubleArray(4, 1.0)), -1},
      {TDouble2DArray(1, TDoubleArray(1, 1.0)), -3},
      {TDouble2DArray{}, -3},
      {TDouble2DArray{{1, 1, 1}, {1, 1}, {1, 1, 1}}, -1},
  };
  for (const Case& c : cases) {
    TDouble2DArray result = kSentinel;
    EXPECT_EQ(KernelConvolve(c.kernel, Grid(5, 5), result, nullptr), c.status);
    EXPECT_EQ(result, kSentinel);
  }
  TDouble2DArray result = kSentinel;
  const TDouble2DArray ragged{{1, 2, 3}, {4, 5}};
  // The kernel is valid here, so the -2 comes from the data, whose columns differ in length. The
  // same number also stands for an even kernel.
  EXPECT_EQ(KernelConvolve(SingleOne(3, 1, 1), ragged, result, nullptr), -2);
  EXPECT_EQ(result, kSentinel);
}

TEST(KernelConvolve, DataSmallerThanKernelAndResultAliasingData) {
  TDouble2DArray data{{5.0}};
  TDouble2DArray result;
  // All 25 kernel cells are clamped to the one data cell, which gives 25 * 5 = 125.
  ASSERT_EQ(KernelConvolve(TDouble2DArray(5, TDoubleArray(5, 1.0)), data, result, nullptr), 0);
  EXPECT_EQ(result, (TDouble2DArray{{125.0}}));

  data = Grid(4, 3);
  // Data and result are the same array, so the sums need storage of their own. Written in place in
  // ascending order, cell [1][0] would already be 0 when cell [2][1] reads it, and that cell would
  // become 0 instead of 10.
  ASSERT_EQ(KernelConvolve(SingleOne(3, 0, 0), data, data, nullptr), 0);
  EXPECT_EQ(data, (TDouble2DArray{{0, 0, 1}, {0, 0, 1}, {10, 10, 11}, {20, 20, 21}}));
}

TEST(KernelConvolve, ProgressCountsStepsOfInnerCells) {
  // 103 x 103 with a 3 x 3 kernel: step 100 * 100 div 100 = 100, 101 * 101
  // inner cells, so 102 calls with 1..102.
  std::vector<int32_t> seen;
  bool senderNull = true;
  // The callback receives a running step number: 10201 inner cells div 100 gives 102 calls. The
  // value passes 100, so a receiver must not take 100 as the upper limit.
  TOnPercentDoneEvent feedback = [&](rtl::TObject* sender, int32_t pct) {
    senderNull = senderNull && sender == nullptr;
    seen.push_back(pct);
  };
  TDouble2DArray result;
  ASSERT_EQ(KernelConvolve(SingleOne(3, 1, 1), TDouble2DArray(103, TDoubleArray(103, 1.0)), result, feedback), 0);
  ASSERT_EQ(seen.size(), 102u);
  for (std::size_t n = 0; n < seen.size(); ++n) EXPECT_EQ(seen[n], static_cast<int32_t>(n + 1));
  EXPECT_TRUE(senderNull);
}

TEST(KernelConvolve, OverflowRaisesAndKeepsResult) {
  TDouble2DArray result = kSentinel;
  // Already one product, 1e308 * 10, exceeds the largest double of about 1.8e308. The error must
  // be raised before the result is replaced, because the caller's array has to survive.
  EXPECT_THROW(KernelConvolve(TDouble2DArray(3, TDoubleArray(3, 1e308)), TDouble2DArray(3, TDoubleArray(3, 10.0)),
                              result, nullptr),
               rtl::EMathError);
  EXPECT_EQ(result, kSentinel);
}

TEST(EdgeKernels, DirectionsReadTheirTableKernels) {
  // Columns 0 and 1 zero, column 2 one: Kirsch 0 has (5, 5, 5) in its third group.
  const TDouble2DArray step{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
  // Since column 2 alone holds ones, the centre value is the plain sum of the kernel's third
  // group, and each expected number below checks one such group.
  TDouble2DArray result;
  ASSERT_EQ(ApplyKirschKernel(0, step, result, nullptr), 0);
  EXPECT_EQ(result[1][1], 15.0);
  ASSERT_EQ(ApplyKirschKernel(2, step, result, nullptr), 0);
  EXPECT_EQ(result[1][1], -1.0);  // (5, -3, -3) summed
  ASSERT_EQ(ApplyCompassKernel(4, step, result, nullptr), 0);
  EXPECT_EQ(result[1][1], -3.0);
  // Rows 0, 1, 2 holding 0, 1, 2: compass 2 gives (1 - 2) + (-2 - 2) + (1 - 2).
  const TDouble2DArray rows{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}};
  ASSERT_EQ(ApplyCompassKernel(2, rows, result, nullptr), 0);
  EXPECT_EQ(result[1][1], -6.0);
  ASSERT_EQ(ApplyKirschKernel(5, rows, result, nullptr), 0);
  // With the row numbers as data, a group contributes its second entry plus twice its third.
  // Kirsch 5 thus gives 15 + 10 - 9 = 16, the middle group having 0 in the centre.
  EXPECT_EQ(result[1][1], (5 + 10) + (10) + (-3 - 6));
}

TEST(EdgeKernels, DirectionOutsideRangeReturnsMinusOne) {
  // These are the values right next to the range 0 to 7. Direction 0 is tried further down, so
  // that the lower limit is checked from both sides.
  for (int32_t dir : {-1, 8}) {
    TDouble2DArray result = kSentinel;
    EXPECT_EQ(ApplyKirschKernel(dir, Grid(3, 3), result, nullptr), -1);
    EXPECT_EQ(ApplyCompassKernel(dir, Grid(3, 3), result, nullptr), -1);
    EXPECT_EQ(result, kSentinel);
  }
  TDouble2DArray result = kSentinel;
  EXPECT_EQ(ApplyCompassKernel(0, Grid(3, 3), result, nullptr), 0);
  EXPECT_EQ(result.size(), 3u);
}

// Red sits in the low byte, then green, then blue. Each part must stay below 256, or it would
// spill into the next channel.
rtl::TColor Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

TEST(CalcImgCorrelation, ChannelsAndHandComputedCoefficient) {
  // Three pixels in a row; the varying channel is green, red stays constant.
  rtl::TBitmap a(3, 1);
  rtl::TBitmap b(5, 2);
  // The deviations from the means are (-100, 0, 100) and (-83.33, -33.33, 116.67). Their products
  // sum to 20000, and their squares to 20000 and 21666.67.
  const uint32_t x[3] = {0, 100, 200};
  const uint32_t y[3] = {0, 50, 200};
  for (int32_t i = 0; i < 3; ++i) {
    a.SetPixel(i, 0, Rgb(7, x[i], x[i]));
    b.SetPixel(i + 2, 1, Rgb(7, y[i], 0));
  }
  // The right and bottom edges are inclusive, so 0 to 2 covers three pixels. The second area lies
  // elsewhere in a larger bitmap; the sizes of the areas have to match, not their positions.
  const rtl::TRect area1{0, 0, 2, 0};
  const rtl::TRect area2{2, 1, 4, 1};
  // r = 20000 / sqrt(20000 * 21666.67) = sqrt(12/13).
  const double r = std::sqrt(12.0 / 13.0);
  EXPECT_NEAR(CalcImgCorrelation(a, b, area1, area2, icmGreen), r, 1e-12);
  // A constant channel has zero variance, which would make the coefficient 0 / 0. The defined
  // answer is 0.
  EXPECT_EQ(CalcImgCorrelation(a, b, area1, area2, icmRed), 0.0);
  EXPECT_EQ(CalcImgCorrelation(a, b, area1, area2, icmBlue), 0.0);  // b's blue is constant
  EXPECT_NEAR(CalcImgCorrelation(a, a, area1, area1, icmBlue), 1.0, 1e-12);
  // Intensity is linear in the channel sum.
  EXPECT_NEAR(CalcImgCorrelation(a, b, area1, area2, icmLightness), r, 1e-12);
}

TEST(CalcImgCorrelation, SelfAndInverseInEveryMode) {
  rtl::TBitmap a(2, 2);
  rtl::TBitmap inv(2, 2);
  // The colours must differ in whatever a mode compares, because a constant quantity would give 0
  // instead of 1.
  const rtl::TColor cols[4] = {Rgb(10, 200, 30), Rgb(250, 20, 90), Rgb(60, 60, 250), Rgb(120, 240, 0)};
  for (int32_t i = 0; i < 4; ++i) a.SetPixel(i % 2, i / 2, cols[i]);
  const rtl::TRect all{0, 0, 1, 1};
  for (TImgCompareMode m :
       {icmRed, icmBlue, icmGreen, icmHue, icmLightness, icmSaturation, icmGrayValues})
    EXPECT_NEAR(CalcImgCorrelation(a, a, all, all, m), 1.0, 1e-12) << int(m);
  for (int32_t i = 0; i < 4; ++i) {
    const rtl::TColor c = cols[i];
    // Replacing c by 255 - c is a falling straight line, so the red channels correlate at exactly
    // -1 apart from rounding.
    inv.SetPixel(i % 2, i / 2, Rgb(255 - (c & 0xFF), 255 - ((c >> 8) & 0xFF), 255 - ((c >> 16) & 0xFF)));
  }
  EXPECT_NEAR(CalcImgCorrelation(a, inv, all, all, icmRed), -1.0, 1e-12);
  EXPECT_NEAR(CalcImgCorrelation(a, inv, all, all, icmGrayValues), -1.0, 1e-2);
  // Fewer than three pixels.
  EXPECT_EQ(CalcImgCorrelation(a, inv, rtl::TRect{0, 0, 1, 0}, rtl::TRect{0, 0, 1, 0}, icmRed), 0.0);
}

TEST(CalcImgCorrelation, UnequalAreasRaise) {
  rtl::TBitmap a(4, 4);
  try {
    // With inclusive edges the areas are 3 x 3 and 3 x 4. The try block is used because the
    // message is compared too, and the failure line reports a call that returns normally.
    CalcImgCorrelation(a, a, rtl::TRect{0, 0, 2, 2}, rtl::TRect{0, 0, 2, 3}, icmRed);
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoMath2Error& e) {
    EXPECT_EQ(std::string(e.what()), "CalcImgCorrelation: image ranges to compare are not of equal size");
  }
  EXPECT_THROW(CalcImgCorrelation(a, a, rtl::TRect{0, 0, 2, 2}, rtl::TRect{1, 0, 2, 2}, icmRed), EOrvoMath2Error);
}

TEST(GaussKernel, DistanceScaledAndCapped) {
  TVector x(nullptr), y(nullptr);
  x.Resize(2);
  y.Resize(2);
  // Both vectors read as zero after Resize, so the distance is 0 and the kernel is exp(0) = 1.
  EXPECT_EQ(CalcGaussKernel(x, y, 1.0), 1.0);
  y.SetVal(1, 3.0);
  y.SetVal(2, 4.0);
  EXPECT_DOUBLE_EQ(CalcGaussKernel(x, y, 5.0), std::exp(-1.0));
  // The squared distance is 9 + 16 = 25. Width 5 scales it to 25 / 25 = 1, while width 1 leaves
  // 25, which is cut to 20 so that the exponent does not go below -20.
  EXPECT_DOUBLE_EQ(CalcGaussKernel(x, y, 1.0), std::exp(-20.0));
  EXPECT_THROW(CalcGaussKernel(x, y, 0.0), rtl::EMathError);

  TMatrix m(nullptr);
  m.Resize(2, 3);
  // The values (3, 4) sit under second index 2, which is the index passed to the call; the first
  // index runs along the vector. Second index 1 stays zero and therefore equals x.
  m.SetVal(1, 2, 3.0);
  m.SetVal(2, 2, 4.0);
  EXPECT_DOUBLE_EQ(CalcGaussKernelMat(x, m, 2, 5.0), std::exp(-1.0));
  EXPECT_EQ(CalcGaussKernelMat(x, m, 1, 5.0), 1.0);
  EXPECT_THROW(CalcGaussKernelMat(x, m, 2, 0.0), rtl::EMathError);
}

TEST(Gauss2D, ValuesAndStatuses) {
  TDouble2DArray d(3, TDoubleArray(2, -1.0));
  // The centre is 1-based, so (1, 1) is cell [0][0] and gets the full amplitude 2. Cell [2][1] is
  // 2 and 1 steps away, hence the exponent 4 + 1 = 5.
  ASSERT_EQ(Gauss2D(1, 1, 1.0, 2.0, d), 0);
  EXPECT_EQ(d[0][0], 2.0);
  EXPECT_DOUBLE_EQ(d[1][0], 2.0 * std::exp(-1.0));
  EXPECT_DOUBLE_EQ(d[2][1], 2.0 * std::exp(-5.0));
  EXPECT_DOUBLE_EQ(d[0][1], 2.0 * std::exp(-1.0));
  ASSERT_EQ(Gauss2D(3, 2, 2.0, 1.0, d), 0);
  EXPECT_DOUBLE_EQ(d[0][0], std::exp(-5.0 / 4.0));

  struct Case {
    TDouble2DArray data;
    double width;
    int32_t status;
  };
  // Both dimensions must be at least 2 and the columns equally long, or the status is -2. The 1 x
  // 5 array with width 0 breaks both rules and gives -2, so the shape takes precedence over the
  // width.
  const std::vector<Case> cases{
      {TDouble2DArray(3, TDoubleArray(3, 9.0)), 0.0, -1},
      {TDouble2DArray(3, TDoubleArray(3, 9.0)), -2.0, -1},
      {TDouble2DArray(1, TDoubleArray(5, 9.0)), 1.0, -2},
      {TDouble2DArray(5, TDoubleArray(1, 9.0)), 1.0, -2},
      {TDouble2DArray(1, TDoubleArray(5, 9.0)), 0.0, -2},
      {TDouble2DArray{}, 1.0, -2},
      {TDouble2DArray{{9, 9}, {9}}, 1.0, -2},
  };
  for (const Case& c : cases) {
    TDouble2DArray data = c.data;
    EXPECT_EQ(Gauss2D(0, 0, c.width, 1.0, data), c.status);
    EXPECT_EQ(data, c.data);
  }
}

TEST(CreateGaussianPeaks, SumOfPeaksAndStatuses) {
  TDoubleArray d(4, -1.0);
  ASSERT_EQ(CreateGaussianPeaks({{2.0, 1.0, 3.0}}, d), 0);
  EXPECT_EQ(d[1], 3.0);
  EXPECT_DOUBLE_EQ(d[0], 3.0 * std::exp(-1.0));
  EXPECT_DOUBLE_EQ(d[3], 3.0 * std::exp(-4.0));
  // A peak is given as position, width and amplitude, with 1-based positions. At position 4 the
  // first peak adds exp(-(3 / 2)^2) = exp(-2.25) and the second its full -2. The values of the
  // previous call are overwritten, not added to.
  ASSERT_EQ(CreateGaussianPeaks({{1.0, 2.0, 1.0}, {4.0, 1.0, -2.0}}, d), 0);
  EXPECT_DOUBLE_EQ(d[2], std::exp(-1.0) - 2.0 * std::exp(-1.0));
  EXPECT_DOUBLE_EQ(d[3], std::exp(-2.25) - 2.0);

  TDoubleArray shortData(2, 5.0);
  EXPECT_EQ(CreateGaussianPeaks({}, d), -1);
  EXPECT_EQ(CreateGaussianPeaks({{1.0, 1.0, 1.0}}, shortData), -2);
  // Both the peak list and the data are unusable here, and the -2 for too short data wins over the
  // -1 for no peaks.
  EXPECT_EQ(CreateGaussianPeaks({}, shortData), -2);
  EXPECT_EQ(shortData, TDoubleArray(2, 5.0));
  const TDoubleArray before = d;
  // A width of 0 raises an error, and since d must stay as it was, the sums cannot be written to
  // it before the error is known.
  EXPECT_THROW(CreateGaussianPeaks({{1.0, 0.0, 1.0}}, d), rtl::EMathError);
  EXPECT_EQ(d, before);
}

TEST(CreateSigmoidArray, ValuesAndStatus) {
  TDoubleArray d(5, 0.0);
  ASSERT_EQ(CreateSigmoidArray(d, 1.0, 1.0, 4.0, 3), 0);
  EXPECT_EQ(d[2], 3.0);  // Offset + Amplitude / 2 at the centre
  // Element 1 lies 2 steps before the centre 3 and element 5 lies 2 steps after it, so the two
  // values mirror about the middle: d[0] + d[4] = 2 * 3 = 6.
  EXPECT_DOUBLE_EQ(d[0], 1.0 + 4.0 / (1.0 + std::exp(2.0)));
  EXPECT_DOUBLE_EQ(d[4], 1.0 + 4.0 / (1.0 + std::exp(-2.0)));
  TDoubleArray shortData{7.0, 8.0};
  EXPECT_EQ(CreateSigmoidArray(shortData, 1.0, 0.0, 1.0, 1), -1);
  EXPECT_EQ(shortData, (TDoubleArray{7.0, 8.0}));
}

}  // namespace
}  // namespace orvo
