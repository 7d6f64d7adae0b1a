// TIntVector: life cycle, events, checksum, the integer rules that differ
// from TVector (extremes, histogram, correlation, wrapping arithmetic), the
// statistics it shares, copies, and its file and stream transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Orvo_streams.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_streams.h"
#include "temp_dir_support.h"

namespace orvo {
namespace {

using testing::EventEntry;
using testing::EventRecorder;

// No positive 32-bit counterpart exists for this value: negating it wraps back to itself. The
// tests lean on that when they check absolute values, differences and histogram bounds at the ends
// of the range.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Copies the 0-based list to the 1-based elements, so values[0] lands in element 1. The list must
// not be empty: Resize(0) is refused and the old contents would stay. Each call also fires the
// vector's own events, so a recorder is best attached or cleared afterwards.
void Load(TIntVector& v, const std::vector<int32_t>& values) {
  v.Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), values[i]);
}

// Takes a plain copy through the public getter, so two states of one vector can be compared after
// later changes.
std::vector<int32_t> Values(const TIntVector& v) {
  std::vector<int32_t> r;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) r.push_back(v.GetVal(i));
  return r;
}

// Bitwise CRC-32 (IEEE 802.3, reflected polynomial EDB88320) of some bytes,
// written independently of the library for the checksum tests.
uint32_t ReferenceCRC32(const std::vector<uint8_t>& bytes) {
  // The register starts at all ones and is inverted at the end, so an empty input would yield 0.
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    // In the reflected form the next byte enters at the low end of the register, and the shifts
    // below run to the right.
    c ^= b;
    // One round per bit: a 1 falling out at the bottom folds the polynomial in, a 0 only shifts.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Eight digits with the leading zeros kept, so lane checksums can be joined without separators;
// 0x1A becomes 0000001A.
std::string Hex8(uint32_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(8, '0');
  // Fills from the right, taking the lowest four bits in each round before they are shifted out.
  for (int k = 7; k >= 0; --k, v >>= 4) s[static_cast<size_t>(k)] = digits[v & 15u];
  return s;
}

// ---------------------------------------------------------------- core

TEST(IntVectorCore, NewVectorHoldsOneZero) {
  TIntVector v(nullptr);
  EXPECT_EQ(v.NrOfElem(), 1);
  EXPECT_EQ(v.GetVal(1), 0);
  // Indexes just below and just above the single element read as 0 instead of raising.
  EXPECT_EQ(v.GetVal(0), 0);
  EXPECT_EQ(v.GetVal(2), 0);
  EXPECT_EQ(v.ClassName(), "TIntVector");
  // The one zero element gives each of the four lanes a single zero byte, whose CRC-32 is
  // D202EF8D, hence the same group four times.
  EXPECT_EQ(v.CRCofData(), "D202EF8DD202EF8DD202EF8DD202EF8D");
  rtl::TComponent owner(nullptr);
  // Creation through the class reference must yield the real type, which the dynamic cast proves.
  EXPECT_NE(dynamic_cast<TIntVector*>(rtl::CreateComponent(TIntVector::StaticClass(), &owner)), nullptr);
}

TEST(IntVectorCore, ChecksumDealsTheLittleEndianBytesToFourLanes) {
  TIntVector v(nullptr);
  // In memory the elements are 01 02 03 04 and FE FF FF FF. Lane k collects byte k of each
  // element, so the first lane sees 01 FE and the last 04 FF.
  Load(v, {0x04030201, -2});
  std::string expected;
  const std::vector<std::vector<uint8_t>> lanes{{0x01, 0xFE}, {0x02, 0xFF}, {0x03, 0xFF}, {0x04, 0xFF}};
  // The lane checksums are joined in lane order, lowest byte first.
  for (const auto& lane : lanes) expected += Hex8(ReferenceCRC32(lane));
  EXPECT_EQ(v.CRCofData(), expected);
}

TEST(IntVectorCore, SizeAndEvents) {
  TIntVector v(nullptr);
  EventRecorder rec;
  rec.Attach(v);
  // Counts below 1 leave the one-element vector as it is through the setter, without an event,
  // while Resize answers 0 with false.
  v.SetNrOfElem(0);
  v.SetNrOfElem(-4);
  EXPECT_FALSE(v.Resize(0));
  // Asking for the present size succeeds but stays silent, so a true result does not imply that
  // events fired.
  EXPECT_TRUE(v.Resize(1));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(v.Resize(3));
  v.SetVal(2, 5);
  // Writes outside 1..3 are dropped without an event; that is why the log below holds just one
  // change after the resize pair.
  v.SetVal(4, 5);
  v.SetVal(0, 5);
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&v), EventRecorder::Resize(&v),
                                              EventRecorder::Change(&v)}));
  EXPECT_EQ(Values(v), (std::vector<int32_t>{0, 5, 0}));
  // Shrinking keeps the leading elements.
  EXPECT_TRUE(v.Resize(2));
  EXPECT_EQ(Values(v), (std::vector<int32_t>{0, 5}));
}

TEST(IntVectorCore, SortMirrorFillAndShuffle) {
  TIntVector v(nullptr);
  Load(v, {3, 1, 2});
  EventRecorder rec;
  rec.Attach(v);
  // The bounds 0, 0 stand for the whole vector; true sorts ascending.
  v.SortElems(true, 0, 0);
  EXPECT_EQ(Values(v), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_FALSE(rec.log.empty());
  // All entries but the last must be exchanges, because one change event closes the sort. The
  // number of swaps and the arguments 1 and 2 are not pinned down, so the sorting method may vary.
  for (size_t k = 0; k + 1 < rec.log.size(); ++k) {
    EXPECT_EQ(rec.log[k].event, "exchange");
    EXPECT_EQ(rec.log[k].args[0], 0);
    EXPECT_EQ(rec.log[k].args[3], 0);
    EXPECT_EQ(rec.log[k].args[4], 0);
  }
  EXPECT_EQ(rec.log.back(), EventRecorder::Change(&v));
  rec.log.clear();
  // A range of one element has nothing to swap, and then even the closing change event is absent.
  v.SortElems(false, 2, 2);
  EXPECT_TRUE(rec.log.empty());
  v.SortElems(false, 0, 0);
  EXPECT_EQ(Values(v), (std::vector<int32_t>{3, 2, 1}));
  v.Mirror();
  EXPECT_EQ(Values(v), (std::vector<int32_t>{1, 2, 3}));
  rec.log.clear();
  // Shuffling reports nothing. Its order is random, so the copy is sorted before the comparison,
  // which shows that no value was lost or doubled.
  v.ShuffleElems();
  EXPECT_TRUE(rec.log.empty());
  std::vector<int32_t> after = Values(v);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<int32_t>{1, 2, 3}));
  v.Fill(7);
  EXPECT_EQ(Values(v), (std::vector<int32_t>{7, 7, 7}));
  v.Clear();
  EXPECT_EQ(Values(v), (std::vector<int32_t>{0, 0, 0}));
  // A running sum that wraps in 32 bits.
  v.FillSerial(kMax - 1, 1);
  // From kMax - 1 the steps give kMax and then wrap to kMin instead of raising.
  EXPECT_EQ(Values(v), (std::vector<int32_t>{kMax - 1, kMax, kMin}));
}

TEST(IntVectorAssign, CopiesFromIntegerVectorsOnly) {
  TIntVector a(nullptr), b(nullptr);
  Load(a, {4, 5, 6});
  EventRecorder rec;
  rec.Attach(a);
  // Assign takes over the handlers of the source as well as its values, yet fires nothing itself.
  // The later write to b is therefore logged by the recorder that was attached to a, with b as the
  // sender.
  b.Assign(&a);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(Values(b), (std::vector<int32_t>{4, 5, 6}));
  b.SetVal(1, 1);
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&b)}));
  TIntVector c(nullptr);
  // The same copy started from the source side.
  a.AssignTo(&c);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{4, 5, 6}));
  TVector d(nullptr);
  try {
    // A vector of doubles is refused as a source, and the message names both classes.
    b.Assign(&d);
    ADD_FAILURE() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a TVector to a TIntVector");
  }
  // The reverse direction, integers into a TVector, is refused too.
  EXPECT_THROW(d.Assign(&b), rtl::EConvertError);
  // Clone resizes, writes per element and fires once more; handlers stay.
  TIntVector e(nullptr);
  EventRecorder recE;
  recE.Attach(e);
  e.Clone(&a);
  EXPECT_EQ(Values(e), (std::vector<int32_t>{4, 5, 6}));
  // The growth from 1 to 3 elements gives change and resize, the three element writes give one
  // change each, and the closing one makes six entries.
  EXPECT_EQ(recE.Names(),
            (std::vector<std::string>{"change", "resize", "change", "change", "change", "change"}));
  // A null source leaves size and values alone.
  e.Clone(nullptr);
  EXPECT_EQ(e.NrOfElem(), 3);
}

// ---------------------------------------------------------------- integer rules

TEST(IntVectorRules, MinMaxStartsAtMinus2147483647) {
  TIntVector v(nullptr);
  Load(v, {kMin});
  int32_t minVal = 0, maxVal = 0, minIx = 9, maxIx = 9;
  // The search for the maximum begins at -2147483647 and needs a larger value to move. kMin is
  // smaller, so the start value comes back with index 0, meaning that no element was chosen.
  v.MinMax(0, 0, minVal, maxVal, minIx, maxIx);
  EXPECT_EQ(minVal, kMin);
  EXPECT_EQ(minIx, 1);
  EXPECT_EQ(maxVal, -2147483647);
  EXPECT_EQ(maxIx, 0);
  // Both extremes occur twice; the first position wins, 3 for the value 1 and 2 for the value 5.
  Load(v, {2, 5, 1, 5, 1});
  v.MinMax(0, 0, minVal, maxVal, minIx, maxIx);
  EXPECT_EQ(minVal, 1);
  EXPECT_EQ(minIx, 3);
  EXPECT_EQ(maxVal, 5);
  EXPECT_EQ(maxIx, 2);
  // The upper bound 9 is cut to 5, leaving the elements 5 and 1. This form gives no indexes.
  v.MinMax(4, 9, minVal, maxVal);
  EXPECT_EQ(minVal, 1);
  EXPECT_EQ(maxVal, 5);
}

TEST(IntVectorRules, HistogramBinsAndTheirEdges) {
  TIntVector v(nullptr);
  Load(v, {5, 6, 7});
  TIntArray histo{9, 9};
  int32_t under = -1, over = -1, maxCnt = -1;
  // (0, 0) is not normalised: it reads one value 0 at index 0.
  EXPECT_TRUE(v.Histogram(0, 0, 0, 9, 1, histo, under, over, maxCnt));
  // The array is resized to the number of bins, here from 2 to 10, and its old contents are
  // dropped.
  EXPECT_EQ(histo, (TIntArray{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 0);
  EXPECT_EQ(maxCnt, 1);
  // A width of 0 works as width 1.
  EXPECT_TRUE(v.Histogram(1, 3, 5, 6, 0, histo, under, over, maxCnt));
  EXPECT_EQ(histo, (TIntArray{1, 1}));
  // The bins cover 5 and 6, so the value 7 is the one overflow.
  EXPECT_EQ(over, 1);
  // Width 3 over 0..5: two bins; 6 and 7 fall into a third bin that does not
  // exist and count as overflow, 8 lies beyond LastBin + BinWidth.
  Load(v, {0, 2, 3, 5, 6, 7, 8, -1});
  // 0 and 2 go to the first bin, 3 and 5 to the second. 6 / 3 and 7 / 3 both give bin index 2,
  // which is past the end. With 8 that makes three overflows, and -1 is the one value below.
  EXPECT_TRUE(v.Histogram(1, 8, 0, 5, 3, histo, under, over, maxCnt));
  EXPECT_EQ(histo, (TIntArray{2, 2}));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 3);
  EXPECT_EQ(maxCnt, 2);
  // Extreme values never overflow the arithmetic.
  Load(v, {kMin, kMax});
  // Bins of width 5 from kMax - 10 to kMax: kMax has offset 10 and so index 2, the last of three
  // bins. LastBin + BinWidth would be kMax + 5, which 32 bits cannot hold.
  EXPECT_TRUE(v.Histogram(1, 2, kMax - 10, kMax, 5, histo, under, over, maxCnt));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(histo, (TIntArray{0, 0, 1}));
}

TEST(IntVectorRules, TooManyBinsRaiseWithTheMethodInTheName) {
  TIntVector v(nullptr);
  v.SetName("counts");
  TIntArray histo{4};
  int32_t under = 0, over = 0, maxCnt = 0;
  try {
    // 0..1000 in steps of 1 asks for 1001 bins, which is refused; 500 bins are accepted further
    // down.
    v.Histogram(0, 0, 0, 1000, 1, histo, under, over, maxCnt);
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoVectorError& e) {
    EXPECT_EQ(e.Message, "Component \"counts.Histogram\": invalid number of bins");
  }
  // The refusal comes before the output array is touched.
  EXPECT_EQ(histo, (TIntArray{4}));
  EXPECT_TRUE(v.Histogram(0, 0, 0, 499, 1, histo, under, over, maxCnt));
  EXPECT_EQ(histo.size(), 500u);
  // The full range has 2^32 bins of width 1, a count that would wrap to 0 in 32 bits and then look
  // small. It must be refused like the other excess.
  EXPECT_THROW(v.Histogram(0, 0, kMin, kMax, 1, histo, under, over, maxCnt), EOrvoVectorError);
  // The integer-vector form fills the target like TVector's.
  TIntVector target(nullptr);
  Load(v, {1, 1, 3});
  // The target grows from one element to three, one per bin: two 1s, no 2 and one 3.
  EXPECT_TRUE(v.Histogram(1, 3, 1, 3, 1, &target, under, over, maxCnt));
  EXPECT_EQ(Values(target), (std::vector<int32_t>{2, 0, 1}));
}

TEST(IntVectorRules, CorrelateRunsTheLagTheOtherWayFromTVector) {
  TIntVector x(nullptr), y(nullptr);
  Load(x, {1, 2, 3});
  Load(y, {1, 0, 0});
  // With lag 1 the products are 1*0 and 2*0, as x_3 has no partner. With lag -1 they are 2*1 and
  // 3*0, giving 2.
  EXPECT_EQ(x.Correlate(&y, 1), 0);   // x_i with y_(i+1)
  EXPECT_EQ(x.Correlate(&y, -1), 2);  // x_2 with y_1
  EXPECT_EQ(x.Correlate(&y, 0), 1);
  EXPECT_EQ(x.Correlate(nullptr, 0), 0);
  // A lag longer than the vectors leaves no pairs, so the sum is 0 and i + lag must not wrap into
  // a valid index.
  EXPECT_EQ(x.Correlate(&y, kMax), 0);
  TVector dx(nullptr), dy(nullptr);
  dx.Resize(3);
  dy.Resize(3);
  for (int32_t i = 1; i <= 3; ++i) {
    dx.SetVal(i, x.GetVal(i));
    dy.SetVal(i, y.GetVal(i));
  }
  // The same data in double vectors gives 2 for lag +1, the result the integer vectors give for
  // lag -1. Code moved from one class to the other has to flip the sign.
  EXPECT_EQ(dx.Correlate(&dy, 1), 2.0);
}

TEST(IntVectorRules, IntegerResultsWrapIn32Bits) {
  TIntVector a(nullptr), b(nullptr);
  Load(a, {kMax, kMin, 65536});
  Load(b, {1, -1, 65536});
  // kMax + kMin = -1 fits without wrapping; the sum of kMax and 1 further down does not and comes
  // out as kMin.
  EXPECT_EQ(a.Sum(1, 2), -1);
  EXPECT_EQ(a.Sum(1, 1), kMax);
  TIntVector one(nullptr);
  Load(one, {kMax, 1});
  EXPECT_EQ(one.Sum(0, 0), kMin);
  // kMax*1 + kMin*(-1) + 65536*65536 = 2^31 - 1 + 2^31 + 2^32 = 2^33 - 1 -> -1.
  EXPECT_EQ(a.DotProduct(&b), -1);
  EXPECT_EQ(a.DotProduct(nullptr), 0);
  TIntVector c(nullptr);
  c.Assign(&a);
  c.Add(&b);
  // kMax + 1 wraps to kMin, and kMin - 1 wraps to kMax.
  EXPECT_EQ(Values(c), (std::vector<int32_t>{kMin, 2147483647, 131072}));
  c.Assign(&a);
  c.Subtract(&b);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{2147483646, kMin + 1, 0}));
  c.Assign(&a);
  c.SMult(2);
  // 2 * kMax = 2^32 - 2 keeps -2 in its low 32 bits; 2 * kMin = -2^32 keeps 0.
  EXPECT_EQ(Values(c), (std::vector<int32_t>{-2, 0, 131072}));
  c.Assign(&a);
  EventRecorder rec;
  rec.Attach(c);
  c.AbsVal();
  // The absolute value of kMin does not fit 32 bits, so it stays negative. Callers cannot rely on
  // results of 0 or more.
  EXPECT_EQ(Values(c), (std::vector<int32_t>{kMax, kMin, 65536}));
  // One event covers the whole vector, not one per element.
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&c)}));
  TIntVector shorter(nullptr);
  shorter.SetName("s");
  try {
    // One element against three: the sizes are compared first, and the single element is still 0
    // after all three refusals.
    shorter.Add(&a);
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoVectorError& e) {
    EXPECT_EQ(e.Message, "Component \"s\": vectors have different dimensions");
  }
  EXPECT_THROW(shorter.Subtract(&a), EOrvoVectorError);
  EXPECT_THROW(shorter.DotProduct(&a), EOrvoVectorError);
  EXPECT_EQ(shorter.GetVal(1), 0);
}

TEST(IntVectorRules, DoubleResultsAreExact) {
  TIntVector a(nullptr), b(nullptr);
  Load(a, {3, 4});
  EXPECT_EQ(a.CalcVecLeng(), 5.0);
  Load(a, {65536, 0});  // the square 2^32 does not fit 32 bits
  EXPECT_EQ(a.CalcVecLeng(), 65536.0);
  Load(a, {kMin});
  Load(b, {kMax});
  // kMax - kMin = 2^32 - 1 is too big for 32 bits but exact in a double, so the difference has to
  // be formed in the wider type.
  EXPECT_EQ(a.EuclideanDistance(&b), 4294967295.0);
  Load(b, {1, 2});
  try {
    a.EuclideanDistance(&b);
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoVectorError& e) {
    // This message starts with the method name and does not give the component's name, unlike the
    // one from Add.
    EXPECT_EQ(e.Message, "EuclideanDistance: dimensions of vectors do not match");
  }
  Load(a, {1, 2, 3});
  Load(b, {2, 4, 6});
  EXPECT_DOUBLE_EQ(a.PearsonCorrCoeff(&b), 1.0);
  Load(b, {3, 2, 1});
  EXPECT_DOUBLE_EQ(a.PearsonCorrCoeff(&b), -1.0);
  // Constant values have no variance, so the quotient would be 0 / 0; the result is defined as 0.
  // Different lengths also give 0 here, whereas EuclideanDistance raises.
  Load(b, {5, 5, 5});
  EXPECT_EQ(a.PearsonCorrCoeff(&b), 0.0);
  Load(b, {1, 2});
  EXPECT_EQ(a.PearsonCorrCoeff(&b), 0.0);
}

// ---------------------------------------------------------------- shared statistics and searches

TEST(IntVectorStats, MomentsQuantilesAndMode) {
  TIntVector v(nullptr);
  Load(v, {1, 2, 3, 4});
  double q1 = 0, med = 0, q3 = 0;
  // The results match positions p * (n + 1) with linear interpolation: 0.25 * 5 = 1.25 lies a
  // quarter of the way from 1 to 2, and 0.75 * 5 = 3.75 three quarters of the way from 3 to 4.
  EXPECT_TRUE(v.Quartiles(0, 0, q1, med, q3));
  EXPECT_EQ(q1, 1.25);
  EXPECT_EQ(med, 2.5);
  EXPECT_EQ(q3, 3.75);
  EXPECT_EQ(v.Percentile(50, 0, 0), 2.5);
  // Percentages outside 0..100 give the largest or the smallest value.
  EXPECT_EQ(v.Percentile(150, 0, 0), 4.0);
  EXPECT_EQ(v.Percentile(-3, 0, 0), 1.0);
  double mean = 0, var = 0;
  v.MeanVar(0, 0, mean, var);
  EXPECT_EQ(mean, 2.5);
  // The squared deviations 2.25 + 0.25 + 0.25 + 2.25 add up to 5 and are divided by n - 1 = 3.
  EXPECT_DOUBLE_EQ(var, 5.0 / 3.0);
  // The values 1 and 2 have a sample variance of 0.5, but for two values the fixed answer 1 is
  // returned.
  v.MeanVar(1, 2, mean, var);
  EXPECT_EQ(var, 1.0);
  Load(v, {3, 1, 3, 2, 2});
  // 2 and 3 both occur twice; the smaller one wins. With all values different, as in the next
  // list, the smallest is the mode.
  EXPECT_EQ(v.Mode(0, 0), 2);
  Load(v, {5, 4, 9});
  EXPECT_EQ(v.Mode(0, 0), 4);
  double skew = 1, kurt = 1;
  // 5, 4, 9 is not symmetric, yet three values give 0 for both results, overwriting the 1s set
  // before.
  v.SkewKurtSample(0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
  // Symmetric values: no skewness; population kurtosis of 1, 2, 3, 4, 5 with
  // the sample standard deviation: (2*16 + 2*1)/5 / 2.5^2 - 3 = -1.912.
  Load(v, {1, 2, 3, 4, 5});
  v.SkewKurt(0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.0, 1e-15);
  EXPECT_NEAR(kurt, -1.912, 1e-12);
  Load(v, {2, 8});
  // The square root of 2 * 8 is 4, and 2 / (1/2 + 1/8) is 3.2.
  EXPECT_DOUBLE_EQ(v.GeometricMean(0, 0), 4.0);
  EXPECT_DOUBLE_EQ(v.HarmonicMean(0, 0), 3.2);
  Load(v, {2, 0, 8});
  // A zero makes the product 0 and is allowed; a negative value raises in both means.
  EXPECT_EQ(v.GeometricMean(0, 0), 0.0);
  Load(v, {2, -1});
  EXPECT_THROW(v.GeometricMean(0, 0), EOrvoVectorError);
  EXPECT_THROW(v.HarmonicMean(0, 0), EOrvoVectorError);
}

TEST(IntVectorStats, SearchesAndDichotomy) {
  TIntVector v(nullptr);
  Load(v, {1, 5, 3, 5});
  EXPECT_EQ(v.Find(0, 0, 3), 3);
  EXPECT_EQ(v.Find(1, 2, 3), 1);  // equal distances: the first
  EXPECT_EQ(v.FindExact(0, 0, 5), 2);
  // The result counts from the start of the vector, not from the start of the range.
  EXPECT_EQ(v.FindExact(3, 4, 5), 4);
  // 0 means not found, as real positions begin at 1.
  EXPECT_EQ(v.FindExact(0, 0, 4), 0);
  Load(v, {kMin, kMax});
  // kMin lies 2^32 - 1 away from kMax, beyond 32 bits; the exact match at position 2 must still
  // win.
  EXPECT_EQ(v.Find(0, 0, kMax), 2);
  Load(v, {1, 3, 5, 7});
  EXPECT_EQ(v.FindInSortedVector(true, 2), 2);  // a tie goes to the higher index
  EXPECT_EQ(v.FindInSortedVector(true, 5), 3);
  Load(v, {7, 5, 3, 1});
  // In descending order 6 lies midway between 7 and 5, and the tie again goes to the higher index.
  EXPECT_EQ(v.FindInSortedVector(false, 6), 2);
  int32_t a = 9, b = 9;
  Load(v, {4, 4, 7, 4});
  // Exactly two different values are needed, however often each occurs; a third one makes the
  // answer false.
  EXPECT_TRUE(v.IsDichotomous(a, b));
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
  Load(v, {4, 7, 8});
  EXPECT_FALSE(v.IsDichotomous(a, b));
}

// ---------------------------------------------------------------- copies

TEST(IntVectorCopy, StatusCodesAndTargets) {
  TIntVector dst(nullptr), src(nullptr);
  Load(src, {1, 2, 3});
  struct Case {
    int32_t lo, hi, dest, status;
    std::vector<int32_t> result;
  };
  // Source range, destination, status and result. 0, 0 takes the whole source and 3, 2 is swapped,
  // but a single 0 is outside and gives -2. With both range and destination wrong, -3 is returned,
  // so the destination is judged first. A refused copy writes nothing.
  const Case cases[] = {
      {0, 0, 2, 0, {0, 1, 2, 3}},  {3, 2, 1, 0, {2, 3, 0, 0}},  {0, 2, 1, -2, {0, 0, 0, 0}},
      {1, 2, 5, -3, {0, 0, 0, 0}}, {0, 4, 9, -3, {0, 0, 0, 0}}, {kMin, kMax, 1, -2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Load(dst, {0, 0, 0, 0});
    EXPECT_EQ(dst.CopyFrom(&src, c.lo, c.hi, c.dest), c.status);
    EXPECT_EQ(Values(dst), c.result);
  }
  // The cast picks the vector overload, since a bare nullptr would not say which form is meant.
  EXPECT_EQ(dst.CopyFrom(static_cast<const TIntVector*>(nullptr), 0, 0, 1), -1);
  EXPECT_EQ(dst.CopyFrom(TIntArray{}, 0, 0, 1), -1);
  // Array sources count from 0, while the destination counts from 1: 8 and 9 go to elements 3 and
  // 4.
  EXPECT_EQ(dst.CopyFrom(TIntArray{7, 8, 9}, 1, 2, 3), 0);
  EXPECT_EQ(Values(dst), (std::vector<int32_t>{0, 0, 8, 9}));
  // Index 3 is one past the end of a three-element array.
  EXPECT_EQ(dst.CopyFrom(TIntArray{7, 8, 9}, 1, 3, 1), -2);
  // Copying onto itself with an overlap reads the source range first.
  Load(dst, {1, 2, 3, 4});
  EXPECT_EQ(dst.CopyFrom(&dst, 1, 3, 2), 0);
  // Copying element by element from the front without a buffer would spread the first value and
  // give 1, 1, 1, 1.
  EXPECT_EQ(Values(dst), (std::vector<int32_t>{1, 1, 2, 3}));

  const TInt2DArray data{{1, 2, 3}, {4, 5, 6}};  // [column][row]
  Load(dst, {0, 0, 0, 0});
  // Row 1 is taken across the columns; the upper bound 9 is cut to 1, so 2 and 5 arrive at
  // elements 2 and 3.
  dst.CopyFrom2DArrayRow(data, 1, 0, 9, 2);
  EXPECT_EQ(Values(dst), (std::vector<int32_t>{0, 2, 5, 0}));
  // The reversed bounds 2, 0 are swapped and give the whole of column 1.
  dst.CopyFrom2DArrayColumn(data, 1, 2, 0, 1);
  EXPECT_EQ(Values(dst), (std::vector<int32_t>{4, 5, 6, 0}));
  dst.CopyFrom2DArrayColumn(TInt2DArray{{1, 2}, {3}}, 0, 0, 1, 1);  // ragged: nothing
  EXPECT_EQ(Values(dst), (std::vector<int32_t>{4, 5, 6, 0}));

  TIntArray out{9};
  // Elements 2..3 go to index 2, so the array grows to four; the old 9 stays and the gap is filled
  // with 0.
  dst.CopyToArray(out, 2, 3, 2);
  EXPECT_EQ(out, (TIntArray{9, 0, 5, 6}));
  TInt2DArray grid{{0, 0}, {0, 0}};
  // The values run across the columns in row 1. The third, 6, finds no column, and the grid does
  // not grow.
  dst.CopyToArray(grid, 1, 3, 0, 1, false);
  EXPECT_EQ(grid, (TInt2DArray{{0, 4}, {0, 5}}));
}

// ---------------------------------------------------------------- file and stream transfer

class IntVectorFiles : public orvo_test::TempDirTest {
 protected:
  // Three flags stand here where the export writes four; ImportASC takes both forms.
  static std::string Header(int rows) {
    return "c\r\n1\t;nr. of columns\r\n" + std::to_string(rows) + "\t;nr. of rows\r\nFALSE FALSE FALSE\r\n";
  }
};

TEST_F(IntVectorFiles, ExportWritesPlainDecimalsAndReadsBack) {
  TIntVector v(nullptr);
  Load(v, {7, -12, kMin});
  const std::string name = Path("v.asc");
  // With an empty comment the first line names the class and the file, as the expected text shows.
  ASSERT_EQ(v.ExportAsASC(name, ""), 0);
  EXPECT_EQ(ReadBytes(name), "Exported by Orvo TIntVector component: " + name +
                                 "\r\n1\t;nr. of columns\r\n3\t;nr. of rows\r\n"
                                 "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal "
                                 "variables\r\n7\r\n-12\r\n-2147483648\r\n");
  TIntVector back(nullptr);
  std::string comment;
  EXPECT_EQ(back.ImportASC(name, comment), 0);
  EXPECT_EQ(Values(back), Values(v));
  // -1 when the file cannot be created; the import answers -8 for a missing one.
  EXPECT_EQ(v.ExportAsASC(Path("no/dir/v.asc"), "c"), -1);
  EXPECT_EQ(back.ImportASC(Path("none.asc"), comment), -8);
}

TEST_F(IntVectorFiles, ImportRoundsHalvesToEvenAndClampsToThe32BitRange) {
  const std::string name = Path("v.asc");
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 1e20 stops at kMax; -1e400, too
  // large even for a double, stops at kMin; NAN becomes 0.
  WriteBytes(name, Header(7) + "2.5\r\n3.5\r\n-2.5\r\n1e20\r\n-1e400\r\nNAN\r\n2.4999\r\n");
  TIntVector v(nullptr);
  std::string comment;
  EXPECT_EQ(v.ImportASC(name, comment), 0);
  EXPECT_EQ(Values(v), (std::vector<int32_t>{2, 4, -2, kMax, kMin, 0, 2}));
  WriteBytes(name, Header(3) + "1\r\nx\r\n3\r\n");
  Load(v, {9, 9, 9, 9});
  // The text in the second row stops the import with -6. The 1 already read is kept, and the
  // vector ends with two elements, the second still holding its old 9.
  EXPECT_EQ(v.ImportASC(name, comment), -6);
  EXPECT_EQ(Values(v), (std::vector<int32_t>{1, 9}));
}

TEST_F(IntVectorFiles, StoreOnFileAndLoadFromFile) {
  TIntVector v(nullptr);
  Load(v, {10, 20, 30, 40});
  // Reversed bounds are swapped, and the first line of the file records them as 2 4.
  ASSERT_TRUE(v.StoreOnFile(4, 2, Path("l.txt")));
  EXPECT_EQ(ReadBytes(Path("l.txt")), "2 4\r\n20\r\n30\r\n40\r\n");
  TIntVector back(nullptr);
  EXPECT_TRUE(back.LoadFromFile(Path("l.txt"), true));
  // With true the vector grows to the stored upper index, and values keep their stored positions,
  // so element 1 is still 0.
  EXPECT_EQ(Values(back), (std::vector<int32_t>{0, 20, 30, 40}));
  EXPECT_FALSE(v.StoreOnFile(0, 0, Path("no/dir/l.txt")));

  WriteBytes(Path("r.txt"), "1 3\r\n2.5\r\n-3.5\r\nseven\r\n");
  Load(back, {9, 9, 9});
  EXPECT_TRUE(back.LoadFromFile(Path("r.txt"), false));
  // -3.5 rounds to the even -4. The unreadable word leaves element 3 untouched and does not turn
  // the result to false.
  EXPECT_EQ(Values(back), (std::vector<int32_t>{2, -4, 9}));
  WriteBytes(Path("t.txt"), "1 3\r\n5\r\n");
  // Three values are announced but one is there: the result is false, though the 5 stays stored.
  EXPECT_FALSE(back.LoadFromFile(Path("t.txt"), false));
  EXPECT_EQ(Values(back), (std::vector<int32_t>{5, -4, 9}));
  EXPECT_FALSE(back.LoadFromFile(Path("absent.txt"), false));
}

TEST(IntVectorStreams, FourByteValues) {
  TIntVector v(nullptr);
  Load(v, {1, -2, 0x01020304});
  // A null stream pointer makes SaveToStream create the stream; the caller then owns it, hence the
  // unique_ptr below.
  rtl::TMemoryStream* s = nullptr;
  v.SaveToStream(s, 1, 3);
  ASSERT_NE(s, nullptr);
  const std::unique_ptr<rtl::TMemoryStream> owned(s);
  // Two 4-byte bounds and three 4-byte values make 20 bytes.
  EXPECT_EQ(s->Size(), 20);
  const std::vector<uint8_t> expected{1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
  EXPECT_EQ(s->Bytes(), expected);
  // Saving leaves the position at the end, so reading needs a rewind.
  s->SetPosition(0);
  TIntVector back(nullptr);
  EXPECT_TRUE(back.LoadFromStream(s, true));
  EXPECT_EQ(Values(back), Values(v));

  // Truncated: the values read are kept, the result is false.
  rtl::TMemoryStream cut;
  // 14 bytes hold the bounds, the first value and half of the second. The half value is discarded,
  // but the vector already has its three elements.
  cut.WriteBuffer(expected.data(), 14);
  cut.SetPosition(0);
  TIntVector partial(nullptr);
  EXPECT_FALSE(partial.LoadFromStream(&cut, true));
  EXPECT_EQ(Values(partial), (std::vector<int32_t>{1, 0, 0}));
  rtl::TMemoryStream empty;
  EventRecorder rec;
  rec.Attach(partial);
  // Without even the bounds there is nothing to act on, so neither size nor events change.
  EXPECT_FALSE(partial.LoadFromStream(&empty, true));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_FALSE(partial.LoadFromStream(nullptr, true));
  // HiIx beyond the vector: nothing read, OnChange once.
  s->SetPosition(0);
  TIntVector small(nullptr);
  EventRecorder recSmall;
  recSmall.Attach(small);
  // With false the vector may not grow, and the stored upper index 3 exceeds its single element.
  EXPECT_FALSE(small.LoadFromStream(s, false));
  EXPECT_EQ(recSmall.log, (std::vector<EventEntry>{EventRecorder::Change(&small)}));
}

}  // namespace
}  // namespace orvo
