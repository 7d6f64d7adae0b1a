// The string list.
#include "platform/rtl_stringlist.h"

#include <algorithm>

#include "platform/rtl_cp1252.h"

namespace rtl {

RTL_IMPLEMENT_CLASS(TStringList, TPersistent)

namespace {

[[noreturn]] void IndexError(int32_t index) {
  throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

// Stable bottom-up merge sort of the positions 0..n-1 by `less_or_equal`
// (true when a may stay in front of b). Any answers give a permutation.
template <class LessOrEqual>
std::vector<int32_t> MergeSortOrder(int32_t n, LessOrEqual less_or_equal) {
  // Positions are sorted instead of lines, so the comparison can keep using the original indices
  // throughout.
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  std::vector<int32_t> buffer(order.size());
  const size_t size = order.size();
  // Runs of length width are already in order, and each pass merges neighbouring pairs. Five
  // positions need passes of width 1, 2 and 4.
  for (size_t width = 1; width < size; width *= 2) {
    for (size_t lo = 0; lo < size; lo += 2 * width) {
      // Clamping to size lets the last run be short or lack a partner, in which case it is simply
      // copied.
      const size_t mid = std::min(lo + width, size);
      const size_t hi = std::min(lo + 2 * width, size);
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) buffer[out++] = less_or_equal(order[a], order[b]) ? order[a++] : order[b++];
      while (a < mid) buffer[out++] = order[a++];
      while (b < hi) buffer[out++] = order[b++];
    }
    order.swap(buffer);
  }
  return order;
}

}  // namespace

const std::string& TStringList::Strings(int32_t Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FLines[static_cast<size_t>(Index)];
}

void TStringList::SetStrings(int32_t Index, std::string_view S) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (Index < 0 || Index >= Count()) IndexError(Index);
  FLines[static_cast<size_t>(Index)] = std::string(S);
}

int32_t TStringList::CompareStrings(std::string_view S1, std::string_view S2) const {
  if (FCaseSensitive) return CompareStr(S1, S2);
  const size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i) {
    // The unsigned cast keeps bytes above 127 from becoming negative table indices.
    const uint8_t a = cp1252::Lower[static_cast<unsigned char>(S1[i])];
    const uint8_t b = cp1252::Lower[static_cast<unsigned char>(S2[i])];
    if (a != b) return a < b ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter comes first.
  return S1.size() < S2.size() ? -1 : (S1.size() > S2.size() ? 1 : 0);
}

int32_t TStringList::Add(std::string_view S) {
  if (!FSorted) {
    FLines.emplace_back(S);
    return Count() - 1;
  }
  // First line that sorts after S: equal lines keep their order of arrival.
  const auto after = std::upper_bound(FLines.begin(), FLines.end(), S,
                                      [this](std::string_view s, const std::string& line) {
                                        return CompareStrings(s, line) < 0;
                                      });
  // Equal lines are adjacent, so checking the line just before the insertion point is enough. With
  // a, b, b held, adding b finds position 3, and dupIgnore returns 2.
  if (after != FLines.begin() && CompareStrings(*(after - 1), S) == 0) {
    if (FDuplicates == dupIgnore) return static_cast<int32_t>(after - FLines.begin() - 1);
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  const auto at = FLines.insert(after, std::string(S));
  return static_cast<int32_t>(at - FLines.begin());
}

int32_t TStringList::IndexOf(std::string_view S) const {
  // The scan runs from the front on sorted lists too, which yields the first of several equal
  // lines.
  for (size_t i = 0; i < FLines.size(); ++i)
    if (CompareStrings(FLines[i], S) == 0) return static_cast<int32_t>(i);
  return -1;
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // Existing lines are put in order before the flag is set, since Add searches by halves once it
  // is on. Duplicates already present are kept.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  // The comparison has changed, so the old order may no longer suit the binary search in Add.
  if (FSorted) Sort();
}

void TStringList::Permute(const std::vector<int32_t>& order) {
  std::vector<std::string> lines;
  lines.reserve(FLines.size());
  // Lines are moved out, so order must name each index exactly once; a repeated index would pick
  // up a moved-from string.
  for (int32_t i : order) lines.push_back(std::move(FLines[static_cast<size_t>(i)]));
  FLines.swap(lines);
}

void TStringList::Sort() {
  // The whole order is computed before Permute moves anything. Accepting equality (<= 0) keeps
  // equal lines in their former order.
  Permute(MergeSortOrder(Count(), [this](int32_t a, int32_t b) {
    return CompareStrings(FLines[static_cast<size_t>(a)], FLines[static_cast<size_t>(b)]) <= 0;
  }));
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // The check on Compare matters because calling an empty std::function throws.
  if (FSorted || !Compare || Count() < 2) return;
  const int32_t n = Count();
  const std::vector<int32_t> order =
      MergeSortOrder(n, [&](int32_t a, int32_t b) { return Compare(*this, a, b) <= 0; });
  // The comparator may have changed the list; apply the order only when it still fits.
  if (Count() == n) Permute(order);
}

void TStringList::Assign(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TStringList*>(Source)) {
    if (other == this) return;
    // Only the lines are taken over; this list keeps its own sorting, case and duplicate settings.
    FLines = other->FLines;
    if (FSorted) Sort();
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace rtl
