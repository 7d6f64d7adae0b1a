// File streams: creating, writing, reading back and the access of each open mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rtl_streams.h"
#include "temp_dir_support.h"

namespace {

// Gives each test a path inside the temporary directory of the base class. Put and Get go around
// the stream class, so file contents are checked independently of it.
class FileStream : public orvo_test::TempDirTest {
 protected:
  // The base class has to run first, because Path needs its directory.
  void SetUp() override {
    TempDirTest::SetUp();
    path = Path("stream.bin");
  }
  void Put(const std::string& content) { WriteBytes(path, content); }
  std::string Get() { return ReadBytes(path); }
  // Reads from the current position to the end, not from the start, so callers choose the
  // beginning with SetPosition.
  static std::string ReadAll(rtl::TStream& s) {
    std::string out(static_cast<size_t>(s.Size() - s.Position()), '\0');
    s.ReadBuffer(out.data(), static_cast<int32_t>(out.size()));
    return out;
  }

  std::string path;
};

TEST_F(FileStream, CreateEmptiesAnExistingFileAndReadsWhatItWrote) {
  Put("old contents that must go");
  rtl::TFileStream s(path, rtl::fmCreate | rtl::fmShareExclusive);
  EXPECT_EQ(s.Size(), 0);
  s.WriteBuffer("hello world", 11);
  EXPECT_EQ(s.Position(), 11);
  EXPECT_EQ(s.Size(), 11);
  s.SetPosition(6);
  EXPECT_EQ(ReadAll(s), "world");
  s.SetPosition(0);
  // Writing moves the shared position from 0 to 1, so the next read returns the second byte, 'e'.
  s.WriteBuffer("J", 1);  // overwrite in place after a read
  char c = 0;
  s.ReadBuffer(&c, 1);  // and read straight after a write
  EXPECT_EQ(c, 'e');
  s.Seek(0, rtl::soEnd);
  s.WriteBuffer("!", 1);
  s.SetPosition(0);
  EXPECT_EQ(ReadAll(s), "Jello world!");
}

// The inner blocks close each stream before Get reads the file or the next mode opens it.
TEST_F(FileStream, AccessOfTheOpenModes) {
  Put("abcdef");
  {
    rtl::TFileStream r(path, rtl::fmOpenRead);
    // On a stream without write access Write reports 0 bytes, while WriteBuffer turns the
    // shortfall into an exception.
    EXPECT_EQ(r.Write("x", 1), 0);
    EXPECT_THROW(r.WriteBuffer("x", 1), rtl::EWriteError);
    EXPECT_EQ(ReadAll(r), "abcdef");
  }
  {
    rtl::TFileStream w(path, rtl::fmOpenWrite);
    char buffer[4] = {};
    EXPECT_EQ(w.Read(buffer, 4), 0);
    w.SetPosition(2);
    w.WriteBuffer("XY", 2);
  }
  EXPECT_EQ(Get(), "abXYef");
  {
    rtl::TFileStream rw(path, rtl::fmOpenReadWrite | rtl::fmShareDenyNone);
    char buffer[2] = {};
    rw.ReadBuffer(buffer, 2);
    // Reading two bytes left the position at 2, so this replaces "cd" and the following read
    // starts at "ef".
    rw.WriteBuffer("--", 2);
    EXPECT_EQ(ReadAll(rw), "ef");
  }
  EXPECT_EQ(Get(), "ab--ef");
}

TEST_F(FileStream, OpenAndCreateFailures) {
  const std::string missing = path + ".missing";
  for (const uint16_t mode : {rtl::fmOpenRead, rtl::fmOpenWrite, rtl::fmOpenReadWrite}) {
    try {
      rtl::TFileStream s(missing, mode);
      ADD_FAILURE() << "opened a missing file in mode " << mode;
    } catch (const rtl::EFOpenError& e) {
      EXPECT_EQ(e.Message, "Cannot open file \"" + missing + "\"");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));  // opening never creates
  // The parent directory does not exist, and creating a file must not create it.
  const std::string badDir = path + ".nodir/file";
  try {
    rtl::TFileStream s(badDir, rtl::fmCreate);
    ADD_FAILURE() << "created a file in a missing directory";
  } catch (const rtl::EFCreateError& e) {
    EXPECT_EQ(e.Message, "Cannot create file \"" + badDir + "\"");
  }
}

}  // namespace
