// Run-time library stand-in: byte streams (the abstract stream, a memory
// stream, a file stream), untyped files opened by the global file mode, and a
// memory wipe for secrets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_sysutils.h"

namespace rtl {

class EStreamError : public Exception { using Exception::Exception; };
// A file that cannot be opened; the message names the file.
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
// A file that cannot be created; the message names the file. It is a kind of
// open failure, so a handler of EFOpenError sees both.
class EFCreateError : public EFOpenError { using EFOpenError::EFOpenError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

// Open modes of file streams (access in the low bits, sharing in the next).
// fmCreate creates the file, or empties an existing one, for reading and writing.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// A sequence of bytes with a current position. Read returns the number of
// bytes read, less than asked only at the end of the data; Write returns the
// number written. ReadBuffer and WriteBuffer move exactly Count bytes or raise.
class TStream : public TObject {
  RTL_DECLARE_CLASS(TStream)
 public:
  TStream() = default;
  ~TStream() override = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  // Moves the position and returns the new one (clamped at 0 from below).
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  virtual int64_t Size();
  // Streams that cannot change their size raise EStreamError.
  virtual void SetSize(int64_t NewSize);

  virtual int64_t Position() { return Seek(0, soCurrent); }
  virtual void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }

  // Raises EReadError "Stream read error" when fewer bytes are available.
  void ReadBuffer(void* Buffer, int32_t Count);
  // Raises EWriteError "Stream write error" when not all bytes are written.
  void WriteBuffer(const void* Buffer, int32_t Count);
  // Copies Count bytes from Source (0: from Source's start to its end) and
  // returns the number copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);
};

// A stream held in memory that grows as it is written.
class TMemoryStream : public TStream {
  RTL_DECLARE_CLASS(TMemoryStream)
 public:
  TMemoryStream() = default;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;
  void Clear();
  const uint8_t* Memory() const noexcept { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const noexcept { return FData; }

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A stream over a file. fmCreate creates (or empties) the file for reading and
// writing; otherwise the file must exist and is opened for reading
// (fmOpenRead), writing (fmOpenWrite) or both (fmOpenReadWrite). The sharing
// bits are accepted and not enforced. A creation failure raises EFCreateError
// 'Cannot create file "<name>"', any other open failure EFOpenError
// 'Cannot open file "<name>"'. Reads of a write-only stream and writes to a
// read-only one transfer nothing.
class TFileStream : public TStream {
  RTL_DECLARE_CLASS(TFileStream)
 public:
  explicit TFileStream(const std::string& FileName, uint16_t Mode = fmOpenRead);
  ~TFileStream() override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  const std::string& FileName() const noexcept { return FFileName; }

 private:
  // The C library needs a seek between a write and a following read (and back).
  enum TLastOp : uint8_t { opNone, opRead, opWrite };
  void SwitchTo(TLastOp op);

  std::string FFileName;
  std::FILE* FHandle = nullptr;
  bool FCanRead = false;
  bool FCanWrite = false;
  TLastOp FLastOp = opNone;
};

// Access mode in which untyped files are opened: 0 read-only, 1 write-only,
// 2 read/write (the value at start-up).
extern uint8_t FileMode;

// An untyped file of records of a fixed size, opened by Reset in the access
// that FileMode holds at that moment. Failures raise EInOutError with the
// operating system's error code.
class TUntypedFile {
 public:
  TUntypedFile() = default;
  TUntypedFile(const TUntypedFile&) = delete;
  TUntypedFile& operator=(const TUntypedFile&) = delete;
  ~TUntypedFile();

  void Reset(const std::string& FileName, int32_t RecSize = 128);
  // Reads up to Count records and returns the number read (0 at the end).
  int32_t BlockRead(void* Buffer, int32_t Count);
  void Close();
  bool IsOpen() const noexcept { return FHandle != nullptr; }

 private:
  std::FILE* FHandle = nullptr;
  int32_t FRecSize = 128;
};

// Overwrites Count bytes with zeros in a way the optimiser cannot drop, for
// buffers that held secrets or intermediate digest state.
void SecureZero(void* Buffer, std::size_t Count) noexcept;

}  // namespace rtl
