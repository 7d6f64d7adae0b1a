// Rules shared by the two vectors, TVector (doubles) and TIntVector (32-bit
// integers): resizing, sorting, shuffling, searches, extremes, the mode,
// moments, the copies to and from arrays, and the file and stream transfer.
// Each rule is written once over the element type; the vectors pass their
// storage and the few element-specific pieces (value text, value reading).
//
// A vector type V used here offers the public members NrOfElem(), GetVal(i),
// SetVal(i, v), Resize(n), MakeValidElemRange(lo, hi), Changed(), Resized()
// and SortExchange(...).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Orvo_filesys.h"
#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "platform/rtl_files.h"
#include "platform/rtl_math.h"
#include "platform/rtl_streams.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_textfile.h"

namespace orvo::detail {

inline constexpr std::string_view kVecNoMemory = "not enough memory";
inline constexpr std::string_view kVecNoMemoryOnHeap = "not enough memory on heap";
inline constexpr std::string_view kVecDimensions = "vectors have different dimensions";

// ===================================================================== size and order

// The resize rule: the same size gives true without an event, n < 1 false;
// otherwise the elements 1..min(old, n) are kept, new ones are zero, then
// OnChange and OnResize fire. The new storage is built before anything is
// committed, so an allocation failure (E "not enough memory") changes nothing.
template <class E, class V, class T>
bool ResizeVectorStorage(V& v, std::vector<T>& data, int32_t& count, int32_t n) {
  if (n == count) return true;
  if (n < 1) return false;
  std::vector<T> d = BuildOrRaise<E>(v, kVecNoMemory, [&] {
    std::vector<T> r(data.begin(), data.begin() + std::min(count, n));
    r.resize(static_cast<size_t>(n), T{});
    return r;
  });
  data = std::move(d);
  count = n;
  v.Changed();
  v.Resized();
  return true;
}

// Resizes to Source's size, copies every value through SetVal (OnChange per
// element) and fires OnChange once more. Handlers run after every write and
// may resize either vector: checked access only.
template <class V>
void CloneVector(V& v, const V* Source) {
  if (Source == nullptr) return;
  const int32_t n = Source->NrOfElem();
  v.Resize(n);
  for (int32_t i = 1; i <= n; ++i) v.SetVal(i, Source->GetVal(i));
  v.Changed();
}

// The comb sort of the elements LoIx..HiIx with OnSortExchange(0, i, j, 0, 0)
// per exchange, then OnChange; a range of one element does nothing. Handlers
// may resize the vector: keys are read through GetVal, and an exchange whose
// positions have gone does not happen.
template <class V, class T>
void SortVectorElements(V& v, std::vector<T>& data, bool Ascending, int32_t LoIx, int32_t HiIx) {
  v.MakeValidElemRange(LoIx, HiIx);
  const int32_t gap = HiIx - LoIx;
  if (gap < 1) return;
  CombSortReporting(
      v, LoIx, HiIx, gap, Ascending, 0, 0, 0, [&v](int64_t i) { return v.GetVal(static_cast<int32_t>(i)); },
      [&data](int64_t i, int64_t j) {
        const auto n = static_cast<int64_t>(data.size());
        if (i < 1 || j < 1 || i > n || j > n) return false;
        std::swap(data[static_cast<size_t>(i - 1)], data[static_cast<size_t>(j - 1)]);
        return true;
      });
  v.Changed();
}

// Reseeds the run-time generator from the clock, then as many exchanges of
// two drawn positions as there are elements. No event.
template <class T>
void ShuffleElements(std::vector<T>& data) {
  rtl::Randomize();
  const auto n = static_cast<int32_t>(data.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = rtl::Random(n);
    const int32_t j = rtl::Random(n);
    std::swap(data[static_cast<size_t>(i)], data[static_cast<size_t>(j)]);
  }
}

// True when the values hold at most two distinct values, scanned from the
// front (a constant vector gives Value1 = Value2); false for fewer than two.
template <class T>
bool IsDichotomousOf(const std::vector<T>& data, T& Value1, T& Value2) {
  Value1 = T{};
  Value2 = T{};
  if (data.size() < 2) return false;
  Value1 = Value2 = data[0];
  size_t i = 1;
  while (i < data.size() && data[i] == Value1) ++i;
  if (i == data.size()) return true;
  Value2 = data[i];
  for (++i; i < data.size(); ++i)
    if (data[i] != Value1 && data[i] != Value2) return false;
  return true;
}

// ===================================================================== searches and extremes

// The index of the element nearest to a value in the normalised range lo..hi:
// distance(x) as a double, the first of equal distances; the search starts at
// uc_MaxDouble, 0 when no distance is below it.
template <class T, class Distance>
int32_t FindNearestOf(const std::vector<T>& data, int32_t lo, int32_t hi, Distance&& distance) {
  double best = static_cast<double>(uc_MaxDouble);
  int32_t ix = 0;
  for (int32_t i = lo; i <= hi; ++i) {
    const double d = distance(data[static_cast<size_t>(i - 1)]);
    if (d < best) {
      best = d;
      ix = i;
    }
  }
  return ix;
}

// The first index of lo..hi whose element equals Value, 0 when none does.
template <class T>
int32_t FindExactOf(const std::vector<T>& data, int32_t lo, int32_t hi, T Value) {
  for (int32_t i = lo; i <= hi; ++i)
    if (data[static_cast<size_t>(i - 1)] == Value) return i;
  return 0;
}

// Extremes of lo..hi from the given start values, indices starting at 0; only
// a strictly smaller (larger) element replaces the minimum (maximum), so the
// first of equal extremes wins.
template <class T>
void MinMaxOf(const std::vector<T>& data, int32_t lo, int32_t hi, T minStart, T maxStart, T& MinVal,
              T& MaxVal, int32_t& MinIx, int32_t& MaxIx) {
  MinVal = minStart;
  MaxVal = maxStart;
  MinIx = 0;
  MaxIx = 0;
  for (int32_t i = lo; i <= hi; ++i) {
    const T x = data[static_cast<size_t>(i - 1)];
    if (x < MinVal) {
      MinVal = x;
      MinIx = i;
    }
    if (x > MaxVal) {
      MaxVal = x;
      MaxIx = i;
    }
  }
}

// ===================================================================== statistics

// The normalised range lo..hi copied (E "not enough memory on heap" when that
// fails) and sorted ascending through SortArray.
template <class E, class T>
std::vector<T> SortedCopy(const rtl::TComponent& owner, const std::vector<T>& data, int32_t lo, int32_t hi) {
  std::vector<T> s = BuildOrRaise<E>(
      owner, kVecNoMemoryOnHeap, [&] { return std::vector<T>(data.begin() + (lo - 1), data.begin() + hi); });
  SortArray(std::span<T>(s), true);
  return s;
}

// The mode of ascending values (not empty): the run counter grows for each
// pair of equal neighbours and drops to 0 at a change; a count strictly above
// the best so far moves the best position there. So all-distinct values give
// the first (smallest), and of equally frequent values the smallest wins.
template <class T>
T ModeOfSorted(std::span<const T> s) {
  size_t best = 0;
  int64_t bestCount = 0, run = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == s[i - 1]) {
      if (++run > bestCount) {
        bestCount = run;
        best = i;
      }
    } else {
      run = 0;
    }
  }
  return s[best];
}

// Skewness and kurtosis of lo..hi: both 0 and N the count; only for more than
// three values the mean (extended), then the deviations d with s1, s2
// (extended), s3, s4 (doubles); sd = sqrt((s2 - s1^2/n)/(n - 1)); when sd is
// not 0, Skew = s3/n/sd^3 and Kurt = s4/n/sd^4 - 3, otherwise s3 and s4. A
// floating-point fault raises with Skew and Kurt untouched.
template <class T>
void SkewKurtOf(const std::vector<T>& data, int32_t lo, int32_t hi, double& Skew, double& Kurt, int32_t& N) {
  const int32_t n = hi - lo + 1;
  Skew = 0.0;
  Kurt = 0.0;
  N = n;
  if (n <= 3) return;
  rtl::TFPGuard guard;
  long double m = 0.0L;
  for (int32_t i = lo; i <= hi; ++i) m += static_cast<long double>(data[static_cast<size_t>(i - 1)]);
  m /= n;
  long double s1 = 0.0L, s2 = 0.0L;
  double s3 = 0.0, s4 = 0.0;
  for (int32_t i = lo; i <= hi; ++i) {
    const long double d = static_cast<long double>(data[static_cast<size_t>(i - 1)]) - m;
    s1 += d;
    s2 += d * d;
    s3 = static_cast<double>(s3 + d * d * d);
    s4 = static_cast<double>(s4 + d * d * d * d);
  }
  const long double sd = std::sqrt((s2 - s1 * s1 / n) / (n - 1));
  double skew = s3, kurt = s4;
  if (sd != 0.0L) {
    skew = static_cast<double>(s3 / n / (sd * sd * sd));
    kurt = static_cast<double>(s4 / n / (sd * sd * sd * sd) - 3.0L);
  }
  skew = rtl::FPBarrier(skew);
  kurt = rtl::FPBarrier(kurt);
  guard.Check();
  Skew = skew;
  Kurt = kurt;
}

// ===================================================================== copies

// Writes values to DestIx, DestIx+1, ... through SetVal (what falls outside
// the vector is dropped), then fires OnChange. Handlers run after every write
// and may resize the vector.
template <class V, class T>
void WriteValuesFrom(V& v, const std::vector<T>& values, int64_t DestIx) {
  for (size_t k = 0; k < values.size(); ++k) {
    const int64_t target = DestIx + static_cast<int64_t>(k);
    if (target >= 1 && target <= v.NrOfElem()) v.SetVal(static_cast<int32_t>(target), values[k]);
  }
  v.Changed();
}

// The status rule of CopyFrom over a source whose positions run first..last:
// (0, 0) selects all of them without testing DestIx; otherwise -2 for a bound
// outside the source, -3 for DestIx outside 1..NrOfElem (-3 wins), and a
// reversed pair is exchanged. 0 with lo..hi set on success.
inline int32_t CopySourceRange(int64_t first, int64_t last, int32_t SrcLo, int32_t SrcHi, int32_t DestIx,
                               int32_t NrOfElem, int64_t& lo, int64_t& hi) {
  lo = SrcLo;
  hi = SrcHi;
  if (SrcLo == 0 && SrcHi == 0) {
    lo = first;
    hi = last;
    return 0;
  }
  int32_t status = 0;
  if (lo < first || lo > last || hi < first || hi > last) status = -2;
  if (DestIx < 1 || DestIx > NrOfElem) status = -3;
  if (status == 0 && lo > hi) std::swap(lo, hi);
  return status;
}

// CopyFrom over source storage whose first value has the position base (0
// for plain arrays, 1 for vectors): -1 for empty storage, else the rule
// above; the range is copied before it is written (the source may be this
// vector, or an array that a handler changes).
template <class E, class V, class T>
int32_t CopyFromStorage(V& v, const std::vector<T>& Source, int64_t base, int32_t SrcLo, int32_t SrcHi,
                        int32_t DestIx) {
  if (Source.empty()) return -1;
  int64_t lo = 0, hi = 0;
  const int32_t status = CopySourceRange(base, base + static_cast<int64_t>(Source.size()) - 1, SrcLo, SrcHi,
                                         DestIx, v.NrOfElem(), lo, hi);
  if (status != 0) return status;
  const std::vector<T> values = BuildOrRaise<E>(v, kVecNoMemoryOnHeap, [&] {
    return std::vector<T>(Source.begin() + (lo - base), Source.begin() + (hi - base) + 1);
  });
  WriteValuesFrom(v, values, DestIx);
  return 0;
}

// A two-dimensional array the copies can use: columns, a non-empty first
// column and every column of that length.
template <class T>
bool IsRectangular2D(const std::vector<std::vector<T>>& a) {
  if (a.empty() || a[0].empty()) return false;
  const size_t rows = a[0].size();
  return std::all_of(a.begin(), a.end(), [rows](const std::vector<T>& c) { return c.size() == rows; });
}

// The copies from a row (FromRow true: cells [LoItem..HiItem][Fixed]) or a
// column (cells [Fixed][LoItem..HiItem]) of a 2-D array: the fixed index and
// both bounds are clamped to the array, a reversed pair is exchanged, and the
// copy with its final OnChange happens only when the target overlaps the vector.
template <class E, class V, class T>
void CopyFrom2D(V& v, const std::vector<std::vector<T>>& Data, bool FromRow, int32_t Fixed, int32_t LoItem,
                int32_t HiItem, int32_t DestIx) {
  if (!IsRectangular2D(Data)) return;
  const auto lastCol = static_cast<int32_t>(std::min<size_t>(Data.size() - 1, INT32_MAX));
  const auto lastRow = static_cast<int32_t>(std::min<size_t>(Data[0].size() - 1, INT32_MAX));
  Fixed = ClampIndex(Fixed, 0, FromRow ? lastRow : lastCol);
  LoItem = ClampIndex(LoItem, 0, FromRow ? lastCol : lastRow);
  HiItem = ClampIndex(HiItem, 0, FromRow ? lastCol : lastRow);
  if (LoItem > HiItem) std::swap(LoItem, HiItem);
  if (!(DestIx <= v.NrOfElem() && int64_t{DestIx} + HiItem - LoItem >= 1)) return;
  const std::vector<T> values = BuildOrRaise<E>(v, kVecNoMemoryOnHeap, [&] {
    std::vector<T> r;
    r.reserve(static_cast<size_t>(HiItem - LoItem + 1));
    for (int32_t k = LoItem; k <= HiItem; ++k)
      r.push_back(FromRow ? Data[static_cast<size_t>(k)][static_cast<size_t>(Fixed)]
                          : Data[static_cast<size_t>(Fixed)][static_cast<size_t>(k)]);
    return r;
  });
  WriteValuesFrom(v, values, DestIx);
}

// CopyToArray into a 1-D array: length (hi - lo + 1) + max(Offset, 0), element
// i at max(Offset, 0) + i - lo; positions before the offset keep their contents.
template <class E, class T>
void CopyToArray1D(const rtl::TComponent& owner, const std::vector<T>& data, int32_t lo, int32_t hi,
                   int32_t Offset, std::vector<T>& Dest) {
  const int64_t offset = std::max<int32_t>(Offset, 0);
  const int64_t count = int64_t{hi} - lo + 1;
  BuildOrRaise<E>(owner, kVecNoMemoryOnHeap, [&] { Dest.resize(static_cast<size_t>(offset + count), T{}); });
  std::copy(data.begin() + (lo - 1), data.begin() + hi, Dest.begin() + offset);
}

// CopyToArray into a caller-sized 2-D array from (Col, Row), both clamped, down
// the column or along the row; what lies beyond the array is dropped.
template <class T>
void CopyToArray2D(const std::vector<T>& data, int32_t lo, int32_t hi, std::vector<std::vector<T>>& Dest,
                   int32_t Col, int32_t Row, bool DownColumn) {
  const auto cols = static_cast<int64_t>(Dest.size());
  const auto rows = static_cast<int64_t>(Dest[0].size());
  const int64_t col = std::clamp<int64_t>(Col, 0, cols - 1);
  const int64_t row = std::clamp<int64_t>(Row, 0, rows - 1);
  for (int64_t i = lo; i <= hi; ++i) {
    const int64_t step = i - lo;
    const T x = data[static_cast<size_t>(i - 1)];
    if (DownColumn) {
      if (row + step < rows) Dest[static_cast<size_t>(col)][static_cast<size_t>(row + step)] = x;
    } else {
      if (col + step < cols) Dest[static_cast<size_t>(col + step)][static_cast<size_t>(row)] = x;
    }
  }
}

// ===================================================================== value conversions of the readers

// A number read for a double vector: a finite value beyond the double range
// cannot be held and counts as unreadable; NaN and infinities pass (a vector
// may hold them, and its own streams must read them back).
inline bool NumberToDouble(long double x, double& out) {
  if (std::isfinite(x) && std::fabs(x) > static_cast<long double>(std::numeric_limits<double>::max()))
    return false;
  out = static_cast<double>(x);
  return true;
}

// A number read for an integer vector: clamped to -2147483648..2147483647,
// then rounded, halves to even. NaN is unreadable.
inline bool NumberToInt(long double x, int32_t& out) {
  if (std::isnan(x)) return false;
  x = std::clamp(x, -2147483648.0L, 2147483647.0L);
  out = rtl::Round32(x);
  return true;
}

// A word converted with the run-time library's Val (decimal point "."),
// then to the element type.
template <class T>
bool WordToValue(std::string_view word, T& out) {
  long double x = 0.0L;
  int32_t code = 0;
  rtl::Val(word, x, code);
  if (code != 0 || word.empty()) return false;
  if constexpr (std::is_same_v<T, double>)
    return NumberToDouble(x, out);
  else
    return NumberToInt(x, out);
}

// ===================================================================== ASC text table

// One step of the quoted-name parser of the ASC importers, fed one character
// at a time from the state vsStart: white space (code 32 and below) before a
// name is skipped; a name that starts with Quote runs to the next Quote
// (vs1stQuote right after the opening quote, vsQuote inside), any other name
// to the next white space (vsNormal). True once the name is complete (state
// vsEnd): after the closing quote, or at the white space that ends a bare
// name. Name collects the characters between.
inline bool QuotedNameStep(char c, char Quote, std::string& Name, TQuotedStrState& State) {
  const bool blank = static_cast<unsigned char>(c) <= 32;
  switch (State) {
    case vsStart:
      if (blank) return false;
      if (c == Quote) {
        State = vs1stQuote;
      } else {
        Name += c;
        State = vsNormal;
      }
      return false;
    case vs1stQuote:
    case vsQuote:
      if (c == Quote) {
        State = vsEnd;
        return true;
      }
      Name += c;
      State = vsQuote;
      return false;
    case vsNormal:
      if (blank) {
        State = vsEnd;
        return true;
      }
      Name += c;
      return false;
    case vsEnd:
      return true;
  }
  return true;
}

// Reads one name (bare or in double quotes) and discards it: characters are
// read until the name is complete or the file ends.
inline void SkipQuotedName(rtl::TextFile& F) {
  std::string name;
  TQuotedStrState state = vsStart;
  char c = 0;
  while (!rtl::Eof(F)) {
    rtl::Read(F, c);
    if (QuotedNameStep(c, '"', name, state)) return;
  }
}

// Writes an ASC table: the comment (every LF and CR replaced by a blank, so
// that it stays one line; when empty "Exported by Orvo <ClassName>
// component: " and the file name), the column and row counts, FlagLine as
// given, the line of column names when NamesLine is not empty, then
// rowText(i) for the rows i = 1..NrRows. False when the file cannot be
// created, with the failure's message in CreateError and nothing written;
// later write errors raise the run-time library's I/O exception.
template <class RowText>
bool WriteASCTable(std::string_view FileName, std::string_view Comment, std::string_view ClassName,
                   int32_t NrColumns, int32_t NrRows, std::string_view FlagLine, std::string_view NamesLine,
                   RowText&& rowText, std::string& CreateError) {
  rtl::TextFile f;
  try {
    rtl::AssignFile(f, FileName);
    rtl::Rewrite(f);
  } catch (const std::exception& e) {
    CreateError = e.what();
    return false;
  }
  std::string comment(Comment);
  std::replace(comment.begin(), comment.end(), '\n', ' ');
  std::replace(comment.begin(), comment.end(), '\r', ' ');
  if (comment.empty()) {
    comment = "Exported by Orvo ";
    comment += ClassName;
    comment += " component: ";
    comment += FileName;
  }
  rtl::WriteLn(f, comment);
  rtl::WriteLn(f, rtl::IntToStr(NrColumns) + "\t;nr. of columns");
  rtl::WriteLn(f, rtl::IntToStr(NrRows) + "\t;nr. of rows");
  rtl::WriteLn(f, FlagLine);
  if (!NamesLine.empty()) rtl::WriteLn(f, NamesLine);
  for (int32_t i = 1; i <= NrRows; ++i) rtl::WriteLn(f, rowText(i));
  rtl::CloseFile(f);
  return true;
}

// Writes the ASC table of one column, one value per row in text(value).
// -1 when the file cannot be created, else 0.
template <class V, class Text>
int32_t ExportVectorASC(const V& v, std::string_view FileName, std::string_view Comment,
                        std::string_view ClassName, Text&& text) {
  std::string createError;
  const bool written = WriteASCTable(
      FileName, Comment, ClassName, 1, v.NrOfElem(),
      "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables", "",
      [&](int32_t i) { return text(v.GetVal(i)); }, createError);
  return written ? 0 : -1;
}

// Reads a one-column ASC table into the vector. Status: 0 success; -1..-4 the
// header reader's; -5 an unreadable row attribute; -6 a value that is neither
// a number nor "NAN" or "###" (which read as 0); -7 more than one column (over
// any header status); -8 no such file. The vector is resized to the row count
// before the rows are read; reading stops at the first failing row i, and
// when that is not the last row the vector is cut to i elements (element i
// keeps what it held). Errors of the file after the header propagate.
template <class V>
int32_t ImportVectorASC(V& v, std::string_view FileName, std::string& Comment) {
  using T = std::remove_cvref_t<decltype(v.GetVal(1))>;
  if (!rtl::FileExists(FileName)) return -8;
  int32_t cols = 0, rows = 0;
  bool rowAttributes = false, colNames = false, rowNames = false, nominal = false;
  int32_t status = ReadHeaderOfASC(FileName, Comment, cols, rows, rowAttributes, colNames, rowNames, nominal);
  if (cols > 1) status = -7;
  if (status != 0) return status;

  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Reset(f);
  for (int k = 0; k < 4; ++k) rtl::ReadLn(f);
  v.Resize(rows);
  if (colNames)
    for (int32_t c = 0; c < cols; ++c) SkipQuotedName(f);

  int32_t i = 1;
  for (; i <= rows; ++i) {
    if (rowAttributes) {
      double attribute = 0.0;
      try {
        rtl::Read(f, attribute);
      } catch (const rtl::EInOutError& e) {
        if (e.ErrorCode != 106) throw;
        status = -5;
        break;
      }
    }
    if (rowNames) SkipQuotedName(f);
    try {
      const std::string word = StripLTBlanks(ReadNextWordInTextFile(f));
      T value{};
      if (word == "NAN" || word == "###")
        v.SetVal(i, T{});
      else if (WordToValue(word, value))
        v.SetVal(i, value);
      else
        status = -6;
    } catch (const rtl::EInOutError&) {
      status = -6;
    }
    if (status != 0) break;
  }
  if (status != 0 && i < rows) v.Resize(i);
  rtl::CloseFile(f);
  return status;
}

// ===================================================================== plain text list

// The list file: line 1 "LoIx HiIx" (a reversed pair exchanged, then
// normalised), then one value per line in text(value). False when the file
// cannot be created or a later write fails (the caller must not take a
// partly written list for a stored one).
template <class V, class Text>
bool StoreVectorList(const V& v, int32_t LoIx, int32_t HiIx, std::string_view FileName, Text&& text) {
  if (LoIx > HiIx) std::swap(LoIx, HiIx);
  v.MakeValidElemRange(LoIx, HiIx);
  try {
    rtl::TextFile f;
    rtl::AssignFile(f, FileName);
    rtl::Rewrite(f);
    rtl::WriteLn(f, rtl::IntToStr(LoIx) + " " + rtl::IntToStr(HiIx));
    for (int32_t i = LoIx; i <= HiIx; ++i) rtl::WriteLn(f, text(v.GetVal(i)));
    rtl::CloseFile(f);
  } catch (const rtl::EInOutError&) {
    return false;
  }
  return true;
}

// The next white-space-delimited word of the file converted to the element
// type. 1: a value; 0: an unreadable word (consumed); -1: the file has ended.
template <class T>
int ReadListValue(rtl::TextFile& F, T& value) {
  const std::string word = ReadNextWordInTextFile(F);
  if (word.empty()) return -1;
  return WordToValue(word, value) ? 1 : 0;
}

// Reads a list file written by StoreVectorList: the pair LoIx HiIx; with
// AdaptSize the vector is resized to HiIx; when HiIx lies beyond the vector
// nothing is read (false); otherwise the values LoIx..HiIx are stored through
// SetVal (indices outside the vector are dropped, unreadable words skipped).
// A file that ends before all of them were read gives false and leaves the
// remaining elements as they were. OnChange fires at the end; I/O errors
// (missing file, unreadable header) are caught and end the reading.
template <class V>
bool LoadVectorList(V& v, std::string_view FileName, bool AdaptSize) {
  using T = std::remove_cvref_t<decltype(v.GetVal(1))>;
  bool result = false;
  try {
    rtl::TextFile f;
    rtl::AssignFile(f, FileName);
    rtl::Reset(f);
    int32_t lo = 0, hi = 0;
    rtl::Read(f, lo);
    rtl::Read(f, hi);
    if (AdaptSize) v.Resize(hi);
    if (hi <= v.NrOfElem()) {
      result = true;
      for (int64_t i = lo; i <= hi; ++i) {
        T value{};
        const int got = ReadListValue(f, value);
        if (got < 0) {
          result = false;
          break;
        }
        if (got > 0) v.SetVal(static_cast<int32_t>(i), value);
      }
    }
    rtl::CloseFile(f);
    v.Changed();
  } catch (const rtl::EInOutError&) {
  }
  return result;
}

// ===================================================================== value streams

// Writes LoIx, HiIx (normalised) and the elements LoIx..HiIx at the stream's
// position with put(stream, value); stream errors propagate. No event.
template <class V, class Put>
void SaveVectorValues(const V& v, rtl::TStream& Stream, int32_t LoIx, int32_t HiIx, Put&& put) {
  v.MakeValidElemRange(LoIx, HiIx);
  put(Stream, LoIx);
  put(Stream, HiIx);
  for (int32_t i = LoIx; i <= HiIx; ++i) put(Stream, v.GetVal(i));
}

// Reads what SaveVectorValues wrote. getIndex(stream, int32&) and
// getValue(stream, T&) return false for a failed read. A failed LoIx or HiIx
// gives false before any change; with AdaptSize the vector is resized to
// HiIx; HiIx beyond the vector gives false without reading a value;
// otherwise each value read is stored through SetVal and a failed read makes
// the result false. Once a read has failed the stream has nothing more to
// give, so the reading stops there. OnChange fires at the end.
template <class V, class GetIndex, class GetValue>
bool LoadVectorValues(V& v, rtl::TStream* Stream, bool AdaptSize, GetIndex&& getIndex, GetValue&& getValue) {
  using T = std::remove_cvref_t<decltype(v.GetVal(1))>;
  if (Stream == nullptr) return false;
  int32_t lo = 0, hi = 0;
  if (!getIndex(*Stream, lo) || !getIndex(*Stream, hi)) return false;
  if (AdaptSize) v.Resize(hi);
  bool result = false;
  if (hi <= v.NrOfElem()) {
    result = true;
    for (int64_t i = lo; i <= hi; ++i) {
      T value{};
      if (!getValue(*Stream, value)) {
        result = false;
        break;
      }
      v.SetVal(static_cast<int32_t>(i), value);
    }
  }
  v.Changed();
  return result;
}

}  // namespace orvo::detail
