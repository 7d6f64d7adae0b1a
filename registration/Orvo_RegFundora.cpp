/*
 * Gathers the class references of the base components in a local array and passes them on under
 * one page name; it creates no component and keeps no state.
 */
#include "registration/Orvo_RegFundora.h"

#include "base/Orvo_dstruct.h"
#include "base/Orvo_filesys.h"
#include "base/Orvo_htmlsupport.h"
#include "base/Orvo_orvocolors.h"
#include "base/Orvo_stringl.h"

extern "C" void Register() {
  using namespace orvo;
  // A class left out of this list is not registered by this function.
  const rtl::TComponentClass classes[] = {
      &TD2DArrayStack::StaticClass(),
      &TAssocArray::StaticClass(),
      &TBitFld::StaticClass(),
      &TByteMatrix::StaticClass(),
      &TColorArray::StaticClass(),
      &TFifo::StaticClass(),
      &TGrep::StaticClass(),
      &THtmlProducer::StaticClass(),
      &TRLEncoder::StaticClass(),
      &TStringAccu::StaticClass(),
      &TStringArray::StaticClass(),
      &TStringStack::StaticClass(),
      &TUnivSaveDialog::StaticClass(),
  };
  rtl::RegisterComponents("Orvo-Base", classes);
}
