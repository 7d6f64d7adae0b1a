// The header reader of the ASC text table: comment, column count, row count
// and the line of flag words.
#include "base/Orvo_filesys.h"
#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"

namespace orvo {

namespace {

// One line of the stream in the LF line-end mode.
std::string ReadLineToLF(rtl::TStream& Stream) {
  bool endOfStream = false;
  return ReadLnStream(Stream, endOfStream, 0);
}

// Reads the flag words of line 4 (words compared as prefixes): -3 when one
// of the first three is neither TRUE nor FALSE.
int32_t ParseFlags(std::string Line, bool& RowAttributes, bool& ColumnNames, bool& RowNames,
                   bool& NominalVariables) {
  RowAttributes = ColumnNames = RowNames = NominalVariables = false;
  std::string rest = StripLTBlanks(rtl::UpperCase(Line));
  bool* const flags[3] = {&RowAttributes, &ColumnNames, &RowNames};
  for (bool* flag : flags) {
    if (rest.starts_with("TRUE")) {
      *flag = true;
      rest.erase(0, 4);
    } else if (rest.starts_with("FALSE")) {
      *flag = false;
      rest.erase(0, 5);
    } else {
      return -3;
    }
    rest = StripLTBlanks(rest);
  }
  NominalVariables = rest.starts_with("TRUE");
  return 0;
}

// A count read with the text-file reading; an unreadable number reads as 0.
int32_t ReadCount(rtl::TextFile& F, int32_t& Count) {
  try {
    rtl::Read(F, Count);
  } catch (const rtl::EInOutError& e) {
    if (e.ErrorCode != 106) throw;
    Count = 0;
  }
  rtl::ReadLn(F);
  return Count;
}

}  // namespace

int32_t ReadHeaderOfASC(std::string_view FileName, std::string& Comment, int32_t& NrColumns, int32_t& NrRows,
                        bool& RowAttributes, bool& ColumnNames, bool& RowNames, bool& NominalVariables) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Reset(f);
  rtl::ReadLn(f, Comment);
  int32_t status = Comment.find('\n') != std::string::npos ? -4 : 0;
  if (ReadCount(f, NrColumns) < 1) status = -1;
  if (status == 0 && ReadCount(f, NrRows) < 1) status = -2;
  if (status == 0) {
    std::string line;
    rtl::ReadLn(f, line);
    status = ParseFlags(ReplaceCharInString(line, '\t', ' '), RowAttributes, ColumnNames, RowNames,
                        NominalVariables);
  }
  rtl::CloseFile(f);
  return status;
}

int32_t ReadHeaderOfASC(rtl::TStream& Stream, std::string& Comment, int32_t& NrColumns, int32_t& NrRows,
                        bool& RowAttributes, bool& ColumnNames, bool& RowNames, bool& NominalVariables) {
  Comment = ReadLineToLF(Stream);
  int32_t status = Comment.find('\n') != std::string::npos ? -4 : 0;
  NrColumns = ScanStreamDecimal(Stream);
  ReadLineToLF(Stream);
  if (NrColumns < 1) status = -1;
  if (status == 0) {
    NrRows = ScanStreamDecimal(Stream);
    ReadLineToLF(Stream);
    if (NrRows < 1) status = -2;
  }
  if (status == 0) status = ParseFlags(ReadLineToLF(Stream), RowAttributes, ColumnNames, RowNames, NominalVariables);
  return status;
}

}  // namespace orvo
