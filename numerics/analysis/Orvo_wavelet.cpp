// TWavelet1D: life cycle, filters, values and the one- and multi-level
// Daubechies transforms.
#include "numerics/analysis/Orvo_wavelet.h"

#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "numerics/analysis/Orvo_wavelet_filters_internal.h"

namespace orvo {

// Transforms a signal in place with a pair of mirrored filters. SetOrder derives both filters from
// one coefficient table, PartialWLT applies them to a single block through a scratch buffer, and
// DoWLT repeats that over leading blocks that halve going forward and double going back.
// SetNumData and SetOrder build their new vectors completely before replacing the old ones, so a
// failure leaves size, data and filters consistent.
RTL_IMPLEMENT_COMPONENT(TWavelet1D, rtl::TComponent)

namespace {

using Ext = long double;

constexpr std::string_view kBadLength = "data length must be power of 2";
constexpr std::string_view kBadOrder = "invalid order of Daubechies wavelet family";
constexpr std::string_view kNoMemoryOnHeap = "not enough memory on heap";

// A power of two has a single bit set, which n - 1 clears: 8 & 7 is 0, but 6 & 5 is 4. The test n
// >= 1 keeps out 0 and negative numbers.
bool IsPowerOfTwo(int32_t n) noexcept { return n >= 1 && (n & (n - 1)) == 0; }

// Runs make and turns its allocation failures into the component's own error, so callers get
// either the finished object or an EOrvoWaveletError.
template <class Make>
auto BuildOrRaise(const rtl::TComponent& self, Make&& make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoWaveletError>(self, kNoMemoryOnHeap);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoWaveletError>(self, kNoMemoryOnHeap);
  }
}

const long double* FilterTable(int32_t order) noexcept {
  switch (order) {
    case 1:
      return detail::kDaubechies1;
    case 2:
      return detail::kDaubechies2;
    // Order 3 is the default branch; SetOrder has already rejected orders outside 1 to 3.
    default:
      return detail::kDaubechies3;
  }
}

// The block position a tap at position k (k <= n - 1, possibly negative)
// reads, or -1 when zero padding leaves the tap out. n is a power of two, so
// AND (n - 1) is k modulo n, also for negative k.
int32_t MapTap(int32_t k, int32_t n, TWLSigExtMode mode) noexcept {
  if (k < 0) {
    if (mode == wseZeroPad) return -1;
    // Mirroring maps -1 to 0 and -2 to 1. The final AND still matters for blocks shorter than the
    // filter: with n = 2, position -4 mirrors to 3 and wraps to 1.
    if (mode == wseSymmetric) k = -k - 1;
  }
  return k & (n - 1);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

TWavelet1D::TWavelet1D(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  constexpr int32_t n = 256;
  FData = BuildOrRaise(*this, [] { return std::vector<long double>(n, 0.0L); });
  FNumData = n;
  // The filters start out empty, so this call is what makes the object ready to transform.
  SetOrder(2);
}

TWavelet1D::~TWavelet1D() = default;

// ---------------------------------------------------------------- properties

void TWavelet1D::SetNumData(int32_t n) {
  if (!IsPowerOfTwo(n) || n > MaxSize) RaiseComponentError<EOrvoWaveletError>(*this, kBadLength);
  std::vector<long double> data =
      BuildOrRaise(*this, [&] { return std::vector<long double>(static_cast<size_t>(n), 0.0L); });
  FData = std::move(data);
  FNumData = n;
}

void TWavelet1D::SetOrder(int32_t k) {
  if (k < 1 || k > 3) RaiseComponentError<EOrvoWaveletError>(*this, kBadOrder);
  const size_t taps = 2 * static_cast<size_t>(k);
  const long double* table = FilterTable(k);
  std::vector<long double> h(table, table + taps);
  // For order 1 the rule gives g = (h[1], -h[0]): the low-pass taps reversed with alternating
  // signs, which makes the two filters orthogonal.
  std::vector<long double> g(taps);
  // The quadrature mirror: g[2K-1-m] = (-1)^(m+1) h[m].
  for (size_t m = 0; m < taps; ++m) g[taps - 1 - m] = (m % 2 == 0) ? -h[m] : h[m];
  FH = std::move(h);
  FG = std::move(g);
  FOrder = k;
}

// ---------------------------------------------------------------- values

double TWavelet1D::GetDataVal(int32_t p) const noexcept {
  if (p < 1 || p > FNumData) return 0.0;
  return static_cast<double>(FData[static_cast<size_t>(p - 1)]);
}

void TWavelet1D::SetDataVal(int32_t p, double value) noexcept {
  if (p >= 1 && p <= FNumData) FData[static_cast<size_t>(p - 1)] = value;
}

void TWavelet1D::Clear() noexcept {
  for (long double& v : FData) v = 0.0L;
}

// ---------------------------------------------------------------- transforms

void TWavelet1D::PartialWLT(int32_t length, int32_t start, bool Inverse) {
  const int32_t n = length;
  // Comparing start with FNumData - n avoids the sum start + n, which could overflow.
  if (n < 2 || !IsPowerOfTwo(n) || start < 0 || start > FNumData - n) return;
  const int32_t K = FOrder;
  const int32_t L = 2 * K;
  const int32_t half = n / 2;
  long double* x = FData.data() + start;
  // Every input value feeds several outputs, so results gather in w and x is overwritten only at
  // the end.
  std::vector<long double> w(static_cast<size_t>(n), 0.0L);
  for (int32_t m = 0; m < half; ++m) {
    for (int32_t t = 0; t < L; ++t) {
      // The taps end at the pair 2m, 2m + 1 and reach back 2(K - 1) positions. For order 2 and m =
      // 0 they read -2 to 1; the highest position is n - 1, so extension is needed at the start
      // only.
      const int32_t e = MapTap(2 * m + t - 2 * (K - 1), n, FSigExt);
      if (e < 0) continue;
      const Ext ht = FH[static_cast<size_t>(t)];
      const Ext gt = FG[static_cast<size_t>(t)];
      // Forward gathers tap positions into one approximation and one detail value; the inverse
      // spreads those two back over the same positions, which is the transposed matrix. With n =
      // 8, m = 1 uses the slots 1 and 5.
      if (!Inverse) {
        w[static_cast<size_t>(m)] += ht * x[e];
        w[static_cast<size_t>(half + m)] += gt * x[e];
      } else {
        w[static_cast<size_t>(e)] += ht * x[m];
        w[static_cast<size_t>(e)] += gt * x[half + m];
      }
    }
  }
  for (int32_t i = 0; i < n; ++i) x[i] = w[static_cast<size_t>(i)];
}

void TWavelet1D::DoWLT(int32_t levels, bool Inverse) {
  if (levels < 1) levels = 1;
  if (FNumData < 2) return;
  int32_t done = 0;
  if (!Inverse) {
    // Each level works on the approximation half left by the one before: with 8 values the blocks
    // are 8, 4 and 2.
    for (int32_t n = FNumData; n >= 2 && done < levels; n /= 2, ++done) PartialWLT(n, 0, false);
  } else {
    // The inverse takes the blocks in the opposite order, 2, 4, 8, because each level needs its
    // approximation half restored first.
    for (int32_t n = 2; n <= FNumData && done < levels; n *= 2, ++done) PartialWLT(n, 0, true);
  }
}

}  // namespace orvo
