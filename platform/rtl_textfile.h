// Run-time library stand-in: 8-bit text files read and written line by line.
//
// A text file is assigned to a name, then opened for reading (Reset), for
// writing from scratch (Rewrite) or for writing at its end (Append). Written
// lines end in CR LF. When reading, where a line ends is chosen per file
// (TTextLineEnd); by default a line ends at CR, and an LF directly after the
// CR belongs to the line end, so a lone LF stays inside the line.
//
// Every failure raises EInOutError with the run-time library's I/O error code
// (message "I/O error <code>"):
//   2 file not found, 3 path not found, 5 access denied (also a directory),
//   100 read error, 101 write error, 102 file not assigned, 103 file not open,
//   104 file not open for input, 105 file not open for output,
//   106 invalid numeric input.
// The file contents are bytes: nothing is translated, a Ctrl-Z (26) is an
// ordinary character, and Read of a character at the end of the file gives 26.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_sysutils.h"

namespace rtl {

// Where a line read from a text file ends.
enum TTextLineEnd : uint8_t {
  tleCR,   // at CR; an LF directly after it belongs to the line end (default)
  tleLF,   // at LF; a CR directly before it belongs to the line end
  tleAny,  // at CR, LF or CR LF, whichever comes first
};

// Raises EInOutError "I/O error <Code>" with that code.
[[noreturn]] void RaiseInOutError(int32_t Code);

class TextFile {
 public:
  enum TMode : uint8_t { fmClosed, fmInput, fmOutput };

  TextFile() = default;
  ~TextFile();  // closes an open file; errors on this last close are dropped
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::string& FileName() const noexcept { return FName; }
  TMode Mode() const noexcept { return FMode; }
  bool IsOpen() const noexcept { return FMode != fmClosed; }
  TTextLineEnd LineEnd() const noexcept { return FLineEnd; }
  // Takes effect for the following reads; kept across Reset.
  void SetLineEnd(TTextLineEnd Value) noexcept { FLineEnd = Value; }

 private:
  friend void AssignFile(TextFile& F, std::string_view FileName);
  friend void Reset(TextFile& F);
  friend void Rewrite(TextFile& F);
  friend void Append(TextFile& F);
  friend void CloseFile(TextFile& F);
  friend void Flush(TextFile& F);
  friend bool Eof(TextFile& F);
  friend bool Eoln(TextFile& F);
  friend void Read(TextFile& F, char& C);
  friend void Read(TextFile& F, std::string& S);
  friend void Read(TextFile& F, int32_t& Value);
  friend void Read(TextFile& F, double& Value);
  friend void ReadLn(TextFile& F, std::string& S);
  friend void ReadLn(TextFile& F);
  friend void Write(TextFile& F, std::string_view S);

  void Open(TMode Mode, const char* Access);
  void CloseHandle() noexcept;
  void RequireInput();
  void RequireOutput();
  // Byte at Offset ahead of the read position, -1 past the end of the file.
  int Peek(size_t Offset);
  bool AtLineEnd();
  void SkipLineEnd();
  // Skips bytes up to code 32 and returns the following word (for numbers).
  std::string ReadWord();

  std::string FName;
  bool FAssigned = false;
  TMode FMode = fmClosed;
  TTextLineEnd FLineEnd = tleCR;
  std::FILE* FHandle = nullptr;
  std::vector<char> FBuffer;
  size_t FBufPos = 0;
  size_t FBufEnd = 0;
  bool FHandleAtEnd = false;
};

// Gives the file its name. An open file is closed first.
void AssignFile(TextFile& F, std::string_view FileName);
// Opens the existing file for reading from its start (an open file is closed
// and opened again, which rewinds it).
void Reset(TextFile& F);
// Creates the file, or empties an existing one, and opens it for writing.
void Rewrite(TextFile& F);
// Opens the existing file for writing behind its last byte.
void Append(TextFile& F);
void CloseFile(TextFile& F);
// Hands written text to the operating system.
void Flush(TextFile& F);

// True when no byte is left to read.
bool Eof(TextFile& F);
// True at the end of the file or when the next bytes are the line end.
bool Eoln(TextFile& F);

// The next byte, line-end bytes included; 26 at the end of the file.
void Read(TextFile& F, char& C);
// The rest of the current line; the line end is not consumed.
void Read(TextFile& F, std::string& S);
// An integer or a number: bytes up to code 32 (blanks, tabs, line ends) are
// skipped, then the word up to the next such byte (not consumed) is
// converted; a word that is not a number raises error 106. At the end of the
// file the value is 0.
void Read(TextFile& F, int32_t& Value);
void Read(TextFile& F, double& Value);
// The rest of the current line, then the line end is consumed.
void ReadLn(TextFile& F, std::string& S);
// Skips the rest of the current line and its line end.
void ReadLn(TextFile& F);

void Write(TextFile& F, std::string_view S);
void Write(TextFile& F, char C);
// S followed by CR LF.
void WriteLn(TextFile& F, std::string_view S);
void WriteLn(TextFile& F);

}  // namespace rtl
