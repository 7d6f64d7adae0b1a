// Run-time library stand-in: the file system as the library sees it.
//
// This platform is POSIX: paths are separated by "/" (a "\" is accepted as a
// separator where paths are taken apart), names are case-sensitive on disk,
// and there are no drive letters. The Windows notions map as follows:
// - attributes: read-only = the owner may not write; hidden = the name starts
//   with "."; faSymLink marks a symbolic link (with the attributes of its
//   target besides); system, volume and archive bits are never set;
// - name masks use "*" and "?" and match names without regard to ASCII case
//   ("*.*" matches every name); listings never contain "." and ".." and come
//   sorted by name;
// - drives: the file system root "/" is the one drive, C: (number 2);
// - the recycle bin is the user's trash of the freedesktop.org layout.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

inline constexpr char PathDelim = '/';

inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faVolumeID = 0x08;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;
inline constexpr int32_t faSymLink = 0x400;

struct TSearchRec {
  std::string Name;
  int32_t Attr = 0;
  int64_t Size = 0;
};

// ---- paths (text only) ----
bool IsPathDelimiter(char C) noexcept;  // "/" or "\"
// The name after the last separator (or after a drive "X:" at the start).
std::string ExtractFileName(std::string_view Path);
// Everything up to and including the last separator (or the drive "X:").
std::string ExtractFilePath(std::string_view Path);
// The extension of the file-name part from its last point on ("" without one).
std::string ExtractFileExt(std::string_view Path);
// Path with "/" appended when it does not end in a separator ("" stays "").
std::string IncludeTrailingPathDelimiter(std::string_view Path);
// The absolute form of Path with "." and ".." resolved as text (no links followed).
std::string ExpandFileName(std::string_view Path);
// True for a path that names the file system root ("/", "//", "/..", ...).
bool IsRootPath(std::string_view Path);

// ---- entries ----
// True when Name matches Mask ("*" any run, "?" any one character, ASCII case ignored).
bool MatchesMask(std::string_view Name, std::string_view Mask);
// The entries of the directory part of Mask whose names match its name part.
// Empty when the directory cannot be read.
std::vector<TSearchRec> FindFiles(std::string_view Mask);
// The attributes of an entry; -1 when there is none.
int32_t FileGetAttr(std::string_view Name);
bool FileExists(std::string_view Name);       // an entry that is not a directory
bool DirectoryExists(std::string_view Name);  // a directory (links followed)
bool IsSymLink(std::string_view Name);
// Two names of one and the same file (links followed).
bool SameFile(std::string_view A, std::string_view B);
// Removes a file (a link is removed itself, never its target). A directory or
// a read-only file is refused, as on the library's home platform.
bool DeleteFile(std::string_view Name);
bool RemoveDir(std::string_view Name);  // an empty directory
bool CreateDir(std::string_view Name);
// Creates Dir with every missing level; True when it exists afterwards.
bool ForceDirectories(std::string_view Dir);
// Renames an entry; never replaces another existing entry. The error code
// (Windows numbering: 2 not found, 5 access denied, 183 already exists) is
// returned, 0 on success.
int32_t RenameEntry(std::string_view OldName, std::string_view NewName);
// Gives Dest the modification time of Source; with CopyMode also Source's
// permission bits, made writable for the owner.
bool CopyFileTimeAndMode(std::string_view Source, std::string_view Dest, bool CopyMode);
// The size of a file, opened read-only; raises EInOutError when it cannot be opened.
int64_t FileSizeOf(std::string_view Name);
// Moves an entry to the user's trash; False when it cannot be moved there.
bool MoveToTrash(std::string_view Name);

// A file of bytes for block copies. Open/Create return False on failure.
class TBlockFile {
 public:
  TBlockFile() = default;
  ~TBlockFile() { Close(); }
  TBlockFile(const TBlockFile&) = delete;
  TBlockFile& operator=(const TBlockFile&) = delete;
  bool OpenRead(std::string_view Name);
  bool Create(std::string_view Name);  // creates or truncates
  // Bytes read (0 at the end), -1 on a read error.
  int64_t Read(void* Buffer, int64_t Count);
  bool Write(const void* Buffer, int64_t Count);
  bool Close() noexcept;  // False when the close failed
  bool IsOpen() const noexcept { return FFd >= 0; }

 private:
  int FFd = -1;
};

// ---- drives and system places ----
// Bit n set for each present drive n (0 = A).
uint32_t GetLogicalDrives();
// The root of drive n ("" for a drive that is not present).
std::string DriveRoot(int32_t Drive);
// Windows drive-type code of a root: 1 no such root, 2 removable, 3 fixed,
// 4 remote, 5 optical, 6 RAM disk.
int32_t DriveType(std::string_view Root);
// Bytes free for the caller on the file system of Path; -1 when unknown.
int64_t DiskFree(std::string_view Path);
std::string SystemDirectory();   // the shared system libraries: "/usr/lib"
std::string WindowsDirectory();  // the operating system's own directory: "/"
// The directory for temporary files with a trailing "/"; empty when none.
std::string TempPath();
// The process environment as "NAME=value" entries.
std::vector<std::string> EnvironmentStrings();

}  // namespace rtl
