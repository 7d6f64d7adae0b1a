// A first program: number texts, a matrix with an event handler, its inverse,
// the progress hook that long numeric loops report through, and a line fit
// written to an ASC table and read back.
#include <cstdio>
#include <memory>
#include <string>

#include "base/Orvo_filesys.h"
#include "base/Orvo_orvobase.h"
#include "base/Orvo_stringl.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/containers/Orvo_matrix.h"

namespace {

void ShowProgress(double procStat) { std::printf("  progress step %.0f\n", procStat); }

void Print(const orvo::TMatrix& m, const char* title) {
  std::printf("%s (%d x %d)\n", title, m.NrOfColumns(), m.NrOfRows());
  for (int32_t r = 1; r <= m.NrOfRows(); ++r) {
    std::printf(" ");
    for (int32_t c = 1; c <= m.NrOfColumns(); ++c) std::printf("%s", orvo::strff(m.GetVal(c, r), 10, 4).c_str());
    std::printf("\n");
  }
}

}  // namespace

int main() {
  std::printf("Number texts\n");
  std::printf("  strff(1234.5, 12, -1)     = \"%s\"\n", orvo::strff(1234.5L, 12, -1).c_str());
  std::printf("  strff(-12.5, -8, 2)       = \"%s\"\n", orvo::strff(-12.5L, -8, 2).c_str());
  std::printf("  AutoFormatData(12345, 4)  = \"%s\"\n", orvo::AutoFormatData(12345.0, 4).c_str());
  std::printf("  IntToStrGrouped(-123456)  = \"%s\"\n", orvo::IntToStrGrouped(-123456, ',').c_str());

  // A matrix is 1 x 1 after creation; a new size keeps the overlap and fires
  // OnChange, then OnResize.
  auto m = std::make_unique<orvo::TMatrix>(nullptr);
  m->SetName("M");
  int changes = 0;
  m->OnChange = [&changes](rtl::TObject*) { ++changes; };
  m->Resize(3, 3);
  const double cells[3][3] = {{4, 2, 0}, {2, 5, 1}, {0, 1, 3}};
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 3; ++r) m->SetVal(c, r, cells[c - 1][r - 1]);
  Print(*m, "Matrix");
  std::printf("  OnChange fired %d times, determinant %s\n", changes,
              orvo::strff(m->Determinant(), 0, 4).c_str());

  std::printf("Inverse, reporting progress\n");
  orvo::MathFeedBackProc = ShowProgress;
  const bool inverted = m->Invert();
  orvo::MathFeedBackProc = nullptr;
  if (inverted) Print(*m, "Inverse");

  try {
    m->Resize(2147483647, 2147483647);
  } catch (const orvo::EOrvoMatrixError& e) {
    std::printf("Errors carry the component's name: %s\n", e.Message.c_str());
  }

  // A curve fit accumulates pairs; its ASC table has a comment line, the
  // column and row counts, the flag line and the column names.
  orvo::TCurveFit fit(nullptr);
  for (int i = 0; i <= 5; ++i) fit.EnterStatValue(i, 1.5 + 2.0 * i + (i % 2 == 0 ? 0.1 : -0.1));
  double k = 0, d = 0, quality = 0;
  fit.CalcLinFit(k, d, quality);
  std::printf("Line fit: y = %s x + %s (fit quality %s)\n", orvo::strff(k, 0, 4).c_str(),
              orvo::strff(d, 0, 4).c_str(), orvo::strff(quality, 0, 4).c_str());
  const std::string file = orvo::GetTempDir() + "/orvo_example.asc";
  if (const std::string failure = fit.ExportAsASC(file, "points of the example", 3); !failure.empty()) {
    std::printf("could not write %s: %s\n", file.c_str(), failure.c_str());
    return 1;
  }
  std::string comment;
  int32_t cols = 0, rows = 0;
  bool rowAttributes = false, columnNames = false, rowNames = false, nominal = false;
  const int32_t status =
      orvo::ReadHeaderOfASC(file, comment, cols, rows, rowAttributes, columnNames, rowNames, nominal);
  std::printf("ASC header of %s: status %d, \"%s\", %d columns, %d rows, column names %s\n", file.c_str(),
              status, comment.c_str(), cols, rows, columnNames ? "TRUE" : "FALSE");
  std::remove(file.c_str());
  return 0;
}
