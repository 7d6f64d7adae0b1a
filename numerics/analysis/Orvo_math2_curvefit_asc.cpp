// TCurveFit: transfer of the pairs to and from an ASC text table.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/Orvo_filesys.h"
#include "base/Orvo_stringl.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/containers/Orvo_vector_internal.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_textfile.h"

namespace orvo {

std::string TCurveFit::ExportAsASC(const std::string& FName, const std::string& Comment, int32_t Precision) {
  std::string createError;
  const bool written = detail::WriteASCTable(
      FName, Comment, "TCurveFit", 2, FNumData, "FALSE TRUE FALSE\t;row attributes, column names, row names",
      "x   y",
      [&](int32_t i) {
        return strff(FData->GetVal(1, i), 1, Precision) + "\t" + strff(FData->GetVal(2, i), 1, Precision);
      },
      createError);
  return written ? std::string() : createError;
}

namespace {

// The next number of the table: I/O error 100 when the file has ended, 106
// when the word is not a number.
double ReadTableNumber(rtl::TextFile& F) {
  const std::string word = ReadNextWordInTextFile(F);
  if (word.empty()) rtl::RaiseInOutError(100);
  double value = 0.0;
  if (!detail::WordToValue(word, value)) rtl::RaiseInOutError(106);
  return value;
}

}  // namespace

int32_t TCurveFit::ImportASC(const std::string& FName) {
  std::string comment;
  int32_t cols = 0, rows = 0;
  bool rowAttributes = false, colNames = false, rowNames = false, nominal = false;
  const int32_t status =
      ReadHeaderOfASC(FName, comment, cols, rows, rowAttributes, colNames, rowNames, nominal);
  if (status != 0) return status;
  if (nominal) return -7;
  if (cols != 2)
    RaiseRoutineError<EOrvoMath2Error>(
        "TCurveFit.ImportASC", "number of columns must be 2 (is actually " + rtl::IntToStr(cols) + ").");

  // The pairs are read into a work matrix first, so that a file that fails
  // half-way leaves the accumulator as it was.
  auto pairs = std::make_unique<TMatrix>(nullptr);
  pairs->Resize(2, rows);
  {
    rtl::TextFile f;
    rtl::AssignFile(f, FName);
    rtl::Reset(f);
    for (int k = 0; k < 4; ++k) rtl::ReadLn(f);
    if (colNames)
      for (int32_t c = 0; c < cols; ++c) detail::SkipQuotedName(f);
    for (int32_t r = 1; r <= rows; ++r) {
      if (rowAttributes) ReadTableNumber(f);
      if (rowNames) detail::SkipQuotedName(f);
      const double x = ReadTableNumber(f);
      const double y = ReadTableNumber(f);
      pairs->SetVal(1, r, x);
      pairs->SetVal(2, r, y);
    }
    rtl::CloseFile(f);
  }

  // Rebuild the accumulator from the imported pairs alone.
  delete FData;
  FData = pairs.release();
  ResetSums();
  for (int32_t r = 1; r <= rows; ++r) AdjustSums(FData->GetVal(1, r), FData->GetVal(2, r));
  FNumData = rows;
  FSplineCount1 = 0;
  FSplineCount2 = 0;
  ClearMarkers();
  ClearModelParams();
  return 0;
}

}  // namespace orvo
