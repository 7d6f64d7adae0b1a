// Run-time library stand-in: the string list (0-based lines) with optional
// sorted insertion, duplicate handling and a custom sort.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_sysutils.h"

namespace rtl {

class EStringListError : public Exception { using Exception::Exception; };

// How a sorted list treats a line that it already holds: dupIgnore drops it,
// dupAccept adds it, dupError raises EStringListError.
enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the lines at Index1 and Index2 of List: negative, 0 or positive.
using TStringListSortCompare = std::function<int32_t(TStringList& List, int32_t Index1, int32_t Index2)>;

class TStringList : public TPersistent {
  RTL_DECLARE_CLASS(TStringList)
 public:
  TStringList() = default;

  // Copies the lines of another string list (sorted again when this list is sorted).
  void Assign(const TPersistent* Source) override;

  int32_t Count() const noexcept { return static_cast<int32_t>(FLines.size()); }
  // Line by 0-based index; an index outside 0..Count-1 raises
  // EStringListError "List index out of bounds (<index>)".
  const std::string& Strings(int32_t Index) const;
  // Replaces a line; not allowed on a sorted list
  // (EStringListError "Operation not allowed on sorted list").
  void SetStrings(int32_t Index, std::string_view S);

  // Appends S, or on a sorted list inserts it at its place (after equal lines),
  // honouring Duplicates there. Returns the index of the line, or, when a
  // duplicate is ignored, the index of the line already held.
  int32_t Add(std::string_view S);
  void Clear() noexcept { FLines.clear(); }
  // Index of the first line equal to S (under CaseSensitive), -1 when absent.
  int32_t IndexOf(std::string_view S) const;

  bool Sorted() const noexcept { return FSorted; }
  // Switching Sorted on sorts the lines (stable).
  void SetSorted(bool Value);
  bool CaseSensitive() const noexcept { return FCaseSensitive; }
  // On a sorted list a change of case sensitivity sorts again.
  void SetCaseSensitive(bool Value);
  TDuplicates Duplicates() const noexcept { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) noexcept { FDuplicates = Value; }

  // Sorts the lines with Compare. The comparator is always called with the
  // indices the lines had before the sort, the lines stay in place while it
  // runs, and the new order is applied once at the end. The sort is a stable
  // merge sort: it finishes in O(n log n) calls and yields a permutation of the
  // lines whatever the comparator answers, consistent or not. A sorted list is
  // left as it is, because its insertion relies on that order.
  void CustomSort(const TStringListSortCompare& Compare);

  // Compares two texts as the list does (byte order, or the Windows-1252 case
  // folding when not case-sensitive).
  int32_t CompareStrings(std::string_view S1, std::string_view S2) const;

 private:
  void Sort();
  void Permute(const std::vector<int32_t>& order);
  std::vector<std::string> FLines;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};

}  // namespace rtl
