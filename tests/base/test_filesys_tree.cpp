/*
 * Runs file copying, deleting, trashing, searching, listing and renaming, and queries about
 * directories, drives and the environment, mostly on real files in a temporary directory. Trees
 * are built with Put, one operation is run, and then the disk is compared with what should be
 * left. Symbolic links are placed where a walk that followed them would leave the tree or run in
 * circles. Progress callbacks are plain functions that record into globals, so these are cleared
 * before a run, and two of the callbacks can also request an abort.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/Orvo_filesys.h"
#include "platform/rtl_files.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;
namespace fs = std::filesystem;

class FilesysTree : public orvo_test::TempDirTest {
 protected:
  // Writes a file, creating its directories.
  void Put(const std::string& rel, const std::string& bytes = "x") {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    WriteBytes(Path(rel), bytes);
  }
  // Mode 0444 takes the write permission from everyone, which the tested routines treat as the
  // read-only attribute.
  void MakeReadOnly(const std::string& rel) { ::chmod(Path(rel).c_str(), 0444); }
  bool Exists(const std::string& rel) const {
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing. Errors end up in ec and give false instead of an exception.
    std::error_code ec;
    return fs::exists(fs::symlink_status(Path(rel), ec));
  }
};

// ---------------------------------------------------------------- file copy

std::vector<std::pair<int64_t, int64_t>> gCalls;
// The byte position at which RecordCopy requests an abort; -1 matches no report.
int64_t gAbortAt = -1;
void RecordCopy(int64_t done, int64_t total) {
  gCalls.emplace_back(done, total);
  if (done == gAbortAt) AbortAnyFileCopying();
}

TEST_F(FilesysTree, FileCopyReportsEveryBlock) {
  std::string data(20000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  Put("src.bin", data);
  ::chmod(Path("src.bin").c_str(), 0640);
  gCalls.clear();
  gAbortAt = -1;
  EXPECT_EQ(FileCopyFeedBk(Path("src.bin"), Path("dst.bin"), false, RecordCopy), 0);
  // Two reports at 0 come before any data, then one follows each block of 8192 bytes. The last
  // block holds 20000 - 16384 = 3616.
  const std::vector<std::pair<int64_t, int64_t>> expected = {
      {0, 20000}, {0, 20000}, {8192, 20000}, {16384, 20000}, {20000, 20000}};
  EXPECT_EQ(gCalls, expected);
  EXPECT_EQ(ReadBytes(Path("dst.bin")), data);
  // The modification time is carried over even though the attribute flag is false.
  EXPECT_EQ(fs::last_write_time(Path("dst.bin")), fs::last_write_time(Path("src.bin")));
}

TEST_F(FilesysTree, FileCopyIntoDirectoryAndOntoItself) {
  Put("a.txt", "abc");
  fs::create_directory(Path("d"));
  // An existing directory as target receives the file under its source name.
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("d"), false, nullptr), 0);
  EXPECT_EQ(ReadBytes(Path("d/a.txt")), "abc");

  gCalls.clear();
  // Copying a file onto itself counts as success and makes no report. Opening the target for
  // writing would empty the source before it was read.
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("a.txt"), false, RecordCopy), 0);
  EXPECT_TRUE(gCalls.empty());
  // Another spelling of the same file must not empty it.
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("d/../a.txt"), false, RecordCopy), 0);
  EXPECT_EQ(ReadBytes(Path("a.txt")), "abc");
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(FilesysTree, FileCopyStatusesAttributesAndAbort) {
  Put("a.txt", std::string(20000, 'q'));
  // A missing source raises, whereas a target that cannot be created gives -2, so a caller has to
  // deal with both.
  EXPECT_THROW(FileCopyFeedBk(Path("missing"), Path("x"), false, nullptr), rtl::EInOutError);
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("no/such/dir/x"), false, nullptr), -2);

  MakeReadOnly("a.txt");
  // The source's 0444 is taken over with the owner's write bit 0200 added, which gives 0644.
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("attr.txt"), true, nullptr), 0);
  struct stat st {};
  ::stat(Path("attr.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // the source's bits without read-only

  gCalls.clear();
  // The abort requested at 8192 takes effect after the next block, so 16384 bytes are written and
  // reported. The status is still 0 and the partial file stays, so the return value does not
  // reveal an abort.
  gAbortAt = 8192;
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("part.txt"), false, RecordCopy), 0);
  gAbortAt = -1;
  EXPECT_EQ(ReadBytes(Path("part.txt")).size(), 16384u);
  EXPECT_EQ(gCalls.back(), (std::pair<int64_t, int64_t>{16384, 20000}));
  // The next copy clears the request.
  EXPECT_EQ(FileCopyFeedBk(Path("a.txt"), Path("full.txt"), false, nullptr), 0);
  EXPECT_EQ(ReadBytes(Path("full.txt")).size(), 20000u);
}

// ---------------------------------------------------------------- tree copy

std::vector<std::string> gTreeFiles;
int32_t gLastCount = 0;
bool gAbortTree = false;
void RecordTree(int64_t, int64_t, const std::string& file, int32_t count) {
  // One file can be reported several times while it is copied. Folding consecutive repeats leaves
  // one entry per file, in copying order.
  if (gTreeFiles.empty() || gTreeFiles.back() != file) gTreeFiles.push_back(file);
  gLastCount = count;
  if (gAbortTree) AbortAnyFileCopying();
}

TEST_F(FilesysTree, CopyFileTreeCopiesEverythingButLinkedDirectories) {
  Put("src/a.txt", "A");
  Put("src/sub/b.txt", "B");
  Put("src/sub/deep/c.txt", "C");
  Put("outside/secret.txt", "S");
  // The link leads out of the source tree; following it would bring secret.txt into the copy.
  fs::create_directory_symlink(Path("outside"), Path("src/link"));
  gTreeFiles.clear();
  gAbortTree = false;
  // Neither new nor level exists yet, so the whole chain of directories has to be created.
  CopyFileTree(Path("src"), Path("new/level/dst"), false, RecordTree);
  EXPECT_EQ(ReadBytes(Path("new/level/dst/a.txt")), "A");
  EXPECT_EQ(ReadBytes(Path("new/level/dst/sub/b.txt")), "B");
  EXPECT_EQ(ReadBytes(Path("new/level/dst/sub/deep/c.txt")), "C");
  EXPECT_FALSE(Exists("new/level/dst/link"));
  // The files of a directory come before those of its subdirectories, and the count runs on across
  // the levels up to 3.
  const std::vector<std::string> expected = {Path("new/level/dst/a.txt"), Path("new/level/dst/sub/b.txt"),
                                             Path("new/level/dst/sub/deep/c.txt")};
  EXPECT_EQ(gTreeFiles, expected);
  EXPECT_EQ(gLastCount, 3);
}

TEST_F(FilesysTree, CopyFileTreeRefusesItselfAndStopsOnAbort) {
  Put("src/a.txt");
  Put("src/b.txt");
  // A target inside the source would turn up in the walk and be copied into itself again and
  // again, so the call must not even create it.
  CopyFileTree(Path("src"), Path("src/inner"), false, nullptr);
  EXPECT_FALSE(Exists("src/inner"));
  // The closing slash makes the two spellings differ, yet they have to be recognised as one
  // directory.
  CopyFileTree(Path("src/"), Path("src"), false, nullptr);
  EXPECT_EQ(fs::directory_entry(Path("src")).is_directory(), true);

  gTreeFiles.clear();
  gAbortTree = true;
  // The abort is requested while a.txt is being copied. That short file is still complete, but the
  // request ends the whole walk, so b.txt is not started.
  CopyFileTree(Path("src"), Path("dst"), false, RecordTree);
  gAbortTree = false;
  EXPECT_TRUE(Exists("dst/a.txt"));
  EXPECT_FALSE(Exists("dst/b.txt"));
  EXPECT_EQ(gLastCount, 1);
}

// ---------------------------------------------------------------- deleting and moving

TEST_F(FilesysTree, DelDirTreeDeletesAllAndNeverFollowsLinks) {
  Put("t/a.txt");
  Put("t/.hidden");
  Put("t/sub/b.txt");
  Put("keep/k.txt", "K");
  // Deleting through this link or the file link below would destroy k.txt outside the tree. Links
  // have to be removed as entries of their own.
  fs::create_directory_symlink(Path("keep"), Path("t/sub/link"));
  fs::create_symlink(Path("keep/k.txt"), Path("t/filelink"));
  // An empty result means success; otherwise it is the path at which the deletion stopped.
  EXPECT_EQ(DelDirTree(Path("t")), "");
  EXPECT_FALSE(Exists("t"));
  EXPECT_EQ(ReadBytes(Path("keep/k.txt")), "K");

  fs::create_directory_symlink(Path("keep"), Path("dirlink"));
  // A link given as the tree itself is refused and returned with a slash added, unlike the links
  // inside a tree, which are removed.
  EXPECT_EQ(DelDirTree(Path("dirlink")), Path("dirlink") + "/");
  EXPECT_EQ(ReadBytes(Path("keep/k.txt")), "K");
  EXPECT_EQ(DelDirTree(""), "");
}

TEST_F(FilesysTree, DelDirTreeStopsAtAReadOnlyFile) {
  Put("t/a.txt");
  Put("t/b.txt");
  Put("t/c.txt");
  MakeReadOnly("t/b.txt");
  // With a.txt gone and c.txt still there, the work went in name order and ended at the first
  // failure. POSIX ties unlinking to the permissions of the directory, not of the file, so it is
  // the routine that has to refuse b.txt.
  EXPECT_EQ(DelDirTree(Path("t") + "/"), Path("t/b.txt"));
  EXPECT_FALSE(Exists("t/a.txt"));
  EXPECT_TRUE(Exists("t/b.txt"));
  EXPECT_TRUE(Exists("t/c.txt"));
  EXPECT_EQ(DelDirTree(Path("none")), Path("none") + "/");
}

TEST_F(FilesysTree, DeleteFilesByMask) {
  for (const char* f : {"a.txt", "b.TXT", ".hidden.txt", "c.dat", "ro.txt"}) Put(std::string("m/") + f);
  fs::create_directory(Path("m/sub.txt"));
  MakeReadOnly("m/ro.txt");
  // Letter case is ignored, so b.TXT counts. The hidden file, the read-only file and the directory
  // sub.txt also fit the mask but are skipped, which leaves 2.
  EXPECT_EQ(DeleteFiles(Path("m/*.txt")), 2);
  EXPECT_FALSE(Exists("m/a.txt"));
  EXPECT_FALSE(Exists("m/b.TXT"));
  for (const char* f : {".hidden.txt", "c.dat", "ro.txt", "sub.txt"}) EXPECT_TRUE(Exists(std::string("m/") + f)) << f;
  EXPECT_EQ(DeleteFiles(""), 0);
}

TEST_F(FilesysTree, MoveToRecycleBinUsesTheTrash) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
  Put("m/a.txt", "1");
  Put("m/b.txt", "2");
  Put("m/c.dat", "3");
  EXPECT_EQ(MoveToRecycleBin(Path("m/*.txt")), 2);
  // The trash already holds an a.txt. The newcomer is stored as a.txt.2 and the first one keeps
  // its contents.
  Put("m/a.txt", "again");
  EXPECT_EQ(MoveToRecycleBin(Path("m/a.txt")), 1);
  // Restored before the checks that follow. A variable that was not set is removed again, since an
  // empty value would not be the same.
  if (old != nullptr) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(Exists("m/a.txt"));
  EXPECT_TRUE(Exists("m/c.dat"));
  EXPECT_EQ(ReadBytes(Path("share/Trash/files/a.txt")), "1");
  EXPECT_EQ(ReadBytes(Path("share/Trash/files/a.txt.2")), "again");
  // The info entry keeps the place b.txt came from, which is needed to put it back.
  const std::string info = ReadBytes(Path("share/Trash/info/b.txt.trashinfo"));
  EXPECT_NE(info.find("Path=" + Path("m/b.txt") + "\n"), std::string::npos) << info;
}

// ---------------------------------------------------------------- searching and listing

TEST_F(FilesysTree, FileDetectSearchesPlainDirectoriesDepthFirst) {
  Put("s/.hid/target.dat");
  Put("s/b/deep/target.dat");
  Put("s/c/target.dat");
  // The hidden directory is passed over, and b is searched to its full depth before c, so the
  // deeper file is found first.
  EXPECT_EQ(FileDetect(Path("s/target.dat")), Path("s/b/deep/target.dat"));
  // The name matches without regard to case, and the result has the spelling found on disk.
  EXPECT_EQ(FileDetect(Path("s/TARGET.DAT")), Path("s/b/deep/target.dat"));
  Put("s/target.dat");
  // A match in the starting directory goes before those in subdirectories.
  EXPECT_EQ(FileDetect(Path("s/target.dat")), Path("s/target.dat"));
  EXPECT_EQ(FileDetect(Path("s/none.dat")), "");
}

std::vector<std::pair<std::string, int32_t>> gScan;
void RecordScan(const std::string& path, int32_t found) { gScan.emplace_back(path, found); }

TEST_F(FilesysTree, ScanAndCountFiles) {
  Put("l/a.txt");
  Put("l/b.dat");
  Put("l/sub/c.TXT");
  // This link leads back to the directory above; a walk that followed it would list a.txt again
  // and again.
  fs::create_directory_symlink(Path("l"), Path("l/sub/loop"));
  rtl::TStringList list;
  list.Add("kept");
  gScan.clear();
  // Matches are added behind the existing entries, so kept stays first.
  ScanFilesToStrList(Path("l/*.txt"), true, &list, RecordScan);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0), "kept");
  EXPECT_EQ(list.Strings(1), Path("l/a.txt"));
  EXPECT_EQ(list.Strings(2), Path("l/sub/c.TXT"));
  // Each directory is reported once, with the number of files found before it was searched: 0 for
  // l, then 1 for sub because of a.txt. The link does not appear.
  const std::vector<std::pair<std::string, int32_t>> expected = {{Path("l/"), 0}, {Path("l/sub/"), 1}};
  EXPECT_EQ(gScan, expected);
  EXPECT_EQ(CountFiles(Path("l/*.txt"), true, nullptr), 2);
  EXPECT_EQ(CountFiles(Path("l/*.*"), false, nullptr), 2);
  gScan.clear();
  // Without a list there is nothing to fill, and the call ends before its first report.
  ScanFilesToStrList(Path("l/*"), true, nullptr, RecordScan);
  EXPECT_TRUE(gScan.empty());
}

TEST_F(FilesysTree, SetAllFilenameCase) {
  Put("c/Abc.Txt");
  Put("c/Sub/x.Txt");
  // Directories are renamed along with their contents, so x.Txt has to be found under the changed
  // name of Sub as well.
  SetAllFilenameCase(Path("c/*"), true);
  EXPECT_TRUE(Exists("c/ABC.TXT"));
  EXPECT_TRUE(Exists("c/SUB/X.TXT"));
  SetAllFilenameCase(Path("c/*"), false);
  EXPECT_TRUE(Exists("c/abc.txt"));
  EXPECT_TRUE(Exists("c/sub/x.txt"));

  Put("k/a.txt", "lower");
  // Both names can exist side by side if the file system distinguishes case. A POSIX rename
  // replaces an existing target silently, so the collision has to be detected beforehand, or one
  // of the two contents would be lost.
  Put("k/A.TXT", "upper");
  try {
    SetAllFilenameCase(Path("k/*"), true);
    FAIL() << "a rename over another file must be refused";
  } catch (const rtl::EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 183);
  }
  EXPECT_EQ(ReadBytes(Path("k/a.txt")), "lower");
  EXPECT_EQ(ReadBytes(Path("k/A.TXT")), "upper");
}

TEST_F(FilesysTree, DOSToWinPathFindsTheSpellingOnDisk) {
  Put("Data/Sub/File.txt");
  EXPECT_EQ(DOSToWinPath(Path("data/SUB/file.TXT")), Path("Data/Sub/File.txt"));
  // Parts are corrected from the left as long as they are found on disk. From the first missing
  // one on, the rest is returned as given.
  EXPECT_EQ(DOSToWinPath(Path("data/missing/x")), Path("Data/missing/x"));
}

// ---------------------------------------------------------------- directories, probes, drives

TEST_F(FilesysTree, DirectoriesAndTheProbeFile) {
  EXPECT_TRUE(DirExists(Dir()));
  EXPECT_FALSE(DirExists(""));
  Put("f.txt");
  EXPECT_FALSE(DirExists(Path("f.txt")));
  fs::create_directory(Path("e"));
  EXPECT_TRUE(DirEmpty(Path("e")));
  EXPECT_FALSE(DirEmpty(Dir()));

  EXPECT_FALSE(DirIsReadOnly(Path("e")));
  EXPECT_TRUE(DirEmpty(Path("e")));  // the probe is gone again
  // A directory that does not exist, or an empty name, counts as read-only because nothing can be
  // written there.
  EXPECT_TRUE(DirIsReadOnly(Path("missing")));
  EXPECT_TRUE(DirIsReadOnly(""));
  // A file of the probe's name that is there already is never touched.
  Put("e/" + std::string(ProbeFileName), "mine");
  EXPECT_FALSE(DirIsReadOnly(Path("e")));
  EXPECT_EQ(ReadBytes(Path("e/" + std::string(ProbeFileName))), "mine");
  // Permission bits do not hold back a privileged user, for whom the expectation below would fail.
  if (!IsPrivileged()) {
    fs::create_directory(Path("ro"));
    ::chmod(Path("ro").c_str(), 0555);
    EXPECT_TRUE(DirIsReadOnly(Path("ro")));
  }
}

TEST_F(FilesysTree, DrivesSizesAndPlaces) {
  rtl::TStringList drives;
  drives.Add("old");
  BuildDriveList(drives);
  // The old entry is gone: this call replaces the list, unlike ScanFilesToStrList, which adds to
  // it.
  ASSERT_EQ(drives.Count(), 1);
  EXPECT_EQ(drives.Strings(0), "C:");
  // Drive numbers start at 0 for A, so 2 is C, the one drive in the list. 26 lies past Z, and 0
  // stands for a drive that is not there.
  EXPECT_EQ(GetDiskDriveType(26), 0);
  EXPECT_EQ(GetDiskDriveType(0), 1);
  EXPECT_GE(GetDiskDriveType(2), 3);
  EXPECT_GE(DiskFreeExtended(2), 0);
  EXPECT_EQ(DiskFreeExtended(0), -1);
  // An absent drive counts as read-only, as a missing directory does.
  EXPECT_TRUE(DiskIsReadOnly(0));

  Put("sz.bin", std::string(5, 'x'));
  EXPECT_EQ(GetFileSize(Path("sz.bin")), 5);
  // A mask is accepted too; sz.bin is the file that fits it.
  EXPECT_EQ(GetFileSize(Path("*.bin")), 5);
  EXPECT_EQ(GetFileSize(Path("none")), -1);
}

TEST_F(FilesysTree, TempDirAndEnvironment) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TMPDIR", (Dir() + "/").c_str(), 1);
  // The value is taken first, TMPDIR is restored next and the comparison comes last, so a failure
  // leaves the environment as it was. The slash added above has to be gone from the result.
  const std::string temp = GetTempDir();
  if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_EQ(temp, Dir());

  ::setenv("ORVO_FS_TEST_VAR", "one", 1);
  ::setenv("orvo_fs_test_var", "two", 1);
  EXPECT_EQ(GetEnviroVar("Orvo_FS_Test_Var"), "two");  // the last matching entry wins
  // The name has to match in full; the beginning of an existing name is not enough.
  EXPECT_EQ(GetEnviroVar("ORVO_FS_TEST"), "");
  ::unsetenv("ORVO_FS_TEST_VAR");
  // With the upper-case entry removed, the lower-case one still answers to this spelling.
  EXPECT_EQ(GetEnviroVar("ORVO_FS_TEST_VAR"), "two");
  ::unsetenv("orvo_fs_test_var");
  EXPECT_EQ(GetEnviroVar("ORVO_FS_TEST_VAR"), "");
}

TEST(FilesysRoot, RootPathsAreRecognised) {
  // The path is judged by where it leads: /tmp/.. goes back up to the root, and .. at the root
  // stays there. An empty path is not a root.
  for (const char* root : {"/", "//", "/..", "/./", "/tmp/.."}) EXPECT_TRUE(rtl::IsRootPath(root)) << root;
  for (const char* other : {"", "/tmp", "tmp"}) EXPECT_FALSE(rtl::IsRootPath(other)) << other;
}

}  // namespace
