// Stream routines: raw values, text lines, number scanners, searching and
// reading the rest of a stream; TMixedFStream.
#include "base/Orvo_streams.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "base/Orvo_univconst.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

namespace {

// Moves numbers and text between memory and a byte stream, whose position is the state the calls
// share: each read goes on where the last one stopped. Binary values pass through fixed
// little-endian byte arrays, so the stored form does not depend on the host, and their readers
// report a short read through a flag. The text scanners take one byte at a time and therefore
// consume the byte that ends a number. TMixedFStream offers these routines as methods of a file
// stream, with a line reader of its own that filters control bytes.
constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;
constexpr uint8_t kTab = 9;

// ---- little-endian byte images of the raw values ----

template <std::size_t N>
using TRawBytes = std::array<uint8_t, N>;

template <std::size_t N, class U>
TRawBytes<N> LittleEndian(U value) {
  TRawBytes<N> bytes{};
  // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

template <class U, std::size_t N>
U FromLittleEndian(const TRawBytes<N>& bytes, std::size_t first = 0) {
  U value = 0;
  // Runs from the highest byte down, so that each shift makes room for the next lower one: 04 03
  // 02 01 gives 0x01020304 again.
  for (std::size_t i = sizeof(U); i-- > 0;) value = static_cast<U>((value << 8) | bytes[first + i]);
  return value;
}

// The x87 extended format, built arithmetically so that the bytes do not
// depend on how the host lays out its long double. NaNs are written as the
// quiet NaN of their sign.
constexpr int kExtBias = 16383;
constexpr int kDenormalShift = kExtBias - 1 + 63;  // value of significand 1 with exponent field 0: 2^-16445
// The extended format stores the leading 1 of the significand explicitly, whereas double leaves it
// implied.
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

TRawBytes<10> EncodeExtended(long double value) {
  uint64_t significand = 0;
  uint16_t signExp = 0;
  if (std::isnan(value)) {
    signExp = 0x7FFF;
    significand = kIntegerBit | (kIntegerBit >> 1);
  } else if (std::isinf(value)) {
    signExp = 0x7FFF;
    significand = kIntegerBit;
  } else if (value != 0.0L) {
    int exponent = 0;
    const long double mantissa = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    // frexp scales to [0.5, 1) while the format counts from [1, 2), hence the - 1. For 1.0 it
    // gives 0.5 and exponent 1, so biased is 16383 and the significand is 2^63, just the integer
    // bit.
    const int biased = exponent - 1 + kExtBias;
    if (biased >= 1) {
      significand = static_cast<uint64_t>(std::ldexp(mantissa, 64));
      signExp = static_cast<uint16_t>(biased);
    } else {
      // Values too small for a normal exponent keep exponent field 0 and use a fixed scale, so
      // 2^-16445 becomes significand 1.
      significand = static_cast<uint64_t>(std::ldexp(std::fabs(value), kDenormalShift));
    }
  }
  // signbit also sees the sign of -0.0 and of a NaN, which a comparison with 0 would miss.
  if (std::signbit(value)) signExp = static_cast<uint16_t>(signExp | 0x8000);
  TRawBytes<10> bytes{};
  const TRawBytes<8> low = LittleEndian<8>(significand);
  const TRawBytes<2> high = LittleEndian<2>(signExp);
  std::copy(low.begin(), low.end(), bytes.begin());
  std::copy(high.begin(), high.end(), bytes.begin() + 8);
  return bytes;
}

// Encodings that the x87 unit rejects as invalid operands (unnormals,
// pseudo-infinities, pseudo-NaNs) read as a quiet NaN.
long double DecodeExtended(const TRawBytes<10>& bytes) {
  const uint64_t significand = FromLittleEndian<uint64_t>(bytes, 0);
  const uint16_t signExp = FromLittleEndian<uint16_t>(bytes, 8);
  const int exponent = signExp & 0x7FFF;
  long double magnitude = 0.0L;
  // Must be tested before the integer bit, because zero and denormals have that bit clear and are
  // valid.
  if (exponent == 0) {
    magnitude = std::ldexp(static_cast<long double>(significand), -kDenormalShift);
  } else if ((significand & kIntegerBit) == 0) {
    magnitude = std::numeric_limits<long double>::quiet_NaN();
  } else if (exponent == 0x7FFF) {
    magnitude = significand == kIntegerBit ? std::numeric_limits<long double>::infinity()
                                           : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // The significand is taken as a whole number, hence the extra 63: field 16383 with significand
    // 2^63 gives 1.0.
    magnitude = std::ldexp(static_cast<long double>(significand), exponent - kExtBias - 63);
  }
  return std::copysign(magnitude, (signExp & 0x8000) != 0 ? -1.0L : 1.0L);
}

template <std::size_t N>
void WriteRaw(rtl::TStream& stream, const TRawBytes<N>& bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(N));
}

// Reads the value's bytes; whatever fails, the bytes that arrived are kept and
// the rest stay zero.
template <std::size_t N>
TRawBytes<N> ReadRaw(rtl::TStream& stream, bool& readError) {
  TRawBytes<N> bytes{};
  try {
    // A short count is an error as well. If only the bytes 05 01 of a 32-bit integer arrive, the
    // caller gets 261 and readError true.
    readError = stream.Read(bytes.data(), static_cast<int32_t>(N)) != static_cast<int32_t>(N);
  } catch (...) {
    readError = true;
  }
  return bytes;
}

bool ReadByteOf(rtl::TStream& stream, uint8_t& b) { return stream.Read(&b, 1) == 1; }

// Whether byte b, read after prev, completes a line end of the mode.
bool EndsLine(int32_t mode, uint8_t b, uint8_t prev) {
  // Mode 2 takes CR LF as two line ends, so such text yields an empty line after each line. Modes
  // 3 and 4 need the pair in their own order, and prev has to be the byte directly before b.
  switch (mode) {
    case 0:
      return b == kLF;
    case 1:
      return b == kCR;
    case 2:
      return b == kLF || b == kCR;
    case 3:
      return b == kCR && prev == kLF;
    case 4:
      return b == kLF && prev == kCR;
    default:
      // With an unknown mode no byte ends a line, so the line readers run to the end of the
      // stream.
      return false;
  }
}

bool IsLineEndChar(char c) { return c == '\r' || c == '\n'; }

constexpr int32_t kBlockSize = 256;

}  // namespace

// ---- writers ----

void WriteStringStream(rtl::TStream& Stream, std::string_view Text) {
  constexpr std::size_t kChunk = 4096;
  for (std::size_t done = 0; done < Text.size(); done += kChunk) {
    // Working in pieces keeps the count within the 32 bits WriteBuffer is given, however long the
    // text: 10000 bytes go out as 4096, 4096 and 1808.
    const std::size_t n = std::min(kChunk, Text.size() - done);
    Stream.WriteBuffer(Text.data() + done, static_cast<int32_t>(n));
  }
}

void WriteLnStream(rtl::TStream& Stream, std::string_view Text) {
  WriteStringStream(Stream, Text);
  WriteStringStream(Stream, "\r\n");
}

void WriteExtendedToStream(rtl::TStream& Stream, long double Value) {
  WriteRaw(Stream, EncodeExtended(Value));
}

void WriteDoubleToStream(rtl::TStream& Stream, double Value) {
  WriteRaw(Stream, LittleEndian<8>(std::bit_cast<uint64_t>(Value)));
}

void WriteSingleToStream(rtl::TStream& Stream, float Value) {
  WriteRaw(Stream, LittleEndian<4>(std::bit_cast<uint32_t>(Value)));
}

void WriteLongintToStream(rtl::TStream& Stream, int32_t Value) {
  WriteRaw(Stream, LittleEndian<4>(static_cast<uint32_t>(Value)));
}

// ---- raw readers ----

long double ReadExtendedFromStream(rtl::TStream& Stream, bool& ReadError) {
  return DecodeExtended(ReadRaw<10>(Stream, ReadError));
}

double ReadDoubleFromStream(rtl::TStream& Stream, bool& ReadError) {
  return std::bit_cast<double>(FromLittleEndian<uint64_t>(ReadRaw<8>(Stream, ReadError)));
}

float ReadSingleFromStream(rtl::TStream& Stream, bool& ReadError) {
  return std::bit_cast<float>(FromLittleEndian<uint32_t>(ReadRaw<4>(Stream, ReadError)));
}

int32_t ReadLongintFromStream(rtl::TStream& Stream, bool& ReadError) {
  return static_cast<int32_t>(FromLittleEndian<uint32_t>(ReadRaw<4>(Stream, ReadError)));
}

// ---- text and numbers ----

std::string ReadLnStream(rtl::TStream& Stream, bool& EndOfStream, int32_t LineEnd) {
  std::string line;
  EndOfStream = false;
  uint8_t prev = 0;
  uint8_t b = 0;
  bool lineEndSeen = false;
  while (!lineEndSeen) {
    if (!ReadByteOf(Stream, b)) {
      // Set only when a read finds nothing more. A last line that has its line end returns false
      // here, and the next call returns an empty line with true.
      EndOfStream = true;
      break;
    }
    line += static_cast<char>(b);
    lineEndSeen = EndsLine(LineEnd, b, prev);
    prev = b;
  }
  if (lineEndSeen) {
    // Removes at most two characters, so in mode 0 a line ending in CR LF loses both. Text cut off
    // by the end of the stream is left untouched.
    for (int i = 0; i < 2 && !line.empty() && IsLineEndChar(line.back()); ++i) line.pop_back();
  }
  return line;
}

int32_t ScanStreamDecimal(rtl::TStream& Stream) {
  uint8_t b = 0;
  do {
    // Skips blanks and line ends, but not tabs; a tab before the number ends the scan with 0.
    if (!ReadByteOf(Stream, b)) return 0;
  } while (b == ' ' || b == kLF || b == kCR);
  bool negative = false;
  if (b == '-' || b == '+') {
    negative = b == '-';
    if (!ReadByteOf(Stream, b)) return 0;
  }
  uint32_t value = 0;  // wraps in 32 bits by design
  while (b >= '0' && b <= '9') {
    value = value * 10u + static_cast<uint32_t>(b - '0');
    // The byte that stops the loop is already consumed, so from "12,34" one call returns 12 and
    // the next 34.
    if (!ReadByteOf(Stream, b)) break;
  }
  // Negating in unsigned arithmetic lets -2147483648 come out right without signed overflow.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

double ScanStreamFPNum(rtl::TStream& Stream, bool AllowExp, int32_t DecPMode) {
  enum Class { kSep, kSign, kWhite, kDigit, kExp, kOther };
  // kDone and kFailed end the loop; kExpOrDone is a table entry only and is replaced through
  // AllowExp before it can become a state.
  constexpr int kDone = 9, kFailed = -1, kExpOrDone = -2;
  // Next state by current state (1..8) and character class.
  static constexpr int kNext[8][6] = {
      {4, 2, 1, 3, kFailed, kFailed},                    // 1 start, skipping white space
      {4, kFailed, kFailed, 3, kFailed, kFailed},        // 2 after the sign
      {4, kDone, kDone, 3, kExpOrDone, kDone},           // 3 integer digits
      {kFailed, kDone, kDone, 5, kExpOrDone, kDone},     // 4 just after the separator
      {kFailed, kDone, kDone, 5, kExpOrDone, kDone},     // 5 fraction digits
      {kFailed, 7, kFailed, 8, kFailed, kFailed},        // 6 after E
      {kFailed, kFailed, kFailed, 8, kFailed, kFailed},  // 7 after the exponent's sign
      {kDone, kDone, kDone, 8, kDone, kDone},            // 8 exponent digits
  };
  const bool dot = DecPMode == dsDot || DecPMode == dsBoth;
  const bool comma = DecPMode == dsComma || DecPMode == dsBoth;
  std::string text;
  int32_t keptExponent = 0;  // stops growing once above 4200
  int state = 1;
  while (state != kDone && state != kFailed) {
    uint8_t b = 0;
    // The end of the stream acts as a letter that fits nowhere: it completes a number after its
    // digits but fails an empty or half-written one.
    const char c = ReadByteOf(Stream, b) ? rtl::UpCase(static_cast<char>(b)) : 'Z';
    Class k = kOther;
    if ((c == '.' && dot) || (c == ',' && comma))
      k = kSep;
    else if (c == '+' || c == '-')
      k = kSign;
    else if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
      k = kWhite;
    else if (c >= '0' && c <= '9')
      k = kDigit;
    else if (c == 'E')
      k = kExp;
    int next = kNext[state - 1][k];
    if (next == kExpOrDone) next = AllowExp ? 6 : kDone;
    // White space skipped in state 1 must not enter the text. Once the exponent passes 4200
    // further digits are consumed but not kept, so 1E99999 leaves 1E9999.
    if (next != kDone && next != kFailed && static_cast<uint8_t>(c) > 32 && keptExponent <= 4200) {
      // A comma is stored as a dot. With comma mode and exponents allowed, "-1,5E2 " runs through
      // states 2, 3, 4, 5, 6, 8 and leaves "-1.5E2", that is -150.
      text += k == kSep ? '.' : c;
      if (next == 8) keptExponent = keptExponent * 10 + (c - '0');
    }
    state = next;
  }
  if (state == kFailed) return 0.0;
  // A number may end right after its separator: "5." becomes "5.0" before conversion.
  if (!text.empty() && text.back() == '.') text += '0';
  long double value = 0.0L;
  int32_t code = 0;
  rtl::Val(text, value, code);
  if (code != 0) return 0.0;
  // A value outside the range of double becomes the largest finite one of its sign, not infinity.
  return static_cast<double>(std::clamp(value, -uc_MaxDouble, uc_MaxDouble));
}

// ---- searching and reading the rest ----

bool FindInStream(rtl::TStream& Stream, uint8_t B) {
  uint8_t b = 0;
  while (ReadByteOf(Stream, b)) {
    // The stream is left just behind the byte found; without a match it is at its end.
    if (b == B) return true;
  }
  return false;
}

std::string StreamAsString(rtl::TStream& Stream) {
  std::string result;
  std::array<uint8_t, kBlockSize> block{};
  int32_t n = kBlockSize;
  while (n == kBlockSize) {
    n = Stream.Read(block.data(), kBlockSize);
    // Keeps the first byte of each pair, so 41 00 42 00 gives "AB", and an unpaired last byte is
    // dropped. kBlockSize has to stay even, or pairs would shift between blocks.
    for (int32_t i = 0; i + 1 < n; i += 2) result += static_cast<char>(block[static_cast<std::size_t>(i)]);
  }
  return result;
}

std::string StreamAsByteString(rtl::TStream& Stream) {
  std::string result;
  std::array<char, kBlockSize> block{};
  int32_t n = kBlockSize;
  // A block shorter than kBlockSize is taken as the end of the stream.
  while (n == kBlockSize) {
    n = Stream.Read(block.data(), kBlockSize);
    result.append(block.data(), static_cast<std::size_t>(std::max(n, 0)));
  }
  return result;
}

std::string ReadStreamUntil(rtl::TStream& Stream, std::string_view Text, int32_t& Status) {
  Status = -1;
  // The search ignores case, while the returned text keeps its own. found is an index into lowered
  // but is used to cut read, so LowerCase must not change the length.
  const std::string wanted = rtl::LowerCase(Text);
  const int64_t start = Stream.Position();
  std::string read;
  std::string lowered;
  std::size_t found = std::string::npos;
  std::array<char, kBlockSize> block{};
  for (;;) {
    const int32_t n = std::max(Stream.Read(block.data(), kBlockSize), 0);
    const std::size_t before = lowered.size();
    read.append(block.data(), static_cast<std::size_t>(n));
    lowered += rtl::LowerCase(std::string_view(block.data(), static_cast<std::size_t>(n)));
    // Only the new bytes and the tail that could join them need searching.
    if (!wanted.empty()) {
      // With a text of 5 characters and 256 bytes already searched, the search starts at 252, so
      // that a match across the block border is found.
      found = lowered.find(wanted, before >= wanted.size() ? before - wanted.size() + 1 : 0);
    }
    if (n < kBlockSize || found != std::string::npos) break;
  }
  if (found == std::string::npos) return read;  // the whole rest; the stream is at its end
  Status = 0;
  const std::size_t end = found + wanted.size();
  // The last block may reach past the match, so the stream is set back to the byte right after it.
  Stream.SetPosition(start + static_cast<int64_t>(end));
  read.resize(end);
  return read;
}

int32_t CountLinesInStream(rtl::TStream& Stream) {
  int32_t count = 0;
  uint8_t b = 0;
  while (ReadByteOf(Stream, b)) {
    // Counts LF bytes, so "a", LF, "b" gives 1: a last line without LF is not counted.
    if (b == kLF) ++count;
  }
  return count;
}

// ---- TMixedFStream ----

RTL_IMPLEMENT_CLASS(TMixedFStream, rtl::TFileStream)

TMixedFStream::TMixedFStream(const std::string& FileName, uint16_t Mode) : rtl::TFileStream(FileName, Mode) {}

bool TMixedFStream::Eos() { return Position() >= Size(); }

void TMixedFStream::Write(std::string_view Text) { WriteStringStream(*this, Text); }

void TMixedFStream::WriteLn(std::string_view Text) {
  // Joining first lets text and line end go out in one WriteBuffer call as long as the whole line
  // fits in 4096 bytes.
  std::string line(Text);
  line += "\r\n";
  WriteStringStream(*this, line);
}

void TMixedFStream::WriteDouble(double Value) { WriteDoubleToStream(*this, Value); }
void TMixedFStream::WriteInteger(int32_t Value) { WriteLongintToStream(*this, Value); }
void TMixedFStream::WriteByte(uint8_t Value) { WriteBuffer(&Value, 1); }

long double TMixedFStream::ReadExtended(bool& ReadError) { return ReadExtendedFromStream(*this, ReadError); }
double TMixedFStream::ReadDouble(bool& ReadError) { return ReadDoubleFromStream(*this, ReadError); }
int32_t TMixedFStream::ReadInteger(bool& ReadError) { return ReadLongintFromStream(*this, ReadError); }
// When nothing can be read the result is 0, which only ReadError tells from a real zero byte.
uint8_t TMixedFStream::ReadByte(bool& ReadError) { return ReadRaw<1>(*this, ReadError)[0]; }

std::string TMixedFStream::ReadLn(int32_t LineEnd) {
  std::string line;
  uint8_t prev = 0;
  uint8_t b = 0;
  while (ReadByteOf(*this, b)) {
    // Control bytes other than tab never enter the line, so CR and LF need no stripping
    // afterwards.
    if (b >= 32 || b == kTab) {
      line += static_cast<char>(b);
    } else if (EndsLine(LineEnd, b, prev)) {
      break;
    }
    // Dropped bytes are remembered too; otherwise the two-byte line ends of modes 3 and 4 would
    // not be recognised.
    prev = b;
  }
  return line;
}

int32_t TMixedFStream::ReadDecimal() { return ScanStreamDecimal(*this); }

double TMixedFStream::ReadFPNum(bool AllowExp, int32_t DecPMode) {
  return ScanStreamFPNum(*this, AllowExp, DecPMode);
}

}  // namespace orvo
