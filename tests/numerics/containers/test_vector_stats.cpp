// TVector statistics and numeric operations: moments, quantiles, mode,
// histogram, transformations, pairwise operations, searches, integration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

using testing::EventRecorder;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A vector without handlers holding the given values.
struct Vec {
  // The vector has to be resized before the loop so that the elements exist. TVector counts from
  // 1, so values[0] goes to index 1.
  explicit Vec(const std::vector<double>& values) : v(nullptr) {
    v.Resize(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), values[i]);
  }
  // Overloaded so that &Vec({3, 4}) yields a TVector pointer; the built-in operator cannot take
  // the address of a temporary. The temporary lives until the end of the full expression, so the
  // pointer may be passed as an argument but must not be stored.
  const TVector* operator&() const { return &v; }
  // Copies elements 1 to NrOfElem into a 0-based std::vector, so that a test can compare the whole
  // content, length included, in one expectation.
  std::vector<double> Values() const {
    std::vector<double> r;
    for (int32_t i = 1; i <= v.NrOfElem(); ++i) r.push_back(v.GetVal(i));
    return r;
  }
  TVector v;
};

// ---------------------------------------------------------------- moments

TEST(VectorMoments, MeanVar) {
  struct Case {
    std::vector<double> values;
    int32_t lo, hi;
    double mean, var;
  };
  // Limits 0, 0 stand for the whole vector, other limits are 1-based and inclusive: 2 to 5 drops
  // both nines. The variance divides by n - 1: for 1, 2, 3, 4 the squared deviations add up to 5,
  // giving 5/3. A single value has no such quotient and is expected to report 1.
  const Case cases[] = {
      {{7}, 0, 0, 7, 1},
      {{1, 2}, 0, 0, 1.5, 1},
      {{3, 3, 3}, 0, 0, 3, 0},
      {{1, 2, 3, 4}, 0, 0, 2.5, 5.0 / 3.0},
      {{9, 1, 2, 3, 4, 9}, 2, 5, 2.5, 5.0 / 3.0},
      {{1, kNaN, 3}, 0, 0, kNaN, 0},  // a NaN variance becomes 0
  };
  for (const Case& c : cases) {
    Vec x(c.values);
    double mean = -1, var = -1;
    x.v.MeanVar(c.lo, c.hi, mean, var);
    // NaN is unequal to itself, so an expected NaN needs its own test.
    if (std::isnan(c.mean))
      EXPECT_TRUE(std::isnan(mean));
    else
      EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_DOUBLE_EQ(var, c.var);
  }
}

TEST(VectorMoments, OverflowRaisesTheFloatingPointError) {
  // The sum 3e300 still fits a double, but the square of a value of this size, about 1e600, does
  // not.
  Vec x({1e300, 1e300, 1e300});
  double mean = 0, var = 0;
  EXPECT_THROW(x.v.MeanVar(0, 0, mean, var), rtl::EMathError);
  // The mean could have been formed before the error; it must not have reached the caller's
  // variable.
  EXPECT_EQ(mean, 0);
  EXPECT_THROW((void)Vec({1e308, 1e308}).v.Sum(0, 0), rtl::EOverflow);
}

TEST(VectorMoments, SumAndMeans) {
  Vec x({2, 0, 8});
  EXPECT_EQ(x.v.Sum(0, 0), 10);
  // One zero makes the product zero, so the result is 0 and no error. The negative zero below
  // counts as zero too, not as a negative argument.
  EXPECT_EQ(x.v.GeometricMean(0, 0), 0);
  EXPECT_DOUBLE_EQ(Vec({2, 8}).v.GeometricMean(0, 0), 4);
  EXPECT_EQ(Vec({-0.0, 3}).v.GeometricMean(0, 0), 0);
  // Three values over the sum of their reciprocals: 3 / (1 + 1/2 + 1/4) = 12/7. The next line gets
  // the same result by leaving out the leading 5 through the range.
  EXPECT_DOUBLE_EQ(Vec({1, 2, 4}).v.HarmonicMean(0, 0), 12.0 / 7.0);
  EXPECT_DOUBLE_EQ(Vec({5, 1, 2, 4}).v.HarmonicMean(2, 4), 12.0 / 7.0);
}

TEST(VectorMoments, SkewKurt) {
  struct Case {
    std::vector<double> values;
    double skew, kurt, sampleSkew, sampleKurt;
  };
  // Expected values computed independently with exact rational arithmetic.
  const Case cases[] = {
      {{1, 2, 3, 4}, 0, -2.0775, 0, -1.2},
      {{1, 2, 3, 10}, 0.6613622305514579, -1.7454, 1.7636326148038879, 3.228},
      {{1, 2, 3}, 0, 0, 0, 0},
      // sd = 0 keeps s3 = s4 = 0; the sample form then gives 3*25*6/24 - 3*16/6.
      {{5, 5, 5, 5, 5}, 0, 0, 0, 10.75},
  };
  for (const Case& c : cases) {
    Vec x(c.values);
    // Start values that no case expects, so an output left unwritten is noticed.
    double skew = -9, kurt = -9;
    int32_t n = -1;
    x.v.SkewKurtIntern(0, 0, skew, kurt, n);
    EXPECT_EQ(n, static_cast<int32_t>(c.values.size()));
    EXPECT_NEAR(skew, c.skew, 1e-12);
    EXPECT_NEAR(kurt, c.kurt, 1e-12);
    x.v.SkewKurt(0, 0, skew, kurt);
    EXPECT_NEAR(kurt, c.kurt, 1e-12);
    x.v.SkewKurtSample(0, 0, skew, kurt);
    EXPECT_NEAR(skew, c.sampleSkew, 1e-12);
    EXPECT_NEAR(kurt, c.sampleKurt, 1e-12);
  }
}

TEST(VectorMoments, SampleKurtosisOfALongVectorDoesNotOverflow) {
  TVector v(nullptr);
  // With n = 2000 the product (n - 1)(n - 2)(n - 3) of the sample formula is about 8e9, beyond
  // 32-bit integers. Evenly spaced values have a sample kurtosis of -1.2 whatever their number, as
  // with 1, 2, 3, 4 above, so the expected value needs no separate computation.
  v.Resize(2000);
  v.FillSerial(1, 1);
  double skew = 1, kurt = 0;
  v.SkewKurtSample(0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0, 1e-12);
  EXPECT_NEAR(kurt, -1.2, 1e-9);
}

TEST(VectorMoments, MinMaxTakesTheFirstOfEqualExtremes) {
  Vec x({3, 1, 3, 1});
  double mn = 0, mx = 0;
  int32_t mi = -1, ma = -1;
  x.v.MinMax(0, 0, mn, mx, mi, ma);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mi, 2);
  EXPECT_EQ(mx, 3);
  EXPECT_EQ(ma, 1);
  // Limits with the higher one first: elements 3 and 4 hold 3 and 1, so the extremes equal those
  // of the whole vector.
  x.v.MinMax(4, 3, mn, mx);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mx, 3);
  // Only NaN in the range: the start values and indices remain.
  Vec n({kNaN});
  // Comparisons with NaN are false, so the element replaces neither start value and the minimum
  // ends up above the maximum.
  n.v.MinMax(0, 0, mn, mx, mi, ma);
  EXPECT_EQ(mn, 1.7e308);
  EXPECT_EQ(mx, -1.7e308);
  EXPECT_EQ(mi, 0);
  EXPECT_EQ(ma, 0);
}

// ---------------------------------------------------------------- quantiles

TEST(VectorQuantiles, Quartiles) {
  struct Case {
    std::vector<double> values;
    double q1, med, q3;
  };
  // The quartiles lie at positions (n + 1)/4 and 3(n + 1)/4 of the sorted values, with
  // interpolation: four values give 1.25 and 3.75, nine give 2.5 and 7.5. For two values the
  // positions 0.75 and 2.25 fall outside and are held at the ends, hence 1 and 2.
  const Case cases[] = {
      {{1, 2}, 1, 1.5, 2},
      {{3, 1, 2}, 1, 2, 3},
      {{4, 2, 3, 1}, 1.25, 2.5, 3.75},
      {{6}, 6, 6, 6},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 2.5, 5, 7.5},
  };
  for (const Case& c : cases) {
    Vec x(c.values);
    double q1 = -1, med = -1, q3 = -1;
    EXPECT_TRUE(x.v.Quartiles(0, 0, q1, med, q3));
    EXPECT_DOUBLE_EQ(q1, c.q1);
    EXPECT_DOUBLE_EQ(med, c.med);
    EXPECT_DOUBLE_EQ(q3, c.q3);
    EXPECT_EQ(x.Values(), c.values);  // a sorted copy, the vector stays
  }
}

TEST(VectorQuantiles, QuartilesSortThroughTheProgressReportingSort) {
  Vec x({2, 1});
  // ProcStat is global and keeps its value between calls, so the test measures the increase.
  // Sorting two elements adds 2.
  const double before = ProcStat;
  double q1, med, q3;
  x.v.Quartiles(0, 0, q1, med, q3);
  EXPECT_EQ(ProcStat, before + 2);
}

TEST(VectorQuantiles, Percentile) {
  struct Case {
    std::vector<double> values;
    double p;
    int32_t lo, hi;
    double want;
  };
  // The position is 1 + (n - 1)p/100, a different rule from Quartiles: 25 percent of 1 to 5 is
  // position 2 and gives 2, where (n + 1)/4 would give 1.5. Percentages below 0 or above 100 act
  // like 0 and 100.
  const Case cases[] = {
      {{4, 1, 3, 2}, 100, 0, 0, 4}, {{4, 1, 3, 2}, 0, 0, 0, 1},   {{4, 1, 3, 2}, 150, 0, 0, 4},
      {{4, 1, 3, 2}, -5, 0, 0, 1},  {{4, 1, 3, 2}, 50, 0, 0, 2.5}, {{5, 4, 3, 2, 1}, 25, 0, 0, 2},
      {{9, 1, 2, 3, 9}, 50, 2, 4, 2}, {{7}, 30, 0, 0, 7},
  };
  for (const Case& c : cases) {
    Vec x(c.values);
    EXPECT_DOUBLE_EQ(x.v.Percentile(c.p, c.lo, c.hi), c.want) << c.p;
  }
}

TEST(VectorQuantiles, Mode) {
  // 2 and 3 both occur twice; the smaller value wins a tie. By the same rule three different
  // values give their minimum, 4.
  EXPECT_EQ(Vec({3, 1, 3, 2, 2}).v.Mode(0, 0), 2);
  EXPECT_EQ(Vec({5, 4, 9}).v.Mode(0, 0), 4);
  EXPECT_EQ(Vec({8}).v.Mode(0, 0), 8);
  EXPECT_EQ(Vec({1, 7, 7, 7, 2, 2}).v.Mode(0, 0), 7);
  // Within elements 1 to 4 the 7 leads by two to one; over the whole vector the 2 would win.
  EXPECT_EQ(Vec({7, 7, 1, 2, 2, 2}).v.Mode(1, 4), 7);
}

// ---------------------------------------------------------------- histogram

struct HistoResult {
  bool ok;
  TIntArray histo;
  int32_t under, over, maxCnt;
};

HistoResult RunHistogram(const TVector& v, int32_t lo, int32_t hi, double first, double last, double width) {
  // The -7 entries mark the outputs as untouched, which lets the tests tell a refused call from
  // one that counted nothing.
  HistoResult r{false, {-7, -7}, -7, -7, -7};
  r.ok = v.Histogram(lo, hi, first, last, width, r.histo, r.under, r.over, r.maxCnt);
  return r;
}

TEST(VectorHistogram, CountsBinsUnderflowAndOverflow) {
  Vec x({10, -0.5, 9.99, 0, 0.5, 3, 3.2, 3.9});
  // Ten bins, where bin k takes values from k up to but not including k + 1. So 9.99 goes to bin
  // 9, 10 = last + width is overflow and -0.5 is underflow. Bin 3 collects 3, 3.2 and 3.9 and sets
  // maxCnt.
  const HistoResult r = RunHistogram(x.v, 1, 8, 0, 9, 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.histo, (TIntArray{2, 0, 0, 3, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(r.under, 1);
  EXPECT_EQ(r.over, 1);
  EXPECT_EQ(r.maxCnt, 3);
}

TEST(VectorHistogram, BinCountOutsideOneTo500ChangesNothing) {
  Vec x({1, 2});
  struct Case {
    double first, last, width;
  };
  // The bin count is the rounded (last - first) / width plus 1: these cases give 1001, -8 and 501,
  // then a quotient beyond the double range and an infinite one. The last two must also come back
  // as false, not as an exception.
  for (const Case c : {Case{0, 1000, 1}, Case{0, 9, -1}, Case{0, 500, 1}, Case{0, 1e308, 1e-300},
                       Case{0, std::numeric_limits<double>::infinity(), 1}}) {
    const HistoResult r = RunHistogram(x.v, 0, 0, c.first, c.last, c.width);
    EXPECT_FALSE(r.ok) << c.first << " " << c.last << " " << c.width;
    EXPECT_EQ(r.histo, (TIntArray{-7, -7}));
    EXPECT_EQ(r.under, -7);
    EXPECT_EQ(r.over, -7);
    EXPECT_EQ(r.maxCnt, -7);
  }
  // 499.5 bins round to 500 (+1 = 501): too many; 498.5 rounds to 498 (+1 = 499).
  EXPECT_FALSE(RunHistogram(x.v, 0, 0, 0, 499.5, 1).ok);
  EXPECT_EQ(RunHistogram(x.v, 0, 0, 0, 498.5, 1).histo.size(), 499u);
  // 499 + 1 = 500 is the highest count accepted.
  EXPECT_EQ(RunHistogram(x.v, 0, 0, 0, 499, 1).histo.size(), 500u);
}

TEST(VectorHistogram, IndexBeyondTheLastBinCountsAsOverflow) {
  Vec x({10.2, 9.5});
  // Rounding 9.4 to 9 makes ten bins that end at 10, while last + width is 10.4. A value between
  // the two has no bin and would index past the array if it were not counted as overflow.
  const HistoResult r = RunHistogram(x.v, 1, 2, 0, 9.4, 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.histo.size(), 10u);
  EXPECT_EQ(r.over, 1);  // 10.2 lies below 9.4 + 1 but in bin 10 of 0..9
  EXPECT_EQ(r.histo[9], 1);
  EXPECT_EQ(r.maxCnt, 1);
}

TEST(VectorHistogram, ZeroWidthRaisesBeforeAnythingChanges) {
  Vec x({1});
  HistoResult r{false, {5}, 6, 7, 8};
  // 9 / 0 raises the zero-divide error, 0 / 0 in the next call the invalid-operation error. The
  // division has to come before the outputs are reset for the checks below to hold.
  EXPECT_THROW(x.v.Histogram(0, 0, 0, 9, 0, r.histo, r.under, r.over, r.maxCnt), rtl::EZeroDivide);
  EXPECT_THROW(x.v.Histogram(0, 0, 3, 3, 0, r.histo, r.under, r.over, r.maxCnt), rtl::EInvalidOp);
  EXPECT_EQ(r.histo, TIntArray{5});
  EXPECT_EQ(r.under, 6);
}

TEST(VectorHistogram, RangeIsReadAsGiven) {
  Vec x({5, 5});
  // (0, 0) reads one value 0.0; indices outside the vector read 0.0.
  EXPECT_EQ(RunHistogram(x.v, 0, 0, 0, 9, 1).histo[0], 1);
  // Element 2 holds 5 and goes to bin 5; positions 3 and 4 lie past the end and add two zeros to
  // bin 0.
  const HistoResult r = RunHistogram(x.v, 2, 4, 0, 9, 1);
  EXPECT_EQ(r.histo[0], 2);
  EXPECT_EQ(r.histo[5], 1);
  const int32_t top = std::numeric_limits<int32_t>::max();
  // The upper limit is the largest int32, so a loop index of that type could not be stepped past
  // it; the call has to end after two values.
  EXPECT_EQ(RunHistogram(x.v, top - 1, top, 0, 9, 1).histo[0], 2);
  // A lower limit above the upper one is an empty range here, not a swapped one: the ten bins are
  // created and stay zero.
  EXPECT_EQ(RunHistogram(x.v, 3, 1, 0, 9, 1).histo, TIntArray(10, 0));
}

// ---------------------------------------------------------------- dichotomy

TEST(VectorDichotomy, IsDichotomous) {
  struct Case {
    std::vector<double> values;
    bool result;
    double v1, v2;
  };
  // v1 and v2 are the first two distinct values in order of appearance, and they stay filled in
  // when a third value makes the result false. A repeated single value counts as dichotomous with
  // v1 = v2, whereas one element alone does not and returns zeros.
  const Case cases[] = {
      {{1}, false, 0, 0},          {{2, 2, 2}, true, 2, 2},    {{3, 1, 3, 1}, true, 3, 1},
      {{1, 1, 2, 1}, true, 1, 2},  {{1, 2, 3}, false, 1, 2},   {{4, 4, 4, 5, 6}, false, 4, 5},
  };
  for (const Case& c : cases) {
    Vec x(c.values);
    double v1 = -1, v2 = -1;
    EXPECT_EQ(x.v.IsDichotomous(v1, v2), c.result);
    EXPECT_EQ(v1, c.v1);
    EXPECT_EQ(v2, c.v2);
  }
}

// ---------------------------------------------------------------- transformations

TEST(VectorTransform, StandardizeQNormalizeAndMeanCenterFireNothing) {
  Vec a({1, 3});
  EventRecorder rec;
  rec.Attach(a.v);
  double mean = 0, sd = 0;
  // The standard deviation divides by n, unlike MeanVar: the deviations -1 and 1 give sqrt(2/2) =
  // 1, with n - 1 it would be sqrt(2).
  a.v.Standardize(mean, sd);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(sd, 1);
  EXPECT_EQ(a.Values(), (std::vector<double>{-1, 1}));

  // Constant data has sd = 0, which cannot be divided by, so the values stay as they are, not even
  // centred.
  Vec c({4, 4, 4});
  c.v.Standardize(mean, sd);
  EXPECT_EQ(sd, 0);
  EXPECT_EQ(c.Values(), (std::vector<double>{4, 4, 4}));

  Vec q({5, 1, 3, 2, 4});
  rec.Attach(q.v);
  double median = 0, spread = 0;
  // The 25 and 75 percent points of 1 to 5 are 2 and 4, both 1 away from the median 3. The first
  // element becomes (5 - 3) / 1 = 2.
  q.v.QNormalize(25, median, spread);
  EXPECT_EQ(median, 3);
  EXPECT_EQ(spread, 1);
  EXPECT_EQ(q.Values(), (std::vector<double>{2, -2, 0, -1, 1}));

  Vec m({1, 2, 6});
  rec.Attach(m.v);
  EXPECT_EQ(m.v.MeanCenter(), 3);
  EXPECT_EQ(m.Values(), (std::vector<double>{-2, -1, 3}));
  // One recorder serves a, q and m, so this check covers the three transformations together.
  EXPECT_TRUE(rec.log.empty());
}

TEST(VectorTransform, ScalingAndLength) {
  Vec x({3, -4});
  EventRecorder rec;
  rec.Attach(x.v);
  EXPECT_EQ(x.v.CalcVecLeng(), 5);
  // The length is 5, so both elements are multiplied by 10 / 5 = 2 and the direction is kept.
  x.v.SetVecLeng(10);
  EXPECT_EQ(x.Values(), (std::vector<double>{6, -8}));
  x.v.AbsVal();
  EXPECT_EQ(x.Values(), (std::vector<double>{6, 8}));
  x.v.SMult(0.5);
  EXPECT_EQ(x.Values(), (std::vector<double>{3, 4}));
  // One event per modifying call, not per element; CalcVecLeng merely reads and adds none.
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change", "change"}));

  Vec z({0, 0});
  rec.Attach(z.v);
  // The recorder still holds the three events from above. A zero vector has no direction to scale,
  // so SetVecLeng must neither divide by its length nor report a change.
  rec.log.clear();
  z.v.SetVecLeng(3);
  EXPECT_EQ(z.Values(), (std::vector<double>{0, 0}));
  EXPECT_TRUE(rec.log.empty());
}

TEST(VectorTransform, OverflowLeavesTheVectorUnchanged) {
  Vec x({1, 1e300});
  EventRecorder rec;
  rec.Attach(x.v);
  // The first product, 1e10, is fine and the second, 1e310, overflows. Element 1 must still read 1
  // afterwards, so a partial result may not remain in the vector.
  EXPECT_THROW(x.v.SMult(1e10), rtl::EOverflow);
  EXPECT_EQ(x.Values(), (std::vector<double>{1, 1e300}));
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- two vectors

TEST(VectorPairs, AddSubtractAndDotProduct) {
  Vec a({1, 2, 3}), b({10, 20, 30});
  EventRecorder rec;
  rec.Attach(a.v);
  a.v.Add(&b.v);
  EXPECT_EQ(a.Values(), (std::vector<double>{11, 22, 33}));
  a.v.Subtract(&b.v);
  EXPECT_EQ(a.Values(), (std::vector<double>{1, 2, 3}));
  // A null operand is ignored and fires no event, which is why the log below holds two entries for
  // four calls.
  a.v.Add(nullptr);
  a.v.Subtract(nullptr);
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "change"}));
  EXPECT_EQ(a.v.DotProduct(&b.v), 140);
  EXPECT_EQ(a.v.DotProduct(nullptr), 0);
  // Operand and target are the same vector; each element has to be doubled exactly once.
  a.v.Add(&a.v);
  EXPECT_EQ(a.Values(), (std::vector<double>{2, 4, 6}));
}

TEST(VectorPairs, DistanceAndCorrelation) {
  EXPECT_EQ(Vec({0, 0}).v.EuclideanDistance(&Vec({3, 4})), 5);
  // up is 2x + 1 and down is 10 - 2x, so the correlations are exactly 1 and -1. flat has no
  // variance; it gives 0, as do a null operand, a single pair and unequal lengths, without an
  // exception.
  Vec x({1, 2, 3, 4}), up({3, 5, 7, 9}), down({8, 6, 4, 2}), flat({2, 2, 2, 2});
  EXPECT_DOUBLE_EQ(x.v.PearsonCorrCoeff(&up.v), 1);
  EXPECT_DOUBLE_EQ(x.v.PearsonCorrCoeff(&down.v), -1);
  EXPECT_EQ(x.v.PearsonCorrCoeff(&flat.v), 0);
  EXPECT_EQ(x.v.PearsonCorrCoeff(nullptr), 0);
  EXPECT_EQ(Vec({1}).v.PearsonCorrCoeff(&Vec({2})), 0);
  EXPECT_EQ(x.v.PearsonCorrCoeff(&Vec({1, 2})), 0);
}

TEST(VectorPairs, Correlate) {
  Vec x({1, 2, 3}), y({4, 5, 6});
  const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t lag;
    double want;
  };
  // The result is the plain sum of x[i + lag] * y[i] over the overlap, not normalised: lag 1 pairs
  // 2 with 4 and 3 with 5. Fewer than two pairs give 0. The extreme lags check the index
  // arithmetic, since the smallest int32 has no positive counterpart.
  const Case cases[] = {
      {0, 32}, {1, 2 * 4 + 3 * 5}, {-1, 1 * 5 + 2 * 6}, {2, 0} /* one pair */, {-2, 0}, {big, 0}, {small, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(x.v.Correlate(&y.v, c.lag), c.want) << c.lag;
  EXPECT_EQ(x.v.Correlate(nullptr, 0), 0);
  // Lengths may differ here: lag 2 pairs elements 3 and 4 of the longer vector with the two ones.
  EXPECT_EQ(Vec({1, 2, 3, 4, 5}).v.Correlate(&Vec({1, 1}), 2), 3 + 4);
}

TEST(VectorPairs, Messages) {
  TVector v(nullptr), w(nullptr);
  v.SetName("vec");
  w.Resize(2);
  Vec neg({2, -1}), zero({1, 0});
  neg.v.SetName("vec");
  zero.v.SetName("vec");
  struct Case {
    // The wrapper lets calls with different result types share one table. The lambdas capture by
    // reference, so the vectors are declared before it.
    std::function<void()> op;
    std::string message;
  };
  const std::string dims = "Component \"vec\": vectors have different dimensions";
  const std::string dist = "EuclideanDistance: dimensions of vectors do not match";
  // v is empty and w has two elements. EuclideanDistance treats null as a mismatch, whereas Add,
  // Subtract and DotProduct accept it. An unnamed component appears as empty quotes.
  const Case cases[] = {
      {[&] { v.Add(&w); }, dims},
      {[&] { v.Subtract(&w); }, dims},
      {[&] { (void)v.DotProduct(&w); }, dims},
      {[&] { (void)v.EuclideanDistance(&w); }, dist},
      {[&] { (void)v.EuclideanDistance(nullptr); }, dist},
      {[&] { (void)neg.v.GeometricMean(0, 0); }, "Component \"vec\": negative argument passed to GeometricMean"},
      {[&] { (void)Vec({0, -1}).v.GeometricMean(0, 0); }, "Component \"\": negative argument passed to GeometricMean"},
      {[&] { (void)zero.v.HarmonicMean(0, 0); },
       "Component \"vec\": negative or zero argument passed to HarmonicMean"},
  };
  for (const Case& c : cases) {
    try {
      c.op();
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EOrvoVectorError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  EXPECT_EQ(v.GetVal(1), 0);
}

// ---------------------------------------------------------------- searches

TEST(VectorSearch, FindAndFindExact) {
  Vec x({1, 2, 3, 4});
  // 2 and 3 are equally near to 2.5 and the first one wins. With the range 3 to 4 the result is
  // still an index into the whole vector.
  EXPECT_EQ(x.v.Find(0, 0, 2.5), 2);
  EXPECT_EQ(x.v.Find(3, 4, 2.5), 3);
  EXPECT_EQ(x.v.Find(0, 0, -100), 1);
  EXPECT_EQ(x.v.FindExact(0, 0, 3), 3);
  EXPECT_EQ(x.v.FindExact(0, 0, 2.5), 0);
  // The value 3 sits at index 3, outside the range; an upper limit past the end is tolerated.
  EXPECT_EQ(x.v.FindExact(4, 9, 3), 0);
}

TEST(VectorSearch, FindInSortedVector) {
  struct Case {
    std::vector<double> values;
    bool ascending;
    double value;
    int32_t want;
  };
  // On a tie the later element wins, in both sort directions: 2.5 gives index 3, where Find gives
  // 2. Otherwise the nearer neighbour is taken, so 40 goes to 32 at index 6. Values beyond the
  // ends give the first or last index.
  const Case cases[] = {
      {{1, 2, 3, 4}, true, 2.5, 3},  {{1, 2, 3, 4}, true, 2, 2},     {{1, 2, 3, 4}, true, 2.2, 2},
      {{1, 2, 3, 4}, true, 99, 4},   {{1, 2, 3, 4}, true, -9, 1},    {{4, 3, 2, 1}, false, 2.5, 3},
      {{4, 3, 2, 1}, false, 1.1, 4}, {{5}, true, 9, 1},              {{1, 2, 4, 8, 16, 32, 64}, true, 8, 4},
      {{1, 2, 4, 8, 16, 32, 64}, true, 40, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(Vec(c.values).v.FindInSortedVector(c.ascending, c.value), c.want) << c.value;
  // A NaN compares neither way; the search still ends.
  const int32_t r = Vec({1, 2, 3, 4, 5, 6, 7, 8}).v.FindInSortedVector(true, kNaN);
  // Which index a NaN leads to is left open; it just has to be a valid one.
  EXPECT_GE(r, 1);
  EXPECT_LE(r, 8);
}

// ---------------------------------------------------------------- integration

TEST(VectorIntegrate, TrapezoidalSimpleAndSimpsonCases) {
  Vec c({2.5, 2.5, 2.5, 2.5, 2.5});
  EXPECT_EQ(c.v.Integrate(1, 5, imTrapezoidal), 2.5 * 4);
  EXPECT_EQ(c.v.Integrate(1, 5, imSimple), 2.5 * 4);
  EXPECT_EQ(c.v.Integrate(-3, 99, imTrapezoidal), 2.5 * 4);  // limits clamped
  Vec s({0, 1, 4});
  // (0 + 4 * 1 + 4) / 3 = 8/3, the exact area under (x - 1)^2; the trapezoid rule would give 3.
  EXPECT_DOUBLE_EQ(s.v.Integrate(1, 3, imSimpson), 8.0 / 3.0);
  Vec x({1, 2, 3, 4, 5, 6});
  // Linear data: the trapezoid rule with interpolated ends is exact, (b^2 - a^2)/2.
  struct Case {
    double a, b;
  };
  // The limits cover fractional ends, a stretch inside one cell (2.2 to 2.7), ends on whole
  // positions and a reversed pair.
  for (const Case k : {Case{1.5, 3.25}, Case{2.2, 2.7}, Case{1, 1.5}, Case{5.5, 6}, Case{2, 5}, Case{4.75, 1.25}}) {
    const double lo = std::min(k.a, k.b), hi = std::max(k.a, k.b);
    EXPECT_DOUBLE_EQ(x.v.Integrate(k.a, k.b, imTrapezoidal), (hi * hi - lo * lo) / 2) << k.a << " " << k.b;
  }
  // Swapping the limits does not change the sign, unlike in the mathematical integral.
  EXPECT_EQ(x.v.Integrate(5, 2, imTrapezoidal), x.v.Integrate(2, 5, imTrapezoidal));
  EXPECT_EQ(x.v.Integrate(5, 2, imSimpson), x.v.Integrate(2, 5, imSimpson));
  // Between two neighbours the simple rule takes their mean over the stretch.
  EXPECT_DOUBLE_EQ(x.v.Integrate(2.2, 2.7, imSimple), 2.5 * 0.5);
  // With two whole positions inside, Simpson is the trapezoid rule.
  EXPECT_EQ(x.v.Integrate(1.5, 3.5, imSimpson), x.v.Integrate(1.5, 3.5, imTrapezoidal));
  EXPECT_EQ(x.v.Integrate(1, 6, static_cast<TIntegMethod>(7)), 0);
  EXPECT_EQ(Vec({3}).v.Integrate(1, 1, imSimpson), 0);
}

TEST(VectorIntegrate, ResultBeyondDoubleOverflows) {
  // Three cells of 1e308 over [1, 3]: every rule gives 2e308, formed in
  // extended precision; only its rounding to double overflows.
  volatile double big = 1e308;
  Vec x({big, big, big});
  for (const TIntegMethod m : {imSimple, imTrapezoidal, imSimpson})
    EXPECT_THROW((void)x.v.Integrate(1, 3, m), rtl::EOverflow) << m;
}

TEST(VectorIntegrate, SimpsonIsExactForCubics) {
  // The lengths give even and odd numbers of intervals. Simpson's rule needs an even number, so n
  // = 4 with its three intervals has to be completed by another rule that is also exact for
  // cubics.
  for (int32_t n = 3; n <= 12; ++n) {
    TVector v(nullptr);
    v.Resize(n);
    for (int32_t i = 1; i <= n; ++i) v.SetVal(i, static_cast<double>(i) * i * i);
    // The integral of x^3 from 1 to n, for example (81 - 1) / 4 = 20 for n = 3.
    const double want = (std::pow(static_cast<double>(n), 4) - 1) / 4;
    EXPECT_NEAR(v.Integrate(1, n, imSimpson), want, 1e-12 * want) << n;
  }
}

}  // namespace
}  // namespace orvo
