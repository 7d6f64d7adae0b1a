// Stacks, FIFO, string accumulator and associative array.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "base/Orvo_dstruct.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TD2DArrayStack, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TStringStack, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TFifo, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TStringAccu, rtl::TComponent)

namespace {

constexpr const char* kFifoTooLarge = "FIFO structure too large";
constexpr int32_t kMaxStackSize = 999;

bool InRange(int32_t index, size_t count) { return index >= 1 && static_cast<size_t>(index) <= count; }
size_t Slot(int32_t index) { return static_cast<size_t>(index - 1); }

// A rectangular copy: the column count of the array and the row count of its
// first column. False for a ragged array.
bool RectangularCopy(const TDouble2DArray& source, TDouble2DArray& copy) {
  const size_t rows = source.empty() ? 0 : source[0].size();
  for (const auto& col : source)
    if (col.size() != rows) return false;
  copy = source;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- TD2DArrayStack

TD2DArrayStack::TD2DArrayStack(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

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

int32_t TStringStack::CloneString(int32_t Index, std::string& S) const {
  if (!InRange(Index, FItems.size())) {
    S.clear();
    return -1;
  }
  S = FItems[Slot(Index)];
  return 0;
}

int32_t TStringStack::FindString(const std::string& S, bool Partial, bool IgnoreCase) const {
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
  b = FBuffer[static_cast<size_t>((static_cast<int64_t>(FReadPos) + i) % Size())];
  return true;
}

bool TFifo::LoadBack(uint8_t b) {
  if (Full()) return false;
  FReadPos = FReadPos == 0 ? Size() - 1 : FReadPos - 1;
  FBuffer[static_cast<size_t>(FReadPos)] = b;
  return true;
}

void TFifo::Clear() noexcept {
  FReadPos = 0;
  FWritePos = 0;
}

int32_t TFifo::CountBytes() const noexcept {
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

}  // namespace orvo
