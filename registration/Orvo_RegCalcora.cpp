/*
 * Hands the class references of the numerics components to the design-time library in a single
 * call, which files them under one palette page. No component is created here and no state is
 * kept.
 */
#include "registration/Orvo_RegCalcora.h"

#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/Orvo_fourier.h"
#include "numerics/analysis/Orvo_kohonen.h"
#include "numerics/analysis/Orvo_math2.h"
#include "numerics/analysis/Orvo_membl.h"
#include "numerics/analysis/Orvo_sline.h"
#include "numerics/analysis/Orvo_statis.h"
#include "numerics/analysis/Orvo_wavelet.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

extern "C" void Register() {
  using namespace orvo;
  // StaticClass returns a reference and TComponentClass takes its address, so a class is added
  // with one more line at its palette position.
  const rtl::TComponentClass classes[] = {
      &TCFEvaluator::StaticClass(),
      &TCrossValidator::StaticClass(),
      &TCurveFit::StaticClass(),
      &TDataTable::StaticClass(),
      &TFastFourier::StaticClass(),
      &TIntMatrix::StaticClass(),
      &TIntVector::StaticClass(),
      &TKohonen::StaticClass(),
      &TMat3D::StaticClass(),
      &TMat4D::StaticClass(),
      &TMatrix::StaticClass(),
      &TMemBasedLearner::StaticClass(),
      &TRandGen::StaticClass(),
      &TSLine::StaticClass(),
      &TVector::StaticClass(),
      &TWavelet1D::StaticClass(),
  };
  rtl::RegisterComponents("Orvo-Math", classes);
}
