// Stacks, FIFO, string accumulator and associative array.
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_math.h"
#include "platform/rtl_varconv.h"

namespace orvo {

// Keeps in-memory collections behind component classes: two bounded last-in-first-out stacks, a
// byte ring buffer, a list of distinct strings with counts, and a key-to-variant table. Where an
// entry has two parts, they sit in parallel vectors at the same slot, so a change must touch both.
// Entry indexes passed in from outside count from 1 and go through InRange before Slot turns them
// into vector positions. The ring buffer's state is the pair FReadPos and FWritePos, shared by its
// readers and writers. Key lookups in the table go through Find, whose result counts from 0.
RTL_IMPLEMENT_COMPONENT(TD2DArrayStack, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TStringStack, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TFifo, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TStringAccu, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TAssocArray, rtl::TComponent)

namespace {

constexpr const char* kFifoTooLarge = "FIFO structure too large";
constexpr int32_t kMaxStackSize = 999;

// The test for index >= 1 comes first, so a negative index never reaches the cast, where it would
// turn into a huge unsigned number.
bool InRange(int32_t index, size_t count) { return index >= 1 && static_cast<size_t>(index) <= count; }
// Valid only after InRange has accepted the index: index 1 gives slot 0, whereas index 0 would
// wrap to the largest size_t.
size_t Slot(int32_t index) { return static_cast<size_t>(index - 1); }

// A rectangular copy: the column count of the array and the row count of its
// first column. False for a ragged array.
bool RectangularCopy(const TDouble2DArray& source, TDouble2DArray& copy) {
  // The outer vector holds columns, so the row count is the length of the first one. An empty
  // array counts as rectangular with 0 rows.
  const size_t rows = source.empty() ? 0 : source[0].size();
  for (const auto& col : source)
    if (col.size() != rows) return false;
  copy = source;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- TD2DArrayStack

TD2DArrayStack::TD2DArrayStack(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// An accepted size drops every stored entry, even when it equals the current one. A value outside
// 1..999 changes nothing, so the entries survive it.
void TD2DArrayStack::SetStackSize(int32_t Value) {
  if (Value < 1 || Value > kMaxStackSize) return;
  FMaxSize = Value;
  Clear();
}

void TD2DArrayStack::Clear() {
  FArrays.clear();
  FNames.clear();
}

int32_t TD2DArrayStack::Push(const TDouble2DArray& Data) { return Push(Data, std::string()); }

// Stores an independent copy and returns the entry count after the push. A full stack and a ragged
// array both give -1 and leave the stack unchanged.
int32_t TD2DArrayStack::Push(const TDouble2DArray& Data, const std::string& Name) {
  if (GetNumEntries() >= FMaxSize) return -1;
  TDouble2DArray copy;
  if (!RectangularCopy(Data, copy)) return -1;
  FNames.push_back(Name);
  FArrays.push_back(std::move(copy));
  return GetNumEntries();
}

int32_t TD2DArrayStack::Pop(TDouble2DArray& Data) {
  std::string name;
  return Pop(Data, name);
}

// Moves the newest array and its name out to the caller, so nothing is copied. An empty stack
// clears both outputs and returns -1, so no stale data stays in them.
int32_t TD2DArrayStack::Pop(TDouble2DArray& Data, std::string& Name) {
  if (FArrays.empty()) {
    Data.clear();
    Name.clear();
    return -1;
  }
  Data = std::move(FArrays.back());
  Name = std::move(FNames.back());
  FArrays.pop_back();
  FNames.pop_back();
  return 0;
}

int32_t TD2DArrayStack::CloneArray(int32_t Index, TDouble2DArray& Data) const {
  if (!InRange(Index, FArrays.size())) {
    Data.clear();
    return -1;
  }
  Data = FArrays[Slot(Index)];
  return 0;
}

// Compares lower-cased names from the oldest entry on. If several entries share a name, the lowest
// index wins; 0 means that no entry matches.
int32_t TD2DArrayStack::FindByName(const std::string& Name) const {
  const std::string wanted = rtl::LowerCase(Name);
  for (size_t i = 0; i < FNames.size(); ++i)
    if (rtl::LowerCase(FNames[i]) == wanted) return static_cast<int32_t>(i) + 1;
  return 0;
}

std::string TD2DArrayStack::GetArrayName(int32_t Index) const {
  return InRange(Index, FNames.size()) ? FNames[Slot(Index)] : std::string();
}

void TD2DArrayStack::SetArrayName(int32_t Index, const std::string& Name) {
  if (InRange(Index, FNames.size())) FNames[Slot(Index)] = Name;
}

// ---------------------------------------------------------------- TStringStack

TStringStack::TStringStack(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TStringStack::SetStackSize(int32_t Value) {
  if (Value < 1 || Value > kMaxStackSize) return;
  FMaxSize = Value;
  Clear();
}

void TStringStack::Clear() { FItems.clear(); }

int32_t TStringStack::Push(const std::string& S) {
  if (GetNumEntries() >= FMaxSize) return -1;
  FItems.push_back(S);
  return GetNumEntries();
}

int32_t TStringStack::Pop(std::string& S) {
  if (FItems.empty()) {
    S.clear();
    return -1;
  }
  S = std::move(FItems.back());
  FItems.pop_back();
  return 0;
}

// Reads an entry without removing it. Index 1 is the oldest string, because Push appends at the
// end of the vector.
int32_t TStringStack::CloneString(int32_t Index, std::string& S) const {
  if (!InRange(Index, FItems.size())) {
    S.clear();
    return -1;
  }
  S = FItems[Slot(Index)];
  return 0;
}

int32_t TStringStack::FindString(const std::string& S, bool Partial, bool IgnoreCase) const {
  // An empty search text is contained in every string, so a partial search would report the first
  // entry whatever it holds. An exact search for an empty string stays possible.
  if (Partial && S.empty()) return 0;
  const std::string wanted = IgnoreCase ? rtl::LowerCase(S) : S;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const std::string item = IgnoreCase ? rtl::LowerCase(FItems[i]) : FItems[i];
    if (Partial ? item.find(wanted) != std::string::npos : item == wanted) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

// ---------------------------------------------------------------- TFifo

TFifo::TFifo(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FBuffer.assign(256, 0);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kFifoTooLarge);
  }
}

// The new buffer is allocated before any member changes, so the FIFO keeps its contents and
// positions if memory runs out. One slot stays unused, because equal positions mean empty; a
// buffer of Value bytes therefore holds at most Value - 1.
void TFifo::SetSize(int32_t Value) {
  if (Value < 1 || Value == Size()) return;
  std::vector<uint8_t> fresh;
  try {
    fresh.assign(static_cast<size_t>(Value), 0);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kFifoTooLarge);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoDStructError>(*this, kFifoTooLarge);
  }
  // The oldest bytes that fit, in order, from position 0.
  const int32_t keep = std::min(CountBytes(), Value - 1);
  // Unrolls the ring. With size 8, read position 6 and write position 2, the four bytes lie at 6,
  // 7, 0 and 1; shrinking to size 4 keeps three, copies 6, 7 and 0 to the front and sets FWritePos
  // to 3.
  int32_t pos = FReadPos;
  for (int32_t i = 0; i < keep; ++i, pos = Step(pos)) fresh[static_cast<size_t>(i)] = FBuffer[static_cast<size_t>(pos)];
  FBuffer.swap(fresh);
  FReadPos = 0;
  FWritePos = keep;
}

bool TFifo::PutByte(uint8_t b) {
  if (Full()) return false;
  FBuffer[static_cast<size_t>(FWritePos)] = b;
  FWritePos = Step(FWritePos);
  return true;
}

// Makes room by stepping over the oldest byte when the buffer is full. The result tells whether a
// byte was given up, not whether b was stored.
bool TFifo::ForceByte(uint8_t b) {
  const bool dropped = Full();
  if (dropped) FReadPos = Step(FReadPos);
  PutByte(b);
  return dropped;
}

bool TFifo::GetByte(uint8_t& b) {
  if (FReadPos == FWritePos) return false;
  b = FBuffer[static_cast<size_t>(FReadPos)];
  FReadPos = Step(FReadPos);
  return true;
}

bool TFifo::SenseByte(int32_t i, uint8_t& b) const {
  if (i < 0 || i >= CountBytes()) return false;
  // Offset 0 is the oldest byte. The sum is taken in 64 bits because position plus offset can
  // exceed the 32-bit range in a very large buffer. With size 8 and read position 6, offset 3
  // reads slot 9 % 8 = 1.
  b = FBuffer[static_cast<size_t>((static_cast<int64_t>(FReadPos) + i) % Size())];
  return true;
}

// Puts a byte in front of the oldest one, so the next GetByte returns it. Stepping back from slot
// 0 wraps to the last slot.
bool TFifo::LoadBack(uint8_t b) {
  if (Full()) return false;
  FReadPos = FReadPos == 0 ? Size() - 1 : FReadPos - 1;
  FBuffer[static_cast<size_t>(FReadPos)] = b;
  return true;
}

// Equal positions are what marks the FIFO as empty; the old bytes stay in the buffer until they
// are overwritten.
void TFifo::Clear() noexcept {
  FReadPos = 0;
  FWritePos = 0;
}

int32_t TFifo::CountBytes() const noexcept {
  // The difference is negative once the write position has wrapped: with size 8, read 6 and write
  // 2 it is -4, and adding 8 gives 4 bytes.
  const int32_t n = FWritePos - FReadPos;
  return n < 0 ? n + Size() : n;
}

// ---------------------------------------------------------------- TStringAccu

// The lists start empty, so creation allocates nothing that could fail.
TStringAccu::TStringAccu(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TStringAccu::Clear() noexcept {
  FStrings.clear();
  FCounts.clear();
}

// Matching is exact and case-sensitive, and each call searches the list from the start. A new
// string goes to the end with count 1, so the list keeps the order of first appearance.
void TStringAccu::Add(const std::string& S) {
  const auto it = std::find(FStrings.begin(), FStrings.end(), S);
  if (it != FStrings.end()) {
    ++FCounts[static_cast<size_t>(it - FStrings.begin())];
    return;
  }
  FStrings.push_back(S);
  FCounts.push_back(1);
}

std::string TStringAccu::GetString(int32_t Index) const {
  return InRange(Index, FStrings.size()) ? FStrings[Slot(Index)] : std::string();
}

int32_t TStringAccu::GetCount(int32_t Index) const { return InRange(Index, FCounts.size()) ? FCounts[Slot(Index)] : 0; }

// ---------------------------------------------------------------- TAssocArray

TAssocArray::TAssocArray(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) { Reserve(static_cast<size_t>(FGranularity)); }

void TAssocArray::SetGranularity(int32_t Value) noexcept {
  if (Value >= 0) FGranularity = Value;
}

void TAssocArray::Reserve(size_t Count) {
  // A growth step of 0 still makes room for the entry being added.
  const size_t want = std::max<size_t>(Count, 1);
  FKeys.reserve(want);
  FValues.reserve(want);
}

// Stored keys are lower-cased here as well, because they may have been added while FIgnoreCase was
// off or set through SetKeys. The first match wins.
int32_t TAssocArray::Find(const std::string& Key) const {
  const std::string wanted = FIgnoreCase ? rtl::LowerCase(Key) : Key;
  for (size_t i = 0; i < FKeys.size(); ++i)
    if ((FIgnoreCase ? rtl::LowerCase(FKeys[i]) : FKeys[i]) == wanted) return static_cast<int32_t>(i);
  return -1;
}

void TAssocArray::Add(const std::string& Key, const rtl::Variant& Value) {
  const int32_t i = Find(Key);
  if (i >= 0) {
    FValues[static_cast<size_t>(i)] = Value;
    return;
  }
  if (FKeys.size() == FKeys.capacity()) Reserve(FKeys.size() + static_cast<size_t>(FGranularity));
  // With FIgnoreCase on, the lower-cased key is what GetKeys returns later; the original spelling
  // is not kept.
  FKeys.push_back(FIgnoreCase ? rtl::LowerCase(Key) : Key);
  FValues.push_back(Value);
}

rtl::Variant TAssocArray::Resolve(const std::string& Key) const {
  const int32_t i = Find(Key);
  return i < 0 ? rtl::Variant::Null() : FValues[static_cast<size_t>(i)];
}

std::string TAssocArray::ResolveAsString(const std::string& Key) const {
  const int32_t i = Find(Key);
  return i < 0 ? std::string() : rtl::VarToStr(FValues[static_cast<size_t>(i)]);
}

double TAssocArray::ResolveAsNumber(const std::string& Key) const {
  const int32_t i = Find(Key);
  if (i < 0) return 0.0;
  const rtl::Variant& v = FValues[static_cast<size_t>(i)];
  switch (v.VarType()) {
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varSingle:
    case rtl::varDouble:
    case rtl::varCurrency:
    case rtl::varShortInt:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64:
      return v.AsDouble();
    case rtl::varString:
    case rtl::varOleStr: {
      int32_t pos = 1;
      return ScanFloatAt(v.AsString(), true, dsBoth, pos);
    }
    default:
      return 0.0;
  }
}

int32_t TAssocArray::ResolveAsInt(const std::string& Key) const {
  const int32_t i = Find(Key);
  if (i < 0) return 0;
  const rtl::Variant& v = FValues[static_cast<size_t>(i)];
  constexpr int64_t kLo = -2147483647LL - 1, kHi = 2147483647LL;
  switch (v.VarType()) {
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varShortInt:
    case rtl::varByte:
    case rtl::varWord:
    case rtl::varLongWord:
    case rtl::varInt64:
      // Clamping comes before the narrowing cast, so 3000000000 becomes 2147483647 instead of
      // wrapping to a negative number.
      return static_cast<int32_t>(std::clamp(v.AsInt64(), kLo, kHi));
    case rtl::varSingle:
    case rtl::varDouble: {
      const double d = v.AsDouble();
      // NaN must go first, since it compares false with both bounds and would pass through the
      // clamp.
      if (std::isnan(d)) return 0;
      return rtl::Round32(std::clamp(static_cast<long double>(d), static_cast<long double>(kLo), static_cast<long double>(kHi)));
    }
    case rtl::varString:
    case rtl::varOleStr: {
      int32_t pos = 1;
      return ScanIntAt(v.AsString(), pos);
    }
    default:
      return 0;
  }
}

bool TAssocArray::Remove(const std::string& Key) {
  const int32_t i = Find(Key);
  if (i < 0) return false;
  const size_t slot = static_cast<size_t>(i);
  // The last entry fills the gap, so nothing else shifts but the order is not kept: removing b
  // from a, b, c, d leaves a, d, c. The test avoids moving the last entry onto itself.
  if (slot + 1 != FKeys.size()) {
    FKeys[slot] = std::move(FKeys.back());
    FValues[slot] = std::move(FValues.back());
  }
  FKeys.pop_back();
  FValues.pop_back();
  return true;
}

void TAssocArray::Clear() {
  // Swapping with empty temporaries releases the memory, which clear() would keep as capacity.
  // Reserve then starts again with one growth step.
  std::vector<std::string>().swap(FKeys);
  std::vector<rtl::Variant>().swap(FValues);
  Reserve(static_cast<size_t>(FGranularity));
}

std::string TAssocArray::GetKeys(int32_t Index) const {
  return InRange(Index, FKeys.size()) ? FKeys[Slot(Index)] : std::string();
}

// An index out of range gives an empty string variant, whereas Resolve answers an unknown key with
// Null.
rtl::Variant TAssocArray::GetValues(int32_t Index) const {
  return InRange(Index, FValues.size()) ? FValues[Slot(Index)] : rtl::Variant(std::string());
}

void TAssocArray::SetKeys(int32_t Index, const std::string& Key) {
  if (InRange(Index, FKeys.size())) FKeys[Slot(Index)] = Key;
}

void TAssocArray::SetValues(int32_t Index, const rtl::Variant& Value) {
  if (InRange(Index, FValues.size())) FValues[Slot(Index)] = Value;
}

void TAssocArray::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TAssocArray::StaticClass())) {
    const auto* src = static_cast<const TAssocArray*>(Source);
    if (src == this) return;
    // Copies first, so that a failed allocation leaves this list as it was.
    std::vector<std::string> keys = src->FKeys;
    std::vector<rtl::Variant> values = src->FValues;
    // Swaps do not allocate, so from here on the keys and values change together.
    FKeys.swap(keys);
    FValues.swap(values);
    FGranularity = src->FGranularity;
    FIgnoreCase = src->FIgnoreCase;
    FDataID = src->FDataID;
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TAssocArray::AssignTo(rtl::TPersistent* Dest) const {
  if (Dest != nullptr && InheritsFrom(Dest->ClassType())) {
    Dest->Assign(this);
    return;
  }
  rtl::TComponent::AssignTo(Dest);
}

}  // namespace orvo
