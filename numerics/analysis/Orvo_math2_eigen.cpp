// Ranks with ties, covariance-type matrices, the Jacobi eigen solver with
// the module's retained eigen result, and principal components.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "numerics/analysis/Orvo_math2.h"
#include "platform/rtl_math.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

namespace {

// Largest order the eigen solver accepts.
constexpr int32_t kMaxEigenSize = 10000;
// Passes of the Jacobi method before it gives up.
constexpr int32_t kMaxJacobiPasses = 100;

// The eigen result of the last CalcEigVec: one per process, unsynchronised.
struct TEigenResult {
  std::vector<double> Values;   // element k-1: the k-th eigenvalue
  std::vector<double> Vectors;  // row-major n x n; column c the c-th eigenvector
  int32_t Size = 0;             // the order last given to CalcEigVec
};

// Never destroyed: the module's shut-down, run from the start-up list's own
// static object at exit, still releases the arrays.
TEigenResult& EigenResult() {
  static TEigenResult* const result = new TEigenResult;
  return *result;
}

// Index of row r, column c (both from 1) in the row-major eigenvector array.
size_t VecIx(int32_t n, int32_t r, int32_t c) {
  return static_cast<size_t>(r - 1) * static_cast<size_t>(n) + static_cast<size_t>(c - 1);
}

// The plane rotation of one pair of elements (first, second).
void Rotate(double& first, double& second, double s, double tau) {
  const double g = first;
  const double h = second;
  first = g - s * (h + g * tau);
  second = h + s * (g - h * tau);
}

// Rotation applied to two cells of a matrix (column, row addressing).
void RotateCells(TMatrix& m, int32_t c1, int32_t r1, int32_t c2, int32_t r2, double s, double tau) {
  double first = m.GetVal(c1, r1);
  double second = m.GetVal(c2, r2);
  Rotate(first, second, s, tau);
  m.SetVal(c1, r1, first);
  m.SetVal(c2, r2, second);
}

// True when x + g rounds back to x in 80-bit extended arithmetic.
bool Negligible(double x, double g) {
  const long double ax = std::fabs(static_cast<long double>(x));
  return ax + static_cast<long double>(g) == ax;
}

// One sweep of the cyclic Jacobi method over the pairs above the diagonal,
// on Mat (a_pq is cell (q, p)), the eigenvalues d, their per-sweep
// increments z and the eigenvectors v. Stops at once when AbortMathProc is
// found set before a pair.
void JacobiSweep(TMatrix& Mat, int32_t n, int32_t pass, double sm, std::vector<double>& d,
                 std::vector<double>& z, std::vector<double>& v) {
  const double threshold =
      pass < 4 ? static_cast<double>(0.2L * sm / (static_cast<long double>(n) * n)) : 0.0;
  for (int32_t p = 1; p <= n - 1; ++p) {
    for (int32_t q = p + 1; q <= n; ++q) {
      if (AbortMathProc) return;
      ReportProgress();
      const auto ip = static_cast<size_t>(p - 1);
      const auto iq = static_cast<size_t>(q - 1);
      const double apq = Mat.GetVal(q, p);
      const double g = 200.0 * std::fabs(apq);
      if (pass > 4 && Negligible(d[ip], g) && Negligible(d[iq], g)) {
        Mat.SetVal(q, p, 0.0);
        continue;
      }
      if (!std::isgreater(std::fabs(apq), threshold)) continue;
      double h = d[iq] - d[ip];
      double t;
      if (Negligible(h, g)) {
        t = apq / h;
      } else {
        const double theta = h / apq / 2.0;
        t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        if (std::isless(theta, 0.0)) t = -t;
      }
      const double c = 1.0 / std::sqrt(t * t + 1.0);
      const double s = t * c;
      const double tau = s / (1.0 + c);
      h = t * apq;
      z[ip] -= h;
      z[iq] += h;
      d[ip] -= h;
      d[iq] += h;
      Mat.SetVal(q, p, 0.0);
      // Only cells above the diagonal are touched: (a_jp, a_jq) for j < p,
      // (a_pj, a_jq) for p < j < q, (a_pj, a_qj) for j > q.
      for (int32_t j = 1; j <= p - 1; ++j) RotateCells(Mat, p, j, q, j, s, tau);
      for (int32_t j = p + 1; j <= q - 1; ++j) RotateCells(Mat, j, p, q, j, s, tau);
      for (int32_t j = q + 1; j <= n; ++j) RotateCells(Mat, j, p, j, q, s, tau);
      for (int32_t j = 1; j <= n; ++j) Rotate(v[VecIx(n, j, p)], v[VecIx(n, j, q)], s, tau);
    }
  }
}

// The Jacobi iteration on the module's result arrays, which have been sized
// for n and set up as the identity and Mat's diagonal. False after 100
// passes or an abort.
bool RunJacobi(TMatrix& Mat, int32_t n, TEigenResult& er) {
  const auto nn = static_cast<size_t>(n);
  std::vector<double> b(nn), z(nn, 0.0);
  for (size_t i = 0; i < nn; ++i) b[i] = er.Values[i];
  rtl::TFPGuard guard;
  bool result = true;
  bool finished = false;
  int32_t pass = 1;
  while (!finished && !AbortMathProc) {
    ReportProgress();
    double sm = 0.0;
    for (int32_t p = 1; p <= n - 1; ++p)
      for (int32_t q = p + 1; q <= n; ++q) sm += std::fabs(Mat.GetVal(q, p));
    // A NaN in the data would otherwise leave every test false until the
    // pass limit; it is an invalid operation like the faults checked below.
    if (std::isnan(sm)) throw rtl::EInvalidOp("Invalid floating point operation");
    if (sm == 0.0) {
      finished = true;
    } else {
      JacobiSweep(Mat, n, pass, sm, er.Values, z, er.Vectors);
      for (size_t k = 0; k < nn; ++k) {
        b[k] += z[k];
        er.Values[k] = b[k];
        z[k] = 0.0;
      }
      guard.Check();
    }
    ++pass;
    if (pass > kMaxJacobiPasses) {
      result = false;
      finished = true;
    }
  }
  return result && !AbortMathProc;
}

}  // namespace

double CalcRanks(const TVector* Data, TVector* Ranks) {
  if (Data == nullptr || Ranks == nullptr) return 0.0;
  const int32_t n = Data->NrOfElem();
  // Column 1 the value, column 2 the original position, column 3 the rank.
  const auto work = std::make_unique<TMatrix>(nullptr);
  work->Resize(3, n);
  for (int32_t i = 1; i <= n; ++i) {
    work->SetVal(1, i, Data->GetVal(i));
    work->SetVal(2, i, i);
  }
  work->SortRows(1, true, 1, 1, 3, n);
  for (int32_t i = 1; i <= n; ++i) work->SetVal(3, i, i);

  double correction = 0.0;
  int32_t start = 1;
  double posSum = work->GetVal(3, 1);
  // Gives each member of the run start..last the mean of their positions.
  const auto closeRun = [&](int32_t last) {
    const int32_t t = last - start + 1;
    if (t < 2) return;
    const double rank = posSum / t;
    for (int32_t r = start; r <= last; ++r) work->SetVal(3, r, rank);
    const auto td = static_cast<double>(t);
    correction += (td * td - 1.0) * td;
  };
  for (int32_t k = 2; k <= n; ++k) {
    if (work->GetVal(1, k) != work->GetVal(1, start)) {
      closeRun(k - 1);
      start = k;
      posSum = work->GetVal(3, k);
    } else {
      posSum += work->GetVal(3, k);
    }
  }
  closeRun(n);

  work->SortRows(2, true, 1, 1, 3, n);
  Ranks->Resize(n);
  work->CopyColToVec(Ranks, 3, 1, n);
  return correction;
}

bool CalcCovar(const TMatrix* InMat, TMatrix* CovMat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
               int32_t HiRow, int32_t Mode) {
  AbortMathProc = false;
  if (InMat == nullptr || CovMat == nullptr) return false;
  if (LoCol == 0 && HiCol == 0) {
    LoCol = 1;
    HiCol = InMat->NrOfColumns();
  }
  if (LoRow == 0 && HiRow == 0) {
    LoRow = 1;
    HiRow = InMat->NrOfRows();
  }
  const int64_t nv64 = int64_t{HiCol} - LoCol + 1;
  if (CovMat->NrOfColumns() < nv64 || CovMat->NrOfRows() < nv64) return false;
  const auto nv = static_cast<int32_t>(nv64);
  const double no = static_cast<double>(int64_t{HiRow} - LoRow + 1);
  // Variable i is column LoCol + i - 1 (inside the int32 range: it lies
  // between LoCol and HiCol).
  const auto cell = [&](int32_t i, int64_t r) {
    return InMat->GetVal(LoCol + i - 1, static_cast<int32_t>(r));
  };

  rtl::TFPGuard guard;
  const auto nvs = static_cast<size_t>(nv > 0 ? nv : 0);
  std::vector<double> mean(nvs + 1, 0.0), variance(nvs + 1, 0.0);
  if (Mode > 0) {
    std::vector<double> sum(nvs + 1, 0.0), sumSq(nvs + 1, 0.0);
    for (int64_t r = LoRow; r <= HiRow; ++r) {
      for (int32_t i = 1; i <= nv; ++i) {
        const double x = cell(i, r);
        sum[static_cast<size_t>(i)] += x;
        sumSq[static_cast<size_t>(i)] += x * x;
      }
      ReportProgress();
    }
    for (size_t i = 1; i <= nvs; ++i) {
      double var = (sumSq[i] - sum[i] * sum[i] / no) / (no - 1.0);
      if (std::isless(var, 0.0)) var = 0.0;
      variance[i] = var;
      mean[i] = sum[i] / no;
    }
    guard.Check();
  }

  for (int32_t i = 1; i <= nv; ++i) {
    if (AbortMathProc) break;
    const auto ii = static_cast<size_t>(i);
    for (int32_t j = 1; j <= i; ++j) {
      ReportProgress(no);
      const auto jj = static_cast<size_t>(j);
      double s = 0.0;
      switch (Mode) {
        case 0:
          for (int64_t r = LoRow; r <= HiRow; ++r) s += cell(i, r) * cell(j, r);
          break;
        case 1:
          for (int64_t r = LoRow; r <= HiRow; ++r) s += (cell(i, r) - mean[ii]) * (cell(j, r) - mean[jj]);
          break;
        case 2:
        case 3: {
          double sd = std::sqrt(variance[ii] * variance[jj]);
          if (sd == 0.0) sd = 1e-38;
          for (int64_t r = LoRow; r <= HiRow; ++r)
            s += (cell(i, r) - mean[ii]) * (cell(j, r) - mean[jj]) / sd;
          break;
        }
        case 4:
          for (int64_t r = LoRow; r <= HiRow; ++r) {
            const double dx = cell(i, r) - cell(j, r);
            s += dx * dx;
          }
          break;
        default:
          break;
      }
      s /= no - 1.0;
      if (Mode == 3) s *= s;
      guard.Check();
      CovMat->SetVal(j, i, s);
      CovMat->SetVal(i, j, s);
    }
    if (Mode == 2) CovMat->SetVal(i, i, 1.0);
  }
  return !AbortMathProc;
}

bool CalcEigVec(TMatrix* Mat) {
  if (Mat == nullptr) return false;
  const int32_t n = Mat->NrOfColumns();
  if (n > kMaxEigenSize) return false;
  constexpr std::string_view kRoutine = "CalcEigVec";
  TEigenResult& er = EigenResult();
  er.Size = n;
  const auto nn = static_cast<size_t>(n);
  try {
    er.Vectors.assign(nn * nn, 0.0);
    er.Values.assign(nn, 0.0);
    AbortMathProc = false;
    for (int32_t i = 1; i <= n; ++i) {
      er.Vectors[VecIx(n, i, i)] = 1.0;
      er.Values[static_cast<size_t>(i - 1)] = Mat->GetVal(i, i);
    }
    return RunJacobi(*Mat, n, er);
  } catch (...) {
    RaiseRoutineError<EOrvoMath2Error>(kRoutine, "not enough memory");
  }
}

double GetEigenResult(int32_t Ix, int32_t Iy) {
  const TEigenResult& er = EigenResult();
  const int32_t n = er.Size;
  const auto nn = static_cast<size_t>(n > 0 ? n : 0);
  // A failed allocation may have left arrays of another size.
  if (er.Values.size() != nn || er.Vectors.size() != nn * nn || nn == 0) return 0.0;
  if (Ix < 1 || Ix > n || Iy < 0 || Iy > n) return 0.0;
  if (Iy == 0) return er.Values[static_cast<size_t>(Ix - 1)];
  return er.Vectors[VecIx(n, Iy, Ix)];
}

int32_t GetEigenSize() { return EigenResult().Size; }

void RemoveEigenMatrix() {
  TEigenResult& er = EigenResult();
  std::vector<double>().swap(er.Values);
  std::vector<double>().swap(er.Vectors);
}

bool CalcPrincComp(const TMatrix* InMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                   int32_t Mode, bool Relative) {
  AbortMathProc = false;
  const int64_t nv = int64_t{HiCol} - LoCol + 1;
  if (nv > INT32_MAX) return false;
  {
    // A count below 1 leaves the work matrix at its initial 1 x 1.
    const auto work = std::make_unique<TMatrix>(nullptr);
    work->Resize(static_cast<int32_t>(nv), static_cast<int32_t>(nv));
    if (!CalcCovar(InMat, work.get(), LoCol, HiCol, LoRow, HiRow, Mode)) return false;
    if (!CalcEigVec(work.get())) return false;
  }
  TEigenResult& er = EigenResult();
  const int32_t n = er.Size;
  std::vector<double>& d = er.Values;
  if (Relative) {
    rtl::TFPGuard guard;
    double sum = 0.0;
    for (const double x : d) sum += std::fabs(x);
    guard.Check();
    if (sum != 0.0)
      for (double& x : d) x /= sum;
  }
  // Descending by selection; only values above 0 are moved forward.
  for (int32_t i = 1; i <= n; ++i) {
    double best = 0.0;
    int32_t at = 0;
    for (int32_t k = i; k <= n; ++k)
      if (d[static_cast<size_t>(k - 1)] > best) {
        best = d[static_cast<size_t>(k - 1)];
        at = k;
      }
    if (at == 0 || at == i) continue;
    std::swap(d[static_cast<size_t>(i - 1)], d[static_cast<size_t>(at - 1)]);
    for (int32_t r = 1; r <= n; ++r) std::swap(er.Vectors[VecIx(n, r, i)], er.Vectors[VecIx(n, r, at)]);
  }
  return true;
}

}  // namespace orvo
