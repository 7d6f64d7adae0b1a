// TCurveFit: writing the pairs as an ASC table and reading them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_filesys.h"
#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_sysutils.h"
#include "tests/temp_dir_support.h"

namespace orvo {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

// Checks that pairs survive the trip from a TCurveFit to an ASC text file and back. Make fills an
// accumulator through EnterStatValue, ExportAsASC or WriteBytes puts a file into the fixture's
// temporary directory, and ImportASC reads it into another accumulator. ExpectSameAccumulator then
// compares the result with one built directly from the expected pairs. The failure tests use the
// same comparison to show that a rejected file changes nothing.
std::unique_ptr<TCurveFit> Make(const Pairs& pairs) {
  auto cf = std::make_unique<TCurveFit>(nullptr);
  cf->SetName("CF");
  for (const auto& [x, y] : pairs) cf->EnterStatValue(x, y);
  return cf;
}

// Equality is exact, without a tolerance, because sums built from the same pairs in the same order
// must agree to the last bit. The ASSERT on the count leaves only this helper, not the calling
// test.
void ExpectSameAccumulator(const TCurveFit& a, const TCurveFit& b) {
  ASSERT_EQ(a.NumData(), b.NumData());
  for (int32_t i = 1; i <= a.NumData(); ++i) {
    EXPECT_EQ(a.GetDataX(i), b.GetDataX(i)) << i;
    EXPECT_EQ(a.GetDataY(i), b.GetDataY(i)) << i;
  }
  for (int32_t s = 0; s < kCurveFitNumSums; ++s)
    EXPECT_EQ(a.Sum(static_cast<TCurveFitSum>(s)), b.Sum(static_cast<TCurveFitSum>(s))) << "sum " << s;
  EXPECT_EQ(a.FitErrors(), b.FitErrors());
  EXPECT_EQ(a.MinX(), b.MinX());
  EXPECT_EQ(a.MaxY(), b.MaxY());
}

class CurveFitAsc : public orvo_test::TempDirTest {};

// The second argument becomes the first header line and the third sets the decimals, so 1.5 is
// written as 1.50 with 2 decimals.
TEST_F(CurveFitAsc, ExportWritesTheTable) {
  const std::string file = Path("pairs.asc");
  auto cf = Make({{1.5, -2}, {3, 4.25}});
  EXPECT_EQ(cf->ExportAsASC(file, "", 2), "");
  EXPECT_EQ(ReadBytes(file), "Exported by Orvo TCurveFit component: " + file +
                                 "\r\n2\t;nr. of columns\r\n2\t;nr. of rows\r\n"
                                 "FALSE TRUE FALSE\t;row attributes, column names, row names\r\n"
                                 "x   y\r\n1.50\t-2.00\r\n3.00\t4.25\r\n");

  // The header reader expects the comment on one line, so the line break inside it has to come
  // back as a space.
  EXPECT_EQ(cf->ExportAsASC(file, "two\nlines", 0), "");
  std::string comment;
  int32_t cols = 0, rows = 0;
  // Each flag starts as the opposite of its expected result, so a flag that the reader fails to
  // set is noticed.
  bool rowAttr = true, colNames = false, rowNames = true, nominal = true;
  EXPECT_EQ(ReadHeaderOfASC(file, comment, cols, rows, rowAttr, colNames, rowNames, nominal), 0);
  EXPECT_EQ(comment, "two lines");
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(rows, 2);
  EXPECT_FALSE(rowAttr);
  EXPECT_TRUE(colNames);
  EXPECT_FALSE(rowNames);
  EXPECT_FALSE(nominal);
}

// The parent directories do not exist. Export reports this through its returned text rather than
// an exception, and it does not create the path.
TEST_F(CurveFitAsc, ExportReportsAFileThatCannotBeCreated) {
  const std::string file = Path("no/such/dir/pairs.asc");
  EXPECT_NE(Make({{1, 2}})->ExportAsASC(file, "c", 3), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CurveFitAsc, RoundTripRebuildsTheAccumulator) {
  const std::string file = Path("round.asc");
  // Six decimals are just enough for 0.000001, so no value is rounded away and the exact
  // comparison can hold. The pair with x = 0 also makes the import record a fit error.
  const Pairs pairs = {{0.125, -3.5}, {2, 0.000001}, {-7.25, 1e3}, {0, 4}};
  auto source = Make(pairs);
  ASSERT_EQ(source->ExportAsASC(file, "round trip", 6), "");

  // The target's own pairs and model are replaced.
  auto target = Make({{9, 9}, {8, 8}, {7, 7}});
  // The fit gives the target a current model, which the import has to clear along with the three
  // old pairs.
  double k = 0, d = 0, q = 0;
  target->CalcLinFit(k, d, q);
  EXPECT_EQ(target->ImportASC(file), 0);
  ExpectSameAccumulator(*target, *source);
  EXPECT_EQ(target->Model(), rmNone);
  EXPECT_TRUE(target->FitErrors().Contains(cfeXEQ0));

  // Importing again gives the same sums, not twice the sums.
  EXPECT_EQ(target->ImportASC(file), 0);
  ExpectSameAccumulator(*target, *source);
  // The imported accumulator goes on growing as usual.
  target->EnterStatValue(1, 1);
  EXPECT_EQ(target->NumData(), 5);
  EXPECT_EQ(target->GetDataY(5), 1.0);
}

// Row attributes and row names are read past, and a quoted name with a space counts as one item.
// Values are taken item by item across line ends: the third row has 7e-1 on one line and 1E2 on
// the next, giving (0.7, 100).
TEST_F(CurveFitAsc, ImportSkipsNamesAndAttributes) {
  const std::string file = Path("names.asc");
  WriteBytes(file,
             "a table\r\n2\t;nr. of columns\r\n3\t;nr. of rows\r\n"
             "TRUE TRUE TRUE\t;row attributes, column names, row names\r\n"
             "\"first x\" \"the y\"\r\n"
             "1 \"row one\" 1.5 2.5\r\n"
             "2 r2 -1\t4\r\n"
             "3 \"r 3\" 7e-1\r\n1E2\r\n");
  auto cf = Make({});
  EXPECT_EQ(cf->ImportASC(file), 0);
  ExpectSameAccumulator(*cf, *Make({{1.5, 2.5}, {-1, 4}, {0.7, 100}}));
}

TEST_F(CurveFitAsc, ImportStatusAndColumnCount) {
  struct Case {
    std::string text;
    int32_t status;
  };
  // Header problems come back as a negative status: -2 for no rows, -1 for no columns, -3 for
  // unreadable flags and -7 for a fourth flag that is TRUE.
  const Case cases[] = {
      {"c\r\n2\t;cols\r\n0\t;rows\r\nFALSE TRUE FALSE\r\n", -2},
      {"c\r\n0\t;cols\r\n3\t;rows\r\nFALSE TRUE FALSE\r\n", -1},
      {"c\r\n2\t;cols\r\n1\t;rows\r\nyes no no\r\n1 2\r\n", -3},
      {"c\r\n2\t;cols\r\n1\t;rows\r\nFALSE FALSE FALSE TRUE\r\n1 2\r\n", -7},
  };
  auto cf = Make({{1, 2}, {3, 5}});
  auto same = Make({{1, 2}, {3, 5}});
  for (const auto& c : cases) {
    const std::string file = Path("status.asc");
    WriteBytes(file, c.text);
    EXPECT_EQ(cf->ImportASC(file), c.status) << c.text;
    ExpectSameAccumulator(*cf, *same);
  }

  // A readable header with the wrong number of columns raises an exception instead of returning a
  // status.
  const std::string three = Path("three.asc");
  WriteBytes(three, "c\r\n3\t;cols\r\n1\t;rows\r\nFALSE FALSE FALSE\r\n1 2 3\r\n");
  try {
    cf->ImportASC(three);
    ADD_FAILURE() << "no exception";
  } catch (const EOrvoMath2Error& e) {
    EXPECT_EQ(e.Message, "TCurveFit.ImportASC: number of columns must be 2 (is actually 3).");
  }
  ExpectSameAccumulator(*cf, *same);
}

TEST_F(CurveFitAsc, FileErrorsLeaveTheAccumulatorUnchanged) {
  const std::string header = "c\r\n2\t;cols\r\n3\t;rows\r\nFALSE FALSE FALSE\r\n";
  // In each body the first row is valid, so a reader that entered pairs while still reading would
  // leave (1, 2) behind. The old pairs may go only after all three announced rows have been read.
  const std::string bodies[] = {
      "1 2\r\n3 abc\r\n5 6\r\n",  // not a number
      "1 2\r\n3 4\r\n",           // one row missing
      "1 2\r\n3 4\r\n5\r\n",      // one value missing
  };
  auto cf = Make({{1, 2}, {3, 5}});
  auto same = Make({{1, 2}, {3, 5}});
  for (const auto& body : bodies) {
    const std::string file = Path("bad.asc");
    WriteBytes(file, header + body);
    EXPECT_THROW(cf->ImportASC(file), rtl::EInOutError) << body;
    ExpectSameAccumulator(*cf, *same);
  }
  EXPECT_THROW(cf->ImportASC(Path("missing.asc")), rtl::EInOutError);
  ExpectSameAccumulator(*cf, *same);
}

}  // namespace
}  // namespace orvo
