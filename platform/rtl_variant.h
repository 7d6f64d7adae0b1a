// Run-time library stand-in: the variant, a value that carries its own type
// code, and one-dimensional variant arrays whose elements are variants (and so
// may themselves be arrays).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_sysutils.h"

namespace rtl {

// Type codes of the run-time library. An array's code is varArray or'ed with
// the code of its elements (the arrays built here hold variants: 0x200C).
using TVarType = uint16_t;
inline constexpr TVarType varEmpty = 0;
inline constexpr TVarType varNull = 1;
inline constexpr TVarType varSmallint = 2;
inline constexpr TVarType varInteger = 3;
inline constexpr TVarType varSingle = 4;
inline constexpr TVarType varDouble = 5;
inline constexpr TVarType varCurrency = 6;
inline constexpr TVarType varDate = 7;
inline constexpr TVarType varOleStr = 8;
inline constexpr TVarType varDispatch = 9;
inline constexpr TVarType varError = 10;
inline constexpr TVarType varBoolean = 11;
inline constexpr TVarType varVariant = 12;
inline constexpr TVarType varUnknown = 13;
inline constexpr TVarType varShortInt = 16;
inline constexpr TVarType varByte = 17;
inline constexpr TVarType varWord = 18;
inline constexpr TVarType varLongWord = 19;
inline constexpr TVarType varInt64 = 20;
inline constexpr TVarType varString = 256;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;

// Misuse of a variant: a wrong-kind read, bounds of an array, an index.
class EVariantError : public Exception { using Exception::Exception; };

class Variant {
 public:
  // Empty (unassigned).
  Variant() noexcept = default;
  // The natural kinds of the C++ values.
  Variant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
  Variant(int32_t v) : type_(varInteger), int_(v) {}
  Variant(int64_t v) : type_(varInt64), int_(v) {}
  Variant(float v) : type_(varSingle), real_(v) {}
  Variant(double v) : type_(varDouble), real_(v) {}
  Variant(const char* v) : type_(varString), str_(v != nullptr ? v : "") {}
  Variant(std::string v) : type_(varString), str_(std::move(v)) {}
  Variant(std::string_view v) : type_(varString), str_(v) {}

  // The other scalar kinds.
  static Variant Null() { return Tagged(varNull); }
  static Variant SmallInt(int16_t v) { return Int(varSmallint, v); }
  static Variant ShortInt(int8_t v) { return Int(varShortInt, v); }
  static Variant Byte(uint8_t v) { return Int(varByte, v); }
  static Variant Word(uint16_t v) { return Int(varWord, v); }
  static Variant LongWord(uint32_t v) { return Int(varLongWord, v); }
  static Variant Error(int32_t code) { return Int(varError, code); }
  // Currency is a fixed-point value with four decimals, held as value * 10000.
  static Variant CurrencyScaled(int64_t tenThousandths) { return Int(varCurrency, tenThousandths); }
  // A date-time: days since 1899-12-30, the fraction the time of day.
  static Variant Date(double days);
  static Variant OleStr(std::string v);
  // A variant of a kind whose payload this stand-in does not model (dispatch,
  // unknown interface, a by-reference variant): it carries only its type code.
  static Variant Opaque(TVarType type);

  TVarType VarType() const noexcept { return type_; }
  bool IsArray() const noexcept { return (type_ & varArray) != 0; }

  // Reads. Integer kinds, Boolean and currency (its scaled value) read as
  // integers; every numeric kind reads as a double (currency as its value);
  // Boolean and integer kinds read as Boolean (non-zero is true); both string
  // kinds read as strings. Any other read raises EVariantError.
  int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBool() const;
  const std::string& AsString() const;

  // Array access (raises EVariantError on a non-array or an index outside the bounds).
  int32_t LowBound() const;
  int32_t HighBound() const;
  const Variant& Elem(int32_t index) const;
  void SetElem(int32_t index, Variant value);

  friend Variant VarArrayCreate(int32_t low, int32_t high);

 private:
  static Variant Tagged(TVarType t) { Variant v; v.type_ = t; return v; }
  static Variant Int(TVarType t, int64_t x) { Variant v; v.type_ = t; v.int_ = x; return v; }
  size_t Slot(int32_t index) const;

  TVarType type_ = varEmpty;
  int64_t int_ = 0;     // integer kinds, Boolean, currency, error code; array low bound
  double real_ = 0.0;   // single, double, date
  std::string str_;     // string kinds
  std::vector<Variant> items_;  // array elements, low bound first
};

// An array of High - Low + 1 empty variants indexed Low..High (High = Low - 1
// gives an empty array). Raises EVariantError when High < Low - 1.
Variant VarArrayCreate(int32_t low, int32_t high);

inline TVarType VarType(const Variant& v) noexcept { return v.VarType(); }
inline bool VarIsArray(const Variant& v) noexcept { return v.IsArray(); }
inline bool VarIsEmpty(const Variant& v) noexcept { return v.VarType() == varEmpty; }
inline bool VarIsNull(const Variant& v) noexcept { return v.VarType() == varNull; }
// Number of dimensions: 1 for an array, 0 otherwise.
inline int32_t VarArrayDimCount(const Variant& v) noexcept { return v.IsArray() ? 1 : 0; }
// Bounds of dimension Dim (only 1 exists); other dimensions raise EVariantError.
int32_t VarArrayLowBound(const Variant& a, int32_t dim = 1);
int32_t VarArrayHighBound(const Variant& a, int32_t dim = 1);
inline const Variant& VarArrayGet(const Variant& a, int32_t index) { return a.Elem(index); }
inline void VarArrayPut(Variant& a, Variant value, int32_t index) { a.SetElem(index, std::move(value)); }

}  // namespace rtl
