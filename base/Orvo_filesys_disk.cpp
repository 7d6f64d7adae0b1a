// Drives, directories, writability probes, system places and the environment.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/Orvo_filesys.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_files.h"

namespace orvo {

namespace {

enum class TProbe : uint8_t { Created, NotCreated, AlreadyThere };

// Creates the probe file in Dir (never over an existing file of that name).
TProbe CreateProbe(const std::string& probe) {
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? TProbe::AlreadyThere : TProbe::NotCreated;
  if (::close(fd) != 0) {
    ::unlink(probe.c_str());
    throw rtl::EInOutError("I/O error 101", 101);
  }
  return TProbe::Created;
}

// True when Dir cannot take the probe file. Raises when the probe was made
// but cannot be removed again.
bool ProbeIsRefused(std::string_view Dir) {
  const std::string dir = rtl::IncludeTrailingPathDelimiter(Dir);
  const std::string probe = dir + std::string(ProbeFileName);
  switch (CreateProbe(probe)) {
    case TProbe::NotCreated:
      return true;
    case TProbe::AlreadyThere:
      // Someone else's file of that name: leave it and ask the permissions.
      return ::access(dir.c_str(), W_OK) != 0;
    case TProbe::Created:
      break;
  }
  if (::unlink(probe.c_str()) != 0) throw rtl::EInOutError("I/O error 5", 5);
  return false;
}

}  // namespace

void BuildDriveList(rtl::TStringList& List) {
  List.Clear();
  const uint32_t mask = rtl::GetLogicalDrives();
  for (int32_t d = 0; d < 26; ++d)
    if ((mask >> d) & 1u) List.Add(std::string{static_cast<char>('A' + d), ':'});
}

int32_t GetDiskDriveType(int32_t Drive) {
  if (Drive < 0 || Drive > 25) return 0;
  return rtl::DriveType(rtl::DriveRoot(Drive));
}

int64_t DiskFreeExtended(int32_t Drive) {
  if (Drive < 0 || Drive > 25) return -1;
  return rtl::DiskFree(rtl::DriveRoot(Drive));
}

bool DiskIsReadOnly(int32_t Drive) {
  const std::string root = (Drive < 0 || Drive > 25) ? std::string() : rtl::DriveRoot(Drive);
  if (root.empty()) return true;
  try {
    return ProbeIsRefused(root);
  } catch (...) {
    return true;
  }
}

bool DirExists(std::string_view Path) { return !Path.empty() && rtl::DirectoryExists(Path); }

bool DirEmpty(std::string_view Path) {
  return rtl::FindFiles(rtl::IncludeTrailingPathDelimiter(Path) + "*").empty();
}

bool DirIsReadOnly(std::string_view Path) {
  if (Path.empty()) return true;
  return ProbeIsRefused(Path);
}

std::string GetSystemDir() { return rtl::SystemDirectory(); }
std::string GetWindowsDir() { return rtl::WindowsDirectory(); }

std::string GetTempDir() {
  std::string dir = rtl::TempPath();
  if (dir.size() > 1) dir.pop_back();  // the answer ends in its separator
  return dir;
}

std::string GetEnviroVar(std::string_view Name) {
  std::string value;
  for (const std::string& entry : rtl::EnvironmentStrings()) {
    if (entry.size() <= Name.size() || entry[Name.size()] != '=') continue;
    if (rtl::SameText(std::string_view(entry).substr(0, Name.size()), Name)) value = entry.substr(Name.size() + 1);
  }
  return value;
}

int64_t GetFileSize(std::string_view FileName) {
  const std::vector<rtl::TSearchRec> found = rtl::FindFiles(rtl::ExpandFileName(FileName));
  return found.empty() ? -1 : found.front().Size;
}

}  // namespace orvo
