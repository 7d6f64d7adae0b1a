// Stacks, FIFO and string accumulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Orvo_dstruct.h"

#include <cmath>
#include <limits>

using namespace orvo;
using rtl::Variant;

// ---------------------------------------------------------------- TStringStack

TEST(StringStack, EdgeList) {
  TStringStack s(nullptr);
  EXPECT_EQ(s.MaxSize(), 20);
  s.SetStackSize(2);
  // Push returns the 1-based place of the new entry, or -1 when the stack is full.
  EXPECT_EQ(s.Push("a"), 1);
  EXPECT_EQ(s.Push("b"), 2);
  EXPECT_EQ(s.Push("c"), -1);
  // The flags are partial match, then ignore case. 0 means not found, which is free because places
  // start at 1.
  EXPECT_EQ(s.FindString("A", false, true), 1);
  EXPECT_EQ(s.FindString("A", false, false), 0);
  std::string out = "x";
  EXPECT_EQ(s.Pop(out), 0);
  EXPECT_EQ(out, "b");
  EXPECT_EQ(s.GetNumEntries(), 1);
  EXPECT_EQ(s.Pop(out), 0);
  // Pop on an empty stack returns -1 and also clears the output, so no earlier text stays behind
  // in it.
  EXPECT_EQ(s.Pop(out), -1);
  EXPECT_EQ(out, "");
}

TEST(StringStack, SetStackSize) {
  TStringStack s(nullptr);
  s.Push("a");
  // Sizes outside 1..999 are ignored completely: neither the limit nor the entries change.
  for (const int32_t bad : {0, -1, 1000}) {
    s.SetStackSize(bad);
    EXPECT_EQ(s.MaxSize(), 20);
    EXPECT_EQ(s.GetNumEntries(), 1);
  }
  s.SetStackSize(20);  // even the current size empties the stack
  EXPECT_EQ(s.GetNumEntries(), 0);
  s.Push("a");
  s.SetStackSize(5);
  EXPECT_EQ(s.MaxSize(), 5);
  EXPECT_EQ(s.GetNumEntries(), 0);
  s.SetStackSize(999);
  EXPECT_EQ(s.MaxSize(), 999);
}

TEST(StringStack, FindAndClone) {
  TStringStack s(nullptr);
  for (const char* t : {"Alpha", "beta", "ALPHABET", ""}) s.Push(t);
  struct Case {
    std::string text;
    bool partial, ignoreCase;
    int32_t expected;
  };
  // The lowest matching place is returned. "PHA" ignoring case fits entries 1 and 3 and gives 1;
  // with case it fits "ALPHABET" alone and gives 3. An empty text finds the empty entry 4 in an
  // exact search.
  const Case cases[] = {
      {"alpha", false, true, 1}, {"alpha", false, false, 0}, {"PHA", true, true, 1},
      {"PHA", true, false, 3},   {"bet", true, false, 2},     {"", true, false, 0},  // empty partial text: nothing
      {"", false, false, 4},     {"gamma", true, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.FindString(c.text, c.partial, c.ignoreCase), c.expected) << c.text << c.partial << c.ignoreCase;
  std::string out;
  EXPECT_EQ(s.CloneString(2, out), 0);
  EXPECT_EQ(out, "beta");
  // One place past the top fails and clears the output, as Pop does on an empty stack. Cloning
  // removes nothing, so the count is still 4 at the end.
  EXPECT_EQ(s.CloneString(5, out), -1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(s.CloneString(0, out), -1);
  EXPECT_EQ(s.GetNumEntries(), 4);
}

// ---------------------------------------------------------------- TD2DArrayStack

TEST(ArrayStack, PushPopCopies) {
  TD2DArrayStack s(nullptr);
  s.SetName("Stack1");
  TDouble2DArray a{{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(s.Push(a, "First"), 1);
  a[0][0] = 99;  // the stack holds its own copy
  // An empty array is a valid entry, and a push without a name stores an empty one.
  EXPECT_EQ(s.Push(TDouble2DArray{}), 2);
  EXPECT_EQ(s.GetArrayName(1), "First");
  EXPECT_EQ(s.GetArrayName(2), "");
  EXPECT_EQ(s.FindByName("FIRST"), 1);
  EXPECT_EQ(s.FindByName("second"), 0);
  s.SetArrayName(2, "Second");
  // Place 3 does not exist; the name is dropped without an error and no entry is created.
  s.SetArrayName(3, "ignored");
  EXPECT_EQ(s.FindByName("second"), 2);
  EXPECT_EQ(s.GetArrayName(3), "");

  TDouble2DArray out{{7}};
  EXPECT_EQ(s.CloneArray(0, out), -1);
  EXPECT_TRUE(out.empty());
  // The component's own name is separate from the names of the stored arrays and is not touched by
  // a failed clone.
  EXPECT_EQ(s.Name(), "Stack1");
  EXPECT_EQ(s.CloneArray(1, out), 0);
  EXPECT_EQ(out, (TDouble2DArray{{1, 2}, {3, 4}, {5, 6}}));

  std::string name;
  EXPECT_EQ(s.Pop(out, name), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(name, "Second");
  EXPECT_EQ(s.Pop(out), 0);
  // The value is 1 and not the 99 written into the caller's array after the push.
  EXPECT_EQ(out[0][0], 1);
  EXPECT_EQ(s.Pop(out, name), -1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(name, "");
}

TEST(ArrayStack, RaggedArrayAndFullStack) {
  TD2DArrayStack s(nullptr);
  // All rows must have the same length. A ragged array is refused with -1, the same result as for
  // a full stack, and nothing is stored.
  EXPECT_EQ(s.Push(TDouble2DArray{{1, 2}, {3}}), -1);
  EXPECT_EQ(s.GetNumEntries(), 0);
  s.SetStackSize(1);
  EXPECT_EQ(s.Push(TDouble2DArray{{1}}), 1);
  EXPECT_EQ(s.Push(TDouble2DArray{{2}}, "x"), -1);
  EXPECT_EQ(s.GetNumEntries(), 1);
  s.Clear();
  EXPECT_EQ(s.GetNumEntries(), 0);
}

// ---------------------------------------------------------------- TFifo

TEST(Fifo, EdgeList) {
  TFifo f(nullptr);
  EXPECT_EQ(f.Size(), 256);
  // The buffer holds one byte less than its size, so a size of 4 takes three bytes and refuses the
  // fourth.
  f.SetSize(4);
  EXPECT_TRUE(f.PutByte(1));
  EXPECT_TRUE(f.PutByte(2));
  EXPECT_TRUE(f.PutByte(3));
  EXPECT_FALSE(f.PutByte(4));
  // Putting a byte back in front needs a free place as well, so it fails on a full buffer.
  EXPECT_FALSE(f.LoadBack(9));
  // The result tells whether an old byte was dropped, not whether the new one was stored; it is
  // stored in both cases.
  EXPECT_TRUE(f.ForceByte(4));  // drops 1
  uint8_t b = 0;
  EXPECT_TRUE(f.GetByte(b));
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(f.ForceByte(5));  // not full: nothing dropped
  EXPECT_EQ(f.CountBytes(), 3);

  TFifo g(nullptr);
  g.PutByte(7);
  g.PutByte(8);
  // Looks at a byte by its distance from the oldest one, which is 0, and leaves the buffer as it
  // was.
  EXPECT_TRUE(g.SenseByte(0, b));
  EXPECT_EQ(b, 7);
  EXPECT_EQ(g.CountBytes(), 2);
  EXPECT_TRUE(g.SenseByte(1, b));
  EXPECT_EQ(b, 8);
  b = 0;
  // An offset outside the stored bytes returns false and leaves the output variable alone.
  EXPECT_FALSE(g.SenseByte(2, b));
  EXPECT_FALSE(g.SenseByte(-1, b));
  EXPECT_EQ(b, 0);
  g.Clear();
  EXPECT_FALSE(g.GetByte(b));
}

TEST(Fifo, CyclingWrapsThePositions) {
  TFifo f(nullptr);
  f.SetSize(4);
  uint8_t next = 0, expected = 0, b = 0;
  // A round starts and ends with an empty buffer and with next equal to expected: both advance by
  // four, three bytes for the fill and one for the extra byte. The refused PutByte that ends the
  // filling does not advance next, so no value is skipped.
  for (int round = 0; round < 10; ++round) {
    while (f.PutByte(next)) ++next;
    ASSERT_EQ(f.CountBytes(), 3);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(f.SenseByte(i, b));
      EXPECT_EQ(b, static_cast<uint8_t>(expected + i));
    }
    // Take two out, put one back in front, take all.
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, expected);
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, static_cast<uint8_t>(expected + 1));
    // 200 goes in front of the one byte left and must come out before it. The running values stay
    // below 40, so it cannot be mistaken for one of them.
    EXPECT_TRUE(f.LoadBack(200));
    EXPECT_EQ(f.CountBytes(), 2);
    ASSERT_TRUE(f.SenseByte(0, b));
    EXPECT_EQ(b, 200);
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 200);
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, static_cast<uint8_t>(expected + 2));
    EXPECT_EQ(f.CountBytes(), 0);
    expected = static_cast<uint8_t>(expected + 3);
    f.PutByte(next++);  // shift the positions by one each round
    ASSERT_TRUE(f.GetByte(b));
    // Accounts for the extra byte that was put in and taken out just before.
    ++expected;
  }
}

TEST(Fifo, SetSizeKeepsTheOldestBytes) {
  TFifo f(nullptr);
  f.SetSize(6);
  uint8_t b;
  for (uint8_t v = 1; v <= 4; ++v) f.PutByte(v);
  f.GetByte(b);
  f.GetByte(b);
  // After two bytes are taken out, 3 and 4 remain; adding 5, 6 and 7 makes five bytes, the most a
  // size of 6 can hold.
  for (uint8_t v = 5; v <= 7; ++v) f.PutByte(v);  // holds 3..7, wrapped
  ASSERT_EQ(f.CountBytes(), 5);
  // Shrinking drops the newest bytes, here 6 and 7, and keeps the order of the others.
  f.SetSize(4);  // room for 3: keeps 3, 4, 5
  EXPECT_EQ(f.Size(), 4);
  ASSERT_EQ(f.CountBytes(), 3);
  for (uint8_t v = 3; v <= 5; ++v) {
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, v);
  }
  for (uint8_t v = 10; v <= 12; ++v) f.PutByte(v);
  // Growing keeps the content, and the next byte is added behind it.
  f.SetSize(100);  // everything fits
  EXPECT_EQ(f.CountBytes(), 3);
  EXPECT_TRUE(f.PutByte(13));
  for (uint8_t v = 10; v <= 13; ++v) {
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, v);
  }
  f.SetSize(0);
  f.SetSize(-4);
  EXPECT_EQ(f.Size(), 100);
  // A size of 1 is accepted, but with one place kept free no byte fits. Sizes of 0 and below are
  // ignored.
  f.SetSize(1);  // holds nothing
  EXPECT_EQ(f.CountBytes(), 0);
  EXPECT_FALSE(f.PutByte(1));
}

// ---------------------------------------------------------------- TStringAccu

TEST(StringAccu, CountsExactStrings) {
  TStringAccu a(nullptr);
  EXPECT_EQ(a.NumStrings(), 0);
  // Comparison is case-sensitive and entries keep the order of their first Add. "x" therefore
  // counts 2, "X" is an entry of its own, and the empty string is the third.
  for (const char* s : {"x", "X", "x", ""}) a.Add(s);
  EXPECT_EQ(a.NumStrings(), 3);
  EXPECT_EQ(a.GetString(1), "x");
  EXPECT_EQ(a.GetCount(1), 2);
  EXPECT_EQ(a.GetString(2), "X");
  EXPECT_EQ(a.GetCount(2), 1);
  EXPECT_EQ(a.GetCount(3), 1);
  // Places outside 1..NumStrings give an empty string or a count of 0 and raise no error.
  EXPECT_EQ(a.GetString(4), "");
  EXPECT_EQ(a.GetCount(0), 0);
  a.Clear();
  EXPECT_EQ(a.NumStrings(), 0);
}

TEST(Containers, CreatedByClassReference) {
  rtl::TComponent owner(nullptr);
  // The order of this list is the order of creation, and the Components indexes 0 and 2 below rely
  // on it.
  for (const rtl::TClass* cls : {&TStringStack::StaticClass(), &TD2DArrayStack::StaticClass(), &TFifo::StaticClass(),
                                 &TStringAccu::StaticClass()}) {
    rtl::TComponent* c = rtl::CreateComponent(*cls, &owner);
    EXPECT_EQ(c->ClassName(), cls->Name);
  }
  // Objects made through the class reference must get the same defaults as those constructed
  // directly.
  EXPECT_EQ(dynamic_cast<TFifo*>(owner.Components(2))->Size(), 256);
  EXPECT_EQ(dynamic_cast<TStringStack*>(owner.Components(0))->MaxSize(), 20);
}

// ---------------------------------------------------------------- TAssocArray

TEST(AssocArray, EdgeList) {
  TAssocArray a(nullptr);
  EXPECT_TRUE(a.IgnoreCase());
  EXPECT_EQ(a.Granularity(), 1024);
  EXPECT_EQ(a.NumEntries(), 0);
  EXPECT_EQ(a.DataID(), "");
  // While case is ignored, keys are stored in lower case, so GetKeys returns "key" and not the
  // text that was added.
  a.Add("Key", int32_t{1});
  EXPECT_EQ(a.ResolveAsInt("KEY"), 1);
  EXPECT_EQ(a.GetKeys(1), "key");
  a.Add("KEY", int32_t{2});  // replaces
  EXPECT_EQ(a.NumEntries(), 1);
  EXPECT_EQ(a.ResolveAsInt("key"), 2);

  TAssocArray b(nullptr);
  for (const char* k : {"a", "b", "c"}) b.Add(k, Variant(k));
  EXPECT_TRUE(b.Remove("A"));
  EXPECT_FALSE(b.Remove("a"));
  EXPECT_EQ(b.NumEntries(), 2);
  // Remove fills the gap with the last entry: a, b, c becomes c, b. Places are therefore not
  // stable across a Remove.
  EXPECT_EQ(b.GetKeys(1), "c");
  EXPECT_EQ(b.GetKeys(2), "b");
  EXPECT_TRUE(b.Remove("b"));  // the last entry
  EXPECT_EQ(b.NumEntries(), 1);
  EXPECT_EQ(b.ResolveAsString("c"), "c");
}

TEST(AssocArray, ResolveTable) {
  TAssocArray a(nullptr);
  a.Add("d25", 2.5);
  a.Add("d35", 3.5);
  a.Add("s12", Variant("12abc"));
  a.Add("s15", Variant("1,5"));
  a.Add("sexp", Variant("  -1.5e3x"));
  a.Add("cur", Variant::CurrencyScaled(25000));
  a.Add("i64", Variant(int64_t{5000000000}));
  a.Add("n64", Variant(int64_t{-5000000000}));
  a.Add("big", 1e10);
  a.Add("nan", std::numeric_limits<double>::quiet_NaN());
  a.Add("single", Variant(2.5f));
  a.Add("lw", Variant::LongWord(4000000000u));
  a.Add("bool", Variant(true));
  a.Add("date", Variant::Date(36526.5));
  struct Case {
    const char* key;
    int32_t asInt;
    double asNumber;
    const char* asString;
  };
  // Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4, and values beyond 32 bits are held
  // at the limits. Strings are read as far as they make sense: "  -1.5e3x" is -1500 as a number,
  // but -1 as an integer because that reading stops at the point. A comma works as a decimal
  // point. Booleans and dates give 0 in both numeric forms.
  const Case cases[] = {
      {"d25", 2, 2.5, "2.5"},
      {"d35", 4, 3.5, "3.5"},
      {"s12", 12, 12, "12abc"},
      {"s15", 1, 1.5, "1,5"},
      {"sexp", -1, -1500, "  -1.5e3x"},
      {"cur", 0, 2.5, "2.5"},  // currency counts as a number but not as an integer
      {"i64", 2147483647, 5e9, "5000000000"},
      {"n64", -2147483647 - 1, -5e9, "-5000000000"},
      {"big", 2147483647, 1e10, "10000000000"},
      {"single", 2, 2.5, "2.5"},
      {"lw", 2147483647, 4e9, "4000000000"},
      {"bool", 0, 0, "True"},
      {"date", 0, 0, "2000-01-01 12:00:00"},
      {"absent", 0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.ResolveAsInt(c.key), c.asInt) << c.key;
    EXPECT_EQ(a.ResolveAsNumber(c.key), c.asNumber) << c.key;
    EXPECT_EQ(a.ResolveAsString(c.key), c.asString) << c.key;
  }
  // NaN is tested outside the table because it never equals itself. It becomes 0 as an integer but
  // is passed on unchanged as a number.
  EXPECT_EQ(a.ResolveAsInt("nan"), 0);
  EXPECT_TRUE(std::isnan(a.ResolveAsNumber("nan")));
  // Null tells an absent key apart from a stored 0 or empty string, which the typed Resolve calls
  // cannot do.
  EXPECT_TRUE(VarIsNull(a.Resolve("absent")));
  EXPECT_EQ(a.Resolve("d25").AsDouble(), 2.5);
}

TEST(AssocArray, IndexedAccess) {
  TAssocArray a(nullptr);
  a.Add("one", int32_t{1});
  EXPECT_EQ(a.GetKeys(0), "");
  EXPECT_EQ(a.GetKeys(2), "");
  // Access by place outside the range gives an empty string value, not the Null that Resolve
  // returns for an unknown key.
  const Variant outside = a.GetValues(2);
  EXPECT_EQ(VarType(outside), rtl::varString);
  EXPECT_EQ(outside.AsString(), "");
  a.SetValues(1, Variant("uno"));
  a.SetValues(2, Variant("ignored"));
  EXPECT_EQ(a.GetValues(1).AsString(), "uno");
  // SetKeys skips the lower-casing that Add does. The entry is still found because the comparison
  // lowers the stored key as well.
  a.SetKeys(1, "MiXed");  // stored as given
  a.SetKeys(5, "ignored");
  EXPECT_EQ(a.GetKeys(1), "MiXed");
  EXPECT_EQ(a.ResolveAsString("mixed"), "uno");  // both sides lower-cased
  EXPECT_EQ(a.NumEntries(), 1);
}

TEST(AssocArray, IgnoreCaseTurnedOffAfterAdds) {
  TAssocArray a(nullptr);
  a.Add("Alpha", int32_t{1});
  // Switching the flag affects later comparisons and adds; keys already stored keep their
  // lower-case form.
  a.SetIgnoreCase(false);
  EXPECT_TRUE(VarIsNull(a.Resolve("Alpha")));  // the stored key is "alpha"
  EXPECT_EQ(a.ResolveAsInt("alpha"), 1);
  a.Add("Alpha", int32_t{2});
  EXPECT_EQ(a.NumEntries(), 2);
  EXPECT_EQ(a.GetKeys(2), "Alpha");
  a.SetIgnoreCase(true);
  // "alpha" and "Alpha" now both match, and the entry at the lower place decides.
  EXPECT_EQ(a.ResolveAsInt("ALPHA"), 1);  // the first match wins
}

namespace {
std::string Key(int i) { return std::string(1, 'k').append(std::to_string(i)); }
}  // namespace

TEST(AssocArray, GranularityZeroAndOne) {
  // Ten adds go far beyond a step of 0 or 1, so the storage has to grow repeatedly, even with a
  // step of 0.
  for (const int32_t g : {0, 1}) {
    TAssocArray a(nullptr);
    a.SetGranularity(g);
    a.Clear();
    for (int i = 0; i < 10; ++i) a.Add(Key(i), int32_t{i});
    EXPECT_EQ(a.NumEntries(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.ResolveAsInt(Key(i)), i);
    EXPECT_TRUE(a.Remove("k3"));
    // "k3" stood at place 4, and the last entry "k9" moves there. The next Add goes to the end,
    // place 10.
    EXPECT_EQ(a.GetKeys(4), "k9");
    EXPECT_EQ(a.NumEntries(), 9);
    a.Add("new", int32_t{42});
    EXPECT_EQ(a.GetKeys(10), "new");
  }
  TAssocArray a(nullptr);
  // Zero is a valid granularity, but a negative one is ignored and the default stays.
  a.SetGranularity(-1);
  EXPECT_EQ(a.Granularity(), 1024);
}

TEST(AssocArray, Assign) {
  TAssocArray src(nullptr);
  src.SetDataID("set 1");
  src.SetGranularity(7);
  src.SetIgnoreCase(false);
  src.Add("A", int32_t{1});
  src.Add("b", Variant("two"));
  TAssocArray dst(nullptr);
  dst.Add("old", int32_t{0});
  // Assign replaces the old entries and takes over the data ID, granularity and case flag too.
  // With case now significant, "A" is found under exactly that key.
  dst.Assign(&src);
  EXPECT_EQ(dst.NumEntries(), 2);
  EXPECT_EQ(dst.DataID(), "set 1");
  EXPECT_EQ(dst.Granularity(), 7);
  EXPECT_FALSE(dst.IgnoreCase());
  EXPECT_EQ(dst.ResolveAsInt("A"), 1);
  EXPECT_TRUE(VarIsNull(dst.Resolve("old")));
  src.SetValues(1, int32_t{99});  // copies, not shared
  EXPECT_EQ(dst.ResolveAsInt("A"), 1);
  // Assigning an object to itself must keep its entries; clearing the target before copying would
  // lose them.
  dst.Assign(&dst);
  EXPECT_EQ(dst.NumEntries(), 2);
  EXPECT_EQ(dst.ResolveAsString("b"), "two");
  TStringAccu other(nullptr);
  // A source of another class raises a conversion error, and the target must still have its
  // entries afterwards.
  EXPECT_THROW(dst.Assign(&other), rtl::EConvertError);
  EXPECT_EQ(dst.NumEntries(), 2);
}
