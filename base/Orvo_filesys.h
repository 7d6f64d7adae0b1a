// File-system and text-file routines of the base library, and the header
// reader of the ASC text table.
//
// Paths on this platform are POSIX paths ("/" separates, names are
// case-sensitive); the text-only path routines also take "\" and drive
// prefixes ("C:\x") as they come. Name masks use "*" and "?" and match
// without regard to ASCII case. The file system root "/" is the one drive,
// C: (drive number 2). The routines that walk trees never descend into
// symbolic links, and those that delete or move act on a link itself, never
// on what it points to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_stringlist.h"
#include "platform/rtl_streams.h"
#include "platform/rtl_textfile.h"

namespace orvo {

class EOrvoFileSysError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// Name of the file that the writability probes create and delete again.
inline constexpr std::string_view ProbeFileName = "$%$QX%$.$$$";

// Feedback of a file copy: bytes done, bytes in total.
using TFileCopyFeedback = void (*)(int64_t Done, int64_t Total);
// Feedback of a tree copy: bytes done and in total of the current file, its
// destination name, and the number of files started so far.
using TTreeCopyFeedback = void (*)(int64_t Done, int64_t Total, const std::string& DestFile, int32_t FileCount);
// Feedback of file listing and counting: the directory being listed and the
// number of files found so far.
using TFileScanFeedback = void (*)(const std::string& Path, int32_t Found);
// Feedback of line counting: Sender (always nil), lines read so far, 0.
using TLineCountFeedback = void (*)(rtl::TObject* Sender, double Lines, double Zero);

// ===================================================================== paths
// (Orvo_filesys_paths.cpp; text only unless said otherwise)

// The path without the extension of its file name (from the last point of
// the file-name part on); unchanged when the file name has no point.
std::string StripExtension(std::string_view Path);
// The file-name part: the text behind the last "/" or "\" (or a drive "X:").
std::string StripPath(std::string_view Path);
// The path cut behind the last "\" or "/" before its end (one trailing
// separator ignored); "" without such a separator ("C:\" gives "").
std::string ParentDir(std::string_view Path);
// The rest of the longer path behind the shorter one when the shorter is a
// prefix of the longer (ASCII case ignored); "" otherwise.
std::string PathDiff(std::string_view Path1, std::string_view Path2);
// A drive root such as "c:\" (blanks around ignored), or "/".
bool IsRootDir(std::string_view Path);
// Replaces directory names by ".." from the left while the path is not
// shorter than MaxLength; the first component and the file name stay.
std::string AbridgeFilePath(std::string_view Path, int32_t MaxLength);
// Drive number (0 = A) of a path whose second character is ":"; -1 otherwise.
int32_t ExtractDrive(std::string_view Path);
// Every character is one of the DOS 8.3 path characters (True for "").
bool IsFN83CompliantPath(std::string_view Path);
// 8.3 characters and no name part longer than 8 characters before its "\" or
// "." (the final part up to 9).
bool IsDOS83Path(std::string_view Path);
// Every one of * / : < > ? \ | becomes Replacement; "." and ".." become one
// and two Replacement characters.
std::string ReplaceInvalidFileNameChars(std::string_view Name, char Replacement);
// None of / < > ? \ | * : occurs and the name is neither "." nor "..".
bool IsValidFileName(std::string_view Name);
// The absolute path with every component in the spelling it has on disk
// (components are looked up without regard to ASCII case). From the first
// component that cannot be found on, the rest is kept as given.
std::string DOSToWinPath(std::string_view Path);

// ===================================================================== drives, directories, system places
// (Orvo_filesys_disk.cpp)

// Clears List and adds "X:" for every present drive, in drive order.
void BuildDriveList(rtl::TStringList& List);
// Windows drive-type code of the drive's root (1 no such drive, 3 fixed, 4
// remote, 5 optical, 6 RAM disk); 0 for a drive number outside 0..25.
int32_t GetDiskDriveType(int32_t Drive);
// Free bytes of the drive for the caller; -1 when that cannot be found out.
int64_t DiskFreeExtended(int32_t Drive);
// True when the probe file cannot be created and deleted again in the drive's root.
bool DiskIsReadOnly(int32_t Drive);
// The path is an existing directory (False for "").
bool DirExists(std::string_view Path);
// No entry in the directory (also True when it cannot be listed).
bool DirEmpty(std::string_view Path);
// True when the probe file cannot be created in the directory; otherwise it
// is deleted again. "" counts as not writable without any probe, and a file
// of the probe's name that is there already is left alone (the answer then
// comes from the directory's permissions).
bool DirIsReadOnly(std::string_view Path);
std::string GetSystemDir();   // "/usr/lib"
std::string GetWindowsDir();  // "/"
// The temporary directory without a trailing separator; "" when there is none.
std::string GetTempDir();
// Value of the environment variable whose name equals Name without regard to
// ASCII case (the last such entry); "" when there is none.
std::string GetEnviroVar(std::string_view Name);

// ===================================================================== files and trees
// (Orvo_filesys_copy.cpp, Orvo_filesys_tree.cpp)

// Size of the first entry matching the expanded name (a mask); -1 when none.
int64_t GetFileSize(std::string_view FileName);
// Copies a file in blocks of 8192 bytes with feedback. A destination that is
// a directory receives the file under the source's name. Status: 0 copied (or
// nothing to do, or aborted), -1 source not opened, -2 destination not
// created, -3 write failed, -4 read failed. A source that cannot be opened at
// all raises rtl::EInOutError. Source and destination naming the same file
// (by any spelling) copies nothing.
int32_t FileCopyFeedBk(std::string_view Source, std::string_view Dest, bool CopyAttributes,
                       TFileCopyFeedback Feedback);
// Copies the source tree into the destination directory (created with every
// missing level). Nothing happens when both name the same directory or the
// destination lies inside the source.
void CopyFileTree(std::string_view SourceDir, std::string_view DestDir, bool CopyAttributes,
                  TTreeCopyFeedback Feedback);
// Stops the running file or tree copy; the next copy clears the request.
void AbortAnyFileCopying();
// Deletes a directory tree; "" when everything was deleted, otherwise the path
// of the first file or directory that was not. "" deletes nothing; a root
// directory or a directory given as a symbolic link is refused (its path is
// the result).
std::string DelDirTree(std::string_view Dir);
// Deletes the files matching the mask (not directories, not names beginning
// with "."); the number deleted.
int32_t DeleteFiles(std::string_view FileMask);
// Moves the files matching the mask to the user's trash; the number moved.
int32_t MoveToRecycleBin(std::string_view FileMask);
// The first file of that name in the tree below its path, depth first; "".
std::string FileDetect(std::string_view FileName);
// Adds path + name of every file matching the mask (recursively on request) to List.
void ScanFilesToStrList(std::string_view FileMask, bool Recursive, rtl::TStringList* List,
                        TFileScanFeedback Feedback);
int32_t CountFiles(std::string_view FileMask, bool Recursive, TFileScanFeedback Feedback);
// Renames the matching files and directories (recursively through plain
// directories) to upper or lower case names (ASCII letters). A rename that
// fails, or that would replace another entry, raises rtl::EInOutError.
void SetAllFilenameCase(std::string_view FileMask, bool Upper);

// A pronounceable password of Length (clamped to 4..14) characters: letters
// and two digits; drawn from the run-time generator.
std::string InventPassword(int32_t Length);
std::string InventPassword(int32_t Length, bool MixedCase, bool SpecialChars);

// ===================================================================== text files
// (Orvo_filesys_text.cpp) Written lines end in CR LF; a read line ends at CR,
// an LF directly after it belonging to the line end. I/O failures raise
// rtl::EInOutError.

enum TTextfileType : uint8_t {
  tftUnicode_le,
  tftUnicode_be,
  tftUnicode4_le,
  tftUnicode4_be,
  tftRTF,
  tftUTF8,
  tftUnknown
};

// Appends the line (the file must exist).
void AppendToTextFile(std::string_view FileName, std::string_view Line);
void AppendToTextFile(std::string_view FileName, const rtl::TStringList& Lines);
// Creates or empties the file and writes one empty line.
void ClearTextFile(std::string_view FileName);
// Copies every line whose 1-based number is not in SkipLines; always 0.
// Source and destination may be the same file.
int32_t FilterCopyTextFile(std::string_view Source, std::string_view Dest, const TIntArray& SkipLines);
// The text between StartMark and EndMark (case ignored), each line followed by
// CR LF; "" when the file does not exist.
std::string ReadStringFromTextFile(std::string_view FileName, std::string_view StartMark,
                                   std::string_view EndMark);
// The last N lines in file order (fewer lines: empty strings first); Count
// gets the number of lines. The open file is rewound. N below 1 gives an
// empty array and Count 0 without reading.
TStrArray ReadLastNLinesOfTextFile(rtl::TextFile& F, int32_t N, int32_t& Count);
TStrArray ReadLastNLinesOfTextFile(std::string_view FileName, int32_t N, int32_t& Count);
// Number of lines; feedback after every 1000th line. The open file is rewound.
int32_t CountLinesInTextFile(rtl::TextFile& F, TLineCountFeedback Feedback);
int32_t CountLinesInTextFile(std::string_view FileName, TLineCountFeedback Feedback);
// Characters before and including the first occurrence of S (line ends not
// counted) when that is at most MaxPos; 0 otherwise.
int32_t DetectStringInFile(std::string_view FileName, std::string_view S, bool IgnoreCase, int32_t MaxPos);
// Position of S in the first line that holds it (0 when none); Line gets that line.
int32_t FindFirstMatchInTextFile(std::string_view FileName, std::string_view S, bool IgnoreCase,
                                 std::string& Line);
// Copies the file, giving every CR that is not followed by LF its LF.
// Source and destination may be the same file.
void EnsureCRLFInFile(std::string_view Source, std::string_view Dest);
// The encoding that the first bytes announce.
TTextfileType CheckTextFileType(std::string_view FileName);
// The next word: characters above code 32, after skipping those up to 32.
std::string ReadNextWordInTextFile(rtl::TextFile& F);
// Text inserted before the first point of the file-name part, or appended.
std::string InsertBeforeFileExt(std::string_view FileName, std::string_view Text);
// FileName with "." and Ext appended when it has no extension and Ext is not empty.
std::string EnsureDefaultFileExt(std::string_view FileName, std::string_view Ext);

// ===================================================================== ASC table header
// (Orvo_filesys_asc.cpp)
// Reads the four header lines of an ASC table. Status: 0 success, -1 column
// count missing, unreadable or below 1, -2 the same for the row count, -3 a
// flag word that is neither TRUE nor FALSE, -4 the comment line holds an LF.
// The file form raises rtl::EInOutError when the file cannot be read; the
// stream form reads from the stream's position and leaves it after line 4.
int32_t ReadHeaderOfASC(std::string_view FileName, std::string& Comment, int32_t& NrColumns, int32_t& NrRows,
                        bool& RowAttributes, bool& ColumnNames, bool& RowNames, bool& NominalVariables);
int32_t ReadHeaderOfASC(rtl::TStream& Stream, std::string& Comment, int32_t& NrColumns, int32_t& NrRows,
                        bool& RowAttributes, bool& ColumnNames, bool& RowNames, bool& NominalVariables);

}  // namespace orvo

// ===================================================================== registry, associations, save-as dialog
// Registry routines and program associations (Orvo_filesys_registry.cpp) and
// TUnivSaveDialog (Orvo_filesys_savedialog.cpp).

#include <functional>

#include "platform/rtl_classes.h"
#include "platform/rtl_dialogs.h"
#include "platform/rtl_registry.h"

namespace orvo {

// ---- registry routines and program associations
// (Orvo_filesys_registry.cpp)
// One-call routines over the registry store (platform/rtl_registry.h: on
// this platform a key/value store of the library's platform layer, not a
// system registry). Each call works on its own TRegistry object, so no
// registry state survives it. RootKey is one of the predefined keys
// (rtl::HKEY_CURRENT_USER, ...); 0 keeps the default, HKEY_CURRENT_USER. The
// empty value name stands for a key's default value. Reading routines report
// a missing key or value through their result; a damaged store file raises
// rtl::ERegistryException in every routine.

// Strings and expandable strings as stored (not expanded), integers as their
// decimal text, binary values and unknown types as "ERROR (unknown type)";
// "" when the key cannot be opened for reading or holds no such value.
std::string GetRegValue(uint32_t RootKey, std::string_view Key, std::string_view ValueName);
// The text of GetRegValue scanned with ScanIntAt from position 1 (0 when it
// is not a number).
int32_t GetRegValueAsInt(uint32_t RootKey, std::string_view Key, std::string_view ValueName);
// The text scanned with ScanFloatAt from position 1, exponent allowed, "." or
// "," as decimal separator.
double GetRegValueAsDouble(uint32_t RootKey, std::string_view Key, std::string_view ValueName);
// True exactly when the text, lower-cased, is "true".
bool GetRegValueAsBoolean(uint32_t RootKey, std::string_view Key, std::string_view ValueName);
// Opens the key, creating it with every missing level, and writes Value as a
// string. Raises rtl::ERegistryException when the key can be neither opened
// nor created or the value cannot be written.
void SetRegValue(uint32_t RootKey, std::string_view Key, std::string_view ValueName, std::string_view Value);
bool RegKeyExists(uint32_t RootKey, std::string_view Key);
// The key can be opened for reading and holds the value.
bool RegValueExists(uint32_t RootKey, std::string_view Key, std::string_view ValueName);
// Clear List, fill it with the names of the key's subkeys (sorted) / values
// when the key can be opened for reading, and return its count.
int32_t GetAllRegSubkeys(uint32_t RootKey, std::string_view Key, rtl::TStringList& List);
int32_t GetAllRegValueNames(uint32_t RootKey, std::string_view Key, rtl::TStringList& List);
// Deletes the key with its subkeys and values; False when it was not deleted.
bool DeleteRegKey(uint32_t RootKey, std::string_view Key);
// The key could be opened (it is never created) and the value was deleted.
bool DeleteRegValue(uint32_t RootKey, std::string_view Key, std::string_view ValueName);
// The command line registered below HKEY_CLASSES_ROOT for opening files of
// the extension Ext (given without its point): the default value of
// ".<Ext>\shell\open\command", else of "<type>\shell\open\command" where
// <type> is the default value of ".<Ext>"; "" when none is registered, and
// for an empty Ext or one that holds a "\" (no extension does). Only the
// text is returned: the library never starts a program. Applications
// register an association with SetRegValue(rtl::HKEY_CLASSES_ROOT, ...).
std::string GetProgAssoc(std::string_view Ext);

// ---- save-as dialog
// (Orvo_filesys_savedialog.cpp)

using TOnFileSelectEvent = std::function<void(rtl::TObject* Sender, const std::string& Parameters,
                                              rtl::TModalResult& UserAction, std::string& SelectedFileName)>;
using TOnFileCheckEvent = std::function<void(rtl::TObject* Sender, const std::string& FileName, bool& FileDoesExist)>;
using TOnOverwriteEvent =
    std::function<void(rtl::TObject* Sender, const std::string& FileName, rtl::TModalResult& OverwriteReply)>;
using TOnForbiddenDirEvent =
    std::function<void(rtl::TObject* Sender, const std::string& Path, rtl::TModalResult& ForbiddenDirReply)>;

// A complete save-as flow: a file name is chosen through the standard save
// dialog (rtl::TSaveDialog; on this platform it shows no window and answers
// through rtl::SetSaveDialogHook) or through OnFileSelect, a forbidden
// directory is refused or confirmed through OnForbiddenDir, and an existing
// file is confirmed through OnOverwrite; the choice repeats until a name is
// accepted or the user cancels.
//
// Parameters is an attribute text (name=value pairs, values bare or in double
// quotes, names without regard to case) whose keys "filter", "caption" and
// "initialdir" set up the standard dialog and whose key "ext" forces that
// extension onto the chosen name; applications may keep keys of their own.
class TUnivSaveDialog : public rtl::TComponent {
  RTL_DECLARE_CLASS(TUnivSaveDialog)
 public:
  explicit TUnivSaveDialog(rtl::TComponent* AOwner);

  const std::string& Parameters() const noexcept { return FParameters; }
  void SetParameters(std::string_view Value);
  // The proposed name on entry to Execute, the chosen one afterwards.
  const std::string& FileName() const noexcept { return FFileName; }
  void SetFileName(std::string_view Value);
  // The standard dialog's filter index, given to it and taken back (default 1).
  int32_t FilterIndex() const noexcept { return FFilterIndex; }
  void SetFilterIndex(int32_t Value) noexcept { FFilterIndex = Value; }
  // Directory prefix in which files may not be saved; "" forbids nothing.
  const std::string& ForbiddenDir() const noexcept { return FForbiddenDir; }
  void SetForbiddenDir(std::string_view Value);
  // True (default): the standard dialog chooses; False: OnFileSelect does.
  bool UseStandardDialog() const noexcept { return FUseStandardDialog; }
  void SetUseStandardDialog(bool Value) noexcept { FUseStandardDialog = Value; }

  // True when a file name has been accepted (it is in FileName), False when
  // the user cancelled.
  bool Execute();
  // Path is not empty and begins with ForbiddenDir, both lower-cased (ASCII);
  // False whenever ForbiddenDir is empty.
  bool IsForbiddenDir(std::string_view Path) const;
  // The key's value in Parameters; "" when absent.
  std::string ExtractParamAsString(std::string_view Key) const;
  // The value scanned with ScanIntAt / ScanFloatAt (exponent allowed, "." or
  // ","); an absent or empty value raises EOrvoFileSysError.
  int32_t ExtractParamAsInt(std::string_view Key) const;
  double ExtractParamAsDouble(std::string_view Key) const;

  TOnFileSelectEvent OnFileSelect;
  TOnFileCheckEvent OnFileCheck;
  TOnOverwriteEvent OnOverwrite;
  TOnForbiddenDirEvent OnForbiddenDir;

 private:
  std::string FParameters;
  std::string FFileName;
  int32_t FFilterIndex = 1;
  std::string FForbiddenDir;
  bool FUseStandardDialog = true;
};

}  // namespace orvo
