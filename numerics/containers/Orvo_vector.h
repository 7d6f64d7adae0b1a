// The vector container: a resizable vector of doubles addressed from 1, with
// its change, resize and sort-exchange events, filling, reordering, the data
// checksum, statistics, pairwise operations, searches, numerical integration
// and copies to and from dynamic arrays.
// The integer twin TIntVector follows TVector below.
// Implementation: Orvo_vector.cpp (core), Orvo_vector_stats.cpp (statistics,
// transformations, pairwise operations, searches, integration),
// Orvo_vector_copy.cpp (copies), Orvo_vector_io.cpp (file and stream
// transfer), Orvo_intvector.cpp (TIntVector and the histograms into it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_classes.h"
#include "platform/rtl_streams.h"

namespace orvo {

class TIntVector;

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

  // ---- histogram into an integer vector ----
  // The array form on a temporary array; on success Histo gets one element
  // per bin (SetNrOfElem) and the counts through CopyFrom. When the array
  // form fails Histo keeps its contents; a nil Histo receives nothing.
  bool Histogram(int32_t LoIx, int32_t HiIx, double FirstBin, double LastBin, double BinWidth,
                 TIntVector* Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const;

  // ==== file and stream transfer (Orvo_vector_io.cpp) ====
  // ASC text table of one column (see ReadHeaderOfASC). ExportAsASC writes the
  // comment (LF and CR become blanks; empty: "Exported by Orvo TVector
  // component: " and FileName), the counts, the flag line and each value as
  // strff(value, 12, Precision). -1 when the file cannot be created, else 0;
  // later write errors raise the run-time library's EInOutError.
  int32_t ExportAsASC(const std::string& FileName, int32_t Precision, const std::string& Comment) const;
  // Reads a one-column ASC table; Comment receives the file's comment line.
  // 0 success, -1..-4 the header reader's status, -5 an unreadable row
  // attribute, -6 a value that is neither a number (within the double range)
  // nor "NAN" or "###" (both read as 0.0), -7 more than one column, -8 no such
  // file. The vector takes the row count; a failing row i before the last cuts
  // it to i elements. Errors of the file after its header propagate.
  int32_t ImportASC(const std::string& FileName, std::string& Comment);
  // Plain text list: line 1 "LoIx HiIx" (a reversed pair exchanged, then
  // normalised), then one value per line: Precision 0..20 fixed with that many
  // decimals, -1 and -2 exponential in fields of 13 and 26; below -2 counts as
  // 2, above 20 as 20. False when the file cannot be created or written.
  bool StoreOnFile(int32_t LoIx, int32_t HiIx, int32_t Precision, const std::string& FileName) const;
  // Reads a list written by StoreOnFile: AdaptSize resizes to HiIx first;
  // HiIx beyond the vector reads nothing and gives false; otherwise the values
  // go to LoIx..HiIx through SetVal (outside indices dropped, unreadable words
  // skipped), and a file that ends early gives false. OnChange at the end.
  // I/O errors are caught (false).
  bool LoadFromFile(const std::string& FileName, bool AdaptSize);
  // NoHeader false: the form above. NoHeader true: a list of numbers separated
  // by white space; AdaptSize resizes to the number of lines (CR, LF or CR LF)
  // that hold a decimal digit; then elements 1.. are filled in order until
  // the vector or the numbers end (unreadable words skipped). OnChange at the
  // end; true unless the file cannot be read.
  bool LoadFromFile(const std::string& FileName, bool AdaptSize, bool NoHeader);
  // Value stream: LoIx, HiIx (normalised) and the elements LoIx..HiIx as
  // 10-byte extended values at the stream's position; stream errors propagate.
  // A nil memory stream is replaced by a new TMemoryStream that the caller
  // then owns; a nil stream of the other form is left alone (nothing written).
  void SaveToStream(rtl::TMemoryStream*& Stream, int32_t LoIx, int32_t HiIx) const;
  void SaveToStream(rtl::TStream* Stream, int32_t LoIx, int32_t HiIx) const;
  // Reads such a stream from its position: nil, or a failed read of LoIx or
  // HiIx (or one that is not a 32-bit index), gives false with nothing
  // changed; AdaptSize resizes to HiIx; HiIx beyond the vector gives false
  // without reading values; a failed value read (or a value beyond the
  // double range) gives false. OnChange fires at the end.
  bool LoadFromStream(rtl::TStream* Stream, bool AdaptSize);
  // ==== end of file and stream transfer ====

 private:
  // Replaces every element by f(element) on a copy, checks for floating-point
  // faults, then commits (no event): a fault leaves the vector unchanged.
  template <class F>
  void TransformAll(F&& f);

  int32_t FNrOfElem = 1;
  TDoubleArray FData;
};

// The integer twin of TVector: NrOfElem 32-bit integers (at least 1),
// element i at position i-1 of its storage, with the same events, ranges,
// copies and transfers. Sums, products and differences whose result is an
// Integer wrap around in 32 bits; results that are Doubles (length,
// distance, correlation, moments) are formed without overflow.
class TIntVector : public rtl::TComponent, public detail::TContainerEvents<TIntVector> {
  RTL_DECLARE_CLASS(TIntVector)

 public:
  // One element 0, no handlers assigned. Allocation failure:
  // EOrvoVectorError "not enough memory on heap".
  explicit TIntVector(rtl::TComponent* AOwner);
  ~TIntVector() override;

  // ---- size ----
  int32_t NrOfElem() const noexcept { return FNrOfElem; }
  // Setter of NrOfElem: ignores n < 1 and the current size, else Resize(n).
  void SetIntVecSize(int32_t n);
  void SetNrOfElem(int32_t n) { SetIntVecSize(n); }
  // As TVector::Resize; new elements are 0.
  bool Resize(int32_t n);

  // ---- element access ----
  int32_t GetVal(int32_t Ix) const noexcept;  // 0 outside 1..NrOfElem
  void SetVal(int32_t Ix, int32_t Value);     // ignored outside; else OnChange

  bool MakeValidElemRange(int32_t& LoIx, int32_t& HiIx) const noexcept;

  // ---- assignment and copying ----
  // From a TIntVector only: size, values and the three handlers, no event.
  void Assign(const rtl::TPersistent* Source) override;
  void AssignTo(rtl::TPersistent* Dest) const override;
  void Clone(const TIntVector* Source);

  // ---- filling (OnChange once) ----
  void Fill(int32_t Value);
  void Clear();
  // A running 32-bit sum (wrapping).
  void FillSerial(int32_t FirstValue, int32_t Increment);

  // ---- reordering ----
  void SortElems(bool Ascending, int32_t LoIx, int32_t HiIx);
  void Mirror();
  void ShuffleElems();

  // ---- checksum ----
  // Four-lane CRC-32 of the little-endian element bytes: 32 hexadecimal digits.
  std::string CRCofData() const;

  // ---- moments and sums (over the normalised range) ----
  void MeanVar(int32_t LoIx, int32_t HiIx, double& Mean, double& Variance) const;
  int32_t Sum(int32_t LoIx, int32_t HiIx) const;  // 32-bit wrapping sum
  double GeometricMean(int32_t LoIx, int32_t HiIx) const;
  double HarmonicMean(int32_t LoIx, int32_t HiIx) const;
  void SkewKurtIntern(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt, int32_t& N) const;
  void SkewKurt(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const;
  void SkewKurtSample(int32_t LoIx, int32_t HiIx, double& Skew, double& Kurt) const;
  // MinVal starts at 2147483647 and MaxVal at -2147483647, the indices at 0.
  void MinMax(int32_t LoIx, int32_t HiIx, int32_t& MinVal, int32_t& MaxVal, int32_t& MinIx,
              int32_t& MaxIx) const;
  void MinMax(int32_t LoIx, int32_t HiIx, int32_t& MinVal, int32_t& MaxVal) const;

  // ---- quantiles and frequencies ----
  bool Quartiles(int32_t LoIx, int32_t HiIx, double& Q1, double& Median, double& Q3) const;
  double Percentile(double p, int32_t LoIx, int32_t HiIx) const;
  int32_t Mode(int32_t LoIx, int32_t HiIx) const;
  // Counts the values at indices LoIx..HiIx (not normalised: outside the
  // vector they count as 0). BinWidth below 1 counts as 1; the number of bins
  // is |LastBin - FirstBin| div BinWidth + 1, and more than 500 raise
  // EOrvoVectorError 'Component "<Name>.Histogram": invalid number of bins'.
  // x < FirstBin is Underflow; x < LastBin + BinWidth goes to bin
  // (x - FirstBin) div BinWidth, where a bin index at or beyond the last bin
  // counts as Overflow; larger values are Overflow. Always true otherwise.
  bool Histogram(int32_t LoIx, int32_t HiIx, int32_t FirstBin, int32_t LastBin, int32_t BinWidth,
                 TIntArray& Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const;
  // The same into an integer vector, as TVector's form.
  bool Histogram(int32_t LoIx, int32_t HiIx, int32_t FirstBin, int32_t LastBin, int32_t BinWidth,
                 TIntVector* Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const;
  bool IsDichotomous(int32_t& Value1, int32_t& Value2) const;

  // ---- in-place arithmetic (32-bit wrapping; OnChange) ----
  void SMult(int32_t Factor);
  // |x|; -2147483648 has no positive counterpart and stays as it is.
  void AbsVal();
  // Different sizes raise "vectors have different dimensions"; nil does nothing.
  void Add(const TIntVector* Other);
  void Subtract(const TIntVector* Other);

  // ---- lengths and pairs ----
  double CalcVecLeng() const;
  double EuclideanDistance(const TIntVector* Other) const;
  int32_t DotProduct(const TIntVector* Other) const;  // 32-bit wrapping
  double PearsonCorrCoeff(const TIntVector* Other) const;
  // Sum over i = 1..NrOfElem of x_i * Other.GetVal(i + Lag), wrapping; 0 for nil.
  int32_t Correlate(const TIntVector* Other, int32_t Lag) const;

  // ---- searches (1-based index, 0 = none) ----
  int32_t Find(int32_t LoIx, int32_t HiIx, int32_t Value) const;
  int32_t FindExact(int32_t LoIx, int32_t HiIx, int32_t Value) const;
  int32_t FindInSortedVector(bool Ascending, int32_t Value) const;

  // ---- copies (no resizing; writes go through SetVal) ----
  int32_t CopyFrom(const TIntVector* Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx);
  int32_t CopyFrom(const TIntArray& Source, int32_t SrcLo, int32_t SrcHi, int32_t DestIx);
  void CopyFrom2DArrayRow(const TInt2DArray& Data, int32_t Row, int32_t LoCol, int32_t HiCol, int32_t DestIx);
  void CopyFrom2DArrayColumn(const TInt2DArray& Data, int32_t Col, int32_t LoRow, int32_t HiRow,
                             int32_t DestIx);
  void CopyToArray(TIntArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Offset) const;
  void CopyToArray(TInt2DArray& Dest, int32_t LoIx, int32_t HiIx, int32_t Col, int32_t Row,
                   bool DownColumn) const;

  // ---- file and stream transfer (as TVector's, integers in plain decimal) ----
  // Default comment "Exported by Orvo TIntVector component: " and FileName.
  int32_t ExportAsASC(const std::string& FileName, const std::string& Comment) const;
  // Each value word is read as a number, clamped to the 32-bit range and
  // rounded (halves to even); the codes are TVector's.
  int32_t ImportASC(const std::string& FileName, std::string& Comment);
  bool StoreOnFile(int32_t LoIx, int32_t HiIx, const std::string& FileName) const;
  // Values read as numbers, clamped and rounded as in ImportASC.
  bool LoadFromFile(const std::string& FileName, bool AdaptSize);
  // LoIx, HiIx and the elements as 4-byte little-endian integers.
  void SaveToStream(rtl::TMemoryStream*& Stream, int32_t LoIx, int32_t HiIx) const;
  void SaveToStream(rtl::TStream* Stream, int32_t LoIx, int32_t HiIx) const;
  bool LoadFromStream(rtl::TStream* Stream, bool AdaptSize);

 private:
  // Replaces every element by f(position, element) on a copy, then commits and
  // fires OnChange.
  template <class F>
  void TransformAll(F&& f);

  int32_t FNrOfElem = 1;
  TIntArray FData;
};

}  // namespace orvo
