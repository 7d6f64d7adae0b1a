// Sorting, selection and exchange on the caller's storage.
#include <cmath>
#include <cstring>
#include <vector>

#include "numerics/elementary/Orvo_elementary_internal.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

namespace {

// ---------------------------------------------------------------- comb sort

template <class T>
void CombSort(std::span<T> a, bool ascending) {
  // Sizes and gaps are signed 64-bit values, so i + gap cannot overflow for an array that fits in
  // memory. For ten elements the gaps run 7, 5, 3, 2, 1, and 1 repeats until nothing moves.
  const auto n = static_cast<int64_t>(a.size());
  if (n <= 1) return;
  int64_t gap = n;
  bool exchanged = false;
  do {
    // The shrink factor is divided in double: an extended quotient of the double
    // 1.3 falls just below the integer for gaps such as 13 and 26 and would
    // change the gap sequence.
    gap = static_cast<int64_t>(static_cast<double>(gap) / 1.3);
    if (gap == 0) gap = 1;
    // Cleared for every pass, since only a full pass with gap 1 and no exchange proves the order.
    exchanged = false;
    for (int64_t i = 0; i + gap < n; ++i) {
      T& x = a[static_cast<size_t>(i)];
      T& y = a[static_cast<size_t>(i + gap)];
      // Equal elements are left alone; exchanging them would set the flag on every pass and the
      // loop would never end.
      if (ascending ? (x > y) : (x < y)) {
        ExChange(x, y);
        exchanged = true;
      }
    }
    ReportProgress();  // the comb sorts report but never stop early
  } while (gap > 1 || exchanged);
}

// Runs F on a typed view of an untyped buffer; false for Bool, strg and
// unknown kinds.
template <class F>
bool WithKind(void* buffer, int32_t count, TVarKind kind, F&& f) {
  // A negative count would turn into a huge size here, so the callers reject it beforehand.
  const auto n = static_cast<size_t>(count);
  switch (kind) {
    case rnum:
    case dnum:
      f(std::span<double>(static_cast<double*>(buffer), n));
      return true;
    case snum:
      f(std::span<float>(static_cast<float*>(buffer), n));
      return true;
    case inum:
    case lnum:
      f(std::span<int32_t>(static_cast<int32_t*>(buffer), n));
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- insertion

// Moves Data[pos..last-1] up by one and stores value at pos.
template <class T>
void ShiftIn(std::span<T> a, T value, size_t pos) {
  // Runs from the top down so that each element is read before it is overwritten. The old last
  // element is lost, and an empty array must not get here because size() - 1 would wrap.
  for (size_t j = a.size() - 1; j > pos; --j) a[j] = a[j - 1];
  a[pos] = value;
}

// Expects data already in the requested order and keeps its length. Putting 4 into {1, 3, 5, 7}
// ascending stops at index 2 and leaves {1, 3, 4, 5}. The result is the index from 0, or -1 when
// nothing was stored.
template <class T>
int32_t SortInto(std::span<T> a, T value, bool ascending, bool duplicates) {
  if (a.empty()) return -1;
  const size_t last = a.size() - 1;
  size_t i = 0;
  while (i < last && !(ascending ? a[i] >= value : a[i] <= value)) ++i;
  if (a[i] == value && !duplicates) return -1;
  // Still on the wrong side: the value belongs behind the last element.
  if (ascending ? a[i] < value : a[i] > value) return -1;
  ShiftIn(a, value, i);
  return static_cast<int32_t>(i);
}

template <class T>
void InsertAt(std::span<T> a, T value, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= a.size()) return;
  ShiftIn(a, value, static_cast<size_t>(position));
}

// Reads one element of the buffer's type from an untyped value.
template <class T>
T ReadValue(const void* value) {
  T v{};
  // Copying the bytes puts no alignment demand on the caller's pointer.
  std::memcpy(&v, value, sizeof v);
  return v;
}

// ---------------------------------------------------------------- selection

// Partitions a[lo..hi] around the element at m; returns the pivot's final index.
int32_t Partition(std::span<double> a, int32_t lo, int32_t hi, int32_t m) {
  auto at = [&](int32_t k) -> double& { return a[static_cast<size_t>(k)]; };
  const double pivot = at(m);
  // The pivot is parked at lo, so the scan below covers only lo + 1 to hi.
  at(m) = at(lo);
  at(lo) = pivot;
  int32_t i = lo + 1;
  while (i <= hi && at(i) < pivot) ++i;
  // Throughout the loop the cells from lo + 1 to i - 1 are below the pivot and those from i to j -
  // 1 are not.
  for (int32_t j = i + 1; j <= hi; ++j) {
    if (at(j) < pivot) {
      ExChange(at(i), at(j));
      ++i;
    }
  }
  // The last smaller cell changes places with the pivot. For {5, 2, 8, 1, 6} with m = 0 the result
  // is {1, 2, 5, 8, 6} and index 2.
  at(lo) = at(i - 1);
  at(i - 1) = pivot;
  return i - 1;
}

}  // namespace

void SortArray(std::span<double> Data, bool Ascending) { CombSort(Data, Ascending); }
void SortArray(std::span<int32_t> Data, bool Ascending) { CombSort(Data, Ascending); }
void SortArray(std::span<float> Data, bool Ascending) { CombSort(Data, Ascending); }

void SortArray(void* Buffer, int32_t Count, TVarKind Kind, bool Ascending) {
  if (Buffer == nullptr || Count <= 1) return;
  WithKind(Buffer, Count, Kind, [&](auto data) { CombSort(data, Ascending); });
}

// K is an index into the whole of Data counted from 0, not relative to Lower. The search reorders
// the cells between Lower and Upper in the caller's array.
double QuickSelect(std::span<double> Data, int32_t K, int32_t Lower, int32_t Upper) {
  if (Upper < Lower || Lower < 0 || static_cast<int64_t>(Upper) >= static_cast<int64_t>(Data.size())) {
    return 0.0;
  }
  auto at = [&](int32_t k) -> double& { return Data[static_cast<size_t>(k)]; };
  bool allEqual = true;
  for (int32_t j = Lower + 1; j <= Upper && allEqual; ++j) allEqual = at(j) == at(Lower);
  // Equal cells are answered here for any K; partitioning them would remove only one cell per
  // round.
  if (allEqual) return at(Lower);
  // Read before partitioning moves the cells; it is the answer for a rank outside the range.
  const double provisional = at(Lower);
  // A rank below the range could never be reached by the loop below.
  if (K < Lower) return provisional;
  int32_t lo = Lower;
  int32_t hi = Upper;
  for (;;) {
    const int32_t m = lo + (hi - lo) / 2;  // (lo + hi) div 2 without overflow
    const int32_t p = Partition(Data, lo, hi, m);
    if (p > K) {
      // The pivot cell stays in the range, yet the search still advances for ordinary numbers: if
      // p was already hi, all other cells are smaller, and the next middle index picks one of
      // them.
      hi = p;
    } else if (p < K) {
      lo = p + 1;
      // Reached when K lies above Upper and the range has run out.
      if (hi < lo) return provisional;
    } else {
      return at(K);
    }
  }
}

// Works on a copy without the cells equal to Split, so Data stays unchanged. For {1, 5, 5, 9} and
// Split 5, K = 0 searches {1, 9}, K = 1 and 2 give 5, and K = 3 becomes rank 1 and gives 9.
double QuickSelect(std::span<const double> Data, int32_t K, int32_t Lower, int32_t /*Upper*/,
                   double Split) {
  std::vector<double> work;
  work.reserve(Data.size());
  int32_t below = 0;
  int32_t equal = 0;
  for (double v : Data) {
    if (v == Split) {
      ++equal;
    } else {
      if (v < Split) ++below;
      work.push_back(v);
    }
  }
  // With no cells left this is -1, which the other overload answers with 0.
  const auto last = static_cast<int32_t>(work.size()) - 1;
  if (below > K) return QuickSelect(std::span<double>(work), K, Lower, last);
  if (static_cast<int64_t>(below) + equal > K) return Split;
  return QuickSelect(std::span<double>(work), K - equal, Lower, last);
}

int32_t SortIntoArray(std::span<double> Data, double Value, bool Ascending, bool Duplicates) {
  return SortInto(Data, Value, Ascending, Duplicates);
}
int32_t SortIntoArray(std::span<float> Data, float Value, bool Ascending, bool Duplicates) {
  return SortInto(Data, Value, Ascending, Duplicates);
}
int32_t SortIntoArray(std::span<int32_t> Data, int32_t Value, bool Ascending, bool Duplicates) {
  return SortInto(Data, Value, Ascending, Duplicates);
}

int32_t SortIntoArray(void* Buffer, int32_t Count, TVarKind Kind, const void* Value, bool Ascending,
                      bool Duplicates) {
  if (Buffer == nullptr || Value == nullptr || Count < 1) return 0;
  int32_t index = -1;
  WithKind(Buffer, Count, Kind, [&](auto data) {
    using T = typename decltype(data)::value_type;
    index = SortInto(data, ReadValue<T>(Value), Ascending, Duplicates);
  });
  // This form counts from 1, unlike the typed ones, so 0 means that nothing was stored, including
  // for a kind that WithKind does not handle.
  return index + 1;
}

void InsertIntoArray(std::span<double> Data, double Value, int32_t Position) { InsertAt(Data, Value, Position); }
void InsertIntoArray(std::span<float> Data, float Value, int32_t Position) { InsertAt(Data, Value, Position); }
void InsertIntoArray(std::span<int32_t> Data, int32_t Value, int32_t Position) {
  InsertAt(Data, Value, Position);
}

void InsertIntoArray(void* Buffer, int32_t Count, TVarKind Kind, const void* Value, int32_t Position) {
  if (Buffer == nullptr || Value == nullptr || Count < 1 || Position < 1) return;
  WithKind(Buffer, Count, Kind, [&](auto data) {
    using T = typename decltype(data)::value_type;
    // Positions count from 1 here and from 0 in the typed forms.
    InsertAt(data, ReadValue<T>(Value), Position - 1);
  });
}

double HistoBinRef(double Value, double BinOrigin, double BinWidth, double& Offset) {
  long double quotient = 0;
  {
    rtl::TFPGuard guard;
    const long double x = detail::FPBarrier(Value);
    quotient = detail::FPBarrier((x - BinOrigin) / BinWidth);
    guard.Check();
  }
  // Rounding down rather than toward zero keeps values below the origin in the right bin: 0.5 with
  // origin 1 and width 2 gives bin -1, start -1 and offset 1.5.
  const long double number = static_cast<long double>(rtl::Trunc32(std::floor(quotient)));
  const double start = static_cast<double>(BinOrigin + number * BinWidth);
  Offset = Value - start;
  return start;
}

bool SortSwap(double& A, double& B, bool Ascending) {
  // Equal values count as a swap when ascending, so the result is True, but not when descending.
  const bool swap = Ascending ? !(A < B) : (A < B);
  if (swap) ExChange(A, B);
  return swap;
}

void ExChange(void* A, void* B, uint16_t Count) noexcept {
  auto* a = static_cast<unsigned char*>(A);
  auto* b = static_cast<unsigned char*>(B);
  for (uint16_t i = 0; i < Count; ++i) {
    const unsigned char t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

}  // namespace orvo
