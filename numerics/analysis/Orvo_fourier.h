// TFastFourier: N complex values (N a power of two), a weighting window, an
// in-place radix-2 fast Fourier transform (forward and inverse) and the
// spectra derived from its result.
//
// Numbering: the value and weight accessors count positions 1..N (position p
// is element p - 1); the spectrum operations count lines 0..N div 2, line k
// combining element k with its mirror element N - k. Positions and lines
// outside their range never raise: reads give 0, writes are ignored.
//
// Arithmetic: every expression is evaluated in 80-bit extended precision and
// rounded to double where it is stored (data, weights, twiddle factors,
// results). Floating-point faults of the data (overflow, x/0, 0/0) surface as
// the matching rtl::EMathError.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Orvo_orvobase.h"

namespace orvo {

class EOrvoFourierError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// The weighting windows that Transform applies before the forward transform.
enum TFastFourierWgtWin : uint8_t {
  fwRectangle,
  fwTriangle,
  fwCos2,
  fwGauss,
  fwHamming,
  fwBlackman,
  fwBlkmHarris,
  fwBlkmNuttall,
  fwTukey,
  fwUserDef
};

class TFastFourier : public rtl::TComponent {
  RTL_DECLARE_CLASS(TFastFourier)

 public:
  // Largest spectrum size, 2^23.
  static constexpr int32_t MaxSpectrumSize = 8388608;

  // 256 zero values, window fwRectangle, Tukey alpha 0, all weights 1.0.
  // Allocation failure: EOrvoFourierError "not enough memory on heap".
  explicit TFastFourier(rtl::TComponent* AOwner);
  ~TFastFourier() override;

  // ---- published properties ----
  int32_t SpectrumSize() const noexcept { return FNumData; }
  // n must be a power of two from 1 to 2^23, else EOrvoFourierError "data
  // length must be power of 2" and nothing changes. Sets N, all values 0 and
  // all weights 0 (the user-defined window must then be written again), also
  // when n is the current size.
  void SetNumData(int32_t n);
  void SetSpectrumSize(int32_t n) { SetNumData(n); }

  TFastFourierWgtWin WeightingWindow() const noexcept { return FWgtWin; }
  void SetWgtWin(TFastFourierWgtWin window) noexcept { FWgtWin = window; }
  void SetWeightingWindow(TFastFourierWgtWin window) noexcept { SetWgtWin(window); }

  double TukeyAlpha() const noexcept { return FTukeyAlpha; }
  // Stores alpha clamped to 0..1 (a NaN stores 0).
  void SetTukAlpha(double alpha) noexcept;
  void SetTukeyAlpha(double alpha) noexcept { SetTukAlpha(alpha); }

  // ---- values and weights, positions 1..N ----
  double GetRealVal(int32_t p) const noexcept;
  double GetImagVal(int32_t p) const noexcept;
  void SetRealVal(int32_t p, double value) noexcept;
  void SetImagVal(int32_t p, double value) noexcept;
  double GetWgtVal(int32_t p) const noexcept;
  void SetWgtVal(int32_t p, double value) noexcept;  // leaves the cached extremes valid

  void Clear() noexcept;      // both parts of all values to 0
  void ClearReal() noexcept;  // only the real parts
  void ClearImag() noexcept;  // only the imaginary parts

  // ---- transforms ----
  // Multiplies every value by the window's weight of its position, then
  // DoFFT(+1). The weighted input is not kept.
  void Transform();
  // DoFFT(-1); no window.
  void InverseTransform();
  // The in-place transform: direction +1 computes X(k) = sum x(n) exp(+2 pi i k n / N)
  // without scaling, -1 the inverse (exponent -2 pi i k n / N) divided by N.
  // Other directions count by their sign: negative is the inverse, 0 the forward.
  void DoFFT(int32_t direction);

  // ---- spectra, lines 0..N div 2 ----
  double GetPowerSpec(int32_t k) const;
  double GetMagnitude(int32_t k) const;
  // Radians in -pi/2..pi/2 (arctan of im/re without quadrant correction);
  // +-pi/2 where the real part is 0; 0 for line 0.
  double GetPhase(int32_t k) const;
  double GetFSerCos(int32_t k) const;
  double GetFSerSin(int32_t k) const;
  // Root mean square over the lines first..last (each clamped to 0..N div 2,
  // the pair ordered).
  double RMS(int32_t first, int32_t last) const;
  // k / dt / N for lines 1..N div 2, else 0.
  double FreqOfLine(int32_t k, double dt) const;
  // The nearest line Round(N f dt) (halves to even) when it is within
  // 1..N div 2, else 0.
  int32_t LineOfFreq(double f, double dt) const;

  // ---- extremes, cached until the data change ----
  double GetMaxReal();
  double GetMaxImag();
  double GetMinReal();
  double GetMinImag();
  // Largest power over the lines 1 .. N div 2 - 1.
  double GetMaxPower();
  // Largest magnitude over the lines 1 .. N div 2.
  double GetMaxMagni();
  // Recomputes the six extremes; does not mark them valid.
  void CalcMaxValues();

 private:
  double Re(int32_t k) const noexcept { return FData[2 * static_cast<size_t>(k)]; }
  double Im(int32_t k) const noexcept { return FData[2 * static_cast<size_t>(k) + 1]; }
  // start + re(k)^2 + im(k)^2 (+ the same of the mirror element for k >= 1),
  // added from left to right.
  long double LinePower(int32_t k, long double start) const noexcept;
  // (re(k) + re(N-k))^2 + (im(k) - im(N-k))^2 for k >= 1.
  long double LineMagnitudeSqr(int32_t k) const noexcept;
  bool IsLine(int32_t k) const noexcept { return k >= 0 && k <= FNumData / 2; }
  void ApplyWindow();
  void Invalidate() noexcept { FMaxValid = false; }
  void EnsureMaxValues();

  int32_t FNumData = 0;
  TFastFourierWgtWin FWgtWin = fwRectangle;
  bool FMaxValid = false;
  double FMaxReal = 0.0;
  double FMaxImag = 0.0;
  double FMinReal = 0.0;
  double FMinImag = 0.0;
  double FMaxPower = 0.0;
  double FMaxMagni = 0.0;
  double FTukeyAlpha = 0.0;
  std::vector<double> FWeights;  // N weights of fwUserDef
  std::vector<double> FData;     // element k: real part at 2k, imaginary part at 2k + 1
};

}  // namespace orvo
