// The bit field and the byte matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "base/Orvo_dstruct.h"
#include "platform/rtl_math.h"

using namespace orvo;

namespace {

// The six logical operations on a = 0F, b = 05.
struct OpCase {
  TLogicOp op;
  uint8_t expected;
};
// The NOT forms invert the second operand, not the result: ~05 is FA, so ANDNot gives 0F & FA =
// 0A, ORNot 0F | FA = FF and XORNot 0F ^ FA = F5.
constexpr OpCase kOpCases[] = {
    {loAND, 0x05}, {loOR, 0x0F}, {loXOR, 0x0A}, {loANDNot, 0x0A}, {loORNot, 0xFF}, {loXORNot, 0xF5},
};

void SetLowByte(TBitFld& f, uint8_t value) {
  for (int i = 0; i < 8; ++i) f.SetBit(i, (value >> i) & 1u);
}
uint8_t LowByte(const TBitFld& f) {
  uint8_t v = 0;
  for (int i = 0; i < 8; ++i) v = static_cast<uint8_t>(v | (f.GetBit(i) ? 1u << i : 0u));
  return v;
}

}  // namespace

TEST(LogicOp, DisplayNames) {
  EXPECT_EQ(IDS_LOGICOP[loAND], "AND");
  EXPECT_EQ(IDS_LOGICOP[loANDNot], "ANDNOT");
  EXPECT_EQ(IDS_LOGICOP[loXORNot], "XORNOT");
}

// ---------------------------------------------------------------- TBitFld

class BitFld : public ::testing::Test {
 protected:
  std::unique_ptr<TBitFld> New(int32_t size) {
    auto f = std::make_unique<TBitFld>(nullptr);
    // Size is the highest valid bit number, not the number of bits: a field of Size n holds n + 1
    // bits, 0..n.
    f->SetSize(size);
    return f;
  }
};

TEST_F(BitFld, EdgeList) {
  auto f = New(1000);
  EXPECT_EQ(f->Size(), 1000);
  EXPECT_EQ(f->CountTrueBits(), 0);
  EXPECT_EQ(f->FirstTrueBit(), -1);
  EXPECT_FALSE(f->GetBit(1000));
  f->SetBit(1000, true);
  EXPECT_EQ(f->CountTrueBits(), 1);
  EXPECT_EQ(f->FirstTrueBit(), 1000);
  f->SetBit(1001, true);
  f->SetBit(-1, true);
  f->ToggleBit(1001);
  EXPECT_EQ(f->CountTrueBits(), 1);
  EXPECT_FALSE(f->GetBit(-1));
  f->ToggleBit(3);
  EXPECT_EQ(f->FirstTrueBit(), 3);

  auto g = New(10);
  // The argument type picks the meaning: a double is a percentage of Size, an integer a number of
  // bits. So 100.0 sets 10 of the 11 bits, while 11 sets all and 20 is cut to 11.
  g->RandomFill(100.0);
  EXPECT_EQ(g->CountTrueBits(), 10);
  g->RandomFill(11);
  EXPECT_EQ(g->CountTrueBits(), 11);
  g->RandomFill(20);
  EXPECT_EQ(g->CountTrueBits(), 11);

  auto h = New(3);
  h->SetBit(0, true);
  h->SetBit(2, true);
  TIntArray list;
  // The flag names the bit value to list, and the list is replaced rather than extended: bits 1
  // and 3 are clear, 0 and 2 set.
  h->MakeListOfBits(list, false);
  EXPECT_EQ(list, (TIntArray{1, 3}));
  h->MakeListOfBits(list, true);
  EXPECT_EQ(list, (TIntArray{0, 2}));
}

TEST_F(BitFld, RandomFillGivesExactCounts) {
  rtl::RandSeed = 4711;
  // With Size 7 the last bit ends byte 0, with 8 it opens byte 1; Size 0 is a field of a single
  // bit.
  for (const int32_t size : {0, 7, 8, 9, 1000}) {
    auto f = New(size);
    for (const int32_t n : {0, 1, size / 2, size / 2 + 1, size, size + 1}) {
      SCOPED_TRACE(std::to_string(size) + "/" + std::to_string(n));
      f->RandomFill(n);
      EXPECT_EQ(f->CountTrueBits(), n);
      TIntArray list;
      f->MakeListOfBits(list, true);
      ASSERT_EQ(list.size(), static_cast<size_t>(n));
      EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
      EXPECT_TRUE(list.empty() || (list.front() >= 0 && list.back() <= size));
    }
  }
}

TEST_F(BitFld, PercentageAndCountClamping) {
  auto f = New(5);
  f->RandomFill(30.0);  // 30 % of 5 is 1.5, rounded to even
  EXPECT_EQ(f->CountTrueBits(), 2);
  f->RandomFill(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(f->CountTrueBits(), 2);  // nothing happens
  f->RandomFill(-5.0);
  EXPECT_EQ(f->CountTrueBits(), 0);
  // A percentage is held to 0..100 and taken of Size, so even 150 % leaves one of the six bits
  // clear. The count below is held to 0..Size + 1 and can set all six.
  f->RandomFill(150.0);
  EXPECT_EQ(f->CountTrueBits(), 5);
  f->SetRandBitsIntern(-3);
  EXPECT_EQ(f->CountTrueBits(), 0);
  f->SetRandBitsIntern(1000);
  EXPECT_EQ(f->CountTrueBits(), 6);
}

TEST_F(BitFld, SameSeedGivesSameFill) {
  auto a = New(500);
  auto b = New(500);
  rtl::RandSeed = 99;
  a->RandomFill(40.0);
  // Fills draw from the global RandSeed and move it on, so it must be set again before the second
  // fill.
  rtl::RandSeed = 99;
  b->RandomFill(40.0);
  TIntArray la, lb;
  a->MakeListOfBits(la, true);
  b->MakeListOfBits(lb, true);
  EXPECT_EQ(la, lb);
  EXPECT_EQ(la.size(), 200u);
}

TEST_F(BitFld, SelectRandomBit) {
  for (const int32_t size : {0, 7, 8, 9, 1000}) {
    SCOPED_TRACE(size);
    // Only bit Size clear; the storage bits above it clear too, and ignored.
    auto f = New(size);
    for (int32_t i = 0; i < size; ++i) f->SetBit(i, true);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(f->SelectRandomBit(false), size);
    // The same with the storage bits above Size set.
    auto g = New(size);
    // Invert flips whole bytes, which also sets the storage bits beyond Size; clearing bit Size
    // then leaves it as the only candidate.
    g->Invert();
    g->SetBit(size, false);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(g->SelectRandomBit(false), size);
  }
  auto f = New(100);
  EXPECT_EQ(f->SelectRandomBit(true), -1);
  f->SetBit(42, true);
  EXPECT_EQ(f->SelectRandomBit(true), 42);
  f->Invert();
  EXPECT_EQ(f->SelectRandomBit(false), 42);
  // Every bit of the value can be drawn.
  auto g = New(9);
  g->SetBit(1, true);
  g->SetBit(8, true);
  g->SetBit(9, true);
  std::set<int32_t> drawn;
  // Three candidates drawn 200 times: with even odds, the chance of missing one is about 3 *
  // (2/3)^200, practically zero.
  for (int k = 0; k < 200; ++k) drawn.insert(g->SelectRandomBit(true));
  EXPECT_EQ(drawn, (std::set<int32_t>{1, 8, 9}));
}

TEST_F(BitFld, BitsAboveSizeSurviveResizes) {
  auto f = New(1000);
  f->Invert();
  EXPECT_EQ(f->CountTrueBits(), 1001);
  f->SetSize(3);
  EXPECT_EQ(f->CountTrueBits(), 4);
  // Two bytes outlive the short size, and the byte added for bits 16..20 is zero: 16 of 21 bits
  // are set.
  f->SetSize(20);
  EXPECT_EQ(f->CountTrueBits(), 16);  // the kept bytes still hold bits 4..15
  EXPECT_EQ(f->FirstTrueBit(), 0);
  // Sizes out of range leave the field as it is; for 2147483647 the bit count Size + 1 would not
  // even fit in 32 signed bits.
  f->SetSize(-1);
  f->SetSize(2147483647);
  EXPECT_EQ(f->Size(), 20);
}

TEST_F(BitFld, CountsAndSearchIgnoreBitsAboveSize) {
  auto f = New(3);
  f->Invert();  // byte 0 is FF: bits 4..7 lie outside the field
  // Clears the field's own bits only, so byte 0 is F0 and a count over whole bytes would find
  // four.
  for (int i = 0; i <= 3; ++i) f->SetBit(i, false);
  EXPECT_EQ(f->CountTrueBits(), 0);
  EXPECT_EQ(f->FirstTrueBit(), -1);
  EXPECT_EQ(f->SelectRandomBit(true), -1);
  TIntArray list;
  f->MakeListOfBits(list, false);
  EXPECT_EQ(list, (TIntArray{0, 1, 2, 3}));
}

TEST_F(BitFld, HashCoversBytesUpToSizeDiv8) {
  auto f = New(7);
  for (const int bit : {0, 5, 6}) f->SetBit(bit, true);  // byte 0 = $61 = "a"
  EXPECT_EQ(f->Hash(), SHA1FromString("a"));
  f->SetSize(8);
  // Size 8 takes byte 1 (8 div 8) into the hash. The length 2 is given because the text would
  // otherwise end at its zero.
  EXPECT_EQ(f->Hash(), SHA1FromString(std::string("a\0", 2)));
  // Same field bits, different bits above Size in byte Size div 8.
  auto a = New(3);
  auto b = New(3);
  // Byte 0 of a becomes F0 and that of b stays 00. Fields with the same bits can thus hash
  // differently, so unequal hashes do not prove unequal bits.
  a->Invert();
  for (int i = 0; i <= 3; ++i) a->SetBit(i, false);
  EXPECT_EQ(a->CountTrueBits(), b->CountTrueBits());
  EXPECT_NE(a->Hash(), b->Hash());
}

TEST_F(BitFld, CombineWith) {
  for (const OpCase& c : kOpCases) {
    auto a = New(7);
    auto b = New(7);
    SetLowByte(*a, 0x0F);
    SetLowByte(*b, 0x05);
    a->CombineWith(b.get(), c.op);
    EXPECT_EQ(LowByte(*a), c.expected) << IDS_LOGICOP[c.op];
  }
  auto a = New(10);
  auto b = New(11);
  b->Invert();
  a->CombineWith(b.get(), loOR);
  a->CombineWith(nullptr, loOR);
  EXPECT_EQ(a->CountTrueBits(), 0);
}

TEST_F(BitFld, CloneAndAssignCopyAllBytes) {
  auto src = New(3);
  src->Invert();
  src->SetBit(1, false);
  auto c = New(100);
  c->Clone(src.get());
  EXPECT_EQ(c->Size(), 3);
  EXPECT_EQ(c->Hash(), src->Hash());  // the bits above Size came along
  c->Clone(nullptr);
  EXPECT_EQ(c->Size(), 3);
  auto d = New(50);
  d->Assign(src.get());
  EXPECT_EQ(d->Size(), 3);
  EXPECT_EQ(d->Hash(), src->Hash());
  d->Assign(d.get());
  EXPECT_EQ(d->Hash(), src->Hash());
  d->Clear();
  // Equal to a fresh field of Size 3: Clear keeps the size and also zeroes the storage bits beyond
  // it.
  EXPECT_EQ(d->Hash(), New(3)->Hash());
  TByteMatrix m(nullptr);
  EXPECT_THROW(d->Assign(&m), rtl::EConvertError);
}

TEST_F(BitFld, IsAComponent) {
  rtl::TComponent owner(nullptr);
  auto* f = dynamic_cast<TBitFld*>(rtl::CreateComponent(TBitFld::StaticClass(), &owner));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Size(), 1000);
}

// ---------------------------------------------------------------- TByteMatrix

class ByteMatrix : public ::testing::Test {
 protected:
  TByteMatrix m{nullptr};
  int events = 0;
  void SetUp() override {
    m.OnChange = [this](rtl::TObject* sender) {
      EXPECT_EQ(sender, &m);
      ++events;
    };
  }
};

TEST_F(ByteMatrix, Defaults) {
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.GetByte(1, 1), 0);
  // Cells are addressed by column, then row, from 1; reading outside gives DefaultValue. 5 is 101
  // in binary, so bits 0 and 2 read as set.
  m.SetDefaultValue(5);
  EXPECT_EQ(m.GetByte(2, 1), 5);
  EXPECT_TRUE(m.GetBit(9, 9, 0));
  EXPECT_FALSE(m.GetBit(9, 9, 1));
  EXPECT_TRUE(m.GetBit(9, 9, 2));
  EXPECT_FALSE(m.GetBit(9, 9, -1));  // no shift by a negative amount
  EXPECT_FALSE(m.GetBit(9, 9, 8));
  m.SetByte(1, 1, 0xFF);
  // The lowest int, written as a difference because 2147483648 does not fit an int. The cell holds
  // FF, so a missing range check could show up as true.
  EXPECT_FALSE(m.GetBit(1, 1, -2147483647 - 1));
  EXPECT_TRUE(m.GetBit(1, 1, 7));
}

TEST_F(ByteMatrix, EventCounts) {
  struct Case {
    const char* what;
    void (*action)(TByteMatrix&);
    int events;
  };
  // An event reports an accepted write, not a changed value: storing 0 over 0 or mirroring one
  // cell fires once. A refused or same-size Resize, a write outside and CombineWith fire none.
  const Case cases[] = {
      {"SetNrCols(0) on one column", [](TByteMatrix& x) { x.SetNrCols(0); }, 0},
      {"same-size Resize", [](TByteMatrix& x) { EXPECT_FALSE(x.Resize(1, 1)); }, 0},
      {"Resize below 1", [](TByteMatrix& x) { EXPECT_FALSE(x.Resize(0, 3)); }, 0},
      {"new size", [](TByteMatrix& x) { EXPECT_TRUE(x.Resize(2, 3)); }, 1},
      {"Fill", [](TByteMatrix& x) { x.Fill(7); }, 1},
      {"SetByte unchanged value", [](TByteMatrix& x) { x.SetByte(1, 1, 0); }, 1},
      {"SetByte outside", [](TByteMatrix& x) { x.SetByte(2, 1, 9); }, 0},
      {"SetBit of bit 8", [](TByteMatrix& x) { x.SetBit(1, 1, 8, true); }, 0},
      {"SetBit of bit -1", [](TByteMatrix& x) { x.SetBit(1, 1, -1, true); }, 0},
      {"SetBit", [](TByteMatrix& x) { x.SetBit(1, 1, 3, true); }, 1},
      {"ToggleBit outside", [](TByteMatrix& x) { x.ToggleBit(0, 1, 3); }, 0},
      {"MirrorRows on 1 x 1", [](TByteMatrix& x) { x.MirrorRows(); }, 1},
      {"MirrorColumns on 1 x 1", [](TByteMatrix& x) { x.MirrorColumns(); }, 1},
      {"CombineWith", [](TByteMatrix& x) {
         // other is 1 x 1 like the fresh matrix, so the sizes match and the missing event is not
         // due to a refused operand.
         TByteMatrix other(nullptr);
         x.CombineWith(&other, loOR);
       }, 0},
  };
  for (const Case& c : cases) {
    TByteMatrix fresh(nullptr);
    int n = 0;
    fresh.OnChange = [&n](rtl::TObject*) { ++n; };
    c.action(fresh);
    EXPECT_EQ(n, c.events) << c.what;
  }
}

TEST_F(ByteMatrix, AssignCopiesHandlerAndFiresNothing) {
  TByteMatrix src(nullptr);
  int srcEvents = 0;
  src.Resize(2, 2);
  src.SetByte(2, 2, 9);
  src.SetDefaultValue(3);
  src.OnChange = [&srcEvents](rtl::TObject*) { ++srcEvents; };
  // Assign takes over size, cells, DefaultValue and OnChange, so the fixture's own handler is gone
  // from m afterwards.
  m.Assign(&src);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(srcEvents, 0);
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.GetByte(2, 2), 9);
  EXPECT_EQ(m.GetByte(3, 3), 3);
  m.SetByte(1, 1, 1);  // the copied handler fires now
  EXPECT_EQ(srcEvents, 1);
  EXPECT_EQ(events, 0);
  TBitFld f(nullptr);
  EXPECT_THROW(m.Assign(&f), rtl::EConvertError);
}

TEST_F(ByteMatrix, ResizeKeepsOverlapAndZeroFills) {
  m.SetDefaultValue(77);
  m.SetByte(1, 1, 5);
  EXPECT_TRUE(m.Resize(3, 2));
  EXPECT_EQ(m.GetByte(1, 1), 5);
  EXPECT_EQ(m.GetByte(3, 2), 0);  // added cells are 0, not DefaultValue
  m.SetByte(3, 2, 8);
  // Row 2 is cut off, so reading it gives DefaultValue 77; when the row comes back its cell is 0,
  // not the old 8.
  m.SetNrRows(1);
  EXPECT_EQ(m.GetByte(3, 2), 77);
  m.SetNrRows(2);
  EXPECT_EQ(m.GetByte(3, 2), 0);
  // Two SetByte calls, one Resize and two SetNrRows calls; SetDefaultValue fires nothing.
  EXPECT_EQ(events, 5);
}

TEST_F(ByteMatrix, Mirrors) {
  for (const int cols : {2, 3}) {
    TByteMatrix x(nullptr);
    x.Resize(cols, 2);
    for (int c = 1; c <= cols; ++c) x.SetByte(c, 1, static_cast<uint8_t>(c));
    x.MirrorColumns();
    for (int c = 1; c <= cols; ++c) EXPECT_EQ(x.GetByte(c, 1), cols + 1 - c);
  }
  m.Resize(1, 3);
  for (int r = 1; r <= 3; ++r) m.SetByte(1, r, static_cast<uint8_t>(r));
  events = 0;
  m.MirrorRows();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(m.GetByte(1, 1), 3);
  EXPECT_EQ(m.GetByte(1, 2), 2);
  EXPECT_EQ(m.GetByte(1, 3), 1);
}

TEST_F(ByteMatrix, CombineWith) {
  for (const OpCase& c : kOpCases) {
    TByteMatrix a(nullptr), b(nullptr);
    a.Resize(2, 1);
    b.Resize(2, 1);
    a.Fill(0x0F);
    b.Fill(0x05);
    a.CombineWith(&b, c.op);
    EXPECT_EQ(a.GetByte(1, 1), c.expected) << IDS_LOGICOP[c.op];
    EXPECT_EQ(a.GetByte(2, 1), c.expected) << IDS_LOGICOP[c.op];
  }
  TByteMatrix other(nullptr);
  other.Resize(1, 2);
  other.Fill(0xFF);
  m.CombineWith(&other, loOR);
  m.CombineWith(nullptr, loOR);
  EXPECT_EQ(m.GetByte(1, 1), 0);
}

TEST_F(ByteMatrix, BitAccess) {
  m.SetBit(1, 1, 7, true);
  m.SetBit(1, 1, 0, true);
  // Bits 7 and 0 give 80 + 01 = 81; then toggling bit 0 leaves 80, clearing bit 7 leaves 00 and
  // toggling bit 4 gives 10. Each of the five writes fires once.
  EXPECT_EQ(m.GetByte(1, 1), 0x81);
  m.ToggleBit(1, 1, 0);
  m.SetBit(1, 1, 7, false);
  m.ToggleBit(1, 1, 4);
  EXPECT_EQ(m.GetByte(1, 1), 0x10);
  EXPECT_EQ(events, 5);
}
