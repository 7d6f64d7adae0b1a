// Helpers shared by the string and colour modules of the base library.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orvo::detail {

// The list shape of every CreateParList: "[" when Brackets, the first N element
// texts (N = MaxCount when 0 < MaxCount < count, else all) each followed by ",",
// "...," when elements were left out, then the final comma becomes "]" (or is
// removed), and "," is appended when TrailingComma. An empty selection gives
// "[]" or "".
template <class T, class ElemText>
std::string ParList(std::span<const T> data, bool trailingComma, int32_t maxCount, bool brackets,
                    ElemText elemText) {
  std::string s = brackets ? "[" : "";
  const size_t count = data.size();
  const size_t n = (maxCount > 0 && static_cast<size_t>(maxCount) < count) ? static_cast<size_t>(maxCount) : count;
  if (n == 0) s += ',';
  for (size_t i = 0; i < n; ++i) {
    s += elemText(data[i]);
    s += ',';
  }
  if (n < count) s += "...,";
  if (brackets) s.back() = ']';
  else s.pop_back();
  if (trailingComma) s += ',';
  return s;
}

}  // namespace orvo::detail
