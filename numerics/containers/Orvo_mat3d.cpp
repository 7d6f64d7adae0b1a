// TMat3D: life cycle, size, element access, ranges, filling, search,
// statistics, percentiles, layer copies to and from a TMatrix, cloning and
// the data checksum.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/elementary/Orvo_math1.h"
#include "platform/rtl_math.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TMat3D, rtl::TComponent)

namespace {

constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";
constexpr std::string_view kLayerBeyond = "specified layer beyond data range";

// One progress step of the statistics. The feedback procedure runs under its
// own floating-point guard, so that its faults are not taken for ours.
void ReportStep() {
  rtl::TFPGuard own;
  ReportProgress();
}

}  // namespace

TMat3D::TMat3D(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) { FCells = NewCells(1, 1, 1); }

TMat3D::~TMat3D() = default;

std::vector<double> TMat3D::NewCells(int32_t NCols, int32_t NRows, int32_t NLayers) const {
  // The counts are positive; their product may exceed 64 bits.
  const uint64_t plane = static_cast<uint64_t>(NCols) * static_cast<uint64_t>(NRows);
  const uint64_t limit = std::numeric_limits<size_t>::max() / sizeof(double);
  if (plane > limit / static_cast<uint64_t>(NLayers))
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  const auto cells = static_cast<size_t>(plane * static_cast<uint64_t>(NLayers));
  return detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap,
                                                [&] { return std::vector<double>(cells, 0.0); });
}

// ---------------------------------------------------------------- size

bool TMat3D::Resize(int32_t NCols, int32_t NRows, int32_t NLayers) {
  if (NCols < 1 || NRows < 1 || NLayers < 1) return false;
  if (NCols == FNrOfColumns && NRows == FNrOfRows && NLayers == FNrOfLayers) return false;
  std::vector<double> cells = NewCells(NCols, NRows, NLayers);
  const int32_t keepCols = std::min(NCols, FNrOfColumns);
  const int32_t keepRows = std::min(NRows, FNrOfRows);
  const int32_t keepLayers = std::min(NLayers, FNrOfLayers);
  for (int32_t c = 0; c < keepCols; ++c)
    for (int32_t r = 0; r < keepRows; ++r) {
      const auto from = FCells.begin() + static_cast<ptrdiff_t>(CellIndex(c + 1, r + 1, 1));
      const size_t to = (static_cast<size_t>(c) * static_cast<size_t>(NRows) + static_cast<size_t>(r)) *
                        static_cast<size_t>(NLayers);
      std::copy(from, from + keepLayers, cells.begin() + static_cast<ptrdiff_t>(to));
    }
  FCells.swap(cells);
  FNrOfColumns = NCols;
  FNrOfRows = NRows;
  FNrOfLayers = NLayers;
  Changed();
  Resized();
  return true;
}

void TMat3D::SetNCols(int32_t N) { Resize(std::max(N, 1), FNrOfRows, FNrOfLayers); }

void TMat3D::SetNRows(int32_t N) { Resize(FNrOfColumns, std::max(N, 1), FNrOfLayers); }

void TMat3D::SetNLayers(int32_t N) { Resize(FNrOfColumns, FNrOfRows, std::max(N, 1)); }

bool TMat3D::ResizeAndClear(int32_t NCols, int32_t NRows, int32_t NLayers) {
  if (!Resize(NCols, NRows, NLayers)) return false;
  Fill(0.0);
  return true;
}

// ---------------------------------------------------------------- element access

double TMat3D::GetVal(int32_t Col, int32_t Row, int32_t Layer) const noexcept {
  if (!Inside(Col, Row, Layer)) return 0.0;
  return FCells[CellIndex(Col, Row, Layer)];
}

void TMat3D::SetVal(int32_t Col, int32_t Row, int32_t Layer, double Value) {
  if (!Inside(Col, Row, Layer)) return;
  FCells[CellIndex(Col, Row, Layer)] = Value;
  Changed();
}

void TMat3D::PercDone(rtl::TObject* /*Sender*/, int32_t Percent) {
  if (OnPercentDone) {
    const TOnPercentDoneEvent handler = OnPercentDone;
    handler(this, Percent);
  }
}

bool TMat3D::MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfColumns, false);
}

bool TMat3D::MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfRows, true);
}

bool TMat3D::MakeValidLayerRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfLayers, false);
}

// ---------------------------------------------------------------- filling

template <class F>
void TMat3D::FillAll(bool Notify, F&& value) {
  std::vector<double> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  {
    rtl::TFPGuard guard;
    for (double& x : cells) x = value();
    guard.Check();
  }
  FCells.swap(cells);
  if (Notify) Changed();
}

void TMat3D::Fill(double Value) {
  // Clearing gives +0.0 whatever the sign of the zero passed.
  std::fill(FCells.begin(), FCells.end(), Value == 0.0 ? 0.0 : Value);
  Changed();
}

void TMat3D::FillDiag(double Value) {
  const int32_t n = std::min({FNrOfColumns, FNrOfRows, FNrOfLayers});
  for (int32_t i = 1; i <= n; ++i) FCells[CellIndex(i, i, i)] = Value;
  Changed();
}

void TMat3D::FillSerial(double First, double Step) {
  // The running sum of the serial fill of a three-dimensional array: storage
  // order has the last index fastest, which is ours.
  double v = First;
  FillAll(false, [&] {
    const double x = v;
    v += Step;
    return x;
  });
}

void TMat3D::FillRandomUniform(double Low, double High) {
  FillAll(true, [&] { return detail::RandomUniformValue(Low, High); });
}

void TMat3D::FillRandomGauss(double Mean, double StdDev) {
  FillAll(true, [&] { return detail::RandomGaussValue(Mean, StdDev); });
}

// ---------------------------------------------------------------- search and statistics

template <class Visit>
void TMat3D::ForRange(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                      int32_t HiLayer, bool Report, Visit&& visit) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  const int64_t pairs = (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
  const int64_t step = pairs / 100 + 1;
  int64_t counter = 0;
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r) {
      if (Report && ++counter % step == 0) ReportStep();
      const size_t base = CellIndex(c, r, 1);
      for (int32_t l = LoLayer; l <= HiLayer; ++l) visit(c, r, l, FCells[base + static_cast<size_t>(l - 1)]);
    }
}

void TMat3D::Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                  int32_t HiLayer, double Value, int32_t& Col, int32_t& Row, int32_t& Layer) const {
  Col = Row = Layer = 0;
  double best = static_cast<double>(uc_MaxDouble);
  int32_t bc = 0, br = 0, bl = 0;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, false,
           [&](int32_t c, int32_t r, int32_t l, double x) {
             const double d = std::fabs(x - Value);
             if (d < best) {
               best = d;
               bc = c;
               br = r;
               bl = l;
             }
           });
  Col = bc;
  Row = br;
  Layer = bl;
}

void TMat3D::MinMax(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                    int32_t HiLayer, double& Min, double& Max) const {
  // The extremes start beyond every double, so that values beyond the range
  // of the 6-byte real still count; uc_MaxReal remains the answer when no
  // cell compares (all NaN).
  const double inf = std::numeric_limits<double>::infinity();
  double lo = inf, hi = -inf;
  bool found = false;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, true, [&](int32_t, int32_t, int32_t, double x) {
    if (std::isnan(x)) return;
    found = true;
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  });
  const double none = static_cast<double>(uc_MaxReal);
  Min = found ? lo : none;
  Max = found ? hi : -none;
}

void TMat3D::MeanVar(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                     int32_t HiLayer, double& Mean, double& Variance) const {
  Mean = 0.0;
  Variance = 0.0;
  int64_t n = 0;
  double s = 0.0, q = 0.0;
  rtl::TFPGuard guard;
  ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, true, [&](int32_t, int32_t, int32_t, double x) {
    ++n;
    s += x;
    q += x * x;
  });
  detail::MeanVarOfSums(guard, s, q, n, Mean, Variance);
}

double TMat3D::Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                          int32_t LoLayer, int32_t HiLayer) const {
  return Percentile(P, LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, 0);
}

double TMat3D::Percentile(double P, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                          int32_t LoLayer, int32_t HiLayer, int32_t SampleSize) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  const int64_t nCols = int64_t{HiCol} - LoCol + 1;
  const int64_t nRows = int64_t{HiRow} - LoRow + 1;
  const int64_t nLayers = int64_t{HiLayer} - LoLayer + 1;
  const int64_t n = nCols * nRows * nLayers;
  const bool sample = SampleSize >= 1 && n > SampleSize;
  const int64_t count = sample ? SampleSize : n;
  // The selection counts in 32 bits: a larger work array cannot be used.
  if (count > std::numeric_limits<int32_t>::max())
    RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
  const auto rank = static_cast<int32_t>(detail::NearestPercentileRank(count, P));
  std::vector<double> work = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> w;
    w.reserve(static_cast<size_t>(count));
    return w;
  });
  if (sample) {
    rtl::Randomize();
    for (int32_t i = 0; i < SampleSize; ++i) {
      const int32_t c = LoCol + rtl::Random(static_cast<int32_t>(nCols));
      const int32_t r = LoRow + rtl::Random(static_cast<int32_t>(nRows));
      const int32_t l = LoLayer + rtl::Random(static_cast<int32_t>(nLayers));
      work.push_back(FCells[CellIndex(c, r, l)]);
    }
  } else {
    ForRange(LoCol, HiCol, LoRow, HiRow, LoLayer, HiLayer, false,
             [&](int32_t, int32_t, int32_t, double x) { work.push_back(x); });
  }
  return QuickSelect(std::span<double>(work), rank, 0, static_cast<int32_t>(count - 1));
}

// ---------------------------------------------------------------- layer copies

void TMat3D::CopyLayerToMatrix(TMatrix* Mat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                               int32_t Layer) const {
  if (Mat == nullptr) return;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  if (Layer < 1 || Layer > FNrOfLayers) RaiseComponentError<EOrvoMatrixError>(*this, kLayerBeyond);
  const int32_t nCols = HiCol - LoCol + 1;
  const int32_t nRows = HiRow - LoRow + 1;
  // Read the block first: Mat's handlers run during the copy and may change
  // this array.
  const std::vector<double> block = detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] {
    std::vector<double> b;
    b.reserve(static_cast<size_t>(nCols) * static_cast<size_t>(nRows));
    for (int32_t c = LoCol; c <= HiCol; ++c)
      for (int32_t r = LoRow; r <= HiRow; ++r) b.push_back(FCells[CellIndex(c, r, Layer)]);
    return b;
  });
  Mat->Resize(nCols, nRows);
  size_t k = 0;
  for (int32_t c = 1; c <= nCols; ++c)
    for (int32_t r = 1; r <= nRows; ++r) Mat->SetVal(c, r, block[k++]);
}

void TMat3D::CopyMatrixToLayer(const TMatrix* Mat, int32_t MatLoCol, int32_t MatHiCol, int32_t MatLoRow,
                               int32_t MatHiRow, int32_t Layer, int32_t DestCol, int32_t DestRow) {
  if (Mat == nullptr) return;
  if (Layer < 1 || Layer > FNrOfLayers) RaiseComponentError<EOrvoMatrixError>(*this, kLayerBeyond);
  // Only the part of the range that lands inside this array is visited; the
  // rest would be skipped anyway (in 64 bits, so nothing wraps).
  const int64_t loC = std::max<int64_t>(MatLoCol, int64_t{MatLoCol} + 1 - DestCol);
  const int64_t hiC = std::min<int64_t>(MatHiCol, int64_t{MatLoCol} + FNrOfColumns - DestCol);
  const int64_t loR = std::max<int64_t>(MatLoRow, int64_t{MatLoRow} + 1 - DestRow);
  const int64_t hiR = std::min<int64_t>(MatHiRow, int64_t{MatLoRow} + FNrOfRows - DestRow);
  for (int64_t c = loC; c <= hiC; ++c)
    for (int64_t r = loR; r <= hiR; ++r) {
      const auto tc = static_cast<int32_t>(c - MatLoCol + DestCol);
      const auto tr = static_cast<int32_t>(r - MatLoRow + DestRow);
      FCells[CellIndex(tc, tr, Layer)] = Mat->GetVal(static_cast<int32_t>(c), static_cast<int32_t>(r));
    }
  Changed();
}

// ---------------------------------------------------------------- cloning and checksum

void TMat3D::Clone(const TMat3D* Source) {
  if (Source == nullptr) return;
  const int32_t cols = Source->NrOfColumns();
  const int32_t rows = Source->NrOfRows();
  const int32_t layers = Source->NrOfLayers();
  Resize(cols, rows, layers);
  // Handlers run after every write and may resize either array: checked access only.
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r)
      for (int32_t l = 1; l <= layers; ++l) SetVal(c, r, l, Source->GetVal(c, r, l));
  Changed();
}

std::string TMat3D::CRCofData() const {
  detail::TLaneCRC<8> crc;
  for (double v : FCells) crc.Add(v);  // storage order: columns outer, layers inner
  return crc.Text();
}

}  // namespace orvo
