/*
 * Implements the save dialog by handing each Execute to one process-wide hook and keeping the
 * error code of the last run in a second process-wide variable; no lock guards either of them.
 */
#include "platform/rtl_dialogs.h"

#include <utility>

namespace rtl {

RTL_IMPLEMENT_COMPONENT(TSaveDialog, TComponent)

namespace {
TSaveDialogHook& Hook() {
  static TSaveDialogHook hook;
  return hook;
}
uint32_t& LastError() {
  static uint32_t code = 0;
  return code;
}
}  // namespace

TSaveDialogHook SetSaveDialogHook(TSaveDialogHook NewHook) {
  return std::exchange(Hook(), std::move(NewHook));
}

uint32_t CommDlgExtendedError() noexcept { return LastError(); }

TSaveDialog::TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TSaveDialog::SetFilter(std::string_view Value) { FFilter.assign(Value); }
void TSaveDialog::SetFileName(std::string_view Value) { FFileName.assign(Value); }
void TSaveDialog::SetTitle(std::string_view Value) { FTitle.assign(Value); }
void TSaveDialog::SetInitialDir(std::string_view Value) { FInitialDir.assign(Value); }
void TSaveDialog::SetDefaultExt(std::string_view Value) { FDefaultExt.assign(Value); }

bool TSaveDialog::Execute() {
  LastError() = 0;
  if (!Hook()) return false;
  // A copy, so that a hook that replaces itself while it runs stays alive.
  const TSaveDialogHook hook = Hook();
  uint32_t code = 0;
  const bool chosen = hook(*this, code);
  // A hook that returns True clears the code even if it set one, so a non-zero code is only seen
  // together with a False result.
  LastError() = chosen ? 0 : code;
  return chosen;
}

}  // namespace rtl
