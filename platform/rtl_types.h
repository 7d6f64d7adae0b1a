// Small value types of the component framework: points, rectangles, colours,
// alignments, font styles and a compact set of enumeration members.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace rtl {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// 32-bit colour: red in the low byte, then green and blue; 0 in the high byte
// for an RGB colour.
using TColor = uint32_t;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set over the members (ordinals 0..63) of an enumeration.
template <class E>
class EnumSet {
  static_assert(std::is_enum_v<E>);

 public:
  constexpr EnumSet() noexcept = default;
  constexpr EnumSet(std::initializer_list<E> members) noexcept {
    for (E m : members) Include(m);
  }
  constexpr bool Contains(E m) const noexcept { return (bits_ >> Ord(m)) & 1u; }
  constexpr EnumSet& Include(E m) noexcept { bits_ |= uint64_t{1} << Ord(m); return *this; }
  constexpr EnumSet& Exclude(E m) noexcept { bits_ &= ~(uint64_t{1} << Ord(m)); return *this; }
  constexpr bool Empty() const noexcept { return bits_ == 0; }
  constexpr uint64_t Bits() const noexcept { return bits_; }
  friend constexpr bool operator==(EnumSet, EnumSet) = default;
  friend constexpr EnumSet operator+(EnumSet a, EnumSet b) noexcept { a.bits_ |= b.bits_; return a; }
  friend constexpr EnumSet operator*(EnumSet a, EnumSet b) noexcept { a.bits_ &= b.bits_; return a; }
  friend constexpr EnumSet operator-(EnumSet a, EnumSet b) noexcept { a.bits_ &= ~b.bits_; return a; }

 private:
  static constexpr unsigned Ord(E m) noexcept { return static_cast<unsigned>(m); }
  uint64_t bits_ = 0;
};

using TFontStyles = EnumSet<TFontStyle>;

}  // namespace rtl
