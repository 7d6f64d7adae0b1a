/*
 * Stores and checks variant values, with type_ deciding which field is meaningful. int_ carries
 * integers, Booleans, currency scaled by 10000 and, for an array, its low bound; real_ carries
 * floats and dates, str_ both string kinds, and items_ the array elements. Accessors test the type
 * first and raise EVariantError on a mismatch instead of parsing or formatting. Element access
 * goes through Slot.
 */
#include "platform/rtl_variant.h"


namespace rtl {

namespace {

[[noreturn]] void InvalidConversion(TVarType from) {
  throw EVariantError("Invalid variant type conversion (type code " + IntToStr(from) + ")");
}

// Boolean and currency are left out because the accessors treat them differently from plain
// integers.
bool IsIntegerKind(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte:
    case varWord: case varLongWord: case varInt64: case varError:
      return true;
    default:
      return false;
  }
}

}  // namespace

Variant Variant::Date(double days) {
  Variant v = Tagged(varDate);
  v.real_ = days;
  return v;
}

Variant Variant::OleStr(std::string s) {
  Variant v = Tagged(varOleStr);
  v.str_ = std::move(s);
  return v;
}

Variant Variant::Opaque(TVarType type) { return Tagged(type); }

int64_t Variant::AsInt64() const {
  // Currency comes back unscaled, so 1.5 gives 15000; VarToStr relies on this.
  if (IsIntegerKind(type_) || type_ == varBoolean || type_ == varCurrency) return int_;
  InvalidConversion(type_);
}

double Variant::AsDouble() const {
  if (type_ == varSingle || type_ == varDouble || type_ == varDate) return real_;
  // The 64-bit mantissa of long double holds any int64_t exactly, so no digits are lost before the
  // division.
  if (type_ == varCurrency) return static_cast<double>(static_cast<long double>(int_) / 10000.0L);
  if (IsIntegerKind(type_)) return static_cast<double>(int_);
  InvalidConversion(type_);
}

bool Variant::AsBool() const {
  if (type_ == varBoolean || IsIntegerKind(type_)) return int_ != 0;
  InvalidConversion(type_);
}

// The reference points into this variant and must not outlive it.
const std::string& Variant::AsString() const {
  if (type_ == varString || type_ == varOleStr) return str_;
  InvalidConversion(type_);
}

size_t Variant::Slot(int32_t index) const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  // Subtracting in 64 bits avoids overflow for distant bounds. With low bound 1 and three
  // elements, index 3 gives slot 2 and index 0 gives -1, which is rejected.
  const int64_t k = int64_t{index} - int_;
  if (k < 0 || k >= static_cast<int64_t>(items_.size()))
    throw EVariantError("Variant array index out of bounds");
  return static_cast<size_t>(k);
}

int32_t Variant::LowBound() const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  return static_cast<int32_t>(int_);
}

int32_t Variant::HighBound() const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  // An empty array gives the low bound minus 1, so a loop from low to high runs zero times.
  return static_cast<int32_t>(int_ + static_cast<int64_t>(items_.size()) - 1);
}

const Variant& Variant::Elem(int32_t index) const { return items_[Slot(index)]; }

void Variant::SetElem(int32_t index, Variant value) { items_[Slot(index)] = std::move(value); }

Variant VarArrayCreate(int32_t low, int32_t high) {
  const int64_t count = int64_t{high} - int64_t{low} + 1;
  // A count of 0 is allowed: bounds 0 and -1 make an empty array, while 0 and -2 raise.
  if (count < 0) throw EVariantError("Invalid variant array bounds");
  Variant a;
  a.type_ = varArray | varVariant;
  a.int_ = low;
  a.items_.resize(static_cast<size_t>(count));
  return a;
}

int32_t VarArrayLowBound(const Variant& a, int32_t dim) {
  // Arrays have a single dimension, numbered from 1.
  if (dim != 1) throw EVariantError("Variant array dimension out of range");
  return a.LowBound();
}

int32_t VarArrayHighBound(const Variant& a, int32_t dim) {
  if (dim != 1) throw EVariantError("Variant array dimension out of range");
  return a.HighBound();
}

}  // namespace rtl
