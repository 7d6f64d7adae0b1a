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
