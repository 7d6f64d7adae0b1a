// TMat4D: life cycle, size, cell access, addressing, filling, search and
// counting, assignment and cloning, cutting, resampling, transposition and
// the data checksum.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/Orvo_univconst.h"
#include "numerics/containers/Orvo_container_internal.h"
#include "numerics/containers/Orvo_mat4d_internal.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_math.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TMat4D, rtl::TComponent)

namespace {
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

int64_t Extent(int32_t lo, int32_t hi) { return static_cast<int64_t>(hi) - lo + 1; }
}  // namespace

TMat4D::TMat4D(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  FCells = NewCells(1, 1, 1, 1);
}

TMat4D::~TMat4D() = default;

std::vector<double> TMat4D::NewCells(int32_t NCols, int32_t NRows, int32_t NLayers,
                                     int32_t NTSlots) const {
  size_t cells = 1;
  for (const int32_t n : {NCols, NRows, NLayers, NTSlots}) {
    const auto k = static_cast<size_t>(n);
    if (cells > std::numeric_limits<size_t>::max() / sizeof(double) / k)
      RaiseComponentError<EOrvoMatrixError>(*this, kNoMemoryOnHeap);
    cells *= k;
  }
  return detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap,
                                                [&] { return std::vector<double>(cells, 0.0); });
}

void TMat4D::Commit(std::vector<double>& cells, int32_t NCols, int32_t NRows, int32_t NLayers,
                    int32_t NTSlots) {
  FCells.swap(cells);
  FNrOfColumns = NCols;
  FNrOfRows = NRows;
  FNrOfLayers = NLayers;
  FNrOfTSlots = NTSlots;
  Changed();
  Resized();
}

// ---------------------------------------------------------------- size

bool TMat4D::Resize(int32_t NCols, int32_t NRows, int32_t NLayers, int32_t NTSlots) {
  if (NCols < 1 || NRows < 1 || NLayers < 1 || NTSlots < 1) return false;
  if (NCols == FNrOfColumns && NRows == FNrOfRows && NLayers == FNrOfLayers &&
      NTSlots == FNrOfTSlots)
    return false;
  std::vector<double> cells = NewCells(NCols, NRows, NLayers, NTSlots);
  const int32_t keepCols = std::min(NCols, FNrOfColumns);
  const int32_t keepRows = std::min(NRows, FNrOfRows);
  const int32_t keepLayers = std::min(NLayers, FNrOfLayers);
  const int32_t keepTSlots = std::min(NTSlots, FNrOfTSlots);
  for (int32_t t = 1; t <= keepTSlots; ++t)
    for (int32_t l = 1; l <= keepLayers; ++l)
      for (int32_t r = 1; r <= keepRows; ++r) {
        const size_t to = ((static_cast<size_t>(t - 1) * static_cast<size_t>(NLayers) +
                            static_cast<size_t>(l - 1)) *
                               static_cast<size_t>(NRows) +
                           static_cast<size_t>(r - 1)) *
                          static_cast<size_t>(NCols);
        const auto from = FCells.begin() + static_cast<ptrdiff_t>(CellIndex(1, r, l, t));
        std::copy(from, from + keepCols, cells.begin() + static_cast<ptrdiff_t>(to));
      }
  Commit(cells, NCols, NRows, NLayers, NTSlots);
  return true;
}

bool TMat4D::ResizeAndClear(int32_t NCols, int32_t NRows, int32_t NLayers, int32_t NTSlots) {
  if (!Resize(NCols, NRows, NLayers, NTSlots)) return false;
  Fill(0.0);
  return true;
}

void TMat4D::SetNCols(int32_t N) {
  Resize(std::max(N, 1), FNrOfRows, FNrOfLayers, FNrOfTSlots);
}
void TMat4D::SetNRows(int32_t N) {
  Resize(FNrOfColumns, std::max(N, 1), FNrOfLayers, FNrOfTSlots);
}
void TMat4D::SetNLayers(int32_t N) {
  Resize(FNrOfColumns, FNrOfRows, std::max(N, 1), FNrOfTSlots);
}
void TMat4D::SetNTSlots(int32_t N) {
  Resize(FNrOfColumns, FNrOfRows, FNrOfLayers, std::max(N, 1));
}

// ---------------------------------------------------------------- cell access and events

double TMat4D::GetVal(int32_t ix, int32_t iy, int32_t il, int32_t it) const noexcept {
  if (!Inside(ix, iy, il, it)) return 0.0;
  return FCells[CellIndex(ix, iy, il, it)];
}

void TMat4D::SetVal(int32_t ix, int32_t iy, int32_t il, int32_t it, double Value) {
  if (!Inside(ix, iy, il, it)) return;
  FCells[CellIndex(ix, iy, il, it)] = Value;
  Changed();
}

void TMat4D::PercDone(rtl::TObject* /*Sender*/, int32_t Percent) {
  if (OnPercentDone) {
    const TOnPercentDoneEvent handler = OnPercentDone;
    handler(this, Percent);
  }
}

void TMat4D::ReadElement(rtl::TObject* /*Sender*/, int32_t ix, int32_t iy, int32_t il, int32_t it,
                         double Value) {
  if (OnReadElement) {
    const TOnReadMat4DElementEvent handler = OnReadElement;
    handler(this, ix, iy, il, it, Value);
  }
}

// ---------------------------------------------------------------- addressing

int32_t TMat4D::Lin3DAddr(int32_t ix, int32_t iy, int32_t il) const noexcept {
  const double cells = static_cast<double>(FNrOfColumns) * FNrOfRows * FNrOfLayers;
  if (cells > 2147483647.0) return -2;
  if (ix < 1 || ix > FNrOfColumns || iy < 1 || iy > FNrOfRows || il < 1 || il > FNrOfLayers)
    return -1;
  // Below NrOfColumns x NrOfRows x NrOfLayers, which fits in 32 bits here.
  return ((iy - 1) * FNrOfColumns + (ix - 1)) * FNrOfLayers + (il - 1);
}

bool TMat4D::ConvertLinTo3DAddr(int32_t Addr, int32_t& ix, int32_t& iy,
                                int32_t& il) const noexcept {
  const int64_t cells = static_cast<int64_t>(FNrOfColumns) * FNrOfRows * FNrOfLayers;
  if (Addr < 0 || Addr >= cells) return false;
  il = Addr % FNrOfLayers + 1;
  const int32_t q = Addr / FNrOfLayers;
  ix = q % FNrOfColumns + 1;
  iy = q / FNrOfColumns + 1;
  return true;
}

double TMat4D::MemoryConsumed() const noexcept {
  return FNrOfColumns / 1048576.0 * FNrOfRows * FNrOfLayers * FNrOfTSlots * 8;
}

// ---------------------------------------------------------------- index ranges

bool TMat4D::MakeValidColRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfColumns, false);
}
bool TMat4D::MakeValidRowRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfRows, true);
}
bool TMat4D::MakeValidLayerRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfLayers, false);
}
bool TMat4D::MakeValidTSlotRange(int32_t& Lo, int32_t& Hi) const noexcept {
  return detail::MakeValidRange(Lo, Hi, FNrOfTSlots, false);
}

// ---------------------------------------------------------------- filling

void TMat4D::Fill(double Value) {
  // Zero clears the storage afresh, so -0.0 leaves +0.0 bits like any clear.
  std::fill(FCells.begin(), FCells.end(), Value == 0.0 ? 0.0 : Value);
  Changed();
}

void TMat4D::FillDiag(double Value) {
  const int32_t n = std::min({FNrOfColumns, FNrOfRows, FNrOfLayers, FNrOfTSlots});
  for (int32_t i = 1; i <= n; ++i) FCells[CellIndex(i, i, i, i)] = Value;
  Changed();
}

void TMat4D::FillSerial(double First, double Step) {
  // Storage order is the order of the four-dimensional array [t][l][r][c]
  // with its last index fastest; double additions, the successive rounded sums.
  std::vector<double> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  {
    rtl::TFPGuard guard;
    double v = First;
    for (double& x : cells) {
      x = v;
      v += Step;
    }
    guard.Check();
  }
  FCells.swap(cells);
}

template <class F>
void TMat4D::FillEach(F&& fill) {
  std::vector<double> cells =
      detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return FCells; });
  {
    rtl::TFPGuard guard;
    for (int32_t c = 1; c <= FNrOfColumns; ++c)
      for (int32_t r = 1; r <= FNrOfRows; ++r)
        for (int32_t l = 1; l <= FNrOfLayers; ++l)
          for (int32_t t = 1; t <= FNrOfTSlots; ++t) cells[CellIndex(c, r, l, t)] = fill();
    guard.Check();
  }
  FCells.swap(cells);
  Changed();
}

void TMat4D::FillRandomUniform(double Low, double High) {
  FillEach([&] { return detail::RandomUniformValue(Low, High); });
}

void TMat4D::FillRandomGauss(double Mean, double StdDev) {
  FillEach([&] { return detail::RandomGaussValue(Mean, StdDev); });
}

// ---------------------------------------------------------------- search and counting

void TMat4D::Find(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                  int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot, double Value, int32_t& Col,
                  int32_t& Row, int32_t& Layer, int32_t& TSlot) const {
  Col = Row = Layer = TSlot = 0;
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  MakeValidTSlotRange(LoTSlot, HiTSlot);
  double best = static_cast<double>(uc_MaxDouble);
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r)
      for (int32_t l = LoLayer; l <= HiLayer; ++l)
        for (int32_t t = LoTSlot; t <= HiTSlot; ++t) {
          const double d = std::fabs(FCells[CellIndex(c, r, l, t)] - Value);
          if (d < best) {
            best = d;
            Col = c;
            Row = r;
            Layer = l;
            TSlot = t;
          }
        }
}

int32_t TMat4D::CountValues(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                            int32_t LoLayer, int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot,
                            double LowLim, double HighLim) const {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  MakeValidTSlotRange(LoTSlot, HiTSlot);
  int64_t n = 0;
  for (int32_t t = LoTSlot; t <= HiTSlot; ++t)
    for (int32_t l = LoLayer; l <= HiLayer; ++l)
      for (int32_t r = LoRow; r <= HiRow; ++r)
        for (int32_t c = LoCol; c <= HiCol; ++c) {
          const double v = FCells[CellIndex(c, r, l, t)];
          if (LowLim <= v && v <= HighLim) ++n;
        }
  return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------- assignment and cloning

void TMat4D::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TMat4D::StaticClass())) {
    const TMat4D& src = static_cast<const TMat4D&>(*Source);
    if (&src == this) return;
    // Copy first, then commit: a failed allocation leaves this matrix as it was.
    std::vector<double> cells =
        detail::BuildOrRaise<EOrvoMatrixError>(*this, kNoMemoryOnHeap, [&] { return src.FCells; });
    std::string id = src.FDataID;
    FCells.swap(cells);
    FDataID.swap(id);
    FNrOfColumns = src.FNrOfColumns;
    FNrOfRows = src.FNrOfRows;
    FNrOfLayers = src.FNrOfLayers;
    FNrOfTSlots = src.FNrOfTSlots;
    CopyEventsFrom(src);
    OnPercentDone = src.OnPercentDone;
    OnReadElement = src.OnReadElement;
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TMat4D::AssignTo(rtl::TPersistent* Dest) const {
  if (!detail::AssignToSameKind(*this, Dest)) rtl::TComponent::AssignTo(Dest);
}

void TMat4D::Clone(const TMat4D* Source) {
  if (Source == nullptr) return;
  const int32_t cols = Source->NrOfColumns();
  const int32_t rows = Source->NrOfRows();
  const int32_t layers = Source->NrOfLayers();
  const int32_t tslots = Source->NrOfTimeSlots();
  Resize(cols, rows, layers, tslots);
  detail::TMat4DHookSteps progress(static_cast<int64_t>(cols) * rows);
  // The resize events and the feedback procedure may change either matrix:
  // the source is read through GetVal and each store is checked.
  for (int32_t c = 1; c <= cols; ++c)
    for (int32_t r = 1; r <= rows; ++r) {
      progress.Step();
      for (int32_t l = 1; l <= layers; ++l)
        for (int32_t t = 1; t <= tslots; ++t)
          if (Inside(c, r, l, t)) FCells[CellIndex(c, r, l, t)] = Source->GetVal(c, r, l, t);
    }
  Changed();
}

// ---------------------------------------------------------------- reshaping

void TMat4D::Cut(int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t LoLayer,
                 int32_t HiLayer, int32_t LoTSlot, int32_t HiTSlot) {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  MakeValidLayerRange(LoLayer, HiLayer);
  MakeValidTSlotRange(LoTSlot, HiTSlot);
  const auto nc = static_cast<int32_t>(Extent(LoCol, HiCol));
  const auto nr = static_cast<int32_t>(Extent(LoRow, HiRow));
  const auto nl = static_cast<int32_t>(Extent(LoLayer, HiLayer));
  const auto nt = static_cast<int32_t>(Extent(LoTSlot, HiTSlot));
  std::vector<double> work = NewCells(nc, nr, nl, nt);
  std::vector<double> cells = NewCells(nc, nr, nl, nt);
  detail::TMat4DPercentSteps progress(*this, static_cast<int64_t>(nl) * 2 * nt);

  // First copy: the block into the work array. A progress handler may
  // resize this matrix meanwhile, so the cells are read through GetVal.
  auto* w = work.data();
  for (int32_t t = LoTSlot; t <= HiTSlot; ++t)
    for (int32_t l = LoLayer; l <= HiLayer; ++l) {
      for (int32_t r = LoRow; r <= HiRow; ++r)
        for (int32_t c = LoCol; c <= HiCol; ++c) *w++ = GetVal(c, r, l, t);
      progress.Step();
    }
  // Second copy: the work array into the new storage, one (time slot, layer)
  // block at a time.
  const size_t block = static_cast<size_t>(nc) * static_cast<size_t>(nr);
  for (size_t k = 0; k < static_cast<size_t>(nl) * static_cast<size_t>(nt); ++k) {
    const auto from = work.begin() + static_cast<ptrdiff_t>(k * block);
    std::copy(from, from + static_cast<ptrdiff_t>(block),
              cells.begin() + static_cast<ptrdiff_t>(k * block));
    progress.Step();
  }
  std::vector<double>().swap(work);
  Commit(cells, nc, nr, nl, nt);
}

void TMat4D::Resample(int32_t ColStep, int32_t ColOffset, int32_t RowStep, int32_t RowOffset,
                      int32_t LayerStep, int32_t LayerOffset, int32_t TSlotStep,
                      int32_t TSlotOffset, bool Average) {
  if (ColStep < 1 || RowStep < 1 || LayerStep < 1 || TSlotStep < 1) return;
  // Offsets are taken mod step, keeping the sign of the offset (a negative
  // offset starts the first block before the first cell).
  ColOffset %= ColStep;
  RowOffset %= RowStep;
  LayerOffset %= LayerStep;
  TSlotOffset %= TSlotStep;
  auto newCount = [](int32_t n, int32_t offset, int32_t step) {
    return static_cast<int32_t>((static_cast<int64_t>(n) - offset - 1) / step + 1);
  };
  const int32_t nc = newCount(FNrOfColumns, ColOffset, ColStep);
  const int32_t nr = newCount(FNrOfRows, RowOffset, RowStep);
  const int32_t nl = newCount(FNrOfLayers, LayerOffset, LayerStep);
  const int32_t nt = newCount(FNrOfTSlots, TSlotOffset, TSlotStep);
  std::vector<double> work = NewCells(nc, nr, nl, nt);
  const double blockSize = static_cast<double>(ColStep) * RowStep * LayerStep * TSlotStep;
  detail::TMat4DPercentSteps progress(*this, static_cast<int64_t>(nt) * nl);

  // Block starts in int64: (count - 1) x step + offset + 1 may pass 32 bits.
  auto start = [](int32_t i, int32_t step, int32_t offset) {
    return static_cast<int64_t>(i - 1) * step + offset + 1;
  };
  auto* w = work.data();
  for (int32_t t = 1; t <= nt; ++t)
    for (int32_t l = 1; l <= nl; ++l) {
      const int64_t t0 = start(t, TSlotStep, TSlotOffset);
      const int64_t l0 = start(l, LayerStep, LayerOffset);
      {
        // One (time slot, layer) block at a time, checked before the progress
        // report: a handler's own arithmetic is none of this routine's faults.
        // A handler may also resize this matrix; the reads follow the counts
        // of the moment.
        rtl::TFPGuard guard;
        for (int32_t r = 1; r <= nr; ++r) {
          const int64_t r0 = start(r, RowStep, RowOffset);
          for (int32_t c = 1; c <= nc; ++c) {
            const int64_t c0 = start(c, ColStep, ColOffset);
            double v = 0.0;
            if (!Average) {
              if (Inside(c0, r0, l0, t0))
                v = FCells[CellIndex(static_cast<int32_t>(c0), static_cast<int32_t>(r0),
                                     static_cast<int32_t>(l0), static_cast<int32_t>(t0))];
            } else {
              // Only the part of the block inside the matrix adds to the sum.
              const int64_t cHi = std::min<int64_t>(c0 + ColStep - 1, FNrOfColumns);
              const int64_t rHi = std::min<int64_t>(r0 + RowStep - 1, FNrOfRows);
              const int64_t lHi = std::min<int64_t>(l0 + LayerStep - 1, FNrOfLayers);
              const int64_t tHi = std::min<int64_t>(t0 + TSlotStep - 1, FNrOfTSlots);
              double sum = 0.0;
              for (int64_t ic = std::max<int64_t>(c0, 1); ic <= cHi; ++ic)
                for (int64_t ir = std::max<int64_t>(r0, 1); ir <= rHi; ++ir)
                  for (int64_t il = std::max<int64_t>(l0, 1); il <= lHi; ++il)
                    for (int64_t it = std::max<int64_t>(t0, 1); it <= tHi; ++it)
                      sum += FCells[CellIndex(static_cast<int32_t>(ic), static_cast<int32_t>(ir),
                                              static_cast<int32_t>(il),
                                              static_cast<int32_t>(it))];
              v = sum / blockSize;
            }
            *w++ = v;
          }
        }
        guard.Check();
      }
      progress.Step();
    }
  Commit(work, nc, nr, nl, nt);
}

bool TMat4D::Transpose() {
  const int32_t C = FNrOfColumns, R = FNrOfRows, L = FNrOfLayers, T = FNrOfTSlots;
  std::vector<double> work = NewCells(C, R, L, T);
  std::vector<double> cells = NewCells(R, C, L, T);
  detail::TMat4DPercentSteps progress(*this, 2 * static_cast<int64_t>(C) * R);
  auto at = [](int32_t c, int32_t r, int32_t l, int32_t t, int32_t nc, int32_t nr, int32_t nl) {
    return ((static_cast<size_t>(t - 1) * static_cast<size_t>(nl) + static_cast<size_t>(l - 1)) *
                static_cast<size_t>(nr) +
            static_cast<size_t>(r - 1)) *
               static_cast<size_t>(nc) +
           static_cast<size_t>(c - 1);
  };
  // Pass 1: the cells into the work array, column by column (through GetVal:
  // a progress handler may resize this matrix meanwhile).
  for (int32_t c = 1; c <= C && !AbortMathProc; ++c)
    for (int32_t r = 1; r <= R; ++r) {
      for (int32_t t = 1; t <= T; ++t)
        for (int32_t l = 1; l <= L; ++l) work[at(c, r, l, t, C, R, L)] = GetVal(c, r, l, t);
      progress.Step();
    }
  // Pass 2: old cell (c, r) to new cell (r, c), again column by column.
  for (int32_t c = 1; c <= C && !AbortMathProc; ++c)
    for (int32_t r = 1; r <= R; ++r) {
      for (int32_t t = 1; t <= T; ++t)
        for (int32_t l = 1; l <= L; ++l) cells[at(r, c, l, t, R, C, L)] = work[at(c, r, l, t, C, R, L)];
      progress.Step();
    }
  std::vector<double>().swap(work);
  Commit(cells, R, C, L, T);
  return true;
}

// ---------------------------------------------------------------- checksum

std::string TMat4D::CRCofData() { return CRCofData(1); }

std::string TMat4D::CRCofData(int32_t Step) {
  if (Step > FNrOfLayers / 2) Step = FNrOfLayers / 2;
  if (Step < 1) Step = 1;
  const int32_t C = FNrOfColumns, R = FNrOfRows, L = FNrOfLayers, T = FNrOfTSlots;
  detail::TLaneCRC<8> crc;
  detail::TMat4DPercentSteps progress(*this, static_cast<int64_t>(C) * R);
  // Through GetVal: a progress handler may resize this matrix meanwhile.
  for (int32_t c = 1; c <= C; ++c)
    for (int32_t r = 1; r <= R; ++r) {
      for (int32_t l = Step; l <= L; l += Step)
        for (int32_t t = 1; t <= T; ++t) crc.Add(GetVal(c, r, l, t));
      progress.Step();
    }
  return crc.Text();
}

}  // namespace orvo
