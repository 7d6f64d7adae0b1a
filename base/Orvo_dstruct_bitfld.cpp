// The bit field component.
#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <stdexcept>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_dstruct_internal.h"
#include "platform/rtl_math.h"

namespace orvo {

// Keeps a row of bits packed eight to a byte in FBits, indexed from 0 up to and including FSize,
// so size 9 means ten bits. Single-bit methods check the index and split it into byte and mask,
// while whole-field methods walk the bytes up to LastByte(). Bits of the last byte above FSize may
// hold anything, so counting goes through BitsInByte, which masks them off.
RTL_IMPLEMENT_COMPONENT(TBitFld, rtl::TComponent)

namespace {

constexpr const char* kNoMemory = "not enough memory on heap";

// Size is the highest index, not a count. Index 16 lies in byte 2, so size 16 needs 3 bytes, and
// 16 / 8 + 2 = 4 adds one spare.
size_t StorageBytes(int32_t size) { return static_cast<size_t>(size / 8) + 2; }

// The complement is computed as an int, so the cast cuts it back to a byte. With a = 0x0C and b =
// 0x0A, loANDNot gives 0x04 and loORNot 0xFD. An operator outside the six returns a.
uint8_t Combine(uint8_t a, uint8_t b, TLogicOp op) {
  switch (op) {
    case loAND: return a & b;
    case loOR: return a | b;
    case loXOR: return a ^ b;
    case loANDNot: return a & static_cast<uint8_t>(~b);
    case loORNot: return a | static_cast<uint8_t>(~b);
    case loXORNot: return a ^ static_cast<uint8_t>(~b);
  }
  return a;
}

}  // namespace

// Shared with the byte matrix.
namespace detail {
uint8_t CombineBytes(uint8_t a, uint8_t b, TLogicOp op) { return Combine(a, b, op); }
}  // namespace detail

TBitFld::TBitFld(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FBits.assign(StorageBytes(FSize), 0);
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  }
}

void TBitFld::SetSize(int32_t Value) {
  // The largest int32 is refused because FSize + 1, the number of bits, would overflow.
  if (Value < 0 || Value == FSize || Value == 2147483647) return;
  try {
    FBits.resize(StorageBytes(Value), 0);  // strong guarantee: unchanged on failure
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  }
  FSize = Value;
}

void TBitFld::SetBit(int32_t Index, bool Value) {
  if (Index < 0 || Index > FSize) return;
  // Index 10 gives byte 1 and mask 1 << 2 = 4.
  const uint8_t mask = static_cast<uint8_t>(1u << (Index % 8));
  uint8_t& byte = FBits[static_cast<size_t>(Index / 8)];
  byte = Value ? (byte | mask) : (byte & static_cast<uint8_t>(~mask));
}

void TBitFld::ToggleBit(int32_t Index) {
  if (Index < 0 || Index > FSize) return;
  FBits[static_cast<size_t>(Index / 8)] ^= static_cast<uint8_t>(1u << (Index % 8));
}

bool TBitFld::GetBit(int32_t Index) const {
  if (Index < 0 || Index > FSize) return false;
  return (FBits[static_cast<size_t>(Index / 8)] >> (Index % 8)) & 1u;
}

void TBitFld::Clear() { std::fill(FBits.begin(), FBits.end(), uint8_t{0}); }

void TBitFld::Invert() {
  // Whole bytes are flipped, so the unused high bits of the last byte turn as well.
  for (int32_t i = 0; i <= LastByte(); ++i) FBits[static_cast<size_t>(i)] = static_cast<uint8_t>(~FBits[static_cast<size_t>(i)]);
}

int32_t TBitFld::BitsInByte(size_t i, bool Value) const noexcept {
  uint32_t b = Value ? FBits[i] : static_cast<uint8_t>(~FBits[i]);
  // With FSize 10 the last byte holds indexes 8 to 10: 10 % 8 + 1 = 3 bits, mask 7. With FSize 15
  // the mask is 255.
  if (i == static_cast<size_t>(LastByte())) b &= (1u << (FSize % 8 + 1)) - 1u;  // the field's low bits only
  return std::popcount(b);
}

int32_t TBitFld::CountTrueBits() const {
  int32_t n = 0;
  for (int32_t i = 0; i <= LastByte(); ++i) n += BitsInByte(static_cast<size_t>(i), true);
  return n;
}

int32_t TBitFld::FirstTrueBit() const {
  for (int32_t i = 0; i <= LastByte(); ++i) {
    if (BitsInByte(static_cast<size_t>(i), true) == 0) continue;
    // The unmasked byte will do here: a set bit inside the field lies below any stray bit above
    // it.
    return i * 8 + std::countr_zero(static_cast<uint32_t>(FBits[static_cast<size_t>(i)]));
  }
  return -1;
}

int32_t TBitFld::SelectRandomBit(bool Value) const {
  int32_t count = 0;
  for (int32_t i = 0; i <= LastByte(); ++i) count += BitsInByte(static_cast<size_t>(i), Value);
  if (count == 0) return -1;
  const int32_t k = rtl::Random(count) + 1;
  int32_t sum = 0;
  for (int32_t i = 0; i <= LastByte(); ++i) {
    const int32_t c = BitsInByte(static_cast<size_t>(i), Value);
    // With counts 2, 0, 3 and k = 4, the first two bytes are skipped with sum = 2, and the second
    // matching bit of the third byte is returned.
    if (sum + c < k) {
      sum += c;
      continue;
    }
    for (int32_t bit = 0; bit < 8; ++bit)
      if ((((FBits[static_cast<size_t>(i)] >> bit) & 1u) != 0) == Value && ++sum == k) return i * 8 + bit;
  }
  return -1;  // not reached: the k-th bit lies within the counted ones
}

void TBitFld::RandomFill(double Percentage) {
  // NaN would pass through the clamp unchanged and has no integer value to round to.
  if (std::isnan(Percentage)) return;
  const long double p = std::clamp(static_cast<long double>(Percentage), 0.0L, 100.0L);
  SetRandBitsIntern(static_cast<int32_t>(rtl::Round(p * FSize / 100.0L)));
}

// An int argument is a number of bits, a double a percentage: RandomFill(50) and RandomFill(50.0)
// differ.
void TBitFld::RandomFill(int32_t Count) { SetRandBitsIntern(std::clamp(Count, 0, FSize + 1)); }

void TBitFld::SetRandBitsIntern(int32_t Count) {
  // Outside 0..Size + 1 an exact count could never be reached.
  const int32_t n = std::clamp(Count, 0, FSize + 1);
  const auto drawPosition = [this] { return static_cast<int32_t>(rtl::Round(rtl::Random() * FSize)); };
  // Starting from the nearer end keeps the retries few. For 8 of 10 bits (FSize 9), all are set
  // and 2 are cleared.
  const bool fillFirst = n > FSize / 2;
  std::fill(FBits.begin(), FBits.begin() + LastByte() + 1, fillFirst ? uint8_t{0xFF} : uint8_t{0});
  // Set (or, after filling, clear) distinct drawn positions until enough are done.
  const int32_t todo = fillFirst ? FSize + 1 - n : n;
  for (int32_t done = 0; done < todo;) {
    const int32_t pos = drawPosition();
    // A position already changed is drawn again without counting, which makes the final count
    // exact.
    if (GetBit(pos) == fillFirst) {
      SetBit(pos, !fillFirst);
      ++done;
    }
  }
}

void TBitFld::MakeListOfBits(TIntArray& List, bool Value) const {
  List.clear();
  for (int32_t i = 0; i <= FSize; ++i)
    if (GetBit(i) == Value) List.push_back(i);
}

void TBitFld::CombineWith(const TBitFld* Other, TLogicOp Op) {
  if (Other == nullptr || Other->FSize != FSize) return;
  for (int32_t i = 0; i <= LastByte(); ++i)
    FBits[static_cast<size_t>(i)] = Combine(FBits[static_cast<size_t>(i)], Other->FBits[static_cast<size_t>(i)], Op);
}

void TBitFld::Clone(const TBitFld* Other) {
  if (Other == nullptr) return;
  // Resizing first makes room, so a lack of memory is reported there, before any bit is copied.
  SetSize(Other->FSize);
  FBits = Other->FBits;
}

TSHA1Digest TBitFld::Hash() const {
  // The spare byte behind LastByte() stays out of the digest.
  return detail::SHA1OfBytes(std::span<const uint8_t>(FBits.data(), static_cast<size_t>(LastByte()) + 1));
}

void TBitFld::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TBitFld::StaticClass())) {
    Clone(static_cast<const TBitFld*>(Source));
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TBitFld::AssignTo(rtl::TPersistent* Dest) const {
  if (Dest != nullptr && InheritsFrom(Dest->ClassType())) {
    Dest->Assign(this);
    return;
  }
  rtl::TComponent::AssignTo(Dest);
}

}  // namespace orvo
