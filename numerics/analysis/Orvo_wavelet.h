// TWavelet1D: a signal of N values (N a power of two) transformed in place by
// the discrete wavelet transform with an orthonormal Daubechies filter pair of
// order 1, 2 or 3 (2, 4 or 6 taps), over one or more levels, forward or
// inverse. Values, filters and sums are held in 80-bit extended precision.
//
// The value accessors count positions 1..N; positions outside never raise
// (reads give 0, writes are ignored).
#pragma once

#include <cstdint>
#include <vector>

#include "base/Orvo_orvobase.h"

namespace orvo {

class EOrvoWaveletError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// The samples a filter tap reads before the start of a block: the block's end
// (wrap), nothing (zero padding), or the block mirrored at its start
// (position -1 reads 0, -2 reads 1, ...).
enum TWLSigExtMode : uint8_t { wseWrap, wseZeroPad, wseSymmetric };
enum TWaveletFamily : uint8_t { wlfDaubechies };

class TWavelet1D : public rtl::TComponent {
  RTL_DECLARE_CLASS(TWavelet1D)

 public:
  // Largest signal size, 2^23.
  static constexpr int32_t MaxSize = 8388608;

  // 256 zeros, family wlfDaubechies, order 2, extension wseWrap.
  // Allocation failure: EOrvoWaveletError "not enough memory on heap".
  explicit TWavelet1D(rtl::TComponent* AOwner);
  ~TWavelet1D() override;

  // ---- published properties ----
  TWaveletFamily WaveletFamily() const noexcept { return FFamily; }
  void SetWaveletFam(TWaveletFamily family) noexcept { FFamily = family; }
  void SetWaveletFamily(TWaveletFamily family) noexcept { SetWaveletFam(family); }

  int32_t Order() const noexcept { return FOrder; }
  // 1..3: sets the order and rebuilds both filters, keeping the data; else
  // EOrvoWaveletError "invalid order of Daubechies wavelet family", nothing changed.
  void SetOrder(int32_t k);

  int32_t Size() const noexcept { return FNumData; }
  // n must be a power of two from 1 to 2^23, else EOrvoWaveletError "data
  // length must be power of 2" and nothing changes. Sets N and all values to
  // 0, also when n is the current size.
  void SetNumData(int32_t n);
  void SetSize(int32_t n) { SetNumData(n); }

  TWLSigExtMode SignalExtMode() const noexcept { return FSigExt; }
  void SetSigExtMode(TWLSigExtMode mode) noexcept { FSigExt = mode; }
  void SetSignalExtMode(TWLSigExtMode mode) noexcept { SetSigExtMode(mode); }

  // ---- values, positions 1..N ----
  double GetDataVal(int32_t p) const noexcept;
  void SetDataVal(int32_t p, double value) noexcept;
  void Clear() noexcept;

  // ---- transforms ----
  // Forward over the first N, N/2, N/4, ... values while at least 2 remain,
  // at most `levels` times (levels below 1 count as 1).
  void Transform(int32_t levels) { DoWLT(levels, false); }
  // Inverse over the first 2, 4, 8, ... values up to N, at most `levels`
  // times: it always starts at the coarsest level, so it undoes Transform
  // exactly only after a forward run down to 2 values (levels >= log2 N).
  void InverseTransform(int32_t levels) { DoWLT(levels, true); }
  void DoWLT(int32_t levels, bool Inverse);
  // One level on the whole signal.
  void SingleStep(bool Inverse) { PartialWLT(FNumData, 0, Inverse); }
  // One level on the values start .. start + length - 1: the first half then
  // receives the approximation and the second half the detail coefficients
  // (the inverse the other way round). Does nothing unless length is a power
  // of two of at least 2, start >= 0 and start + length <= N. Only wseWrap
  // makes the inverse level the exact inverse of the forward one.
  void PartialWLT(int32_t length, int32_t start, bool Inverse);

 private:
  int32_t FNumData = 0;
  std::vector<long double> FData;
  int32_t FOrder = 0;
  std::vector<long double> FH;
  std::vector<long double> FG;
  TWLSigExtMode FSigExt = wseWrap;
  TWaveletFamily FFamily = wlfDaubechies;
};

}  // namespace orvo
