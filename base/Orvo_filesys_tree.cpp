// Copying files and trees, deleting trees and files, moving files to the
// trash, searching, listing and renaming by case.
#include <filesystem>
#include <vector>

#include "base/Orvo_filesys.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_files.h"

namespace orvo {

namespace {

constexpr int32_t kCopyBlock = 8192;

// The copy routines' shared state (one copy at a time, as documented).
struct TCopyState {
  bool Abort = false;
  TTreeCopyFeedback TreeFeedback = nullptr;
  std::string CurrentFile;
  int32_t FileCount = 0;
  int64_t Done = 0;
  int64_t Total = 0;
};

TCopyState& CopyState() {
  static TCopyState state;
  return state;
}

// Passes a file's progress on to the tree copy's feedback.
void TreeFileFeedback(int64_t Done, int64_t Total) {
  TCopyState& st = CopyState();
  st.Done = Done;
  st.Total = Total;
  if (st.TreeFeedback != nullptr) st.TreeFeedback(Done, Total, st.CurrentFile, st.FileCount);
}

void CopyTree(const std::string& Source, const std::string& Dest, bool CopyAttributes) {
  TCopyState& st = CopyState();
  rtl::ForceDirectories(Dest);
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Source + "*")) {
    if (st.Abort) break;
    if ((rec.Attr & rtl::faDirectory) != 0) {
      // A link to a directory is not followed: it could lead out of the tree
      // or back into it.
      if ((rec.Attr & rtl::faSymLink) == 0) CopyTree(Source + rec.Name + "/", Dest + rec.Name + "/", CopyAttributes);
      continue;
    }
    st.CurrentFile = Dest + rec.Name;
    ++st.FileCount;
    try {
      FileCopyFeedBk(Source + rec.Name, st.CurrentFile, CopyAttributes, TreeFileFeedback);
    } catch (const rtl::EInOutError&) {
      // An unreadable file is skipped like any other failed file.
    }
    if (st.TreeFeedback != nullptr) st.TreeFeedback(st.Done, st.Total, st.CurrentFile, st.FileCount);
  }
}

// True when Inner is Outer or lies below it (links resolved).
bool IsWithin(const std::string& Inner, const std::string& Outer) {
  namespace fs = std::filesystem;
  std::error_code ec1, ec2;
  const fs::path in = fs::weakly_canonical(fs::path(rtl::ExpandFileName(Inner)), ec1);
  const fs::path out = fs::weakly_canonical(fs::path(rtl::ExpandFileName(Outer)), ec2);
  if (ec1 || ec2) return false;
  auto i = in.begin();
  for (auto o = out.begin(); o != out.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty element of a trailing "/"
    if (i == in.end() || *i != *o) return false;
  }
  return true;
}

std::string DelTree(const std::string& Dir) {
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Dir + "*")) {
    const std::string path = Dir + rec.Name;
    if ((rec.Attr & rtl::faDirectory) != 0 && (rec.Attr & rtl::faSymLink) == 0) {
      std::string failed = DelTree(path + "/");
      if (!failed.empty()) return failed;
    } else if (!rtl::DeleteFile(path)) {  // files and links (never their targets)
      return path;
    }
  }
  return rtl::RemoveDir(Dir) ? std::string() : Dir;
}

// The files (no directories, no names beginning with ".") that a mask
// selects, each as the mask's directory part plus its name.
std::vector<std::string> SelectedFiles(std::string_view FileMask) {
  std::vector<std::string> files;
  const std::string dirPart = rtl::ExtractFilePath(FileMask);
  for (const rtl::TSearchRec& rec : rtl::FindFiles(rtl::ExpandFileName(FileMask))) {
    if (rec.Name.empty() || rec.Name[0] == '.') continue;
    if ((rec.Attr & (rtl::faVolumeID | rtl::faDirectory)) != 0) continue;
    files.push_back(dirPart + rec.Name);
  }
  return files;
}

std::string Detect(const std::string& Path, const std::string& Name) {
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Path + Name))
    if ((rec.Attr & rtl::faDirectory) == 0) return Path + rec.Name;
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Path + "*")) {
    if (rec.Attr != rtl::faDirectory) continue;  // hidden, read-only and linked directories are passed over
    std::string found = Detect(Path + rec.Name + "/", Name);
    if (!found.empty()) return found;
  }
  return {};
}

void ScanWalk(const std::string& Path, const std::string& NameMask, bool Recursive, rtl::TStringList* List,
              TFileScanFeedback Feedback, int32_t& Found) {
  if (Feedback != nullptr) Feedback(Path, Found);
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Path + NameMask)) {
    if ((rec.Attr & rtl::faDirectory) != 0) continue;
    if (List != nullptr) List->Add(Path + rec.Name);
    ++Found;
  }
  if (!Recursive) return;
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Path + "*"))
    if ((rec.Attr & rtl::faDirectory) != 0 && (rec.Attr & rtl::faSymLink) == 0)
      ScanWalk(Path + rec.Name + "/", NameMask, Recursive, List, Feedback, Found);
}

void CaseWalk(const std::string& Path, const std::string& NameMask, bool Upper) {
  for (const rtl::TSearchRec& rec : rtl::FindFiles(Path + NameMask)) {
    const std::string newName = Upper ? rtl::UpperCase(rec.Name) : rtl::LowerCase(rec.Name);
    if (newName != rec.Name) {
      const int32_t code = rtl::RenameEntry(Path + rec.Name, Path + newName);
      if (code != 0) throw rtl::EInOutError("I/O error " + rtl::IntToStr(code), code);
    }
    if (rec.Attr == rtl::faDirectory) CaseWalk(Path + newName + "/", NameMask, Upper);
  }
}

}  // namespace

int32_t FileCopyFeedBk(std::string_view Source, std::string_view Dest, bool CopyAttributes,
                       TFileCopyFeedback Feedback) {
  CopyState().Abort = false;
  std::string dest(Dest);
  if (rtl::DirectoryExists(dest)) dest = rtl::IncludeTrailingPathDelimiter(dest) + rtl::ExtractFileName(Source);
  if (dest == Source) return 0;
  const std::string source(Source);
  // Another spelling of the same file: creating the destination would empty the source.
  if (rtl::SameFile(source, dest)) return 0;
  const int64_t size = rtl::FileSizeOf(source);
  if (Feedback != nullptr) Feedback(0, size);

  rtl::TBlockFile in, out;
  int32_t status = 0;
  if (!in.OpenRead(source)) status = -1;
  else if (!out.Create(dest)) status = -2;  // never truncate it for a source we cannot read

  int64_t done = 0;
  if (status == 0) {
    std::vector<char> block(kCopyBlock);
    for (;;) {
      int64_t n = in.Read(block.data(), kCopyBlock);
      if (n < 0) {
        status = -4;
        n = 0;
      }
      if (Feedback != nullptr) Feedback(done, size);
      done += n;
      if (n > 0 && !out.Write(block.data(), n)) status = -3;
      if (n < kCopyBlock || status != 0 || CopyState().Abort) break;
    }
  }
  in.Close();
  if (out.IsOpen() && !out.Close() && status == 0) status = -3;
  if (status == 0) rtl::CopyFileTimeAndMode(source, dest, CopyAttributes);
  if (Feedback != nullptr) Feedback(done, size);
  return status;
}

void CopyFileTree(std::string_view SourceDir, std::string_view DestDir, bool CopyAttributes,
                  TTreeCopyFeedback Feedback) {
  TCopyState& st = CopyState();
  st.TreeFeedback = Feedback;
  st.CurrentFile.clear();
  st.FileCount = 0;
  st.Done = st.Total = 0;
  st.Abort = false;
  const std::string source = rtl::IncludeTrailingPathDelimiter(SourceDir);
  const std::string dest = rtl::IncludeTrailingPathDelimiter(DestDir);
  if (source.empty() || dest.empty() || rtl::SameText(source, dest)) return;
  // A destination inside the source would be copied into itself without end.
  if (IsWithin(dest, source)) return;
  CopyTree(source, dest, CopyAttributes);
}

void AbortAnyFileCopying() { CopyState().Abort = true; }

std::string DelDirTree(std::string_view Dir) {
  if (Dir.empty()) return {};
  const std::string dir = rtl::IncludeTrailingPathDelimiter(Dir);
  // Never the whole file system, and never the target of a link.
  if (rtl::IsRootPath(dir) || rtl::IsSymLink(Dir)) return dir;
  return DelTree(dir);
}

int32_t DeleteFiles(std::string_view FileMask) {
  int32_t count = 0;
  for (const std::string& file : SelectedFiles(FileMask))
    if (rtl::DeleteFile(file)) ++count;
  return count;
}

int32_t MoveToRecycleBin(std::string_view FileMask) {
  int32_t count = 0;
  for (const std::string& file : SelectedFiles(FileMask))
    if (rtl::FileExists(file) && rtl::MoveToTrash(file)) ++count;
  return count;
}

std::string FileDetect(std::string_view FileName) {
  const std::string name = rtl::ExtractFileName(FileName);
  if (name.empty()) return {};
  return Detect(rtl::ExtractFilePath(FileName), name);
}

void ScanFilesToStrList(std::string_view FileMask, bool Recursive, rtl::TStringList* List,
                        TFileScanFeedback Feedback) {
  if (List == nullptr) return;
  int32_t found = 0;
  ScanWalk(rtl::ExtractFilePath(FileMask), rtl::ExtractFileName(FileMask), Recursive, List, Feedback, found);
}

int32_t CountFiles(std::string_view FileMask, bool Recursive, TFileScanFeedback Feedback) {
  int32_t found = 0;
  ScanWalk(rtl::ExtractFilePath(FileMask), rtl::ExtractFileName(FileMask), Recursive, nullptr, Feedback, found);
  return found;
}

void SetAllFilenameCase(std::string_view FileMask, bool Upper) {
  CaseWalk(rtl::ExtractFilePath(FileMask), rtl::LowerCase(rtl::ExtractFileName(FileMask)), Upper);
}

}  // namespace orvo
