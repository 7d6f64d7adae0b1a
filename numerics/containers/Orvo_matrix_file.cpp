// The matrix file: the header readers of the four matrix classes, the value
// readers of TMat4D (ReadBinary, ReadLayer) and the free layer readers
// Read4DLayer and Read4DLayerAndAccumulate.
//
// Every count and offset taken from a header is checked in 64 bits against
// the size of the file before anything is allocated or reported, so a
// truncated file or a header with bogus counts ends in the reader's error
// instead of a huge allocation or a partly taken-over file.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "numerics/containers/Orvo_mat4d_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_math.h"
#include "platform/rtl_streams.h"

namespace orvo {

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

constexpr int32_t kRecordSize = 4096;  // header and value records
constexpr int32_t kValuesPerRecord = kRecordSize / 8;
constexpr int32_t kCodeDouble = 1;
constexpr int32_t kCodeInteger = 2;

struct TMatFileHeader {
  int32_t Cols = 0;
  int32_t Rows = 0;
  int32_t Layers = 0;
  int32_t TSlots = 0;
  std::string DataID;
  int32_t ElemCode = 0;
};

int32_t LittleInt32(const uint8_t* p) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

double LittleDouble(const uint8_t* p) noexcept {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  return std::bit_cast<double>(bits);
}

// Reads record 0 of an open matrix file; a file shorter than the record
// raises the stream's read error.
TMatFileHeader ReadHeader(rtl::TStream& f) {
  std::array<uint8_t, kRecordSize> rec{};
  f.SetPosition(0);
  f.ReadBuffer(rec.data(), kRecordSize);
  TMatFileHeader h;
  h.Cols = LittleInt32(&rec[0]);
  h.Rows = LittleInt32(&rec[4]);
  h.Layers = LittleInt32(&rec[8]);
  h.TSlots = LittleInt32(&rec[12]);
  const size_t n = rec[16];
  h.DataID.assign(reinterpret_cast<const char*>(&rec[17]), n);
  h.ElemCode = LittleInt32(&rec[272]);
  return h;
}

// False, with h untouched, when FileName names no regular file; otherwise
// the header (open and read failures raise).
bool ReadHeaderOfFile(const std::string& FileName, TMatFileHeader& h) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec)) return false;
  rtl::TFileStream f(FileName, rtl::fmOpenRead);
  h = ReadHeader(f);
  return true;
}

// Product of non-negative factors; false when it exceeds the 64-bit range.
bool MulChecked(std::initializer_list<int64_t> factors, int64_t& product) noexcept {
  int64_t p = 1;
  for (const int64_t f : factors)
    if (__builtin_mul_overflow(p, f, &p)) return false;
  product = p;
  return true;
}

[[noreturn]] void RaiseReadError() { throw rtl::EReadError("Stream read error"); }

// Positions the file at value number First (counted from 0) after checking
// that the Count values from there lie inside the file; a range beyond the
// end of the file (or beyond any file size) raises the stream's read error.
void SeekValues(rtl::TStream& f, int64_t First, int64_t Count) {
  int64_t last = 0;
  int64_t bytes = 0;
  int64_t end = 0;
  if (First < 0 || Count < 0 || __builtin_add_overflow(First, Count, &last) ||
      __builtin_mul_overflow(last, int64_t{8}, &bytes) ||
      __builtin_add_overflow(bytes, int64_t{kRecordSize}, &end) || end > f.Size())
    RaiseReadError();
  f.SetPosition(kRecordSize + First * 8);
}

// Reads Count values from the current position (the range checked by
// SeekValues), calling take(value) for each, one record at a time.
template <class Take>
void ReadValues(rtl::TStream& f, int64_t Count, Take&& take) {
  std::array<uint8_t, kRecordSize> rec{};
  while (Count > 0) {
    const int32_t k = Count < kValuesPerRecord ? static_cast<int32_t>(Count) : kValuesPerRecord;
    f.ReadBuffer(rec.data(), k * 8);
    for (int32_t i = 0; i < k; ++i) take(LittleDouble(&rec[static_cast<size_t>(i) * 8]));
    Count -= k;
  }
}

// Value number of the first cell of layer Layer of time slot TSlot (both
// inside the header's counts, columns and rows at least 1); false when it
// exceeds the 64-bit range, which no file can hold.
bool LayerStart(const TMatFileHeader& h, int32_t Layer, int32_t TSlot, int64_t& start) noexcept {
  int64_t layers = 0;
  if (!MulChecked({int64_t{TSlot} - 1, h.Layers}, layers)) return false;
  return MulChecked({layers + (Layer - 1), h.Cols, h.Rows}, start);
}

// The C x R values (rows outer, columns inner) of one layer of one time slot,
// opened, read and closed here. Open and read failures, a layer beyond the
// end of the file and a failed allocation of the values raise; check(h)
// runs on the header first and returns a status that, unless 0, ends the
// reading and is returned.
template <class Check>
int32_t ReadLayerValues(const std::string& FileName, int32_t Layer, int32_t TSlot, TMatFileHeader& h,
                        std::vector<double>& values, Check&& check) {
  rtl::TFileStream f(FileName, rtl::fmOpenRead);
  h = ReadHeader(f);
  const int32_t status = check(h);
  if (status != 0) return status;
  int64_t start = 0;
  int64_t n = 0;
  if (!LayerStart(h, Layer, TSlot, start) || !MulChecked({h.Cols, h.Rows}, n)) RaiseReadError();
  SeekValues(f, start, n);
  values.clear();
  values.reserve(static_cast<size_t>(n));
  ReadValues(f, n, [&](double v) { values.push_back(v); });
  return 0;
}

bool Within(int32_t v, int32_t hi) noexcept { return v >= 1 && v <= hi; }

bool IsKindOf2D(const TMatFileHeader& h, int32_t code) noexcept {
  return h.Cols >= 1 && h.Rows >= 1 && h.Layers == 0 && h.TSlots == 0 && h.ElemCode == code;
}

}  // namespace

// ---------------------------------------------------------------- header readers

bool TMatrix::ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                               std::string& DataID, int32_t& ElemCode) const {
  TMatFileHeader h;
  if (!ReadHeaderOfFile(FileName, h)) return false;
  NrCols = h.Cols;
  NrRows = h.Rows;
  DataID = h.DataID;
  ElemCode = h.ElemCode;
  return IsKindOf2D(h, kCodeDouble);
}

bool TIntMatrix::ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                                  std::string& DataID, int32_t& ElemCode) const {
  TMatFileHeader h;
  if (!ReadHeaderOfFile(FileName, h)) return false;
  NrCols = h.Cols;
  NrRows = h.Rows;
  DataID = h.DataID;
  ElemCode = h.ElemCode;
  return IsKindOf2D(h, kCodeInteger);
}

namespace {

// The outputs of the header readers of TMat3D and TMat4D.
void Deliver(const TMatFileHeader& h, int32_t& NrCols, int32_t& NrRows, int32_t& NrLayers, int32_t& NrTSlots,
             std::string& DataID, int32_t& ElemCode) {
  NrCols = h.Cols;
  NrRows = h.Rows;
  NrLayers = h.Layers;
  NrTSlots = h.TSlots;
  DataID = h.DataID;
  ElemCode = h.ElemCode;
}

}  // namespace

bool TMat3D::ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                              int32_t& NrLayers, int32_t& NrTSlots, std::string& DataID,
                              int32_t& ElemCode) const {
  TMatFileHeader h;
  if (!ReadHeaderOfFile(FileName, h)) return false;
  Deliver(h, NrCols, NrRows, NrLayers, NrTSlots, DataID, ElemCode);
  return h.Cols >= 1 && h.Rows >= 1 && h.Layers >= 1 && h.TSlots == 0 && h.ElemCode == kCodeDouble;
}

bool TMat4D::ReadBinaryHeader(const std::string& FileName, int32_t& NrCols, int32_t& NrRows,
                              int32_t& NrLayers, int32_t& NrTSlots, std::string& DataID,
                              int32_t& ElemCode) const {
  TMatFileHeader h;
  if (!ReadHeaderOfFile(FileName, h)) return false;
  Deliver(h, NrCols, NrRows, NrLayers, NrTSlots, DataID, ElemCode);
  return h.Cols >= 1 && h.Rows >= 1 && h.Layers >= 1 && h.TSlots >= 1 && h.ElemCode == kCodeDouble;
}

// ---------------------------------------------------------------- TMat4D value readers

int32_t TMat4D::ReadBinary(const std::string& FileName, int32_t FirstTSlot, int32_t LastTSlot) {
  rtl::TFileStream f(FileName, rtl::fmOpenRead);
  const TMatFileHeader h = ReadHeader(f);
  const int32_t C = h.Cols, R = h.Rows, L = h.Layers, T = h.TSlots;
  if (C < 1 || R < 1 || L < 1 || T < 1 || FirstTSlot > T) return -1;
  if (LastTSlot > T) LastTSlot = T;
  if (FirstTSlot <= 0 || LastTSlot <= 0) {
    FirstTSlot = 1;
    LastTSlot = T;
  }
  const int32_t slots = LastTSlot >= FirstTSlot ? LastTSlot - FirstTSlot + 1 : 0;
  int64_t perSlot = 0;
  int64_t n = 0;
  int64_t start = 0;
  if (!MulChecked({C, R, L}, perSlot) || !MulChecked({perSlot, slots}, n) ||
      !MulChecked({perSlot, int64_t{FirstTSlot} - 1}, start))
    RaiseReadError();
  SeekValues(f, start, n);

  detail::TMat4DPercentSteps progress(*this, n);
  int32_t ix = 1, iy = 1, il = 1, it = 1;
  ReadValues(f, n, [&](double v) {
    progress.Step();
    ReadElement(this, ix, iy, il, it, v);
    if (++ix > C) {
      ix = 1;
      if (++iy > R) {
        iy = 1;
        if (++il > L) {
          il = 1;
          ++it;
        }
      }
    }
  });
  return 0;
}

int32_t TMat4D::ReadLayer(const std::string& FileName, int32_t Layer, int32_t TSlot) {
  // The status against the file's header and this matrix's counts (which a
  // progress handler may change, so it is taken again before the cells are
  // written).
  const auto status = [&](const TMatFileHeader& h) {
    int32_t s = 0;
    if (!Within(TSlot, h.TSlots) || TSlot > FNrOfTSlots) s = -1;
    if (!Within(Layer, h.Layers) || Layer > FNrOfLayers) s = -2;
    if (h.Cols != FNrOfColumns || h.Rows != FNrOfRows) s = -3;
    return s;
  };
  TMatFileHeader h;
  std::vector<double> values;
  try {
    const int32_t s = ReadLayerValues(FileName, Layer, TSlot, h, values, status);
    if (s != 0) return s;
  } catch (const rtl::EStreamError&) {
    return -4;
  } catch (const rtl::EInOutError&) {
    return -4;
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  }

  detail::TMat4DPercentSteps progress(*this, static_cast<int64_t>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) progress.Step();
  if (const int32_t s = status(h); s != 0) return s;
  std::copy(values.begin(), values.end(),
            FCells.begin() + static_cast<ptrdiff_t>(CellIndex(1, 1, Layer, TSlot)));
  Changed();
  return 0;
}

// ---------------------------------------------------------------- free layer readers

namespace {

// ReadLayerValues for the free routines: open and read failures give
// IoStatus, a failed allocation raises Routine's "not enough memory on heap".
template <class Check>
int32_t ReadLayerOrStatus(std::string_view Routine, int32_t IoStatus, const std::string& FileName,
                          int32_t Layer, int32_t TSlot, TMatFileHeader& h, std::vector<double>& values,
                          Check&& check) {
  try {
    return ReadLayerValues(FileName, Layer, TSlot, h, values, check);
  } catch (const rtl::EStreamError&) {
    return IoStatus;
  } catch (const rtl::EInOutError&) {
    return IoStatus;
  } catch (const std::bad_alloc&) {
    RaiseRoutineError<EOrvoMatrixError>(Routine, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseRoutineError<EOrvoMatrixError>(Routine, kNoMemoryOnHeap);
  }
}

}  // namespace

int32_t Read4DLayer(const std::string& FileName, int32_t Layer, int32_t TSlot, TDouble2DArray& Arr) {
  constexpr std::string_view kRoutine = "Read4DLayer";
  TMatFileHeader h;
  std::vector<double> values;
  const int32_t s =
      ReadLayerOrStatus(kRoutine, -3, FileName, Layer, TSlot, h, values, [&](const TMatFileHeader& hd) {
        int32_t st = 0;
        if (!Within(TSlot, hd.TSlots)) st = -1;
        if (!Within(Layer, hd.Layers)) st = -2;
        if (st == 0 && (hd.Cols < 1 || hd.Rows < 1)) st = -3;
        return st;
      });
  if (s != 0) return s;
  TDouble2DArray result;
  try {
    result.assign(static_cast<size_t>(h.Cols), std::vector<double>(static_cast<size_t>(h.Rows)));
  } catch (const std::bad_alloc&) {
    RaiseRoutineError<EOrvoMatrixError>(kRoutine, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseRoutineError<EOrvoMatrixError>(kRoutine, kNoMemoryOnHeap);
  }
  size_t k = 0;
  for (size_t r = 0; r < static_cast<size_t>(h.Rows); ++r)
    for (size_t c = 0; c < static_cast<size_t>(h.Cols); ++c) result[c][r] = values[k++];
  Arr.swap(result);
  return 0;
}

int32_t Read4DLayerAndAccumulate(const std::string& FileName, int32_t Layer, int32_t TSlot,
                                 TDouble2DArray& Arr) {
  constexpr std::string_view kRoutine = "Read4DLayerAndAccumulate";
  const auto fits = [&](const TMatFileHeader& hd) {
    if (hd.Cols < 1 || hd.Rows < 1 || Arr.size() != static_cast<size_t>(hd.Cols)) return false;
    for (const auto& col : Arr)
      if (col.size() != static_cast<size_t>(hd.Rows)) return false;
    return true;
  };
  TMatFileHeader h;
  std::vector<double> values;
  const int32_t s =
      ReadLayerOrStatus(kRoutine, -4, FileName, Layer, TSlot, h, values, [&](const TMatFileHeader& hd) {
        int32_t st = 0;
        if (!Within(Layer, hd.Layers)) st = -1;
        if (!Within(TSlot, hd.TSlots)) st = -2;
        if (!fits(hd)) st = -3;
        return st;
      });
  if (s != 0) return s;
  // The sums go into a copy, so a floating-point fault leaves Arr as it was.
  TDouble2DArray sums;
  try {
    sums = Arr;
  } catch (const std::bad_alloc&) {
    RaiseRoutineError<EOrvoMatrixError>(kRoutine, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseRoutineError<EOrvoMatrixError>(kRoutine, kNoMemoryOnHeap);
  }
  {
    rtl::TFPGuard guard;
    size_t k = 0;
    for (size_t r = 0; r < static_cast<size_t>(h.Rows); ++r)
      for (size_t c = 0; c < static_cast<size_t>(h.Cols); ++c) sums[c][r] += values[k++];
    guard.Check();
  }
  Arr.swap(sums);
  return 0;
}

}  // namespace orvo
