// Compensated summation component.
#include "numerics/elementary/Orvo_math1.h"

namespace orvo {

RTL_IMPLEMENT_COMPONENT(TKahanSum, rtl::TComponent)

TKahanSum::TKahanSum(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) { Reset(); }

TKahanSum::~TKahanSum() = default;

void TKahanSum::Reset() {
  FSum = 0.0;
  FCompensation = 0.0;
}

void TKahanSum::Add(double Value) {
  // Every intermediate is a double; no extended temporaries.
  const double y = Value - FCompensation;
  const double t = FSum + y;
  FCompensation = (t - FSum) - y;
  FSum = t;
}

}  // namespace orvo
