/*
 * Maps Windows-style file calls onto POSIX ones: paths are taken apart as text, entries are looked
 * up with lstat and stat and described by attribute bits, and errno becomes a Windows-style code
 * where the caller gets one. File-name and directory parts come from one shared split point, and
 * FileGetAttr, the listing and the delete share one attribute helper. Apart from the descriptor in
 * TBlockFile nothing is kept between calls, so an answer about an entry holds for the moment of
 * the call and may be outdated when it is used.
 */
#include "platform/rtl_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/rtl_sysutils.h"

extern char** environ;

namespace rtl {

namespace fs = std::filesystem;

namespace {

std::string Str(std::string_view s) { return std::string(s); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The name without trailing separators, for entry lookups of "dir/".
std::string WithoutTrailingDelims(std::string_view Name) {
  // The size check in the loop keeps a lone "/", so the root does not turn into an empty name.
  std::string s(Name);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

int32_t AttrOf(const std::string& path, std::string_view name) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return -1;
  int32_t attr = 0;
  if (S_ISLNK(st.st_mode)) {
    attr |= faSymLink;
    struct stat target {};
    // A readable target replaces the link's own data, so the directory and read-only bits below
    // describe the target; a dangling link keeps its own data.
    if (::stat(path.c_str(), &target) == 0) st = target;
  }
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  // Here st is still a link only when the target could not be read, and such a link is not
  // reported as read-only.
  if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
  return attr;
}

int32_t OpenErrorCode(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    default:
      return 5;
  }
}

std::string PercentEncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    // The unsigned value keeps bytes above 127 from giving a negative index into kHex. A space
    // (0x20) becomes "%20", and a UTF-8 character is encoded byte by byte.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool MakeDir700(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) == 0) return true;
  struct stat st {};
  // A directory that already exists is accepted with whatever mode it has; errno must be tested
  // before stat can change it.
  return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------- paths

bool IsPathDelimiter(char C) noexcept { return C == '/' || C == '\\'; }

namespace {
// Length of the leading part that ExtractFilePath keeps.
size_t PathPartLength(std::string_view Path) {
  // i - 1 is the separator's index, so i counts it in: "/usr/a.txt" gives 5, which splits into
  // "/usr/" and "a.txt".
  for (size_t i = Path.size(); i > 0; --i)
    if (IsPathDelimiter(Path[i - 1])) return i;
  if (Path.size() >= 2 && Path[1] == ':' &&
      ((Path[0] >= 'A' && Path[0] <= 'Z') || (Path[0] >= 'a' && Path[0] <= 'z')))
    return 2;
  return 0;
}
}  // namespace

std::string ExtractFileName(std::string_view Path) { return Str(Path.substr(PathPartLength(Path))); }
std::string ExtractFilePath(std::string_view Path) { return Str(Path.substr(0, PathPartLength(Path))); }

std::string ExtractFileExt(std::string_view Path) {
  const std::string name = ExtractFileName(Path);
  // The search covers the name part only, so a point in a directory name does not count.
  // "a.tar.gz" gives ".gz" and ".profile" gives the whole name.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string IncludeTrailingPathDelimiter(std::string_view Path) {
  std::string s(Path);
  // An empty path stands for the current directory; a "/" added to it would make it the root.
  if (!s.empty() && !IsPathDelimiter(s.back())) s += PathDelim;
  return s;
}

std::string ExpandFileName(std::string_view Path) {
  if (Path.empty()) return {};
  fs::path p{std::string(Path)};
  if (p.is_relative()) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec) p = cwd / p;
  }
  std::string s = p.lexically_normal().string();
  // Normalising can leave a separator the caller did not write: "x/.." below /home/u gives
  // "/home/u/", which is cut to "/home/u".
  if (s.size() > 1 && s.back() == '/' && !IsPathDelimiter(Path.back())) s.pop_back();
  return s;
}

bool IsRootPath(std::string_view Path) {
  if (Path.empty()) return false;
  const std::string expanded = ExpandFileName(Path);
  if (expanded.find_first_not_of('/') == std::string::npos) return true;
  std::error_code ec;
  // The text test misses a symbolic link that leads to the root, so links are resolved as well. If
  // that fails, the path counts as not being the root.
  const fs::path canon = fs::weakly_canonical(fs::path(expanded), ec);
  return !ec && canon == fs::path("/");
}

// ---------------------------------------------------------------- entries

bool MatchesMask(std::string_view Name, std::string_view Mask) {
  // Taken literally this mask would demand a point in the name.
  if (Mask == "*.*") Mask = "*";
  // Iterative wildcard match with one backtracking point per "*".
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && (Mask[m] == '?' || LowerAscii(Mask[m]) == LowerAscii(Name[n]))) {
      ++n;
      ++m;
    } else if (m < Mask.size() && Mask[m] == '*') {
      // The star first stands for an empty run; its place and the name position are kept for a
      // later retry.
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      // After a mismatch the last star takes one more character and the rest of the mask starts
      // again. With "abab" and "*ab" the mask is used up at n = 2, the retry at 1 fails, and the
      // one at 2 reaches the end of both.
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask[m] == '*') ++m;
  return m == Mask.size();
}

std::vector<TSearchRec> FindFiles(std::string_view Mask) {
  std::vector<TSearchRec> found;
  const std::string dirPart = ExtractFilePath(Mask);
  const std::string nameMask = ExtractFileName(Mask);
  if (nameMask.empty()) return found;
  // With no directory part the current directory is listed; the closing separator lets names be
  // appended directly.
  const std::string dir = dirPart.empty() ? std::string("./") : IncludeTrailingPathDelimiter(dirPart);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return found;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == ".." || !MatchesMask(name, nameMask)) continue;
    const std::string full = dir + std::string(name);
    const int32_t attr = AttrOf(full, name);
    // The entry can vanish between readdir and lstat; it is then left out.
    if (attr < 0) continue;
    TSearchRec rec;
    rec.Name = std::string(name);
    rec.Attr = attr;
    struct stat st {};
    // For a link this is the target's size. Directories and dangling links keep 0.
    if ((attr & faDirectory) == 0 && ::stat(full.c_str(), &st) == 0) rec.Size = static_cast<int64_t>(st.st_size);
    found.push_back(std::move(rec));
  }
  ::closedir(d);
  // readdir promises no order. The comparison is bytewise, so "B" comes before "a".
  std::sort(found.begin(), found.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  return found;
}

int32_t FileGetAttr(std::string_view Name) {
  if (Name.empty()) return -1;
  const std::string path = WithoutTrailingDelims(Name);
  int32_t attr = AttrOf(path, ExtractFileName(path));
  // "dir/" names what the link points to, as a lookup with a separator does.
  if (attr >= 0 && Name.back() == '/' && (attr & faSymLink) != 0) attr &= ~faSymLink;
  return attr;
}

bool FileExists(std::string_view Name) {
  const int32_t attr = FileGetAttr(Name);
  // -1 has all bits set, so the sign must be tested before any bit. It also covers the empty name,
  // for which back() would be undefined.
  return attr >= 0 && (attr & faDirectory) == 0 && Name.back() != '/';
}

bool DirectoryExists(std::string_view Name) {
  const int32_t attr = FileGetAttr(Name);
  return attr >= 0 && (attr & faDirectory) != 0;
}

bool IsSymLink(std::string_view Name) {
  if (Name.empty()) return false;
  struct stat st {};
  // Separators are stripped first, so "link/" is judged as the link itself, unlike in FileGetAttr.
  return ::lstat(WithoutTrailingDelims(Name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool SameFile(std::string_view A, std::string_view B) {
  struct stat sa {}, sb {};
  if (::stat(Str(A).c_str(), &sa) != 0 || ::stat(Str(B).c_str(), &sb) != 0) return false;
  // Device and inode together identify a file, so two hard links also count as the same.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DeleteFile(std::string_view Name) {
  if (Name.empty() || Name.back() == '/') return false;
  const std::string path(Name);
  const int32_t attr = AttrOf(path, ExtractFileName(path));
  if (attr < 0) return false;
  // unlink asks for write access to the directory, not to the file, so the read-only refusal has
  // to be made here. A link passes whatever its target's bits are.
  if ((attr & faSymLink) == 0 && (attr & (faDirectory | faReadOnly)) != 0) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RemoveDir(std::string_view Name) {
  if (Name.empty() || IsRootPath(Name)) return false;
  return ::rmdir(WithoutTrailingDelims(Name).c_str()) == 0;
}

bool CreateDir(std::string_view Name) {
  return !Name.empty() && ::mkdir(WithoutTrailingDelims(Name).c_str(), 0777) == 0;
}

bool ForceDirectories(std::string_view Dir) {
  if (Dir.empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(WithoutTrailingDelims(Dir)), ec);
  // The result comes from a fresh look, so a directory that was already there counts as success.
  return DirectoryExists(Dir);
}

int32_t RenameEntry(std::string_view OldName, std::string_view NewName) {
  const std::string from(OldName), to(NewName);
  struct stat sf {}, st {};
  if (::lstat(from.c_str(), &sf) != 0) return 2;
  // POSIX rename would silently replace an existing file, hence this test beforehand. Two names of
  // the same inode are not treated as a clash.
  if (::lstat(to.c_str(), &st) == 0 && !(sf.st_dev == st.st_dev && sf.st_ino == st.st_ino)) return 183;
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  switch (errno) {
    case ENOENT:
      // The source was found just above, so this normally means that the directory of the new name
      // is missing.
      return 3;
    // rename cannot cross file systems; code 17 lets a caller tell this from a refusal.
    case EXDEV:
      return 17;
    default:
      return 5;
  }
}

bool CopyFileTimeAndMode(std::string_view Source, std::string_view Dest, bool CopyMode) {
  struct stat st {};
  if (::stat(Str(Source).c_str(), &st) != 0) return false;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  bool ok = ::utimensat(AT_FDCWD, Str(Dest).c_str(), times, 0) == 0;
  // chmod runs even when setting the times failed, because ok is tested last. Mode 0444 becomes
  // 0644.
  if (CopyMode) ok = ::chmod(Str(Dest).c_str(), (st.st_mode & 07777) | S_IWUSR) == 0 && ok;
  return ok;
}

int64_t FileSizeOf(std::string_view Name) {
  const int fd = ::open(Str(Name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int32_t code = OpenErrorCode(errno);
    throw EInOutError("I/O error " + IntToStr(code), code);
  }
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  // A directory can be opened read-only, so it is refused only here, after the descriptor is
  // closed.
  if (!ok) throw EInOutError("I/O error 5", 5);
  return static_cast<int64_t>(st.st_size);
}

bool MoveToTrash(std::string_view Name) {
  if (Name.empty()) return false;
  const std::string path = ExpandFileName(Name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || IsRootPath(path)) return false;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return false;
  }
  std::error_code ec;
  fs::create_directories(base, ec);
  const std::string trash = base + "/Trash";
  // mkdir creates one level at a time, so the trash directory must come before its two
  // subdirectories.
  if (!MakeDir700(trash) || !MakeDir700(trash + "/files") || !MakeDir700(trash + "/info")) return false;

  // Reserve a free name through its info file, then move the entry.
  const std::string name = ExtractFileName(path);
  for (int32_t n = 1; n < 10000; ++n) {
    // The first try uses the plain name, later ones add a number: "a.txt", then "a.txt.2".
    const std::string entry = n == 1 ? name : name + "." + IntToStr(n);
    const std::string info = trash + "/info/" + entry + ".trashinfo";
    // O_EXCL makes creation fail if the info file exists, so two processes cannot reserve the same
    // name.
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const std::string target = trash + "/files/" + entry;
    if (::lstat(target.c_str(), &st) == 0) {  // a stray file without info: keep it
      ::close(fd);
      ::unlink(info.c_str());
      continue;
    }
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string text = "[Trash Info]\nPath=" + PercentEncodePath(path) + "\nDeletionDate=" + date + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (written && ::rename(path.c_str(), target.c_str()) == 0) return true;
    ::unlink(info.c_str());
    // A failed write or move, such as one across file systems, takes the info file back so that no
    // record without an entry remains.
    return false;
  }
  return false;
}

// ---------------------------------------------------------------- block files

bool TBlockFile::OpenRead(std::string_view Name) {
  Close();
  FFd = ::open(Str(Name).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // Opening a directory read-only succeeds, so it has to be turned away afterwards.
  if (FFd >= 0 && (::fstat(FFd, &st) != 0 || S_ISDIR(st.st_mode))) Close();
  return FFd >= 0;
}

bool TBlockFile::Create(std::string_view Name) {
  Close();
  FFd = ::open(Str(Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return FFd >= 0;
}

int64_t TBlockFile::Read(void* Buffer, int64_t Count) {
  if (FFd < 0) return -1;
  int64_t done = 0;
  auto* p = static_cast<char*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::read(FFd, p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // Short reads are continued, so a result below Count means that the end was reached.
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool TBlockFile::Write(const void* Buffer, int64_t Count) {
  if (FFd < 0) return false;
  int64_t done = 0;
  const auto* p = static_cast<const char*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::write(FFd, p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

bool TBlockFile::Close() noexcept {
  if (FFd < 0) return true;
  const int rc = ::close(FFd);
  // The descriptor is forgotten even when close fails, so the destructor cannot close a number
  // that has since been reused.
  FFd = -1;
  return rc == 0;
}

// ---------------------------------------------------------------- drives and system places

uint32_t GetLogicalDrives() { return 1u << 2; }

// Must agree with GetLogicalDrives, whose only set bit is bit 2.
std::string DriveRoot(int32_t Drive) { return Drive == 2 ? std::string("/") : std::string(); }

int32_t DriveType(std::string_view Root) {
  struct statfs sf {};
  if (Root.empty() || ::statfs(Str(Root).c_str(), &sf) != 0) return 1;
  switch (static_cast<uint64_t>(sf.f_type)) {
    case 0x01021994:  // tmpfs
    case 0x858458f6:  // ramfs
      return 6;
    case 0x6969:      // nfs
    case 0x517B:      // smb
    case 0xFF534D42:  // cifs
    case 0xFE534D42:  // smb2
      return 4;
    case 0x9660:      // iso9660
    case 0x15013346:  // udf
      return 5;
    // Unlisted file systems count as fixed; code 2 is not returned here.
    default:
      return 3;
  }
}

int64_t DiskFree(std::string_view Path) {
  struct statvfs sv {};
  if (Path.empty() || ::statvfs(Str(Path).c_str(), &sv) != 0) return -1;
  // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize. Both
  // are widened first: 1,000,000 blocks of 4096 bytes already exceed int32_t.
  return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
}

std::string SystemDirectory() { return "/usr/lib"; }
std::string WindowsDirectory() { return "/"; }

std::string TempPath() {
  std::error_code ec;
  const fs::path p = fs::temp_directory_path(ec);
  if (ec || p.empty()) return {};
  return IncludeTrailingPathDelimiter(p.string());
}

std::vector<std::string> EnvironmentStrings() {
  std::vector<std::string> env;
  // The array ends with a null pointer, and environ itself may be null. The strings are copied, so
  // later changes to the environment do not show in the result.
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.emplace_back(*e);
  return env;
}

}  // namespace rtl
