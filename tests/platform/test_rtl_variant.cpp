/*
 * Checks a value type that carries one of many kinds: the type code of each kind, reads that raise
 * on a wrong kind, and arrays with free bounds. Values are built by constructors or named
 * factories and read back through the As methods. Arrays come from VarArrayCreate and are reached
 * either by the free functions or by Elem and SetElem, which must agree. Copies are independent
 * values, including arrays nested in arrays.
 */
#include "platform/rtl_variant.h"

#include <gtest/gtest.h>

namespace {

using rtl::Variant;

TEST(Variant, KindsCarryTheRunTimeTypeCodes) {
  struct Case {
    Variant v;
    rtl::TVarType code;
  };
  const Case cases[] = {
      {Variant(), 0},
      {Variant::Null(), 1},
      {Variant::SmallInt(-5), 2},
      {Variant(int32_t{7}), 3},
      {Variant(1.5f), 4},
      {Variant(1.5), 5},
      {Variant::CurrencyScaled(12345), 6},
      {Variant::Date(45000.25), 7},
      {Variant::OleStr("w"), 8},
      {Variant::Opaque(rtl::varDispatch), 9},
      {Variant::Error(3), 10},
      {Variant(true), 11},
      {Variant::Opaque(rtl::varVariant), 12},
      {Variant::Opaque(rtl::varUnknown), 13},
      {Variant::ShortInt(-8), 16},
      {Variant::Byte(200), 17},
      {Variant::Word(65535), 18},
      {Variant::LongWord(4000000000u), 19},
      {Variant(int64_t{1} << 40), 20},
      {Variant("text"), 256},
      {Variant(std::string("text")), 256},
      {rtl::VarArrayCreate(0, 2), 0x200C},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::VarType(c.v), c.code);
    // The bit 0x2000 marks an array and the rest is the element kind, so 0x200C is an array of
    // kind 12.
    EXPECT_EQ(rtl::VarIsArray(c.v), (c.code & 0x2000) != 0) << c.code;
  }
  EXPECT_TRUE(rtl::VarIsEmpty(Variant()));
  EXPECT_TRUE(rtl::VarIsNull(Variant::Null()));
}

TEST(Variant, ReadsKeepTheValues) {
  EXPECT_EQ(Variant::SmallInt(-5).AsInt64(), -5);
  EXPECT_EQ(Variant::LongWord(4000000000u).AsInt64(), 4000000000LL);
  EXPECT_EQ(Variant(-(int64_t{1} << 40)).AsInt64(), -(int64_t{1} << 40));
  EXPECT_EQ(Variant(1.5f).AsDouble(), 1.5);
  // Integers widen to double on reading, so AsDouble is not limited to floating-point kinds.
  EXPECT_EQ(Variant(int32_t{7}).AsDouble(), 7.0);
  EXPECT_EQ(Variant::CurrencyScaled(12345).AsDouble(), 1.2345);
  EXPECT_EQ(Variant::Date(45000.25).AsDouble(), 45000.25);
  EXPECT_TRUE(Variant(true).AsBool());
  EXPECT_FALSE(Variant(false).AsBool());
  EXPECT_EQ(Variant("abc").AsString(), "abc");
  EXPECT_EQ(Variant::OleStr("w").AsString(), "w");
  // A null pointer becomes an empty text; the cast gives the argument the type const char*.
  EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).AsString(), "");
}

TEST(Variant, WrongKindReadsRaise) {
  // Reads do not convert between text and numbers: "1" is not parsed, and below 1.0 is not
  // formatted.
  EXPECT_THROW(Variant("1").AsInt64(), rtl::EVariantError);
  EXPECT_THROW(Variant().AsDouble(), rtl::EVariantError);
  EXPECT_THROW(Variant(1.0).AsString(), rtl::EVariantError);
  EXPECT_THROW(Variant::Null().AsBool(), rtl::EVariantError);
  EXPECT_THROW(rtl::VarArrayCreate(0, 1).AsInt64(), rtl::EVariantError);
}

TEST(VariantArray, ArbitraryBoundsAndElementAccess) {
  // Both bounds are inclusive, so -2 to 3 gives six elements, which start out as empty variants.
  Variant a = rtl::VarArrayCreate(-2, 3);
  EXPECT_EQ(rtl::VarArrayLowBound(a), -2);
  EXPECT_EQ(rtl::VarArrayHighBound(a, 1), 3);
  EXPECT_EQ(rtl::VarArrayDimCount(a), 1);
  // A plain value reports 0 dimensions, whereas asking it for a bound raises.
  EXPECT_EQ(rtl::VarArrayDimCount(Variant(1)), 0);
  for (int32_t i = -2; i <= 3; ++i) EXPECT_TRUE(rtl::VarIsEmpty(rtl::VarArrayGet(a, i)));
  // VarArrayPut takes the value before the index, while SetElem takes the index first.
  rtl::VarArrayPut(a, Variant(int32_t{11}), -2);
  a.SetElem(3, Variant("last"));
  EXPECT_EQ(a.Elem(-2).AsInt64(), 11);
  EXPECT_EQ(rtl::VarArrayGet(a, 3).AsString(), "last");
  EXPECT_THROW(a.Elem(-3), rtl::EVariantError);
  EXPECT_THROW(a.Elem(4), rtl::EVariantError);
  EXPECT_THROW(a.SetElem(4, Variant(1)), rtl::EVariantError);
  EXPECT_THROW(rtl::VarArrayLowBound(a, 2), rtl::EVariantError);
}

TEST(VariantArray, EmptyAndInvalidBounds) {
  // A high bound one below the low bound is a valid array without elements; 5 to 3 leaves a larger
  // gap and is refused.
  const Variant empty = rtl::VarArrayCreate(5, 4);
  EXPECT_TRUE(rtl::VarIsArray(empty));
  EXPECT_EQ(rtl::VarArrayLowBound(empty), 5);
  EXPECT_EQ(rtl::VarArrayHighBound(empty), 4);
  EXPECT_THROW(empty.Elem(5), rtl::EVariantError);
  EXPECT_THROW(rtl::VarArrayCreate(5, 3), rtl::EVariantError);
  EXPECT_THROW(rtl::VarArrayLowBound(Variant(1)), rtl::EVariantError);
  EXPECT_THROW(Variant(1).Elem(0), rtl::EVariantError);
  // The extreme bounds do not overflow.
  const Variant top = rtl::VarArrayCreate(2147483647, 2147483647);
  EXPECT_EQ(rtl::VarArrayHighBound(top), 2147483647);
  EXPECT_TRUE(rtl::VarIsEmpty(top.Elem(2147483647)));
}

TEST(VariantArray, NestedArraysAreValuesAndCopiesAreIndependent) {
  Variant inner = rtl::VarArrayCreate(1, 2);
  inner.SetElem(1, Variant(1.25));
  Variant outer = rtl::VarArrayCreate(0, 0);
  outer.SetElem(0, inner);
  // Changing inner after it was stored shows whether outer holds its own copy; a shared one would
  // read 9.0 below.
  inner.SetElem(1, Variant(9.0));  // the stored copy is unaffected
  ASSERT_TRUE(rtl::VarIsArray(outer.Elem(0)));
  EXPECT_EQ(outer.Elem(0).Elem(1).AsDouble(), 1.25);
  Variant copy = outer;
  copy.SetElem(0, Variant(1));
  // The same check at the outer level: replacing the element in copy must leave the nested array
  // in outer.
  EXPECT_TRUE(rtl::VarIsArray(outer.Elem(0)));
  EXPECT_EQ(rtl::VarType(copy.Elem(0)), rtl::varInteger);
}

}  // namespace
