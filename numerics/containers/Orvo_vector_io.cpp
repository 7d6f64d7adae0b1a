// TVector: transfer to and from ASC text tables, plain text list files and
// streams of extended values. The rules are shared with TIntVector
// (Orvo_vector_internal.h); this file supplies the double value texts and the
// extended value stream.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/Orvo_filesys.h"
#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "numerics/containers/Orvo_vector.h"
#include "numerics/containers/Orvo_vector_internal.h"
#include "platform/rtl_math.h"
#include "platform/rtl_textfile.h"

namespace orvo {

namespace {

// The run-time text of a list value: Precision 0..20 fixed with that many
// decimals and no leading blanks, -1 and -2 exponential in 13 and 26 places.
std::string ListValueText(double x, int32_t Precision) {
  if (Precision == -1) return rtl::Str(x, 13, -1);
  if (Precision == -2) return rtl::Str(x, 26, -1);
  return rtl::Str(x, 1, Precision);
}

// An index written as an extended value: read back and rounded (halves to
// even); a failed read, NaN or a value outside the 32-bit range is no index.
bool ReadExtendedIndex(rtl::TStream& Stream, int32_t& Ix) {
  bool failed = false;
  const long double x = ReadExtendedFromStream(Stream, failed);
  if (failed || !(x >= -2147483648.5L && x <= 2147483647.5L)) return false;
  const int64_t r = rtl::Round(x);
  if (r < INT32_MIN || r > INT32_MAX) return false;
  Ix = static_cast<int32_t>(r);
  return true;
}

bool ReadExtendedValue(rtl::TStream& Stream, double& Value) {
  bool failed = false;
  const long double x = ReadExtendedFromStream(Stream, failed);
  return !failed && detail::NumberToDouble(x, Value);
}

// Extended values of both indices and elements.
void WriteExtended(rtl::TStream& Stream, long double x) { WriteExtendedToStream(Stream, x); }

// True when the line holds a decimal digit (and so is not empty).
bool HoldsDigit(const std::string& Line) {
  return std::any_of(Line.begin(), Line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---------------------------------------------------------------- ASC

int32_t TVector::ExportAsASC(const std::string& FileName, int32_t Precision,
                             const std::string& Comment) const {
  return detail::ExportVectorASC(*this, FileName, Comment, "TVector",
                                 [Precision](double x) { return strff(x, 12, Precision); });
}

int32_t TVector::ImportASC(const std::string& FileName, std::string& Comment) {
  return detail::ImportVectorASC(*this, FileName, Comment);
}

// ---------------------------------------------------------------- plain text list

bool TVector::StoreOnFile(int32_t LoIx, int32_t HiIx, int32_t Precision, const std::string& FileName) const {
  if (Precision < -2) Precision = 2;
  if (Precision > 20) Precision = 20;
  return detail::StoreVectorList(*this, LoIx, HiIx, FileName,
                                 [Precision](double x) { return ListValueText(x, Precision); });
}

bool TVector::LoadFromFile(const std::string& FileName, bool AdaptSize) {
  return detail::LoadVectorList(*this, FileName, AdaptSize);
}

bool TVector::LoadFromFile(const std::string& FileName, bool AdaptSize, bool NoHeader) {
  if (!NoHeader) return LoadFromFile(FileName, AdaptSize);
  bool result = false;
  try {
    rtl::TextFile f;
    rtl::AssignFile(f, FileName);
    // A list from anywhere: its lines may end in CR, LF or CR LF.
    f.SetLineEnd(rtl::tleAny);
    rtl::Reset(f);
    int32_t count = 0;
    std::string line;
    while (!rtl::Eof(f)) {
      rtl::ReadLn(f, line);
      if (HoldsDigit(line) && count < INT32_MAX) ++count;
    }
    if (AdaptSize) Resize(count);
    rtl::Reset(f);
    result = true;
    for (int32_t i = 1; i <= NrOfElem(); ++i) {
      double value = 0.0;
      int got = 0;
      // Unreadable words are skipped; the element waits for the next number.
      while ((got = detail::ReadListValue(f, value)) == 0) {
      }
      if (got < 0) break;
      SetVal(i, value);
    }
    rtl::CloseFile(f);
    Changed();
  } catch (const rtl::EInOutError&) {
    result = false;
  }
  return result;
}

// ---------------------------------------------------------------- value streams

void TVector::SaveToStream(rtl::TMemoryStream*& Stream, int32_t LoIx, int32_t HiIx) const {
  if (Stream == nullptr) Stream = new rtl::TMemoryStream();
  detail::SaveVectorValues(*this, *Stream, LoIx, HiIx, WriteExtended);
}

void TVector::SaveToStream(rtl::TStream* Stream, int32_t LoIx, int32_t HiIx) const {
  if (Stream == nullptr) return;
  detail::SaveVectorValues(*this, *Stream, LoIx, HiIx, WriteExtended);
}

bool TVector::LoadFromStream(rtl::TStream* Stream, bool AdaptSize) {
  return detail::LoadVectorValues(*this, Stream, AdaptSize, ReadExtendedIndex, ReadExtendedValue);
}

}  // namespace orvo
