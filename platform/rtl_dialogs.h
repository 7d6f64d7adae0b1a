// Run-time library stand-in: modal reply codes and the standard save dialog.
//
// This platform has no window system: TSaveDialog shows no window. Its
// Execute hands the dialog to the process-wide save-dialog hook, which plays
// the user's part (an application with a user interface of its own asks its
// user there; tests answer directly). Without a hook Execute behaves as if
// the user had cancelled at once: it returns False and leaves
// CommDlgExtendedError at 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl_classes.h"

namespace rtl {

// Reply of a modal dialog.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOK = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

class TSaveDialog;

// Plays the user of a save dialog: reads the dialog's settings, may change
// FileName and FilterIndex, and returns True for a chosen file, False for a
// cancel. Setting ErrorCode (0 on entry) to a non-zero value reports that the
// dialog failed; CommDlgExtendedError then returns it.
using TSaveDialogHook = std::function<bool(TSaveDialog& Dialog, uint32_t& ErrorCode)>;

// Installs the hook and returns the one it replaces; an empty hook removes it.
TSaveDialogHook SetSaveDialogHook(TSaveDialogHook Hook);
// The error code of the last Execute of a dialog: 0 after a choice or a
// plain cancel, the hook's code after a failure.
uint32_t CommDlgExtendedError() noexcept;

class TSaveDialog : public TComponent {
  RTL_DECLARE_CLASS(TSaveDialog)
 public:
  explicit TSaveDialog(TComponent* AOwner);

  // Pairs of description and mask separated by "|" ("Text|*.txt|All|*.*").
  const std::string& Filter() const noexcept { return FFilter; }
  void SetFilter(std::string_view Value);
  // 1-based index of the filter pair in use.
  int32_t FilterIndex() const noexcept { return FFilterIndex; }
  void SetFilterIndex(int32_t Value) noexcept { FFilterIndex = Value; }
  const std::string& FileName() const noexcept { return FFileName; }
  void SetFileName(std::string_view Value);
  const std::string& Title() const noexcept { return FTitle; }
  void SetTitle(std::string_view Value);
  const std::string& InitialDir() const noexcept { return FInitialDir; }
  void SetInitialDir(std::string_view Value);
  // Extension that the dialog appends to a name typed without one.
  const std::string& DefaultExt() const noexcept { return FDefaultExt; }
  void SetDefaultExt(std::string_view Value);

  // True when the user chose a file (FileName then holds it).
  bool Execute();

 private:
  std::string FFilter;
  int32_t FFilterIndex = 1;
  std::string FFileName;
  std::string FTitle;
  std::string FInitialDir;
  std::string FDefaultExt;
};

}  // namespace rtl
