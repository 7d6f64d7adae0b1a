// Stream routines of the base library: raw binary values (little-endian, no
// tags or length prefixes), text written and read line by line, numbers
// scanned straight from a stream, searching a stream, reading the rest of a
// stream as a string, counting lines; TMixedFStream, a file stream that mixes
// raw values and text lines; and the readers of the library's XML-like
// records (tags, their attribute texts and contents).
//
// Raw value layout: an extended value takes 10 bytes in the x87 format
// (bytes 0-7 the significand with its explicit integer bit, bytes 8-9 the
// sign and the exponent biased by 16383), a double 8 and a single 4 bytes in
// IEEE 754 form, a 32-bit integer 4 bytes in two's complement, a byte 1 byte;
// all little-endian whatever the host.
//
// Line-end modes (ReadLnStream, TMixedFStream::ReadLn): 0 LF, 1 CR, 2 CR or
// LF, 3 a CR directly after an LF, 4 an LF directly after a CR; any other
// value never ends a line. Decimal-separator modes (ordinals of TDecPSep):
// 1 ".", 2 ",", 3 either; any other value accepts no separator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_streams.h"
#include "platform/rtl_textfile.h"

namespace orvo {

// ===================================================================== stream routines
// (Orvo_streams.cpp)

// The bytes of Text, nothing before or after; an empty text writes nothing.
// Write failures raise the stream's exception.
void WriteStringStream(rtl::TStream& Stream, std::string_view Text);
// Text, then CR LF.
void WriteLnStream(rtl::TStream& Stream, std::string_view Text);

void WriteExtendedToStream(rtl::TStream& Stream, long double Value);  // 10 bytes
void WriteDoubleToStream(rtl::TStream& Stream, double Value);         // 8 bytes
void WriteSingleToStream(rtl::TStream& Stream, float Value);          // 4 bytes
void WriteLongintToStream(rtl::TStream& Stream, int32_t Value);       // 4 bytes

// The raw readers set ReadError on every call: false after a complete read;
// true when the stream could not deliver the whole value (or raised while
// reading), the value then being built from the bytes that did arrive with
// the missing ones zero. They never raise.
long double ReadExtendedFromStream(rtl::TStream& Stream, bool& ReadError);
double ReadDoubleFromStream(rtl::TStream& Stream, bool& ReadError);
float ReadSingleFromStream(rtl::TStream& Stream, bool& ReadError);
int32_t ReadLongintFromStream(rtl::TStream& Stream, bool& ReadError);

// The next line under line-end mode LineEnd. Every byte read is kept; when the
// line end was seen, at most two trailing CR/LF characters are removed. At the
// end of the stream EndOfStream becomes true and the line is returned as read.
std::string ReadLnStream(rtl::TStream& Stream, bool& EndOfStream, int32_t LineEnd);
// Skips blanks, CR and LF (not TAB), takes an optional sign and decimal digits
// (32-bit wrap-around). The first byte that is not a digit is consumed. No
// digit, or the end of the stream, gives 0.
int32_t ScanStreamDecimal(rtl::TStream& Stream);
// Skips white space (TAB, LF, CR, blank) and reads a decimal number with the
// separator of DecPMode and, when AllowExp is set, an exponent. The byte that
// ends the number is consumed. Malformed text gives 0; the result is clamped
// to +-uc_MaxDouble.
double ScanStreamFPNum(rtl::TStream& Stream, bool AllowExp, int32_t DecPMode);
// Reads up to and including the first byte equal to B; false when the stream
// ends first.
bool FindInStream(rtl::TStream& Stream, uint8_t B);
// The rest of the stream as 16-bit little-endian characters, each giving its
// low byte (the first byte of each pair; an odd byte at the end is dropped).
std::string StreamAsString(rtl::TStream& Stream);
// The rest of the stream, one character per byte.
std::string StreamAsByteString(rtl::TStream& Stream);
// Reads until Text (compared without regard to ASCII case) has been read.
// Found: Status 0, the result is the text read up to and including Text, and
// the stream stands right after it. Not found (an empty Text is never found):
// Status -1, the result is the whole rest of the stream, which is then at its end.
std::string ReadStreamUntil(rtl::TStream& Stream, std::string_view Text, int32_t& Status);
// Number of LF bytes in the rest of the stream, which is then at its end.
int32_t CountLinesInStream(rtl::TStream& Stream);

// A file stream that offers the raw values and text lines as methods, so
// that one file can mix binary values and text. Opened like TFileStream
// (fmCreate to write a new file, fmOpenRead to read one); an open failure
// raises the stream's EFOpenError (EFCreateError when creating).
class TMixedFStream : public rtl::TFileStream {
  RTL_DECLARE_CLASS(TMixedFStream)
 public:
  TMixedFStream(const std::string& FileName, uint16_t Mode);

  using rtl::TFileStream::Write;

  // True when Position is not below Size.
  bool Eos();
  // As WriteStringStream; WriteLn writes Text and CR LF as one text.
  void Write(std::string_view Text);
  void WriteLn(std::string_view Text);
  void WriteDouble(double Value);
  void WriteInteger(int32_t Value);
  void WriteByte(uint8_t Value);
  // There is no WriteExtended: WriteExtendedToStream(*this, v) serves.
  long double ReadExtended(bool& ReadError);
  double ReadDouble(bool& ReadError);
  int32_t ReadInteger(bool& ReadError);
  uint8_t ReadByte(bool& ReadError);
  // The next line under line-end mode LineEnd. Bytes from 32 up and TAB are
  // kept; every other control character is dropped, and only those are tested
  // against the mode. Nothing is stripped; at the end of the file the line
  // read so far is returned (test Eos).
  std::string ReadLn(int32_t LineEnd);
  // As ScanStreamDecimal and ScanStreamFPNum.
  int32_t ReadDecimal();
  double ReadFPNum(bool AllowExp, int32_t DecPMode);
};

// ===================================================================== tag and attribute readers
// (Orvo_streams_tags.cpp)
//
// A record is a sequence of tags "<name attributes>content</name>",
// self-closing tags "<name attributes/>" and comments or declarations "<!...>"
// (skipped up to their first ">"). There is no nesting, no entity decoding and
// no escaping. TagList holds lower-case element names; its last entry stands
// for every name that is not in the list (end lists with an entry that matches
// no real element). The result is the index of the tag's name in TagList,
// compared after lower-casing the name; the last index when no earlier entry
// matches, also at the end of the input (the name is then empty, so an empty
// entry matches first); -1 for an empty list. Attributes receives the text
// between the name and the ">" (or "/>"), stripped of blanks; Content, for an
// opening tag, the text up to the first closing tag of the same name (compared
// without regard to case) as it was read; the closing tag is consumed. Both
// are empty otherwise. A tag cut off by the end of the input is split like a
// complete one and has no content.

// Reads byte by byte; when the input ends before the closing tag, Content is
// everything read after the opening tag.
int32_t ReadNextTagInStream(rtl::TStream& Stream, std::span<const std::string_view> TagList,
                            std::string& Attributes, std::string& Content);
int32_t ReadNextTagInStream(rtl::TStream& Stream, std::initializer_list<std::string_view> TagList,
                            std::string& Attributes, std::string& Content);

// Reads character by character from a text file open for input (otherwise
// the run-time library's I/O error is raised). Content is collected in pieces
// that end at ">": when the file ends before the closing tag, Content is the
// text up to the last ">" read, and the text after it is lost.
int32_t ReadNextTagInTextFile(rtl::TextFile& F, std::span<const std::string_view> TagList,
                              std::string& Attributes, std::string& Content);
int32_t ReadNextTagInTextFile(rtl::TextFile& F, std::initializer_list<std::string_view> TagList,
                              std::string& Attributes, std::string& Content);

// The value of the attribute Name (compared without regard to case) in an
// attribute text: name=value pairs separated by blanks, the value bare or in
// double quotes (the quotes removed). Empty when the attribute is absent or
// stands after the first malformed attribute.
std::string ScanForXMLAttrib(std::string_view AttribText, std::string_view Name);

}  // namespace orvo
