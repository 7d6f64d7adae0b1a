/*
 * Exercises a string list through its public calls: access by index with its errors, sorted
 * insertion under different duplicate settings, and sorting by a callback. Lines copies the
 * content out through Count and Strings, so that whole lists can be compared at once. In the
 * sorted test the state builds up, and each step relies on the settings and lines left by the
 * earlier ones.
 */
#include "platform/rtl_stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const rtl::TStringList& list) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i));
  return r;
}

TEST(TStringList, IndexingAndErrors) {
  rtl::TStringList list;
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.Add("b"), 1);
  list.SetStrings(1, "c");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_THROW(list.Strings(2), rtl::EStringListError);
  EXPECT_THROW(list.Strings(-1), rtl::EStringListError);
  try {
    list.SetStrings(5, "x");
    // Reached only when SetStrings did not throw; FAIL then leaves the test at once.
    FAIL();
  } catch (const rtl::EStringListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (5)");
  }
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TStringList, SortedAddAndDuplicates) {
  rtl::TStringList list;
  list.Add("pear");
  list.Add("Apple");
  // Switching sorting on has to reorder the lines already present, not just place later ones.
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Apple", "pear"}));
  EXPECT_EQ(list.Add("fig"), 1);
  EXPECT_EQ(list.Add("FIG"), 1);  // dupIgnore, not case-sensitive: the existing line's index
  EXPECT_EQ(list.Count(), 3);
  list.SetDuplicates(rtl::dupAccept);
  EXPECT_EQ(list.Add("FIG"), 2);  // after the equal line
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Apple", "fig", "FIG", "pear"}));
  list.SetDuplicates(rtl::dupError);
  try {
    // The comparison still ignores case, so "Pear" counts as a duplicate of "pear" and the count
    // stays at 4.
    list.Add("Pear");
    FAIL();
  } catch (const rtl::EStringListError& e) {
    EXPECT_EQ(e.Message, "String list does not allow duplicates");
  }
  EXPECT_EQ(list.Count(), 4);
  // A sorted list refuses assignment by index, which could put a line out of order.
  EXPECT_THROW(list.SetStrings(0, "x"), rtl::EStringListError);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.Add("apple"), 2);  // re-sorted in byte order: capitals first
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Apple", "FIG", "apple", "fig", "pear"}));
  EXPECT_EQ(list.IndexOf("fig"), 3);
  EXPECT_EQ(list.IndexOf("plum"), -1);
}

TEST(TStringList, CustomSortSeesTheOriginalLinesAndIsStable) {
  rtl::TStringList list;
  for (const char* s : {"b1", "a1", "b2", "a2", "c1"}) list.Add(s);
  const std::vector<std::string> before = Lines(list);
  bool unchangedDuringSort = true;
  list.CustomSort([&](rtl::TStringList& l, int32_t i1, int32_t i2) {
    unchangedDuringSort = unchangedDuringSort && Lines(l) == before;
    // Compares first characters alone, so b1 and b2 tie and their order afterwards shows whether
    // the sort is stable.
    return static_cast<int32_t>(l.Strings(i1)[0]) - static_cast<int32_t>(l.Strings(i2)[0]);
  });
  EXPECT_TRUE(unchangedDuringSort);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
}

TEST(TStringList, CustomSortWithInconsistentAnswersGivesAPermutation) {
  rtl::TStringList list;
  std::vector<std::string> lines;
  for (int i = 0; i < 777; ++i) lines.push_back(std::to_string(i));
  for (const std::string& s : lines) list.Add(s);
  uint32_t state = 12345;
  int64_t calls = 0;
  list.CustomSort([&](rtl::TStringList& l, int32_t i1, int32_t i2) {
    EXPECT_TRUE(i1 >= 0 && i1 < l.Count() && i2 >= 0 && i2 < l.Count());
    ++calls;
    // Unsigned arithmetic wraps by definition, so the seed gives the same answers on each run.
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>(state >> 30) - 1;  // -1, 0, 1 or 2 at random
  });
  // log2 of 777 is about 9.6, rounded up to 10, which allows 7770 calls.
  EXPECT_LE(calls, 777 * 10);  // n log2 n bound of the merge sort
  std::vector<std::string> after = Lines(list);
  std::sort(after.begin(), after.end());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(after, lines);
}

TEST(TStringList, CustomSortLeavesASortedListAlone) {
  rtl::TStringList list;
  list.SetSorted(true);
  for (const char* s : {"c", "a", "b"}) list.Add(s);
  // Taken at its word, this callback would reverse the list.
  list.CustomSort([](rtl::TStringList&, int32_t i1, int32_t i2) { return i2 - i1; });
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
