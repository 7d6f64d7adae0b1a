/*
 * Moves bytes between memory, C library files and other streams. The base class builds its size
 * query, exact transfers and copying on the virtual Read, Write and Seek, so a concrete stream
 * must supply those three. The memory stream tracks its own position, while the file stream leaves
 * the position to the C library and remembers just the direction of the last transfer. Untyped
 * files stand apart from this hierarchy: Reset opens, BlockRead reads whole records, Close
 * releases, and failures carry a numeric code.
 */
#include "platform/rtl_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rtl {

// ---- TStream ----

RTL_IMPLEMENT_CLASS(TStream, TObject)

int64_t TStream::Size() {
  // The size is found by moving to the end, so the old position is saved first and restored
  // afterwards.
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
  // A count of zero or less does nothing. A short read raises after the position has already moved
  // past the bytes that were read.
  if (Count > 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
  if (Count > 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count == 0) {
    // The rewind must come before the loop; Size then leaves the position at 0, ready for the
    // first read.
    Source.SetPosition(0);
    Count = Source.Size();
  }
  constexpr int32_t kChunk = 61440;
  // The buffer holds at least one byte and at most one chunk, so 100000 bytes travel as 61440 and
  // then 38560. A negative Count skips the loop and returns 0.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(Count, 1), kChunk)));
  int64_t done = 0;
  while (done < Count) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count - done, static_cast<int64_t>(buffer.size())));
    // If Source runs out early this raises, and the chunks written before stay in the destination.
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    done += n;
  }
  return done;
}

// ---- TMemoryStream ----

RTL_IMPLEMENT_CLASS(TMemoryStream, TStream)

int32_t TMemoryStream::Read(void* Buffer, int32_t Count) {
  const int64_t size = Size();
  // Seek may have left the position beyond the end, which reads as end of data.
  if (Count <= 0 || FPosition >= size) return 0;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, size - FPosition));
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  const int64_t end = FPosition + Count;
  // Writing beyond the end grows the vector, and resize fills a gap before FPosition with zeros.
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  if (Origin == soCurrent) base = FPosition;
  if (Origin == soEnd) base = Size();
  FPosition = std::max<int64_t>(0, base + Offset);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
  // Shrinking pulls the position back to the new end; growing leaves it where it was.
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

// ---- TFileStream ----

RTL_IMPLEMENT_CLASS(TFileStream, TStream)

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
  // This test must precede the switch, because the low bits of fmCreate equal fmOpenRead. All of
  // its bits have to be set.
  if ((Mode & fmCreate) == fmCreate) {
    FHandle = std::fopen(FileName.c_str(), "w+b");
    if (FHandle == nullptr) throw EFCreateError("Cannot create file \"" + FileName + "\"");
    FCanRead = FCanWrite = true;
    return;
  }
  // The mask drops the sharing bits, which start at 0x0010. An unknown access value leaves FHandle
  // null and is reported as an open failure.
  switch (Mode & 0x000F) {
    case fmOpenRead:
      FHandle = std::fopen(FileName.c_str(), "rb");
      FCanRead = true;
      break;
    case fmOpenWrite:
      // This mode keeps the existing contents, where "wb" would empty the file. FCanRead stays
      // false, so Read returns 0.
      FHandle = std::fopen(FileName.c_str(), "r+b");
      FCanWrite = true;
      break;
    case fmOpenReadWrite:
      FHandle = std::fopen(FileName.c_str(), "r+b");
      FCanRead = FCanWrite = true;
      break;
    default:
      break;
  }
  if (FHandle == nullptr) throw EFOpenError("Cannot open file \"" + FileName + "\"");
}

TFileStream::~TFileStream() {
  if (FHandle != nullptr) std::fclose(FHandle);
}

void TFileStream::SwitchTo(TLastOp op) {
  // A seek by zero satisfies the C library without moving the position.
  if (FLastOp != opNone && FLastOp != op) std::fseek(FHandle, 0, SEEK_CUR);
  FLastOp = op;
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0 || !FCanRead) return 0;
  SwitchTo(opRead);
  const size_t n = std::fread(Buffer, 1, static_cast<size_t>(Count), FHandle);
  // A short count alone means the end of the file; only the error flag raises, and it is cleared
  // so that a later call does not see it again.
  if (n < static_cast<size_t>(Count) && std::ferror(FHandle)) {
    std::clearerr(FHandle);
    throw EReadError("Stream read error");
  }
  return static_cast<int32_t>(n);
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0 || !FCanWrite) return 0;
  SwitchTo(opWrite);
  const size_t n = std::fwrite(Buffer, 1, static_cast<size_t>(Count), FHandle);
  if (n < static_cast<size_t>(Count)) std::clearerr(FHandle);
  return static_cast<int32_t>(n);
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  if (Origin == soCurrent) base = static_cast<int64_t>(std::ftell(FHandle));
  if (Origin == soEnd && std::fseek(FHandle, 0, SEEK_END) == 0) base = static_cast<int64_t>(std::ftell(FHandle));
  std::fseek(FHandle, static_cast<long>(std::max<int64_t>(0, base + Offset)), SEEK_SET);
  FLastOp = opNone;  // a seek separates reads from writes
  return static_cast<int64_t>(std::ftell(FHandle));
}

// ---- untyped files ----

uint8_t FileMode = 2;

TUntypedFile::~TUntypedFile() {
  if (FHandle != nullptr) std::fclose(FHandle);
}

void TUntypedFile::Reset(const std::string& FileName, int32_t RecSize) {
  // An open file is closed first, so a failing Reset leaves the object closed.
  if (FHandle != nullptr) Close();
  if (RecSize < 1) throw EInOutError("I/O error 87", 87);
  const char* access = FileMode == 0 ? "rb" : "r+b";  // write-only cannot be had without truncating
  errno = 0;
  FHandle = std::fopen(FileName.c_str(), access);
  if (FHandle == nullptr) {
    // errno was cleared beforehand, so a zero here means that fopen gave no reason, and 2 is
    // reported then.
    const int32_t code = errno == ENOENT ? 2 : (errno == EACCES ? 5 : (errno != 0 ? errno : 2));
    throw EInOutError("I/O error " + IntToStr(code), code);
  }
  FRecSize = RecSize;
}

int32_t TUntypedFile::BlockRead(void* Buffer, int32_t Count) {
  if (FHandle == nullptr) throw EInOutError("I/O error 103", 103);
  if (Count <= 0) return 0;
  // fread counts whole records: with 300 bytes left and records of 128, asking for 5 returns 2.
  const size_t n = std::fread(Buffer, static_cast<size_t>(FRecSize), static_cast<size_t>(Count), FHandle);
  if (n < static_cast<size_t>(Count) && std::ferror(FHandle)) {
    std::clearerr(FHandle);
    throw EInOutError("I/O error 100", 100);
  }
  return static_cast<int32_t>(n);
}

void TUntypedFile::Close() {
  if (FHandle == nullptr) throw EInOutError("I/O error 103", 103);
  const int rc = std::fclose(FHandle);
  // The handle is dropped before the result is checked, so the destructor cannot close it a second
  // time.
  FHandle = nullptr;
  if (rc != 0) throw EInOutError("I/O error 101", 101);
}

// ---- wipe ----

void SecureZero(void* Buffer, std::size_t Count) noexcept {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(Buffer);
  while (Count-- > 0) *p++ = 0;
  // Tell the compiler the memory was used, so the stores cannot be elided.
  __asm__ __volatile__("" : : "r"(Buffer) : "memory");
}

}  // namespace rtl
