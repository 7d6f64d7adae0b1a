// TVector core: size, element access, events and their order, index ranges,
// assignment and cloning, filling, reordering and the data checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_stringl.h"
#include "container_test_support.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_math.h"

namespace orvo {
namespace {

using testing::EventEntry;
using testing::EventRecorder;

// Reads through GetVal with indices from 1, so the result's offset 0 is element 1. Tests holding
// NaN compare checksums instead, since NaN is unequal to itself.
std::vector<double> Values(const TVector& v) {
  std::vector<double> r;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) r.push_back(v.GetVal(i));
  return r;
}

// Goes through Resize and SetVal, so a vector with handlers attached logs events while it loads;
// tests attach a recorder afterwards or clear the log. An empty list leaves the vector as it was,
// because Resize refuses 0.
void Load(TVector& v, const std::vector<double>& values) {
  v.Resize(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v.SetVal(static_cast<int32_t>(i + 1), values[i]);
}

// Loads before attaching, so a test starts with an empty log and with v as the Sender of whatever
// follows.
class VectorEvents : public ::testing::Test {
 protected:
  VectorEvents() : v(nullptr) {
    Load(v, {3, 1, 2});
    rec.Attach(v);
  }
  TVector v;
  EventRecorder rec;
};

TEST(VectorCore, NewVectorHoldsOneZero) {
  TVector v(nullptr);
  EXPECT_EQ(v.NrOfElem(), 1);
  EXPECT_EQ(v.GetVal(1), 0.0);
  // Indices 0 and 2 lie just outside the range 1..1. Reading there gives 0 and raises nothing, so
  // a caller cannot tell a stored zero from a bad index.
  EXPECT_EQ(v.GetVal(0), 0.0);
  EXPECT_EQ(v.GetVal(2), 0.0);
  EXPECT_FALSE(v.OnChange);
  EXPECT_FALSE(v.OnResize);
  EXPECT_FALSE(v.OnSortExchange);
  EXPECT_EQ(v.ClassName(), "TVector");
}

// Creation by class reference has to reach the same constructor as a direct call: the cast proves
// the concrete type, and the owner's count of 1 proves that the owner was passed on.
TEST(VectorCore, CreatedByClassReferenceWithOwner) {
  rtl::TComponent owner(nullptr);
  rtl::TComponent* c = rtl::CreateComponent(TVector::StaticClass(), &owner);
  ASSERT_NE(dynamic_cast<TVector*>(c), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(VectorCore, ResizeKeepsOverlapAndZeroesNewElements) {
  TVector v(nullptr);
  Load(v, {1, 2, 3});
  EventRecorder rec;
  rec.Attach(v);
  EXPECT_TRUE(v.Resize(5));
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 0, 0}));
  EXPECT_TRUE(v.Resize(2));
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2}));
  // Two real size changes, 3 to 5 and 5 to 2, give two pairs, with the change event ahead of the
  // resize event in both.
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&v), EventRecorder::Resize(&v),
                                              EventRecorder::Change(&v), EventRecorder::Resize(&v)}));
}

TEST(VectorCore, SizeAndHandlersAreStoredBeforeEventsFire) {
  TVector v(nullptr);
  std::vector<int32_t> seen;
  // OnChange logs the size and OnResize logs it negated, so one list shows both order and state.
  // Growing from 1 to 4 must give 4, -4; a size stored after the events would show up as 1. The
  // last 4 comes from SetVal.
  v.OnChange = [&](rtl::TObject* s) { seen.push_back(static_cast<TVector*>(s)->NrOfElem()); };
  v.OnResize = [&](rtl::TObject* s) { seen.push_back(-static_cast<TVector*>(s)->NrOfElem()); };
  v.SetNrOfElem(4);
  v.SetVal(4, 7);
  EXPECT_EQ(seen, (std::vector<int32_t>{4, -4, 4}));
}

// Each operation on the vector (3, 1, 2) with its events, in order.
TEST_F(VectorEvents, OperationsFireTheirEventsInOrder) {
  const rtl::TObject* s = &v;
  const EventEntry C = EventRecorder::Change(s), R = EventRecorder::Resize(s);
  struct Case {
    const char* name;
    std::function<void(TVector&)> op;
    std::vector<EventEntry> events;
  };
  TVector other(nullptr);
  Load(other, {9, 8});
  // Clone costs one change per element plus one more, after the change and resize of a new size: 2
  // elements give C, R and three C, while 3 elements at the same size give four C. Sorting (3, 1,
  // 2) exchanges 1 with 2, giving (1, 3, 2), then 2 with 3, and ends with a single change.
  const std::vector<Case> cases = {
      {"Resize to a new size", [](TVector& x) { EXPECT_TRUE(x.Resize(4)); }, {C, R}},
      {"SetVecSize", [](TVector& x) { x.SetVecSize(2); }, {C, R}},
      {"Resize to the same size", [](TVector& x) { EXPECT_TRUE(x.Resize(3)); }, {}},
      {"Resize below 1", [](TVector& x) { EXPECT_FALSE(x.Resize(0)); }, {}},
      {"SetVecSize 0 and -1", [](TVector& x) { x.SetVecSize(0); x.SetVecSize(-1); x.SetVecSize(3); }, {}},
      {"SetVal in range", [](TVector& x) { x.SetVal(2, 5); }, {C}},
      {"SetVal out of range", [](TVector& x) { x.SetVal(0, 5); x.SetVal(4, 5); }, {}},
      {"Fill", [](TVector& x) { x.Fill(1); }, {C}},
      {"Clear", [](TVector& x) { x.Clear(); }, {C}},
      {"FillSerial", [](TVector& x) { x.FillSerial(1, 1); }, {C}},
      {"FillRandomUniform", [](TVector& x) { x.FillRandomUniform(0, 1); }, {C}},
      {"FillRandomGauss", [](TVector& x) { x.FillRandomGauss(0, 1); }, {C}},
      {"Mirror", [](TVector& x) { x.Mirror(); }, {C}},
      {"Mirror of one element", [](TVector& x) { x.Resize(1); x.Mirror(); }, {C, R, C}},
      {"SortElems", [](TVector& x) { x.SortElems(true, 0, 0); },
       {EventRecorder::Exchange(s, 0, 1, 2, 0, 0), EventRecorder::Exchange(s, 0, 2, 3, 0, 0), C}},
      {"SortElems over sorted elements", [](TVector& x) { x.SortElems(true, 2, 3); }, {C}},
      {"SortElems over one element", [](TVector& x) { x.SortElems(false, 2, 2); }, {}},
      {"ShuffleElems", [](TVector& x) { x.ShuffleElems(); }, {}},
      {"Assign", [&](TVector& x) { x.Assign(&other); }, {}},
      {"Clone to a new size", [&](TVector& x) { x.Clone(&other); }, {C, R, C, C, C}},
      {"Clone at the same size", [](TVector& x) {
         TVector same(nullptr);
         Load(same, {4, 5, 6});
         x.Clone(&same);
       }, {C, C, C, C}},
      {"Clone from nil", [](TVector& x) { x.Clone(nullptr); }, {}},
      {"read-only operations", [](TVector& x) {
         int32_t lo = 0, hi = 0;
         x.MakeValidElemRange(lo, hi);
         (void)x.GetVal(1);
         (void)x.CRCofData();
       }, {}},
  };
  // The order of these steps matters. Load undoes the previous case's size and values, and may
  // fire events itself, so the log is cleared after it. Attaching again is needed because Assign
  // also copies handlers: the case that assigns from other leaves v without a recorder, and the
  // later cases would log nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(v, {3, 1, 2});
    rec.Attach(v);
    rec.log.clear();
    c.op(v);
    EXPECT_EQ(rec.log, c.events);
  }
}

// The new vector grows from 1 to 3 elements, which accounts for the first change and resize; the
// four changes are three elements plus one more. Reading the source must not fire its handlers.
TEST(VectorCore, CloneIntoNewVectorFiresChangeResizeThenFourChanges) {
  TVector src(nullptr);
  Load(src, {1.5, -2, 3});
  EventRecorder srcRec;
  srcRec.Attach(src);
  TVector dst(nullptr);
  EventRecorder rec;
  rec.Attach(dst);
  dst.Clone(&src);
  EXPECT_EQ(Values(dst), Values(src));
  EXPECT_EQ(rec.Names(), (std::vector<std::string>{"change", "resize", "change", "change", "change", "change"}));
  EXPECT_TRUE(srcRec.log.empty());
  // Handlers are not copied: the source's recorder stays silent.
  TVector fresh(nullptr);
  // The source has a recorder attached at this point, so an empty OnChange here really separates
  // Clone from Assign, which does take the handlers over.
  fresh.Clone(&src);
  EXPECT_FALSE(fresh.OnChange);
}

// The result tells whether a bound had to be clamped, not whether the pair was swapped: 5, 2
// becomes 2, 5 with false, while 20, -4 becomes 1, 10 with true. The pair 0, 0 means the full
// range and gives false, but a single 0, as in 0, 3, counts as out of range and gives true.
TEST(VectorCore, MakeValidElemRange) {
  TVector v(nullptr);
  v.Resize(10);
  struct Case {
    int32_t lo, hi, wantLo, wantHi;
    bool result;
  };
  const Case cases[] = {
      {0, 0, 1, 10, false}, {5, 2, 2, 5, false},   {0, 3, 1, 3, true},      {3, 99, 3, 10, true},
      {-4, 20, 1, 10, true}, {20, -4, 1, 10, true}, {11, 12, 10, 10, true}, {4, 4, 4, 4, false},
  };
  for (const Case& c : cases) {
    // The bounds are in-out parameters, so copies are passed and the case keeps its input for the
    // failure message.
    int32_t lo = c.lo, hi = c.hi;
    EXPECT_EQ(v.MakeValidElemRange(lo, hi), c.result) << c.lo << ", " << c.hi;
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
  }
}

// The last argument decides whether a swap alone counts as a correction. With true, 5, 2 reports
// true; with false the same pair is still within 1..10 and reports false, as the vector's own
// range check does.
TEST(ContainerShared, RowValidatorCountsTheSwap) {
  int32_t lo = 5, hi = 2;
  EXPECT_TRUE(detail::MakeValidRange(lo, hi, 10, true));
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 5);
  lo = 5, hi = 2;
  EXPECT_FALSE(detail::MakeValidRange(lo, hi, 10, false));
}

// Replaying the logged exchanges on a companion array reproduces the sort.
TEST(VectorSort, ExchangesLetCompanionDataFollow) {
  // The value 3 occurs three times. The final check compares values and not positions, so it holds
  // in whatever order the sort leaves equal elements.
  const std::vector<double> data = {5, -1, 3, 3, 8, 0, 2, 7, -4, 6, 1, 9, 3};
  struct Case {
    bool ascending;
    int32_t lo, hi;
  };
  // The last case gives its bounds reversed, 11 and 2, so the sort has to normalise them to 2..11
  // itself.
  for (const Case c : {Case{true, 0, 0}, Case{false, 0, 0}, Case{true, 3, 9}, Case{false, 11, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.ascending << " " << c.lo << " " << c.hi);
    TVector v(nullptr);
    Load(v, data);
    // One slot more than the data, because the exchange event reports indices from 1; slot 0 is
    // not used. Each slot starts with its own index, so after the sort it tells where the value
    // now at that place came from.
    std::vector<int32_t> companion(data.size() + 1);
    for (size_t i = 0; i < companion.size(); ++i) companion[i] = static_cast<int32_t>(i);
    v.OnSortExchange = [&](rtl::TObject* s, uint8_t what, int32_t i1, int32_t i2, int32_t first, int32_t last) {
      EXPECT_EQ(s, &v);
      EXPECT_EQ(what, 0);
      EXPECT_EQ(first, 0);
      EXPECT_EQ(last, 0);
      std::swap(companion[static_cast<size_t>(i1)], companion[static_cast<size_t>(i2)]);
    };
    v.SortElems(c.ascending, c.lo, c.hi);
    // Normalises copies of the bounds the way the sort does, so that the expected result is sorted
    // over the same elements. For 3..9 the iterators run from offset 2 up to, but not including,
    // offset 9.
    int32_t lo = c.lo, hi = c.hi;
    v.MakeValidElemRange(lo, hi);
    std::vector<double> expected = data;
    if (c.ascending)
      std::sort(expected.begin() + (lo - 1), expected.begin() + hi);
    else
      std::sort(expected.begin() + (lo - 1), expected.begin() + hi, std::greater<>());
    EXPECT_EQ(Values(v), expected);
    // companion[i] holds the original index, counted from 1, of the value now at i; subtracting 1
    // turns it into an offset in data. A missing or superfluous exchange event would make the two
    // sides differ.
    for (int32_t i = 1; i <= v.NrOfElem(); ++i)
      EXPECT_EQ(v.GetVal(i), data[static_cast<size_t>(companion[static_cast<size_t>(i)] - 1)]) << i;
  }
}

TEST(VectorSort, UsesNoProgressHooks) {
  TVector v(nullptr);
  Load(v, {5, 4, 3, 2, 1});
  // Compared with its value just before the sort and not with a constant, so whatever earlier
  // tests left in ProcStat does not matter.
  const double before = ProcStat;
  v.SortElems(true, 0, 0);
  EXPECT_EQ(ProcStat, before);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 4, 5}));
}

// The second exchange cuts the vector from 9 elements to 3 while the sort is running, so the sort
// must not rely on the size it started with. Which values survive depends on the exchanges done so
// far, hence the check for size and order alone.
TEST(VectorSort, ExchangeHandlerThatShrinksTheVector) {
  TVector v(nullptr);
  Load(v, {9, 8, 7, 6, 5, 4, 3, 2, 1});
  int32_t calls = 0;
  v.OnSortExchange = [&](rtl::TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) {
    if (++calls == 2) v.Resize(3);
  };
  v.SortElems(true, 0, 0);
  EXPECT_EQ(v.NrOfElem(), 3);
  const std::vector<double> got = Values(v);
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
}

TEST(VectorCore, ChangeHandlerThatShrinksDuringClone) {
  TVector src(nullptr);
  Load(src, {1, 2, 3, 4, 5, 6});
  TVector dst(nullptr);
  int32_t calls = 0;
  // The first call comes from the resize to 6 elements, so the fourth falls in the middle of the
  // copying. The Resize inside the handler fires OnChange again and raises the count to 5; testing
  // for equality with 4 keeps it from recursing further.
  dst.OnChange = [&](rtl::TObject*) {
    if (++calls == 4) {
      dst.Resize(2);
      src.Resize(1);
    }
  };
  dst.Clone(&src);
  EXPECT_EQ(dst.NrOfElem(), 2);
  // The remaining copies go to indices beyond the new size and must be dropped, without growing
  // dst again or disturbing the two values already stored.
  EXPECT_EQ(Values(dst), (std::vector<double>{1, 2}));
}

// Clearing OnChange replaces the handler while it is still running. The count is raised first
// because the captured references may be gone after the assignment. The second SetVal then finds
// no handler, so the count stays at 1.
TEST(VectorCore, HandlerMayClearItself) {
  TVector v(nullptr);
  int32_t calls = 0;
  v.OnChange = [&](rtl::TObject*) {
    ++calls;
    v.OnChange = nullptr;
  };
  v.SetVal(1, 2);
  v.SetVal(1, 3);
  EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- assignment

TEST(VectorAssign, CopiesSizeValuesAndSharedHandlersWithoutEvents) {
  TVector a(nullptr), b(nullptr);
  // Negative zero equals 0.0 and NaN equals nothing under ==, so the copy is verified through the
  // checksum, which works on the bit patterns, and through signbit.
  Load(a, {1, -0.0, std::numeric_limits<double>::quiet_NaN()});
  EventRecorder rec;
  rec.Attach(a);
  b.Assign(&a);
  EXPECT_TRUE(rec.log.empty());
  ASSERT_EQ(b.NrOfElem(), 3);
  EXPECT_EQ(b.CRCofData(), a.CRCofData());
  EXPECT_TRUE(std::signbit(b.GetVal(2)));
  // The copied handlers log into the same recorder, with b as Sender.
  b.SetVal(1, 4);
  // Writing to both vectors shows that they share the handlers but not the data: two entries with
  // different Senders, where shared storage would let one write reach both.
  a.SetVal(1, 5);
  EXPECT_EQ(rec.log, (std::vector<EventEntry>{EventRecorder::Change(&b), EventRecorder::Change(&a)}));
}

TEST(VectorAssign, AssignToAnotherVector) {
  TVector a(nullptr), b(nullptr);
  Load(a, {4, 5});
  a.AssignTo(&b);
  EXPECT_EQ(Values(b), (std::vector<double>{4, 5}));
}

TEST(VectorAssign, UnsuitablePartnersRaiseTheConversionError) {
  TVector v(nullptr);
  rtl::TComponent component(nullptr);
  struct Case {
    const char* name;
    // Wrapped in a function so that the call throws inside the try block of the loop and not while
    // the table is being built.
    std::function<void()> op;
    const char* message;
  };
  const Case cases[] = {
      {"vector from nil", [&] { v.Assign(nullptr); }, "Cannot assign a nil to a TVector"},
      {"vector from component", [&] { v.Assign(&component); }, "Cannot assign a TComponent to a TVector"},
      {"component from vector", [&] { component.Assign(&v); }, "Cannot assign a TVector to a TComponent"},
      {"vector to component", [&] { v.AssignTo(&component); }, "Cannot assign a TVector to a TComponent"},
      {"vector to nil", [&] { v.AssignTo(nullptr); }, "Cannot assign a TVector to a nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      // Reached when the operation returns normally; without it, a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  // The failed assignments must leave the vector at its initial single element.
  EXPECT_EQ(v.NrOfElem(), 1);
}

TEST(ContainerShared, AllocationGuardRaisesTheContainerMessage) {
  TVector v(nullptr);
  v.SetName("vec");
  try {
    // The callable does nothing but throw, so its return type is spelled out; it would otherwise
    // be deduced as void. The guard turns bad_alloc into the requested exception class and puts
    // the component's name in front of the text.
    detail::BuildOrRaise<EOrvoVectorError>(v, "not enough memory", []() -> int { throw std::bad_alloc(); });
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoVectorError& e) {
    EXPECT_EQ(e.Message, "Component \"vec\": not enough memory");
  }
  // Standard containers throw length_error for a size above their maximum, so the guard has to
  // convert it just like bad_alloc.
  EXPECT_THROW(detail::BuildOrRaise<EOrvoVectorError>(v, "x", []() -> int { throw std::length_error("l"); }),
               EOrvoVectorError);
  // Without an exception the guard hands the callable's result through.
  EXPECT_EQ(detail::BuildOrRaise<EOrvoVectorError>(v, "x", [] { return 7; }), 7);
}

// ---------------------------------------------------------------- filling

TEST(VectorFill, SerialIsARunningSum) {
  TVector v(nullptr);
  v.Resize(4);
  v.FillSerial(1, 0.5);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 1.5, 2, 2.5}));
  v.Resize(11);
  v.FillSerial(0, 0.1);
  // Ten successive additions of 0.1 end just below 1, whereas 10 * 0.1 rounds to exactly 1. The
  // exact literal therefore fails if the fill is changed to start plus index times step.
  EXPECT_EQ(v.GetVal(11), 0.9999999999999999);
  EXPECT_EQ(v.GetVal(4), 0.30000000000000004);
}

TEST(VectorFill, FillAndClear) {
  TVector v(nullptr);
  v.Resize(3);
  v.Fill(-2.5);
  EXPECT_EQ(Values(v), (std::vector<double>{-2.5, -2.5, -2.5}));
  v.Clear();
  EXPECT_EQ(Values(v), (std::vector<double>{0, 0, 0}));
}

// Computes the expected values with the same generator and seed, in long double and rounded to
// double once at the end, so exact equality is required. An equal seed afterwards shows that the
// fill consumed the same 50 draws and did not reseed.
TEST(VectorFill, RandomUniformDrawsFromTheRunTimeGeneratorWithoutReseeding) {
  TVector v(nullptr);
  v.Resize(50);
  const double low = -3, high = 1e-3;
  rtl::RandSeed = 1234567;
  std::vector<double> expected;
  for (int i = 0; i < 50; ++i)
    expected.push_back(static_cast<double>(low + rtl::Random() * (static_cast<long double>(high) - low)));
  const int32_t after = rtl::RandSeed;
  rtl::RandSeed = 1234567;
  v.FillRandomUniform(low, high);
  EXPECT_EQ(Values(v), expected);
  EXPECT_EQ(rtl::RandSeed, after);
  for (double x : Values(v)) {
    EXPECT_GE(x, low);
    EXPECT_LT(x, high);
  }
}

TEST(VectorFill, RandomGaussScalesAndShifts) {
  TVector v(nullptr);
  v.Resize(2000);
  // A spread of 0 must give exactly the mean, whatever the generator draws.
  v.FillRandomGauss(10, 0);
  EXPECT_EQ(Values(v), std::vector<double>(2000, 10.0));
  v.FillRandomGauss(5, 2);
  double mean = 0, var = 0;
  v.MeanVar(0, 0, mean, var);
  EXPECT_NEAR(mean, 5, 0.3);
  // The second argument is a standard deviation, so 2 gives a variance near 4. With 2000 draws the
  // standard error is about 0.045 for the mean and 0.13 for the variance, so both tolerances are
  // several times wider than the expected scatter.
  EXPECT_NEAR(var, 4, 0.6);
}

// ---------------------------------------------------------------- reordering

TEST(VectorReorder, MirrorReverses) {
  TVector v(nullptr);
  Load(v, {1, 2, 3, 4});
  v.Mirror();
  EXPECT_EQ(Values(v), (std::vector<double>{4, 3, 2, 1}));
}

// The data is already ascending, so sorting the shuffled values must restore it, including the
// repeated 1. That the order changed is not checked, since a shuffle may also return the original
// order.
TEST(VectorReorder, ShuffleKeepsTheMultisetAndFiresNothing) {
  TVector v(nullptr);
  const std::vector<double> data = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144};
  Load(v, data);
  EventRecorder rec;
  rec.Attach(v);
  v.ShuffleElems();
  std::vector<double> got = Values(v);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, data);
  EXPECT_TRUE(rec.log.empty());
}

// ---------------------------------------------------------------- checksum

TEST(VectorChecksum, KnownValues) {
  // The CRC of a single zero byte. A value's bytes are dealt to eight lanes, lowest byte first,
  // and each lane prints eight hex digits. 1.0 has zeros in its low six bytes, so six lanes show z
  // and the last two differ; -0.0 has only its sign bit set, so just the last lane differs.
  const std::string z = "D202EF8D";
  struct Case {
    std::vector<double> values;
    std::string crc;
  };
  const Case cases[] = {
      {{0.0}, z + z + z + z + z + z + z + z},
      {{1.0}, z + z + z + z + z + z + "6FBF1D91" + "6464C2B0"},
      {{1.0, 2.0}, "41D912FF41D912FF41D912FF41D912FF41D912FF41D912FF5565F3426FDB7953"},
      {{-0.0}, z + z + z + z + z + z + z + "3FBA6CAD"},
  };
  for (const Case& c : cases) {
    TVector v(nullptr);
    Load(v, c.values);
    EXPECT_EQ(v.CRCofData(), c.crc);
  }
}

// Each lane is the standard CRC-32 of the bytes dealt to it.
TEST(VectorChecksum, LanesAreCRC32OfTheirBytes) {
  TVector v(nullptr);
  const std::vector<double> data = {3.25, -1e300, std::numeric_limits<double>::quiet_NaN(), 5e-324, 42};
  Load(v, data);
  std::string expected;
  for (int lane = 0; lane < 8; ++lane) {
    TBytes bytes;
    for (double x : data) {
      uint64_t bits;
      std::memcpy(&bits, &x, sizeof bits);
      // Shifting the integer picks byte number lane by value, so the expected text does not depend
      // on the byte order of the machine.
      bytes.push_back(static_cast<uint8_t>(bits >> (8 * lane)));
    }
    expected += Hex(static_cast<int32_t>(CRC32ofBuffer(bytes, static_cast<int32_t>(bytes.size()))), 8);
  }
  EXPECT_EQ(v.CRCofData(), expected);
}

// A lane without bytes prints as zeros, which sets it apart from a lane that received a zero byte:
// after one AddByte the first lane has a CRC, and the other seven give the 56 zeros.
TEST(ContainerShared, IntegerLanesAndEmptyLanes) {
  detail::TLaneCRC<4> empty;
  EXPECT_EQ(empty.Text(), "00000000000000000000000000000000");
  detail::TLaneCRC<4> crc;
  crc.Add(int32_t{-1});  // one byte $FF per lane
  EXPECT_EQ(crc.Text(), "FF000000FF000000FF000000FF000000");
  detail::TLaneCRC<8> partial;
  partial.AddByte(0, 0);
  EXPECT_EQ(partial.Text(), "D202EF8D" + std::string(56, '0'));
}

}  // namespace
}  // namespace orvo
