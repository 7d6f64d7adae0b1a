// The colour-array component and its text file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/Orvo_orvocolors.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_math.h"

namespace orvo {

// Holds a table of colours addressed from 1 to FSize, next to a second table that keeps a copy for
// Restore. FColors and FBackup have FSize entries each, and the methods that change the size
// replace both tables before FSize, so index arithmetic can rely on it. The fill, transform and
// copy methods work on FColors alone and end in Changed, which calls OnChange. The text form is a
// header line with the index range, then one hexadecimal colour per line; the helpers below parse
// the header, and reading stores its entries through SetColorElem.
RTL_IMPLEMENT_COMPONENT(TColorArray, rtl::TComponent)

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
constexpr std::string_view kNoMemory = "not enough memory";

// The next word of Line from Pos on (bytes up to code 32 separate words).
std::string_view NextWord(std::string_view Line, size_t& Pos) {
  while (Pos < Line.size() && static_cast<unsigned char>(Line[Pos]) <= 32) ++Pos;
  const size_t start = Pos;
  while (Pos < Line.size() && static_cast<unsigned char>(Line[Pos]) > 32) ++Pos;
  // At the end of the line this is an empty word, which ParseInt rejects.
  return Line.substr(start, Pos - start);
}

// A whole word as a decimal 32-bit integer with an optional sign.
bool ParseInt(std::string_view Word, int32_t& Value) {
  // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
  if (!Word.empty() && Word.front() == '+') Word.remove_prefix(1);
  if (Word.empty()) return false;
  const auto [end, ec] = std::from_chars(Word.data(), Word.data() + Word.size(), Value);
  // Both tests are needed: "12x" parses as 12 but stops before the end of the word, and a number
  // beyond 32 bits sets ec.
  return ec == std::errc() && end == Word.data() + Word.size();
}

// Lo and Hi from the first line of the colour-array text; the rest of the
// line is ignored.
bool ParseHeader(std::string_view Line, int32_t& Lo, int32_t& Hi) {
  size_t pos = 0;
  // The first call moves pos past its word, so the order decides which number is Lo: "1 256 abc"
  // gives 1 and 256.
  return ParseInt(NextWord(Line, pos), Lo) && ParseInt(NextWord(Line, pos), Hi);
}

}  // namespace

TColorArray::TColorArray(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FColors.assign(static_cast<size_t>(FSize), 0);
    FBackup.assign(static_cast<size_t>(FSize), 0);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoColArrayError>(*this, kNoMemoryOnHeap);
  }
  FillByInterpolation(0, ColorArray_Rainbow);
  // Must follow the fill, so that a Restore before any other Backup brings the rainbow back.
  Backup();
}

void TColorArray::Assign(const rtl::TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TColorArray*>(Source)) {
    if (src == this) return;
    // Copies first, so that a failed allocation leaves this array as it was.
    std::vector<rtl::TColor> colors = src->FColors;
    std::vector<rtl::TColor> backup = src->FBackup;
    // Moving the vectors cannot fail, so from here on the tables and FSize change together.
    FColors = std::move(colors);
    FBackup = std::move(backup);
    FSize = src->FSize;
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TColorArray::AssignTo(rtl::TPersistent* Dest) const {
  if (auto* dest = dynamic_cast<TColorArray*>(Dest)) {
    // Going through Assign keeps a single place that copies the tables and the size.
    dest->Assign(this);
    return;
  }
  rtl::TComponent::AssignTo(Dest);
}

bool TColorArray::IsEqual(const TColorArray* Other) const {
  if (Other == nullptr || Other->FSize != FSize) return false;
  // The backup tables take no part in the comparison.
  return FColors == Other->FColors;
}

rtl::TColor TColorArray::GetColorElem(int32_t ix) const {
  if (FColors.empty()) return 0;
  // An index outside the array reads the nearest end: with 256 entries, 0 gives entry 1 and 300
  // gives entry 256.
  return FColors[static_cast<size_t>(std::clamp(ix, 1, FSize) - 1)];
}

void TColorArray::SetColorElem(int32_t ix, rtl::TColor Color) {
  // Unlike reading, writing outside the array is ignored, and OnChange is not called.
  if (ix < 1 || ix > FSize) return;
  FColors[static_cast<size_t>(ix - 1)] = Color;
  Changed();
}

void TColorArray::MirrorColors() {
  std::reverse(FColors.begin(), FColors.end());
  Changed();
}

void TColorArray::InvertColors() {
  for (rtl::TColor& c : FColors) c = InvertColor(c);
  Changed();
}

void TColorArray::ReverseRGB() {
  for (rtl::TColor& c : FColors) c = ReverseRGBColor(c);
  Changed();
}

// The copy has no bounds check and relies on FBackup being as long as FColors.
void TColorArray::Backup() { std::copy(FColors.begin(), FColors.end(), FBackup.begin()); }

void TColorArray::Restore() {
  std::copy(FBackup.begin(), FBackup.end(), FColors.begin());
  Changed();
}

void TColorArray::Changed() {
  if (OnChange) OnChange(this);
}

void TColorArray::SetSize(int32_t n) {
  if (n < 1 || n == FSize) return;
  Resize(n);
}

bool TColorArray::Resize(int32_t n) {
  if (n == FSize) return true;
  if (n <= 0) return false;
  try {
    // New tables first: on failure the array keeps its size and colours.
    std::vector<rtl::TColor> colors(static_cast<size_t>(n), 0);
    std::vector<rtl::TColor> backup(static_cast<size_t>(n), 0);
    // FSize is still the old size here. Growing from 256 to 300 keeps 256 entries and leaves 44 at
    // colour 0; shrinking to 100 keeps the first 100.
    const size_t kept = static_cast<size_t>(std::min(n, FSize));
    std::copy_n(FColors.begin(), kept, colors.begin());
    std::copy_n(FBackup.begin(), kept, backup.begin());
    FColors = std::move(colors);
    FBackup = std::move(backup);
  } catch (const std::bad_alloc&) {
    // The lines after the handlers rely on this call not returning, since they would set FSize to
    // n while the old tables are still in place.
    RaiseComponentError<EOrvoColArrayError>(*this, kNoMemory);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoColArrayError>(*this, kNoMemory);
  }
  FSize = n;
  Changed();
  return true;
}

void TColorArray::Fill(rtl::TColor Color) {
  std::fill(FColors.begin(), FColors.end(), Color);
  Changed();
}

void TColorArray::FillByInterpolation(int32_t NrQuant, std::span<const rtl::TColor> Colors) {
  // Interpolation needs a pair of anchors; with fewer, the colours stay and OnChange is not
  // called.
  if (Colors.size() < 2) return;
  const int64_t h = static_cast<int64_t>(Colors.size()) - 1;
  const long double hl = static_cast<long double>(h);
  const long double s = FSize;
  for (int32_t i = 1; i <= FSize; ++i) {
    int64_t k = i;
    if (NrQuant > 0) {
      // Snaps i to the nearest of NrQuant steps. With FSize 10 and NrQuant 2, entries 1 and 2 get
      // k = 0, entries 3 to 7 get k = 5 and entries 8 to 10 get k = 10, so there are three bands.
      const int64_t q = rtl::Round(i / s * NrQuant);
      k = rtl::Round(q * s / NrQuant);
    }
    // A band quantised down to position 0 reads the first anchor; with more
    // anchors than entries it would otherwise index below the first one.
    const int64_t j = std::clamp<int64_t>(rtl::Trunc((k - 1) * hl / s), 0, h - 1);
    // j comes from k - 1 but f from k, so f reaches 1 at the end of a segment. With three anchors
    // and FSize 10, k = 5 gives j = 0, f = 1, the middle anchor, and k = 10 gives j = 1, f = 1,
    // the last one.
    const long double f = k * hl / s - static_cast<long double>(j);
    FColors[static_cast<size_t>(i - 1)] = InterpolateColor(
        Colors[static_cast<size_t>(j)], Colors[static_cast<size_t>(j + 1)], static_cast<double>(f));
  }
  Changed();
}

void TColorArray::FillByInterpolation(int32_t NrQuant, std::initializer_list<rtl::TColor> Colors) {
  FillByInterpolation(NrQuant, std::span<const rtl::TColor>(Colors.begin(), Colors.size()));
}

void TColorArray::LogTransform(double Alpha) {
  // NaN counts as 0, the value that leaves the map as it is.
  const long double a = std::isnan(Alpha) ? 0.0L : std::clamp(static_cast<long double>(Alpha), 0.0L, 1.0L);
  // A single entry has nothing to move, and its logarithm 0 would be the divisor below.
  if (FSize > 1) {
    const long double s = FSize;
    const long double lnS = std::log(s);
    for (int32_t i = 1; i <= FSize; ++i) {
      const int64_t idx =
          rtl::Round(a * std::log(static_cast<long double>(i)) * s / lnS + (1.0L - a) * (i - 1)) + 1;
      // Works in place because idx is never below i, so the entry read has not been overwritten
      // yet. With Alpha 1 and FSize 16, entry 4 takes entry 9, and entry 16 computes 17, which is
      // cut to 16.
      FColors[static_cast<size_t>(i - 1)] = FColors[static_cast<size_t>(std::min<int64_t>(idx, FSize) - 1)];
    }
  }
  Changed();
}

int32_t TColorArray::ColorToIndex(rtl::TColor Color, double& Dist) const {
  Dist = 1.0;
  int32_t result = 1;
  for (int32_t i = 1; i <= FSize; ++i) {
    const double d = RGBColorDistance(Color, FColors[static_cast<size_t>(i - 1)]);
    // The strict comparison keeps the first of equally near entries. If no entry is nearer than
    // 1.0, the result is 1 with Dist 1.0.
    if (d < Dist) {
      Dist = d;
      result = i;
    }
  }
  return result;
}

void TColorArray::CopyFrom(const TColorArray* Source, int32_t First, int32_t Last, int32_t Dest) {
  if (Source == nullptr) return;
  First = std::clamp(First, 1, Source->FSize);
  Last = std::clamp(Last, 1, Source->FSize);
  if (First > Last) std::swap(First, Last);
  // A copy within the array reads the entries as they were before the copy.
  const std::vector<rtl::TColor> snapshot = Source == this ? FColors : std::vector<rtl::TColor>();
  const TColorArray* src = Source;
  for (int32_t i = First; i <= Last; ++i) {
    // 64 bits keep the sum from overflowing for extreme values of Dest. Copying 3 to 5 with Dest 1
    // fills entries 1 to 3; targets outside the array are skipped one by one.
    const int64_t pos = static_cast<int64_t>(i) - First + Dest;
    if (pos < 1 || pos > FSize) continue;
    FColors[static_cast<size_t>(pos - 1)] =
        src == this ? snapshot[static_cast<size_t>(i - 1)] : src->GetColorElem(i);
  }
  Changed();
}

// ---- the colour-array text file ----

bool TColorArray::WriteToOpenTextFile(rtl::TextFile& F, int32_t Lo, int32_t Hi) const {
  if (Lo > Hi) std::swap(Lo, Hi);
  Lo = std::max(Lo, 1);
  Hi = std::min(Hi, FSize);
  try {
    // A range wholly above the array still gets a header but no entries: 300 to 400 with 256
    // colours writes "300 256".
    rtl::WriteLn(F, std::to_string(Lo) + " " + std::to_string(Hi));
    for (int32_t i = Lo; i <= Hi; ++i) rtl::WriteLn(F, Hex(static_cast<int32_t>(GetColorElem(i)), 8));
  } catch (const rtl::EInOutError&) {
    return false;
  }
  return true;
}

bool TColorArray::StoreOnFile(int32_t Lo, int32_t Hi, const std::string& FileName) const {
  rtl::TextFile f;
  try {
    rtl::AssignFile(f, FileName);
    rtl::Rewrite(f);
  } catch (const rtl::EInOutError&) {
    return false;
  }
  bool ok = WriteToOpenTextFile(f, Lo, Hi);
  try {
    rtl::CloseFile(f);
  } catch (const rtl::EInOutError&) {
    // A failed close counts as a failed store even if each line was written.
    ok = false;
  }
  return ok;
}

bool TColorArray::ReadFromOpenTextFile(rtl::TextFile& F, bool AdjustSize) {
  int32_t lo = 0;
  int32_t hi = 0;
  try {
    std::string header;
    rtl::ReadLn(F, header);
    if (!ParseHeader(header, lo, hi)) return false;
  } catch (const rtl::EInOutError&) {
    return false;
  }
  if (AdjustSize) Resize(hi);
  // Without AdjustSize a file whose upper index exceeds the array is refused before its entries
  // are read.
  const bool fits = hi <= FSize;
  if (fits) {
    // The 64-bit counter can pass hi even at the largest 32-bit value. Lines for indices below 1
    // are read, but SetColorElem drops them.
    for (int64_t i = lo; i <= hi; ++i) {
      try {
        if (rtl::Eof(F)) {
          // Every line still missing reads as empty, that is as colour 0.
          for (int64_t k = std::max<int64_t>(i, 1); k <= hi; ++k) SetColorElem(static_cast<int32_t>(k), 0);
          break;
        }
        std::string line;
        rtl::ReadLn(F, line);
        int32_t pos = 1;
        // Scanning stops at the first character that is not a hexadecimal digit, and an empty line
        // gives 0. "00FF8000" becomes 16744448.
        const int32_t value = ScanHexAt(line, pos);
        SetColorElem(static_cast<int32_t>(i), static_cast<rtl::TColor>(value));
      } catch (const rtl::EInOutError&) {
        // This entry is skipped; reading goes on with the next line.
      }
    }
  }
  Changed();
  return fits;
}

bool TColorArray::LoadFromFile(const std::string& FileName, bool AdjustSize) {
  rtl::TextFile f;
  try {
    rtl::AssignFile(f, FileName);
    f.SetLineEnd(rtl::tleAny);
    rtl::Reset(f);
  } catch (const rtl::EInOutError&) {
    return false;
  }
  const bool ok = ReadFromOpenTextFile(f, AdjustSize);
  try {
    rtl::CloseFile(f);
  } catch (const rtl::EInOutError&) {
    // A failed close leaves the result of the read.
  }
  return ok;
}

}  // namespace orvo
