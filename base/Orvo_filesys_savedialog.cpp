// TUnivSaveDialog: the save-as flow.
#include <memory>
#include <string>

#include "base/Orvo_filesys.h"
#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_dialogs.h"
#include "platform/rtl_files.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

// Runs the save-as conversation in a loop until a file name is accepted or the user cancels.
// Execute takes a name from the standard dialog or from the OnFileSelect handler, then puts it
// through the forbidden-directory, existence and overwrite checks; a refusal at one of them starts
// a new pass. The name and the filter index live in fields, so a later pass starts from the last
// choice. No file is written here: True only means that the name in FFileName was accepted.
RTL_IMPLEMENT_COMPONENT(TUnivSaveDialog, rtl::TComponent)

TUnivSaveDialog::TUnivSaveDialog(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TUnivSaveDialog::SetParameters(std::string_view Value) { FParameters.assign(Value); }
void TUnivSaveDialog::SetFileName(std::string_view Value) { FFileName.assign(Value); }
void TUnivSaveDialog::SetForbiddenDir(std::string_view Value) { FForbiddenDir.assign(Value); }

bool TUnivSaveDialog::IsForbiddenDir(std::string_view Path) const {
  // An unset FForbiddenDir must be caught here, because every path starts with the empty string
  // and would count as forbidden.
  if (Path.empty() || FForbiddenDir.empty()) return false;
  return rtl::LowerCase(Path).starts_with(rtl::LowerCase(FForbiddenDir));
}

std::string TUnivSaveDialog::ExtractParamAsString(std::string_view Key) const {
  return ScanForXMLAttrib(FParameters, Key);
}

int32_t TUnivSaveDialog::ExtractParamAsInt(std::string_view Key) const {
  const std::string value = ExtractParamAsString(Key);
  // An empty value counts as missing, so a numeric parameter never falls back to a silent default.
  if (value.empty())
    RaiseComponentError<EOrvoFileSysError>(*this,
                                           std::string(Key) + " is not specified in property Parameters");
  int32_t pos = 1;
  return ScanIntAt(value, pos);
}

double TUnivSaveDialog::ExtractParamAsDouble(std::string_view Key) const {
  const std::string value = ExtractParamAsString(Key);
  if (value.empty())
    RaiseComponentError<EOrvoFileSysError>(*this,
                                           std::string(Key) + " is not specified in property Parameters");
  int32_t pos = 1;
  return ScanFloatAt(value, true, dsBoth, pos);
}

bool TUnivSaveDialog::Execute() {
  for (;;) {
    // 1. Selection.
    rtl::TModalResult reply = rtl::mrCancel;
    if (FUseStandardDialog) {
      // Each pass has a dialog of its own; none is kept between calls.
      const auto dialog = std::make_unique<rtl::TSaveDialog>(nullptr);
      dialog->SetFilter(ExtractParamAsString("filter"));
      dialog->SetTitle(ExtractParamAsString("caption"));
      dialog->SetInitialDir(ExtractParamAsString("initialdir"));
      const std::string ext = ExtractParamAsString("ext");
      dialog->SetFilterIndex(FFilterIndex);
      dialog->SetFileName(FFileName);
      if (dialog->Execute()) {
        reply = rtl::mrOK;
      } else {
        // Execute returns False for a failure as well as for a cancel; only a nonzero code marks a
        // failure.
        const uint32_t code = rtl::CommDlgExtendedError();
        if (code != 0)
          RaiseComponentError<EOrvoFileSysError>(
              *this, "Error in standard dialog (errnum = $" + Hex(static_cast<int32_t>(code), 4) + ").");
      }
      FFileName = dialog->FileName();
      FFilterIndex = dialog->FilterIndex();
      // The extension is forced before the checks below, so they test the name that the caller
      // will get.
      if (!ext.empty()) FFileName = StripExtension(FFileName) + "." + ext;
    } else {
      if (!OnFileSelect) RaiseComponentError<EOrvoFileSysError>(*this, "File select dialog is not assigned");
      OnFileSelect(this, FParameters, reply, FFileName);
    }

    // 2. Cancelled.
    if (reply != rtl::mrOK) return false;

    // 3. Forbidden directory.
    const std::string dir = rtl::ExtractFilePath(FFileName);
    if (IsForbiddenDir(dir)) {
      // Without a handler the preset mrYes lets the directory pass. mrCancel ends the whole call,
      // and any other reply goes back to the selection.
      rtl::TModalResult dirReply = rtl::mrYes;
      if (OnForbiddenDir) OnForbiddenDir(this, dir, dirReply);
      if (dirReply == rtl::mrCancel) return false;
      if (dirReply != rtl::mrYes) continue;
    }

    // 4. Existence.
    bool exists = false;
    // With custom selection and no OnFileCheck handler, exists stays False and the name is
    // accepted without an overwrite question.
    if (FUseStandardDialog)
      exists = rtl::FileExists(FFileName);
    else if (OnFileCheck)
      OnFileCheck(this, FFileName, exists);

    // 5. Overwrite.
    if (!exists) return true;
    if (!OnOverwrite) RaiseComponentError<EOrvoFileSysError>(*this, "Overwrite dialog is not assigned");
    rtl::TModalResult overwrite = rtl::mrNo;
    OnOverwrite(this, FFileName, overwrite);
    if (overwrite == rtl::mrYes) return true;
    if (overwrite == rtl::mrCancel) return false;
    // mrNo, also the preset reply, falls through to the next pass.
    if (overwrite != rtl::mrNo)
      RaiseComponentError<EOrvoFileSysError>(*this, "Invalid reply argument from overwrite dialog");
  }
}

}  // namespace orvo
