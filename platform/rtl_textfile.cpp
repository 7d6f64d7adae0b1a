/*
 * Reads and writes byte text files, buffering input itself and leaving output to stdio. Reset,
 * Rewrite and Append all go through Open, which turns the stored name into a FILE* and sets FMode;
 * reads and writes then check that mode before touching the handle. Input passes through Peek,
 * which refills FBuffer on demand, and is consumed by advancing FBufPos. Output may sit in stdio's
 * buffer, so a write error can surface as late as Flush or CloseFile.
 */
#include "platform/rtl_textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace rtl {

namespace {

constexpr size_t kBufferSize = 4096;

bool ParentDirExists(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;  // the current directory
  // For "/a.txt" the slash is at position 0 and substr would give an empty path, so the root is
  // named explicitly.
  const std::string parent = slash == 0 ? std::string("/") : name.substr(0, slash);
  struct stat st {};
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The run-time library's code for a failed open.
int32_t OpenErrorCode(int err, const std::string& name) {
  switch (err) {
    case ENOENT:
      // ENOENT covers both a missing file and a missing directory, so the parent decides:
      // "d/a.txt" gives 2 when "d" exists and 3 when it does not.
      return ParentDirExists(name) ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case ENOSPC:
      return 101;
    default:
      return 5;  // access denied, read-only file system, a directory, ...
  }
}

}  // namespace

void RaiseInOutError(int32_t Code) { throw EInOutError("I/O error " + IntToStr(Code), Code); }

TextFile::~TextFile() { CloseHandle(); }

// Drops the stream and buffer but keeps the name, FAssigned and FLineEnd, so the file can be
// opened again. The result of fclose is ignored here; CloseFile does its own checked close.
void TextFile::CloseHandle() noexcept {
  if (FHandle != nullptr) std::fclose(FHandle);
  FHandle = nullptr;
  FMode = fmClosed;
  FBuffer.clear();
  FBuffer.shrink_to_fit();
  FBufPos = FBufEnd = 0;
  FHandleAtEnd = false;
}

void TextFile::Open(TMode Mode, const char* Access) {
  if (!FAssigned) RaiseInOutError(102);
  // A failed close raises 101 here, before the new open has touched the disk.
  if (FMode != fmClosed) CloseFile(*this);
  int flags = O_CLOEXEC;
  if (Mode == fmInput) flags |= O_RDONLY;
  else if (Access[0] == 'w') flags |= O_WRONLY | O_CREAT | O_TRUNC;
  else flags |= O_WRONLY | O_APPEND;  // append: the file must exist
  errno = 0;
  const int fd = ::open(FName.c_str(), flags, 0666);
  if (fd < 0) RaiseInOutError(OpenErrorCode(errno, FName));
  struct stat st {};
  // Opening a directory with O_RDONLY succeeds on POSIX systems, so it has to be turned away after
  // the open.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    RaiseInOutError(5);
  }
  // "ab" serves Rewrite too: O_TRUNC has already emptied the file, and fdopen itself never
  // truncates.
  FHandle = ::fdopen(fd, Mode == fmInput ? "rb" : "ab");
  if (FHandle == nullptr) {
    ::close(fd);
    RaiseInOutError(4);
  }
  // The mode is set only once the stream exists, so a failed open leaves the file in fmClosed.
  FMode = Mode;
  FBufPos = FBufEnd = 0;
  FHandleAtEnd = false;
  if (Mode == fmInput) FBuffer.assign(kBufferSize, '\0');
}

void TextFile::RequireInput() {
  if (FMode == fmInput) return;
  RaiseInOutError(FMode == fmClosed ? 103 : 104);
}

void TextFile::RequireOutput() {
  if (FMode == fmOutput) return;
  RaiseInOutError(FMode == fmClosed ? 103 : 105);
}

// May move the unread bytes to the front and change FBufPos, so no index into FBuffer may be kept
// across a call. Offset must stay below kBufferSize; callers use 0 and 1. With FBufPos 4095 and
// FBufEnd 4096, Peek(1) moves one byte to index 0 and reads up to 4095 behind it.
int TextFile::Peek(size_t Offset) {
  while (FBufEnd - FBufPos <= Offset) {
    if (FHandleAtEnd) return -1;
    // Keep the unread bytes and fill the rest of the buffer behind them.
    const size_t left = FBufEnd - FBufPos;
    std::memmove(FBuffer.data(), FBuffer.data() + FBufPos, left);
    FBufPos = 0;
    FBufEnd = left;
    const size_t n = std::fread(FBuffer.data() + FBufEnd, 1, FBuffer.size() - FBufEnd, FHandle);
    FBufEnd += n;
    if (n == 0) {
      if (std::ferror(FHandle)) {
        // Without clearing the flag, a later read that merely reaches the end would be reported as
        // error 100 again.
        std::clearerr(FHandle);
        RaiseInOutError(100);
      }
      FHandleAtEnd = true;
    }
  }
  // The cast keeps byte 0xFF at 255; as a signed char it would equal the -1 that means end of
  // file.
  return static_cast<unsigned char>(FBuffer[FBufPos + Offset]);
}

// False at the end of the file, since -1 matches no case; loops that skip to a line end must
// therefore test Peek(0) as well.
bool TextFile::AtLineEnd() {
  const int c = Peek(0);
  switch (FLineEnd) {
    case tleCR:
      return c == '\r';
    case tleLF:
      return c == '\n' || (c == '\r' && Peek(1) == '\n');
    case tleAny:
      return c == '\r' || c == '\n';
  }
  return false;
}

// Expects the position to be at a line end or at the end of the file, where it does nothing. Under
// tleAny, LF CR counts as two line ends, because only an LF behind a CR is joined.
void TextFile::SkipLineEnd() {
  const int c = Peek(0);
  if (c == '\n') {
    ++FBufPos;
  } else if (c == '\r') {
    ++FBufPos;
    // With tleLF a CR is a line end only together with the LF behind it; the
    // other modes take that LF into the line end as well.
    if (Peek(0) == '\n') ++FBufPos;
  }
}

// The result is empty only at the end of the file, which the numeric reads turn into 0.
std::string TextFile::ReadWord() {
  int c = Peek(0);
  while (c >= 0 && c <= 32) {
    ++FBufPos;
    c = Peek(0);
  }
  std::string word;
  while (c > 32) {
    word += static_cast<char>(c);
    ++FBufPos;
    c = Peek(0);
  }
  return word;
}

void AssignFile(TextFile& F, std::string_view FileName) {
  if (F.FMode != TextFile::fmClosed) CloseFile(F);
  F.FName.assign(FileName);
  F.FAssigned = true;
}

void Reset(TextFile& F) { F.Open(TextFile::fmInput, "r"); }
void Rewrite(TextFile& F) { F.Open(TextFile::fmOutput, "w"); }
void Append(TextFile& F) { F.Open(TextFile::fmOutput, "a"); }

void CloseFile(TextFile& F) {
  if (F.FMode == TextFile::fmClosed) RaiseInOutError(103);
  const bool output = F.FMode == TextFile::fmOutput;
  std::FILE* h = F.FHandle;
  // Detaching the handle lets CloseHandle reset the state without closing the stream. The object
  // is then already closed if an error is raised below, and the destructor cannot close the stream
  // twice.
  F.FHandle = nullptr;
  F.CloseHandle();
  const bool flushed = !output || std::fflush(h) == 0;
  const bool closed = std::fclose(h) == 0;
  if (!flushed || (output && !closed)) RaiseInOutError(101);
}

void Flush(TextFile& F) {
  F.RequireOutput();
  if (std::fflush(F.FHandle) != 0) RaiseInOutError(101);
}

bool Eof(TextFile& F) {
  F.RequireInput();
  return F.Peek(0) < 0;
}

bool Eoln(TextFile& F) {
  F.RequireInput();
  return F.Peek(0) < 0 || F.AtLineEnd();
}

void Read(TextFile& F, char& C) {
  F.RequireInput();
  const int c = F.Peek(0);
  if (c < 0) {
    // The position does not move, so repeated reads keep giving 26; only Eof tells this from a
    // real byte 26.
    C = '\x1A';
    return;
  }
  C = static_cast<char>(c);
  ++F.FBufPos;
}

// The position stays before the line end, so a second call without ReadLn gives an empty string.
void Read(TextFile& F, std::string& S) {
  F.RequireInput();
  S.clear();
  while (F.Peek(0) >= 0 && !F.AtLineEnd()) S += F.FBuffer[F.FBufPos++];
}

void Read(TextFile& F, int32_t& Value) {
  F.RequireInput();
  const std::string word = F.ReadWord();
  Value = 0;
  if (word.empty()) return;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars accepts a minus sign but no plus sign.
  if (*first == '+') ++first;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  // The whole word must convert: "12x" stops early, "+" leaves nothing, and "2147483648" is out of
  // range. Each raises 106 with Value at 0 and the word already consumed.
  if (ec != std::errc() || end != last || first == last) RaiseInOutError(106);
  Value = v;
}

void Read(TextFile& F, double& Value) {
  F.RequireInput();
  const std::string word = F.ReadWord();
  Value = 0.0;
  if (word.empty()) return;
  long double v = 0;
  int32_t code = 0;
  Val(word, v, code);
  if (code != 0) RaiseInOutError(106);
  Value = static_cast<double>(v);
}

void ReadLn(TextFile& F, std::string& S) {
  Read(F, S);
  F.SkipLineEnd();
}

void ReadLn(TextFile& F) {
  F.RequireInput();
  while (F.Peek(0) >= 0 && !F.AtLineEnd()) ++F.FBufPos;
  F.SkipLineEnd();
}

void Write(TextFile& F, std::string_view S) {
  F.RequireOutput();
  if (!S.empty() && std::fwrite(S.data(), 1, S.size(), F.FHandle) != S.size()) RaiseInOutError(101);
}

void Write(TextFile& F, char C) { Write(F, std::string_view(&C, 1)); }

// Text and line end are separate writes, so a failure between them can leave a line without its CR
// LF.
void WriteLn(TextFile& F, std::string_view S) {
  Write(F, S);
  Write(F, std::string_view("\r\n", 2));
}

void WriteLn(TextFile& F) { Write(F, std::string_view("\r\n", 2)); }

}  // namespace rtl
