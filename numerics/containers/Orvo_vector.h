// The vector container: a resizable vector of doubles addressed from 1, with
// its change, resize and sort-exchange events, filling, reordering, the data
// checksum, statistics, pairwise operations, searches, numerical integration
// and copies to and from dynamic arrays.
// Implementation: Orvo_vector.cpp (core), Orvo_vector_stats.cpp (statistics,
// transformations, pairwise operations, searches, integration),
// Orvo_vector_copy.cpp (copies).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_classes.h"

namespace orvo {

class EOrvoVectorError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// Numerical integration rule of TVector::Integrate.
enum TIntegMethod : uint8_t { imSimple, imTrapezoidal, imSimpson };

namespace detail {
// The change, resize and sort-exchange events that every container carries,
// and their firing: each fires only when a handler is assigned, with the
// container as Sender. Self is the container class (derived from TComponent).
template <class Self>
class TContainerEvents {
 public:
  rtl::TNotifyEvent OnChange;
  rtl::TNotifyEvent OnResize;
  TSortExchgEvent OnSortExchange;

  // Fire OnChange / OnResize. The handler is called through a copy, so that it
  // may replace or clear itself.
  void Changed() {
    if (OnChange) {
      const rtl::TNotifyEvent handler = OnChange;
      handler(Sender());
    }
  }
  void Resized() {
    if (OnResize) {
      const rtl::TNotifyEvent handler = OnResize;
      handler(Sender());
    }
  }
  // Fires OnSortExchange with the five values unchanged.
  void SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last) {
    if (OnSortExchange) {
      const TSortExchgEvent handler = OnSortExchange;
      handler(Sender(), ExchgWhat, index1, index2, first, last);
    }
  }

 protected:
  // Copies the three handlers as values (Assign).
  void CopyEventsFrom(const TContainerEvents& other) {
    OnChange = other.OnChange;
    OnResize = other.OnResize;
    OnSortExchange = other.OnSortExchange;
  }

 private:
  rtl::TObject* Sender() { return static_cast<Self*>(this); }
};
}  // namespace detail

// A vector of NrOfElem doubles (at least 1), element i at position i-1 of its
// storage. Reads outside 1..NrOfElem give 0.0, writes there are ignored.
// Every write through SetVal fires OnChange; a change of size fires OnChange,
// then OnResize. Handlers may call back into the vector, even resize it.
class TVector : public rtl::TComponent, public detail::TContainerEvents<TVector> {
  RTL_DECLARE_CLASS(TVector)

 public:
  // One element of value 0.0, no handlers assigned.
  explicit TVector(rtl::TComponent* AOwner);
  ~TVector() override;

  // ---- size ----
  int32_t NrOfElem() const noexcept { return FNrOfElem; }
  // Setter of NrOfElem: ignores n < 1 and the current size, else Resize(n).
  void SetVecSize(int32_t n);
  void SetNrOfElem(int32_t n) { SetVecSize(n); }
  // The same size: true, no event. n < 1: false. Otherwise keeps elements
  // 1..min(old, n), new ones 0.0, fires OnChange then OnResize, returns true.
  // Allocation failure: EOrvoVectorError "not enough memory", vector unchanged.
  bool Resize(int32_t n);

  // ---- element access ----
  double GetVal(int32_t Ix) const noexcept;
  void SetVal(int32_t Ix, double Value);

  // ---- index ranges ----
  // (0, 0) becomes (1, NrOfElem); other bounds are clamped to 1..NrOfElem and a
  // reversed pair is exchanged. True only when a bound had to be clamped.
  bool MakeValidElemRange(int32_t& LoIx, int32_t& HiIx) const noexcept;

  // ---- assignment and copying ----
  // From a TVector (or derived): size, values and the three handlers, no event.
  // The handlers are copied as values: both vectors then call the same code,
  // which acts on the same objects when the handlers are bound to their object
  // by pointer or reference. Other sources: the framework's conversion error.
  void Assign(const rtl::TPersistent* Source) override;
  // Assigns this vector to Dest when Dest is a TVector this vector is an
  // instance of; otherwise the framework's conversion error.
  void AssignTo(rtl::TPersistent* Dest) const override;
  // nil: nothing. Otherwise Resize to Source's size, SetVal per element and
  // OnChange once more; handlers are not copied.
  void Clone(const TVector* Source);

  // ---- filling (OnChange once) ----
  void Fill(double Value);
  void Clear();
  // Element 1 := FirstValue, each next one the previous plus Increment.
  void FillSerial(double FirstValue, double Increment);
  // RangeLow + r*(RangeHigh - RangeLow) with r from the run-time generator.
  void FillRandomUniform(double RangeLow, double RangeHigh);
  // g*StdDev + Mean with g from GRandom.
  void FillRandomGauss(double Mean, double StdDev);

  // ---- reordering ----
  // Comb sort of the elements LoIx..HiIx, OnSortExchange(0, i, j, 0, 0) per
  // exchange, then OnChange (nothing for a range of one element).
  void SortElems(bool Ascending, int32_t LoIx, int32_t HiIx);
  // Reverses the elements; OnChange.
  void Mirror();
  // Reseeds the run-time generator from the clock, then NrOfElem exchanges of
  // two drawn positions. No event.
  void ShuffleElems();

  // ---- checksum ----
  // Eight-lane CRC-32 of the element bytes: 64 upper-case hexadecimal digits.
  std::string CRCofData() const;

  // ---- moments and sums (over the normalised range LoIx..HiIx) ----
  // Variance 1.0 for fewer than 3 elements; a negative or NaN variance gives 0.
  void MeanVar(int32_t LoIx, int32_t HiIx, double& Mean, double& Variance) const;
  double Sum(int32_t LoIx, int32_t HiIx) const;
  double GeometricMean(int32_t LoIx, int32_t HiIx) const;
  double HarmonicMean(int32_t LoIx, int32_t HiIx) const;
  void SkewKurtIntern(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt, int32_t& N) const;
  void SkewKurt(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const;
  void SkewKurtSample(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const;
  void MinMax(int32_t LoIx, int32_t HiIx, double& MinVal, double& MaxVal, int32_t& MinIx,
              int32_t& MaxIx) const;
  void MinMax(int32_t LoIx, int32_t HiIx, double& MinVal, double& MaxVal) const;

  // ---- quantiles and frequencies ----
  bool Quartiles(int32_t LoIx, int32_t HiIx, double& Q1, double& Median, double& Q3) const;
  // Interpolating percentile, p clamped to 0..100.
  double Percentile(double p, int32_t LoIx, int32_t HiIx) const;
  double Mode(int32_t LoIx, int32_t HiIx) const;
  // Counts the values at indices LoIx..HiIx (not normalised: outside the vector
  // they count as 0.0). False, with nothing changed, for fewer than 1 or more
  // than 500 bins. A bin index at or beyond the last bin counts as Overflow.
  bool Histogram(int32_t LoIx, int32_t HiIx, double FirstBin, double LastBin, double BinWidth,
                 TIntArray& Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const;
  // True when the vector holds at most two distinct values (a constant vector
  // gives Value1 = Value2); the values are not put in order.
  bool IsDichotomous(double& Value1, double& Value2) const;

  // ---- in-place transformations ----
  // Standardize, QNormalize and MeanCenter fire no event.
  void Standardize(double& Mean, double& StdDev);
  void QNormalize(double p, double& Median, double& Spread);
  double MeanCenter();
  void SMult(double Factor);
  void AbsVal();
  double CalcVecLeng() const;
  void SetVecLeng(double Leng);

  // ---- operations with a second vector ----
  void Add(const TVector* Other);
  void Subtract(const TVector* Other);
  double DotProduct(const TVector* Other) const;
  double EuclideanDistance(const TVector* Other) const;
  double PearsonCorrCoeff(const TVector* Other) const;
  double Correlate(const TVector* Other, int32_t Lag) const;

  // ---- searches (1-based index, 0 = none) ----
  int32_t Find(int32_t LoIx, int32_t HiIx, double Value) const;
  int32_t FindExact(int32_t LoIx, int32_t HiIx, double Value) const;
  int32_t FindInSortedVector(bool Ascending, double Value) const;

  // ---- copies (no resizing; writes go through SetVal) ----
  // Status: -1 Source nil (empty array), -2 a source bound outside the source,
  // -3 DestIx outside this vector (wins over -2); (0, 0) copies the whole
  // source without testing DestIx. 0 success, then OnChange.
  int32_t CopyFrom(const TVector* Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx);
  int32_t CopyFrom(const TDoubleArray& Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx);
  void CopyFrom2DArrayRow(const TDouble2DArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol,
                          int32_t DestIx);
  void CopyFrom2DArrayColumn(const TDouble2DArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                             int32_t DestIx);
  void CopyToArray(TDoubleArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Offset) const;
  void CopyToArray(TDouble2DArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Col, int32_t Row,
                   bool DownColumn) const;

  // ---- integration over the element positions 1..NrOfElem ----
  double Integrate(double LowLim, double HighLim, TIntegMethod Method) const;

 private:
  // Replaces every element by f(element) on a copy, checks for floating-point
  // faults, then commits (no event): a fault leaves the vector unchanged.
  template <class F>
  void TransformAll(F&& f);
  // Writes values to DestIx, DestIx+1, ... through SetVal, then OnChange.
  void WriteFrom(const TDoubleArray& values, int64_t DestIx);

  int32_t FNrOfElem = 1;
  TDoubleArray FData;
};

}  // namespace orvo
