// The string table component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Orvo_dstruct.h"

using namespace orvo;

namespace {

// A table whose column 1 shows the given texts in rows 1..n.
class StringArrayTest : public ::testing::Test {
 protected:
  TStringArray sa{nullptr};
  int changes = 0;

  void SetUp() override {
    sa.SetName("sa");
    sa.OnChange = [this](rtl::TObject* sender) {
      EXPECT_EQ(sender, &sa);
      ++changes;
    };
  }
  void Column1(const std::vector<std::string>& texts) {
    // The number of columns stays, so a test may set up several columns first and then fill this
    // one.
    ASSERT_TRUE(sa.Resize(sa.NrOfColumns(), static_cast<int32_t>(texts.size())));
    for (size_t i = 0; i < texts.size(); ++i) sa.SetString(1, static_cast<int32_t>(i) + 1, texts[i]);
  }
  // Reads through the current sort order, so the result is what a user of the table sees and not
  // how the rows are stored.
  std::vector<std::string> Shown(int32_t col) const {
    std::vector<std::string> out;
    for (int32_t r = 1; r <= sa.NrOfRows(); ++r) out.push_back(sa.GetString(col, r));
    return out;
  }
  // Gives the stored row behind each shown row. An unsorted table of three rows yields 1, 2, 3.
  std::vector<int32_t> Order() const {
    std::vector<int32_t> out;
    for (int32_t r = 1; r <= sa.NrOfRows(); ++r) out.push_back(sa.GetSortOrder(r));
    return out;
  }
  using Texts = std::vector<std::string>;
};

}  // namespace

TEST_F(StringArrayTest, DefaultsColumnZeroAndOutsideAccess) {
  // A new table has one row and one column, not zero. Column 0 exists besides these and is not
  // included in the count.
  EXPECT_EQ(sa.NrOfColumns(), 1);
  EXPECT_EQ(sa.NrOfRows(), 1);
  EXPECT_EQ(sa.AllocRowsBy(), 10);
  EXPECT_EQ(sa.GetSortOrder(1), 1);
  EXPECT_EQ(sa.GetString(0, 1), "");
  sa.SetString(0, 1, "zero");
  sa.SetString(1, 1, "one");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(sa.GetString(0, 1), "zero");
  EXPECT_EQ(sa.GetString(1, 1), "one");
  // The pairs are column and row, each just beyond one edge: column 0 is valid, but row 0 is not.
  const int32_t outside[][2] = {{-1, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (const auto& cr : outside) {
    sa.SetString(cr[0], cr[1], "x");
    EXPECT_EQ(sa.GetString(cr[0], cr[1]), "") << cr[0] << "," << cr[1];
  }
  sa.SetRowAttrib(2, 5);
  EXPECT_EQ(sa.GetRowAttrib(2), 0);
  EXPECT_EQ(changes, 2);  // ignored writes fire nothing
  // Rows start at 1, so -1 cannot be mistaken for a stored row.
  EXPECT_EQ(sa.GetSortOrder(0), -1);
  EXPECT_EQ(sa.GetSortOrder(2), -1);
  EXPECT_EQ(sa.GetColAttrib(0), 0);  // column 0 has no attribute
  sa.SetColAttrib(0, 7);
  EXPECT_EQ(changes, 2);
}

TEST_F(StringArrayTest, CellsHoldAtMost255Characters) {
  // A longer text is cut without an error, so 45 of the 300 characters are lost.
  sa.SetString(1, 1, std::string(300, 'q'));
  EXPECT_EQ(sa.GetString(1, 1), std::string(255, 'q'));
}

TEST_F(StringArrayTest, OverwriteMoveAndCompaction) {
  ASSERT_TRUE(sa.Resize(2, 3));
  sa.SetString(1, 1, "abc");
  sa.SetString(1, 1, "xy");  // fits the old place
  EXPECT_EQ(sa.GetString(1, 1), "xy");
  sa.SetString(1, 1, "longer text");  // needs a new place
  EXPECT_EQ(sa.GetString(1, 1), "longer text");
  sa.SetString(0, 2, "col0");
  sa.SetString(2, 3, "last");
  sa.SetString(2, 3, "");
  sa.SetString(2, 2, std::string(255, 'z'));
  // Compaction may move the texts in memory, so the cells must lead to the right text afterwards,
  // including column 0, emptied cells and texts of full length.
  sa.GarbageCollection();
  EXPECT_EQ(sa.GetString(1, 1), "longer text");
  EXPECT_EQ(sa.GetString(0, 2), "col0");
  EXPECT_EQ(sa.GetString(2, 3), "");
  EXPECT_EQ(sa.GetString(2, 2), std::string(255, 'z'));
}

TEST_F(StringArrayTest, ManyLongTextsSurviveRewritesAndCompaction) {
  // Far more text than one 32-KB block holds, rewritten with longer texts.
  ASSERT_TRUE(sa.Resize(3, 200));
  auto text = [](int c, int r, int round) {
    // The lengths are 102, 152 and 202 characters, so each round outgrows the place of the one
    // before and none reaches the limit of 255. The letter depends on column and row, which
    // exposes mixed-up cells.
    return std::to_string(round) + ":" + std::string(static_cast<size_t>(100 + round * 50), char('a' + (c * 7 + r) % 26));
  };
  for (int round = 0; round < 3; ++round)
    for (int c = 0; c <= 3; ++c)
      for (int r = 1; r <= 200; ++r) sa.SetString(c, r, text(c, r, round));
  sa.GarbageCollection();
  for (int c = 0; c <= 3; ++c)
    for (int r = 1; r <= 200; ++r) ASSERT_EQ(sa.GetString(c, r), text(c, r, 2)) << c << "," << r;
}

TEST_F(StringArrayTest, FillCoversColumnZeroAndEmptyTextClears) {
  ASSERT_TRUE(sa.Resize(2, 2));
  changes = 0;
  sa.Fill("f");
  // Three columns, with column 0 counted, times two rows make six events.
  EXPECT_EQ(changes, 6);  // one per cell of columns 0..2
  for (int c = 0; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(sa.GetString(c, r), "f");
  sa.SetRowAttrib(1, 3);
  sa.SetColAttrib(2, 4);
  // The table leaves its natural order here, so that the reset done by the empty fill can be seen.
  sa.SetSortOrder(1, 2);
  changes = 0;
  // An empty text does more than empty the cells: row and column attributes and the sort order are
  // reset too, and none of it is reported.
  sa.Fill("");
  EXPECT_EQ(changes, 0);  // Clear fires nothing
  EXPECT_EQ(sa.GetString(0, 1), "");
  EXPECT_EQ(sa.GetRowAttrib(1), 0);
  EXPECT_EQ(sa.GetColAttrib(2), 0);
  EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(sa.NrOfColumns(), 2);  // the size stays
  EXPECT_EQ(sa.NrOfRows(), 2);
}

TEST_F(StringArrayTest, SortCommitAndUnSort) {
  Column1({"b", "a", "c"});
  changes = 0;
  // Sorting rearranges only the order table: shown row 1 now leads to stored row 2, which holds
  // "a". That is why UnSort can bring the old sequence back.
  sa.Sort(1, 0, true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Shown(1), (Texts{"a", "b", "c"}));
  EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1, 3}));
  sa.UnSort();
  EXPECT_EQ(Shown(1), (Texts{"b", "a", "c"}));
  sa.Sort(1, 0, true);
  sa.SetRowAttrib(1, 9);  // the row showing "a", physical row 2
  changes = 0;
  // The stored rows are put into the shown sequence, attributes included, and the order becomes 1,
  // 2, 3. What is shown stays the same, so no event fires, and a later UnSort has nothing left to
  // undo.
  sa.CommitSorting();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Shown(1), (Texts{"a", "b", "c"}));
  EXPECT_EQ(sa.GetRowAttrib(1), 9);
  sa.UnSort();
  EXPECT_EQ(Shown(1), (Texts{"a", "b", "c"}));
}

TEST_F(StringArrayTest, SortIgnoresCaseAndMapsKeys) {
  Column1({"b", "C", "a", "D"});
  sa.Sort(1, 0, false);
  // A comparison by character code would put the lower-case letters first and give b, a, D, C.
  EXPECT_EQ(Shown(1), (Texts{"D", "C", "b", "a"}));
  // A mapping that reverses the alphabet turns the ascending sort round.
  int calls = 0;
  // The handler supplies the key used for comparing, preset with the cell text, and the cell
  // itself is not changed.
  sa.OnBeforeSortExchange = [&](rtl::TObject*, const std::string& in, std::string& out) {
    EXPECT_EQ(out, in);
    ++calls;
    // The letters are mirrored: a becomes z, b becomes y and d becomes w. In ascending order the
    // keys w, x, y, z belong to D, C, b, a.
    out = std::string(1, static_cast<char>('z' - (rtl::LowerCase(in)[0] - 'a')));
  };
  sa.Sort(1, 0, true);
  EXPECT_GT(calls, 0);
  sa.UnSort();
  EXPECT_EQ(Shown(1), (Texts{"b", "C", "a", "D"}));
  sa.Sort(1, 0, true);
  EXPECT_EQ(Shown(1), (Texts{"D", "C", "b", "a"}));
}

TEST_F(StringArrayTest, SecondaryColumnAndItsDirection) {
  ASSERT_TRUE(sa.Resize(2, 4));
  const char* rows[][2] = {{"x", "2"}, {"y", "1"}, {"x", "1"}, {"y", "2"}};
  for (int r = 0; r < 4; ++r) {
    sa.SetString(1, r + 1, rows[r][0]);
    sa.SetString(2, r + 1, rows[r][1]);
  }
  auto pairs = [&] {
    std::vector<std::string> out;
    for (int r = 1; r <= 4; ++r) out.push_back(sa.GetString(1, r) + sa.GetString(2, r));
    return out;
  };
  sa.Sort(1, 2, true);
  EXPECT_EQ(pairs(), (Texts{"x1", "x2", "y1", "y2"}));
  // The fourth argument is relative to the primary direction: true, the default, sorts the second
  // column the same way and false the opposite way. Descending with false therefore lists y1
  // before y2.
  sa.Sort(1, 2, true, false);
  EXPECT_EQ(pairs(), (Texts{"x2", "x1", "y2", "y1"}));
  sa.Sort(1, 2, false);  // the secondary key follows the primary direction
  EXPECT_EQ(pairs(), (Texts{"y2", "y1", "x2", "x1"}));
  sa.Sort(1, 2, false, false);
  EXPECT_EQ(pairs(), (Texts{"y1", "y2", "x1", "x2"}));
}

TEST_F(StringArrayTest, SortProgress) {
  std::vector<std::string> texts;
  // 37 and 50 share no factor, so the 50 values are distinct and run from 100 to 149. With three
  // digits each, text order equals numeric order, and the sorted column must rise strictly.
  for (int i = 0; i < 50; ++i) texts.push_back(std::to_string((i * 37) % 50 + 100));
  Column1(texts);
  std::vector<int32_t> seen;
  sa.OnPercentDone = [&](rtl::TObject* sender, int32_t p) {
    EXPECT_EQ(sender, &sa);
    seen.push_back(p);
  };
  sa.Sort(1, 0, true);
  // At least one report must come between the opening 0 and the closing 100.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_LE(seen[i], 100);
  }
  for (int r = 1; r < 50; ++r) EXPECT_LT(sa.GetString(1, r), sa.GetString(1, r + 1));
  // One row: only 0 and 100, and no OnChange.
  ASSERT_TRUE(sa.Resize(1, 1));
  seen.clear();
  changes = 0;
  // A single row cannot change its place, so the progress still runs from start to end but no
  // change is reported.
  sa.Sort(1, 0, true);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 100}));
  EXPECT_EQ(changes, 0);
}

TEST_F(StringArrayTest, FindCellInSortedColumn) {
  Column1({"a", "b", "c"});
  int32_t row = 0;
  // The two -1 arguments search the whole column. The flag after them must match the direction in
  // which the column is sorted, because the search relies on that order.
  EXPECT_TRUE(sa.FindCellInSortedColumn("c", true, 1, -1, -1, true, row));
  EXPECT_EQ(row, 3);
  EXPECT_TRUE(sa.FindCellInSortedColumn("A", false, 1, -1, -1, true, row));
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(sa.FindCellInSortedColumn("A", true, 1, -1, -1, true, row));
  Column1({"a", "b", "b", "c"});
  EXPECT_TRUE(sa.FindCellInSortedColumn("b", true, 1, -1, -1, true, row));
  EXPECT_EQ(row, 2);
  Column1({"a", "b", "b", "b", "b", "c", "d"});
  EXPECT_TRUE(sa.FindCellInSortedColumn("b", true, 1, -1, -1, true, row));
  EXPECT_EQ(row, 2);  // the first of the run
  // The row is written even when nothing is found, so only the return value tells a hit from a
  // miss.
  EXPECT_FALSE(sa.FindCellInSortedColumn("bb", true, 1, -1, -1, true, row));
  EXPECT_EQ(row, 6);  // the last row examined
  Column1({"d", "c", "b", "a"});
  EXPECT_TRUE(sa.FindCellInSortedColumn("b", true, 1, -1, -1, false, row));
  EXPECT_EQ(row, 3);
  EXPECT_TRUE(sa.FindCellInSortedColumn("d", true, 1, 9, -5, false, row));  // bounds clamped and ordered
  EXPECT_EQ(row, 1);
  // The search goes through the shown order.
  Column1({"c", "a", "b"});
  // The text "c" is stored in row 1 but shown in row 3, and the result is the shown row.
  sa.Sort(1, 0, true);
  EXPECT_TRUE(sa.FindCellInSortedColumn("c", true, 1, -1, -1, true, row));
  EXPECT_EQ(row, 3);
}

TEST_F(StringArrayTest, FindCell) {
  ASSERT_TRUE(sa.Resize(3, 3));
  sa.SetString(0, 1, "Key");
  sa.SetString(2, 1, "monkey");
  sa.SetString(1, 3, "key");
  sa.SetString(3, 3, "KEY");
  struct Case {
    const char* text;
    bool caseSensitive, exact;
    int32_t loCol, hiCol, loRow, hiRow;
    bool found;
    int32_t col, row;
  };
  // The scan goes row by row, so "monkey" in row 1 is found before "key" in row 3, although that
  // column is lower. The bounds -1, 0 for columns and -1, -1 for rows cover everything, column 0
  // included.
  const Case cases[] = {
      {"key", true, false, -1, 0, -1, -1, true, 2, 1},   // contained, row 1 first
      {"key", true, true, -1, 0, -1, -1, true, 1, 3},    // equal
      {"key", false, true, -1, 0, -1, -1, true, 0, 1},   // column 0 included
      {"KEY", true, true, 1, 3, 2, 3, true, 3, 3},
      {"key", false, true, 3, 1, 3, 2, true, 1, 3},      // reversed bounds put in order
      {"key", false, true, 1, 99, 3, 3, true, 1, 3},     // clamped
      {"key", true, true, 2, 3, -1, -1, false, 7, 7},
      {"", true, false, -1, 0, -1, -1, false, 7, 7},     // the empty text is contained nowhere
      {"", true, true, -1, 0, -1, -1, true, 1, 1},       // but equals an empty cell
  };
  for (const Case& c : cases) {
    // The 7s lie outside the table and show that a failed search leaves both results untouched,
    // unlike FindCellInSortedColumn.
    int32_t col = 7;
    int32_t row = 7;
    const bool found = c.exact ? sa.FindCellExact(c.text, c.caseSensitive, c.loCol, c.hiCol, c.loRow, c.hiRow, col, row)
                               : sa.FindCell(c.text, c.caseSensitive, c.loCol, c.hiCol, c.loRow, c.hiRow, col, row);
    EXPECT_EQ(found, c.found) << c.text << " " << c.exact;
    EXPECT_EQ(col, c.col) << c.text << " " << c.exact;
    EXPECT_EQ(row, c.row) << c.text << " " << c.exact;
  }
}

TEST_F(StringArrayTest, TypedReading) {
  struct Case {
    const char* text;
    double number;
    int32_t integer;
  };
  // Comma and point both serve as decimal separator, and surrounding blanks are ignored. Halves go
  // to the even neighbour, so 3.5 gives 4 and 2.5 gives 2. Integers are limited to plus or minus
  // 2147483647, so even -2147483648 is raised by one.
  const Case cases[] = {
      {" 3,5 ", 3.5, 4},        {"2.5", 2.5, 2},   {"-2.5", -2.5, -2},
      {"1e10", 1e10, 2147483647}, {"-1e10", -1e10, -2147483647}, {"-2147483648", -2147483648.0, -2147483647},
      {"", 0.0, 0},             {"   ", 0.0, 0},   {"+7", 7.0, 7},
  };
  for (const Case& c : cases) {
    sa.SetString(1, 1, c.text);
    EXPECT_EQ(sa.GetAsNumber(1, 1), c.number) << c.text;
    EXPECT_EQ(sa.GetAsInteger(1, 1), c.integer) << c.text;
  }
  EXPECT_EQ(sa.GetAsNumber(5, 5), 0.0);  // outside: the empty text
  ASSERT_TRUE(sa.Resize(1, 2));
  sa.SetString(1, 2, "x1");
  try {
    sa.GetAsInteger(1, 2);
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoDStructError& e) {
    // The message gives the position as column, then row, followed by the offending text.
    EXPECT_EQ(e.Message, "Class TStringArray: invalid numeric string: [1,2]: x1");
  }
  sa.SetString(1, 2, "1.2.3");
  EXPECT_THROW(sa.GetAsNumber(1, 2), EOrvoDStructError);
}

TEST_F(StringArrayTest, ResizeKeepsOverlapAndResetsOrder) {
  changes = 0;
  // A request for the present size succeeds without an event. Sizes below 1 are refused, as the
  // table keeps at least one row and one column.
  EXPECT_TRUE(sa.Resize(1, 1));
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(sa.Resize(1, 0));
  EXPECT_FALSE(sa.Resize(0, 5));
  EXPECT_EQ(sa.NrOfRows(), 1);
  EXPECT_EQ(changes, 0);
  Column1({"b", "a", "c"});
  sa.SetString(0, 3, "z");
  sa.SetRowAttrib(3, 5);
  sa.SetColAttrib(1, 6);
  sa.Sort(1, 0, true);
  changes = 0;
  // 25 rows exceed the first allocation of 10, so the contents have to move to larger storage. The
  // sort order is dropped on the way: row 1 shows "b" again, not "a".
  ASSERT_TRUE(sa.Resize(2, 25));  // beyond the allocated rows
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sa.GetSortOrder(1), 1);  // physical order again
  EXPECT_EQ(sa.GetString(1, 1), "b");
  EXPECT_EQ(sa.GetString(0, 3), "z");
  EXPECT_EQ(sa.GetRowAttrib(3), 5);
  EXPECT_EQ(sa.GetColAttrib(1), 6);
  EXPECT_EQ(sa.GetColAttrib(2), 0);
  EXPECT_EQ(sa.GetString(2, 25), "");
  // Shrinking to 2 rows and growing back to 3 reuses the allocated space. The row must be emptied
  // in between, or "c", "z" and the attribute 5 would reappear.
  ASSERT_TRUE(sa.Resize(2, 2));  // within the allocated rows
  ASSERT_TRUE(sa.Resize(2, 3));
  EXPECT_EQ(sa.GetString(1, 3), "");  // the removed row came back empty
  EXPECT_EQ(sa.GetString(0, 3), "");
  EXPECT_EQ(sa.GetRowAttrib(3), 0);
  EXPECT_EQ(sa.GetString(1, 2), "a");
  sa.SetNrCols(1);
  EXPECT_EQ(sa.NrOfColumns(), 1);
  EXPECT_EQ(sa.GetString(2, 1), "");
  // AddRow returns the number of the new last row.
  EXPECT_EQ(sa.AddRow(), 4);
  // A step of 0 could not make room for more rows, so it is ignored and the 10 stays.
  sa.SetAllocRowsBy(0);
  EXPECT_EQ(sa.AllocRowsBy(), 10);
  sa.SetAllocRowsBy(3);
  EXPECT_EQ(sa.AllocRowsBy(), 3);
  // With a step of 3 these calls need new storage several times, and the first row must survive
  // each of them.
  for (int i = 0; i < 10; ++i) sa.AddRow();
  EXPECT_EQ(sa.NrOfRows(), 14);
  EXPECT_EQ(sa.GetString(1, 1), "b");
}

TEST_F(StringArrayTest, InsertAndRemoveRowsKeepTheShownOrder) {
  Column1({"b", "a", "c"});
  sa.SetRowAttrib(1, 1);  // b
  sa.SetRowAttrib(3, 3);  // c
  sa.Sort(1, 0, false);   // shown c, b, a
  changes = 0;
  // Row numbers mean shown rows: this removes "c", which is stored in row 3. The remaining rows
  // keep their descending order and their attributes.
  sa.RemoveRow(1);
  EXPECT_EQ(Shown(1), (Texts{"b", "a"}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sa.GetRowAttrib(1), 1);
  sa.InsertRow(2);  // between b and a
  EXPECT_EQ(sa.NrOfRows(), 3);
  EXPECT_EQ(Shown(1), (Texts{"b", "", "a"}));
  EXPECT_EQ(sa.GetRowAttrib(2), 0);
  sa.SetString(1, 2, "new");
  EXPECT_EQ(Shown(1), (Texts{"b", "new", "a"}));
  sa.UnSort();  // the storage order: b, then the new row in a's old place
  EXPECT_EQ(Shown(1), (Texts{"b", "new", "a"}));
  // Row 0 and row 4 lie outside the three rows, so both insertions are ignored. A row at the end
  // comes from AddRow instead.
  sa.InsertRow(0);
  sa.InsertRow(4);
  sa.RemoveRow(4);
  EXPECT_EQ(sa.NrOfRows(), 3);
  // Removing the only row empties it.
  ASSERT_TRUE(sa.Resize(2, 1));
  sa.SetString(0, 1, "z");
  sa.SetString(2, 1, "y");
  sa.SetRowAttrib(1, 8);
  // The table cannot fall below one row, so the last one is emptied instead, with column 0 and its
  // attribute.
  sa.RemoveRow(1);
  EXPECT_EQ(sa.NrOfRows(), 1);
  EXPECT_EQ(sa.GetString(0, 1), "");
  EXPECT_EQ(sa.GetString(2, 1), "");
  EXPECT_EQ(sa.GetRowAttrib(1), 0);
}

TEST_F(StringArrayTest, RemoveRowWithAnOrderThatIsNoPermutation) {
  Column1({"a", "b", "c"});
  sa.SetSortOrder(1, 3);
  sa.SetSortOrder(2, 3);
  // SetSortOrder checks only the range and allows repeats, so all three shown rows now lead to
  // stored row 3.
  sa.SetSortOrder(3, 3);
  sa.SetSortOrder(2, 4);  // outside: ignored
  EXPECT_EQ(sa.GetSortOrder(2), 3);
  sa.RemoveRow(1);
  ASSERT_EQ(sa.NrOfRows(), 2);
  // Stored row 3 is gone, yet the remaining entries led to it. They must be brought back into 1 to
  // 2, or later reads would go past the stored rows.
  for (int32_t r = 1; r <= 2; ++r) {
    EXPECT_GE(sa.GetSortOrder(r), 1);
    EXPECT_LE(sa.GetSortOrder(r), 2);
  }
}

TEST_F(StringArrayTest, CopyRow) {
  ASSERT_TRUE(sa.Resize(2, 2));
  sa.SetString(0, 1, "k");
  sa.SetString(1, 1, "v");
  sa.SetString(2, 2, "old");
  sa.SetRowAttrib(1, 4);
  changes = 0;
  // The whole row is replaced: column 0 and the attribute are copied too, and an empty source cell
  // wipes the "old" in the target.
  sa.CopyRow(1, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sa.GetString(0, 2), "k");
  EXPECT_EQ(sa.GetString(1, 2), "v");
  EXPECT_EQ(sa.GetString(2, 2), "");
  EXPECT_EQ(sa.GetRowAttrib(2), 4);
  sa.SetString(1, 1, "changed");  // the copy is independent
  EXPECT_EQ(sa.GetString(1, 2), "v");
  sa.CopyRow(1, 3);
  // The two events are the first copy and the write to row 1. The copy to row 3, outside the
  // table, adds none.
  EXPECT_EQ(changes, 2);
}

TEST_F(StringArrayTest, InsertAndRemoveColumns) {
  ASSERT_TRUE(sa.Resize(2, 2));
  sa.SetString(0, 1, "0");
  sa.SetString(1, 1, "1");
  sa.SetString(2, 1, "2");
  sa.SetColAttrib(1, 11);
  sa.SetColAttrib(2, 22);
  // The old column 2 moves to 3 together with its attribute, while column 0 is never shifted.
  sa.InsertColumn(2);
  EXPECT_EQ(sa.NrOfColumns(), 3);
  EXPECT_EQ(sa.GetString(0, 1), "0");
  EXPECT_EQ(sa.GetString(1, 1), "1");
  EXPECT_EQ(sa.GetString(2, 1), "");
  EXPECT_EQ(sa.GetString(3, 1), "2");
  EXPECT_EQ(sa.GetColAttrib(2), 0);
  EXPECT_EQ(sa.GetColAttrib(3), 22);
  // Four is one past the last column, and it is ignored: insertion does not append here either.
  sa.InsertColumn(4);  // outside
  EXPECT_EQ(sa.NrOfColumns(), 3);
  EXPECT_EQ(sa.RemoveColumn(1), 0);
  EXPECT_EQ(sa.NrOfColumns(), 2);
  EXPECT_EQ(sa.GetString(0, 1), "0");
  EXPECT_EQ(sa.GetString(2, 1), "2");
  EXPECT_EQ(sa.GetColAttrib(2), 22);
  // Column 0 is fixed and cannot be removed. It is refused with -1 just like a number past the
  // end.
  EXPECT_EQ(sa.RemoveColumn(0), -1);
  EXPECT_EQ(sa.RemoveColumn(3), -1);
  EXPECT_EQ(sa.RemoveColumn(1), 0);
  // The call succeeds, but the column remains with empty cells and a cleared attribute, and column
  // 0 keeps its text.
  EXPECT_EQ(sa.RemoveColumn(1), 0);  // the only column is emptied
  EXPECT_EQ(sa.NrOfColumns(), 1);
  EXPECT_EQ(sa.GetString(1, 1), "");
  EXPECT_EQ(sa.GetColAttrib(1), 0);
  EXPECT_EQ(sa.GetString(0, 1), "0");
}

TEST_F(StringArrayTest, EmptyColumnsAndRows) {
  ASSERT_TRUE(sa.Resize(2, 2));
  EXPECT_TRUE(sa.ColumnEmpty(1));
  EXPECT_TRUE(sa.RowEmpty(1));
  sa.SetString(0, 1, "x");  // column 0 is not part of a row's test
  EXPECT_TRUE(sa.RowEmpty(1));
  // Column 0 can be asked for explicitly, although the row test leaves it out.
  EXPECT_FALSE(sa.ColumnEmpty(0));
  // Blanks alone count as empty, both for the column and for the row.
  sa.SetString(2, 2, "   ");
  EXPECT_TRUE(sa.ColumnEmpty(2));
  EXPECT_TRUE(sa.RowEmpty(2));
  sa.SetString(2, 2, " a ");
  EXPECT_FALSE(sa.ColumnEmpty(2));
  EXPECT_FALSE(sa.RowEmpty(2));
}

TEST_F(StringArrayTest, AssignCopiesEverything) {
  Column1({"b", "a"});
  sa.SetString(0, 2, "zero");
  sa.SetRowAttrib(1, 3);
  sa.SetColAttrib(1, 4);
  sa.Sort(1, 0, true);
  int copyChanges = 0;
  sa.OnChange = [&](rtl::TObject*) { ++copyChanges; };
  int percents = 0;
  sa.OnPercentDone = [&](rtl::TObject*, int32_t) { ++percents; };
  TStringArray copy(nullptr);
  copy.Assign(&sa);
  EXPECT_EQ(copy.NrOfRows(), 2);
  EXPECT_EQ(copy.GetString(1, 1), "a");
  EXPECT_EQ(copy.GetString(0, 1), "zero");
  // The copy takes over the sort order itself instead of storing the rows as shown, so its row 1
  // still leads to stored row 2.
  EXPECT_EQ(copy.GetSortOrder(1), 2);
  EXPECT_EQ(copy.GetRowAttrib(2), 3);  // "b" moved to row 2
  EXPECT_EQ(copy.GetColAttrib(1), 4);
  copy.SetString(1, 1, "c");  // the handlers came along
  // One event for one write: Assign did not fire the handler it brought along. The texts are
  // separate, so the source still shows "a".
  EXPECT_EQ(copyChanges, 1);
  EXPECT_EQ(sa.GetString(1, 1), "a");
  copy.Sort(1, 0, true);
  EXPECT_GT(percents, 0);
  rtl::TComponent plain(nullptr);
  // A plain component cannot take a string table, and neither class accepts the other in the two
  // checks after it.
  EXPECT_THROW(plain.Assign(&copy), rtl::EConvertError);
  TByteMatrix other(nullptr);
  EXPECT_THROW(copy.Assign(&other), rtl::EConvertError);
  EXPECT_THROW(other.Assign(&copy), rtl::EConvertError);
}
