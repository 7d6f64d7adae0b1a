// Text-file routines: appending, filtering, reading marked text and last
// lines, counting, searching, line-end repair, encoding marks and words.
#include <algorithm>
#include <vector>

#include "base/Orvo_filesys.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_files.h"

namespace orvo {

namespace {

// An assigned text file opened for reading.
void OpenForReading(rtl::TextFile& F, std::string_view FileName) {
  rtl::AssignFile(F, FileName);
  rtl::Reset(F);
}

// Every character of a file, read through the text-file reading.
std::string ReadAllChars(std::string_view FileName) {
  // Reading by character keeps the line ends in the result, which ReadLn would drop;
  // EnsureCRLFInFile has to see them.
  rtl::TextFile f;
  OpenForReading(f, FileName);
  std::string all;
  char c = 0;
  while (!rtl::Eof(f)) {
    rtl::Read(f, c);
    all += c;
  }
  rtl::CloseFile(f);
  return all;
}

}  // namespace

void AppendToTextFile(std::string_view FileName, std::string_view Line) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Append(f);
  rtl::WriteLn(f, Line);
  rtl::CloseFile(f);
}

void AppendToTextFile(std::string_view FileName, const rtl::TStringList& Lines) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Append(f);
  for (int32_t i = 0; i < Lines.Count(); ++i) rtl::WriteLn(f, Lines.Strings(i));
  rtl::CloseFile(f);
}

// The file is left with one empty line, not with zero bytes, because WriteLn still writes a line
// end.
void ClearTextFile(std::string_view FileName) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Rewrite(f);
  rtl::WriteLn(f);
  rtl::CloseFile(f);
}

int32_t FilterCopyTextFile(std::string_view Source, std::string_view Dest, const TIntArray& SkipLines) {
  // The kept lines are collected before the destination is created, so that
  // the source may be the destination too.
  std::vector<std::string> kept;
  {
    rtl::TextFile in;
    OpenForReading(in, Source);
    int32_t number = 0;
    std::string line;
    while (!rtl::Eof(in)) {
      rtl::ReadLn(in, line);
      ++number;
      if (std::find(SkipLines.begin(), SkipLines.end(), number) == SkipLines.end()) kept.push_back(line);
    }
    rtl::CloseFile(in);
  }
  rtl::TextFile out;
  rtl::AssignFile(out, Dest);
  rtl::Rewrite(out);
  for (const std::string& line : kept) rtl::WriteLn(out, line);
  rtl::CloseFile(out);
  return 0;
}

// Collects the text between two marks, which may lie on different lines, and ends each collected
// piece with CR LF. Marks match in any case, but the text keeps its own. An empty start mark
// begins at the first line; an empty or unmet end mark reads to the end of the file.
std::string ReadStringFromTextFile(std::string_view FileName, std::string_view StartMark,
                                   std::string_view EndMark) {
  std::string result;
  if (!rtl::FileExists(FileName)) return result;
  const std::string start = rtl::LowerCase(StartMark);
  const std::string end = rtl::LowerCase(EndMark);
  rtl::TextFile f;
  OpenForReading(f, FileName);
  bool inside = start.empty();
  bool endMet = false;
  std::string line;
  while (!endMet && !rtl::Eof(f)) {
    rtl::ReadLn(f, line);
    if (!inside) {
      const int32_t p = rtl::Pos(start, rtl::LowerCase(line));
      if (p == 0) continue;
      // Cuts everything up to and including the mark. For "x<a>hi</a>y" and start mark "<a>", p is
      // 2, so 2 - 1 + 3 = 4 characters go and "hi</a>y" remains.
      rtl::Delete(line, 1, p - 1 + static_cast<int64_t>(start.size()));
      inside = true;
    }
    // Searched after the cut, so an end mark standing before the start mark on the same line is
    // not taken.
    if (!end.empty()) {
      const int32_t p = rtl::Pos(end, rtl::LowerCase(line));
      if (p > 0) {
        line.resize(static_cast<size_t>(p - 1));
        endMet = true;
      }
    }
    result += line;
    result += "\r\n";
  }
  rtl::CloseFile(f);
  return result;
}

// Keeps the last N lines in a ring, so memory does not grow with the number of lines. Count
// receives the number of lines in the whole file, not the number returned. F must be assigned, and
// is left reset to its start.
TStrArray ReadLastNLinesOfTextFile(rtl::TextFile& F, int32_t N, int32_t& Count) {
  Count = 0;
  if (N < 1) return {};
  TStrArray ring(static_cast<size_t>(N));
  rtl::Reset(F);
  size_t slot = 0;
  while (!rtl::Eof(F)) {
    rtl::ReadLn(F, ring[slot]);
    slot = (slot + 1) % ring.size();
    ++Count;
  }
  rtl::Reset(F);
  std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(slot), ring.end());
  return ring;
}

TStrArray ReadLastNLinesOfTextFile(std::string_view FileName, int32_t N, int32_t& Count) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  // Returns before the file is opened; the overload opens it with its Reset, so only that path has
  // something to close.
  if (N < 1) {
    Count = 0;
    return {};
  }
  TStrArray lines = ReadLastNLinesOfTextFile(f, N, Count);
  rtl::CloseFile(f);
  return lines;
}

int32_t CountLinesInTextFile(rtl::TextFile& F, TLineCountFeedback Feedback) {
  rtl::Reset(F);
  int32_t count = 0;
  while (!rtl::Eof(F)) {
    rtl::ReadLn(F);
    ++count;
    // A file of 2500 lines reports twice, at 1000 and at 2000; the final count comes only as the
    // result.
    if (count % 1000 == 0 && Feedback != nullptr) Feedback(nullptr, count, 0.0);
  }
  rtl::Reset(F);
  return count;
}

int32_t CountLinesInTextFile(std::string_view FileName, TLineCountFeedback Feedback) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  const int32_t count = CountLinesInTextFile(f, Feedback);
  rtl::CloseFile(f);
  return count;
}

// Returns the 1-based position of the first match, counted over the whole file without line ends,
// or 0. For lines "abc" and "def", "e" gives 3 + 2 = 5. MaxPos limits where the match starts: with
// MaxPos 4 the same search gives 0. A match cannot span two lines.
int32_t DetectStringInFile(std::string_view FileName, std::string_view S, bool IgnoreCase, int32_t MaxPos) {
  const std::string s = IgnoreCase ? rtl::LowerCase(S) : std::string(S);
  rtl::TextFile f;
  OpenForReading(f, FileName);
  int64_t counter = 0;
  bool found = false;
  bool success = false;
  std::string line;
  while (!rtl::Eof(f) && !found && counter < MaxPos) {
    rtl::ReadLn(f, line);
    if (IgnoreCase) line = rtl::LowerCase(line);
    const int32_t p = rtl::Pos(s, line);
    if (p > 0) {
      found = true;
      counter += p;
      success = counter <= MaxPos;
    } else {
      counter += static_cast<int64_t>(line.size());
    }
  }
  rtl::CloseFile(f);
  return success ? static_cast<int32_t>(counter) : 0;
}

int32_t FindFirstMatchInTextFile(std::string_view FileName, std::string_view S, bool IgnoreCase,
                                 std::string& Line) {
  const std::string s = IgnoreCase ? rtl::AnsiLowerCase(S) : std::string(S);
  rtl::TextFile f;
  OpenForReading(f, FileName);
  Line.clear();
  int32_t position = 0;
  std::string line;
  while (position == 0 && !rtl::Eof(f)) {
    rtl::ReadLn(f, line);
    position = rtl::Pos(s, IgnoreCase ? rtl::AnsiLowerCase(line) : line);
    // The line is handed out as read, not in the lower-cased form used for the search; without a
    // match Line stays empty.
    if (position > 0) Line = line;
  }
  rtl::CloseFile(f);
  return position;
}

void EnsureCRLFInFile(std::string_view Source, std::string_view Dest) {
  // Read whole before the destination is created, so both may be one file.
  const std::string in = ReadAllChars(Source);
  std::string out;
  out.reserve(in.size() + in.size() / 16);
  for (size_t i = 0; i < in.size(); ++i) {
    out += in[i];
    // The end-of-text test comes first, so a final CR gets its LF without a read past the end.
    // "a\rb\r\n" becomes "a\r\nb\r\n"; an LF without a CR passes through unchanged.
    if (in[i] == '\r' && (i + 1 == in.size() || in[i + 1] != '\n')) out += '\n';
  }
  rtl::TextFile f;
  rtl::AssignFile(f, Dest);
  rtl::Rewrite(f);
  rtl::Write(f, out);
  rtl::CloseFile(f);
}

TTextfileType CheckTextFileType(std::string_view FileName) {
  rtl::TextFile f;
  OpenForReading(f, FileName);
  // Unsigned, because a signed char holding 0xEF is negative and would never equal the constants
  // below.
  unsigned char b[4] = {0, 0, 0, 0};
  for (unsigned char& byte : b) {
    if (rtl::Eof(f)) break;
    char c = 0;
    rtl::Read(f, c);
    byte = static_cast<unsigned char>(c);
  }
  rtl::CloseFile(f);
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return tftUTF8;
  // Must come before the two-byte test, since this mark also begins with FF FE. FF FE 41 00 fails
  // here and is then taken as tftUnicode_le.
  if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return tftUnicode4_le;
  if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return tftUnicode4_be;
  if (b[0] == 0xFF && b[1] == 0xFE) return tftUnicode_le;
  if (b[0] == 0xFE && b[1] == 0xFF) return tftUnicode_be;
  if (b[0] == '{' && b[1] == '\\' && b[2] == 'r') return tftRTF;
  return tftUnknown;
}

std::string ReadNextWordInTextFile(rtl::TextFile& F) {
  std::string word;
  // Starts as a blank so that the skipping loop runs at least once.
  char c = ' ';
  while (!rtl::Eof(F) && static_cast<unsigned char>(c) <= 32) rtl::Read(F, c);
  if (static_cast<unsigned char>(c) <= 32) return word;  // the file ended first
  word += c;
  while (!rtl::Eof(F)) {
    rtl::Read(F, c);
    // The separator is already consumed, so the next call goes on behind it. An empty result
    // therefore means that no word was left.
    if (static_cast<unsigned char>(c) <= 32) break;
    word += c;
  }
  return word;
}

std::string InsertBeforeFileExt(std::string_view FileName, std::string_view Text) {
  const size_t dir = rtl::ExtractFilePath(FileName).size();
  // Searching from the end of the directory part ignores dots in directory names. The first dot of
  // the name counts: "a.b/x.tar.gz" with "_1" gives "a.b/x_1.tar.gz".
  const size_t dot = FileName.find('.', dir);
  std::string s(FileName);
  s.insert(dot == std::string_view::npos ? s.size() : dot, Text);
  return s;
}

std::string EnsureDefaultFileExt(std::string_view FileName, std::string_view Ext) {
  if (Ext.empty() || !rtl::ExtractFileExt(FileName).empty()) return std::string(FileName);
  std::string s(FileName);
  // Both "txt" and ".txt" turn "a" into "a.txt"; Ext[0] exists because an empty Ext has returned
  // above.
  if (Ext[0] != '.') s += '.';
  s += Ext;
  return s;
}

}  // namespace orvo
