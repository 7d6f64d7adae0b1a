// Run-length coder and the ASCII85 and Base64 stream codecs.
#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <string>

#include "base/Orvo_dstruct.h"

namespace orvo {

// ---------------------------------------------------------------- TRLEncoder

RTL_IMPLEMENT_COMPONENT(TRLEncoder, rtl::TComponent)

namespace {
constexpr const char* kNoMemory = "not enough memory on heap";
}

TRLEncoder::TRLEncoder(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  try {
    FBuffer.reserve(4 * static_cast<size_t>(FBufLeng));
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  }
}

// The new buffer starts empty, so output not yet fetched is dropped; set the length before coding
// begins.
void TRLEncoder::SetBufLeng(int32_t Value) {
  // At 0 or below no block could ever be handed out.
  if (Value < 1 || Value == FBufLeng) return;
  std::vector<uint8_t> fresh;
  try {
    fresh.reserve(4 * static_cast<size_t>(Value));
  } catch (const std::bad_alloc&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  } catch (const std::length_error&) {
    RaiseComponentError<EOrvoDStructError>(*this, kNoMemory);
  }
  FBufLeng = Value;
  FBuffer.swap(fresh);
}

void TRLEncoder::Append(uint8_t b, size_t count) { FBuffer.insert(FBuffer.end(), count, b); }

// A run of one or two ordinary bytes is written as it is, since the three-byte form would be
// longer. The lead-in byte takes that form even when single, or the decoder would read it as the
// start of a triple. Five 7s become lead-in, 5, 7.
void TRLEncoder::WriteRun() {
  if (FRunByte != FLeadIn && FRunLen <= 2) {
    Append(FRunByte, FRunLen);
  } else {
    Append(FLeadIn);
    Append(FRunLen);
    Append(FRunByte);
  }
}

// The open run is kept in FRunByte and FRunLen between calls, so a run may span several blocks of
// input. True means a full block waits for GetResult. More than one may be waiting; a call with
// Count 0 adds nothing and tells whether another is ready.
bool TRLEncoder::Encode(const TBytes& Data, int32_t Count) {
  const size_t n = Count < 1 ? 0 : std::min(Data.size(), static_cast<size_t>(Count));
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = Data[i];
    if (FRunLen == 0) {
      FRunLen = 1;
      FRunByte = b;
    } else if (b == FRunByte) {
      // The count must fit in one byte, so 300 equal bytes become a run of 255 and one of 45.
      if (++FRunLen == 255) {
        WriteRun();
        FRunLen = 0;
      }
    } else {
      WriteRun();
      FRunLen = 1;
      FRunByte = b;
    }
  }
  return FBuffer.size() >= static_cast<size_t>(FBufLeng);
}

// Takes one byte per call and remembers its place in a triple. Lead-in, 5, 7 appends five 7s on
// the third call. FRunLen holds the count meanwhile; Encode uses the same field and buffer, so
// call Reset when switching direction.
bool TRLEncoder::Decode(uint8_t b) {
  switch (FDecodeState) {
    case rlData:
      if (b == FLeadIn)
        FDecodeState = rlLeadin;
      else
        Append(b);
      break;
    case rlLeadin:
      FRunLen = b;
      FDecodeState = rlCnt;
      break;
    case rlCnt:
      Append(b, FRunLen);
      FRunLen = 0;
      FDecodeState = rlData;
      break;
  }
  return FBuffer.size() >= static_cast<size_t>(FBufLeng);
}

// Count must exceed neither FBuffer's size nor FBufLeng. Result is grown but not shrunk, so only
// its first count bytes belong to this block.
int32_t TRLEncoder::HandOut(TBytes& Result, size_t count) {
  if (Result.size() < static_cast<size_t>(FBufLeng)) Result.resize(static_cast<size_t>(FBufLeng));
  std::copy_n(FBuffer.begin(), count, Result.begin());
  FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(count));
  return static_cast<int32_t>(count);
}

void TRLEncoder::GetResult(TBytes& Result) {
  if (FBuffer.size() >= static_cast<size_t>(FBufLeng)) HandOut(Result, static_cast<size_t>(FBufLeng));
}

// The last run is written as a triple whatever its length. With no open run the count is 0, which
// Decode turns into no bytes. At most one block is returned; repeat FlushResult until it gives 0
// to fetch the rest.
int32_t TRLEncoder::Finish(TBytes& Result) {
  Append(FLeadIn);
  Append(FRunLen);
  Append(FRunByte);
  FRunLen = 0;
  return FlushResult(Result);
}

int32_t TRLEncoder::FlushResult(TBytes& Result) {
  return HandOut(Result, std::min(FBuffer.size(), static_cast<size_t>(FBufLeng)));
}

void TRLEncoder::Reset() noexcept {
  FBuffer.clear();
  FDecodeState = rlData;
  FRunLen = 0;
  FRunByte = 0;
}

// ---------------------------------------------------------------- stream helpers

namespace {

// Reads a stream through a block buffer. A read that brings less than asked
// marks the end. Release puts the stream back behind the last byte taken.
class ByteSource {
 public:
  explicit ByteSource(rtl::TStream& s) : s_(s) {}
  bool Next(uint8_t& b) {
    if (pos_ == len_) {
      if (end_) return false;
      len_ = std::max(0, s_.Read(buf_.data(), static_cast<int32_t>(buf_.size())));
      pos_ = 0;
      // Bytes of a short read are still handed out; end_ only prevents another read after them.
      if (len_ < static_cast<int32_t>(buf_.size())) end_ = true;
      if (len_ == 0) return false;
    }
    b = buf_[static_cast<size_t>(pos_++)];
    return true;
  }
  void Release() {
    // With 4096 bytes read and 100 taken, this seeks back 3996.
    if (pos_ < len_) s_.Seek(pos_ - len_, rtl::soCurrent);
    pos_ = len_ = 0;
  }

 private:
  rtl::TStream& s_;
  std::array<uint8_t, 4096> buf_{};
  int32_t pos_ = 0;
  int32_t len_ = 0;
  bool end_ = false;
};

// Collects output and writes it to the stream in blocks (all or raise).
class ByteSink {
 public:
  explicit ByteSink(rtl::TStream& s) : s_(s) {}
  void Put(char c) {
    buf_.push_back(c);
    if (buf_.size() >= 4096) Flush();
  }
  void Put(std::string_view text) {
    for (const char c : text) Put(c);
  }
  // No destructor writes the remainder, so the user of the sink must call this once at the end.
  void Flush() {
    s_.WriteBuffer(buf_.data(), static_cast<int32_t>(buf_.size()));
    buf_.clear();
  }

 private:
  rtl::TStream& s_;
  std::string buf_;
};

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character, -1 for characters outside the alphabet.
constexpr std::array<int8_t, 256> MakeBase64Values() {
  std::array<int8_t, 256> v{};
  // Zero is the value of 'A', so characters outside the alphabet need a different mark.
  for (auto& x : v) x = -1;
  for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
  return v;
}
constexpr std::array<int8_t, 256> kBase64Values = MakeBase64Values();

}  // namespace

// ---------------------------------------------------------------- ASCII85

void EncodeASCII85(rtl::TStream& Source, rtl::TStream& Dest, bool LineBreaks) {
  ByteSource in(Source);
  ByteSink out(Dest);
  int groups = 0;
  for (;;) {
    uint8_t bytes[4];
    int n = 0;
    while (n < 4 && in.Next(bytes[n])) ++n;
    // Only a full group may become 'z'. Two zero bytes at the end are written as "!!!", which
    // preserves their number.
    if (n == 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0) {
      out.Put('z');
      continue;
    }
    if (n > 0) {
      uint32_t value = 0;
      for (int i = 0; i < n; ++i) value = (value << 8) | bytes[i];
      char digits[5];
      // A short group of n bytes is not padded; it gives n + 1 digits of its plain value. The
      // single byte 65 becomes "!b", digits 0 and 65. DecodeASCII85 relies on this form.
      for (int i = n; i >= 0; --i) {
        digits[i] = static_cast<char>('!' + value % 85);
        value /= 85;
      }
      out.Put(std::string_view(digits, static_cast<size_t>(n + 1)));
      if (++groups == 12) {
        groups = 0;
        if (LineBreaks) out.Put("\r\n");
      }
    }
    if (n < 4) break;
  }
  out.Put("~>");
  out.Flush();
}

int32_t DecodeASCII85(rtl::TStream& Source, rtl::TStream& Dest) {
  ByteSource in(Source);
  ByteSink out(Dest);
  int32_t result = 0;
  // Five digits can reach 85^5 - 1 = 4437053124, which is beyond 32 bits.
  uint64_t value = 0;  // the digits of the group collected so far
  int digits = 0;
  // A group of j digits gives its low j - 1 bytes, the most significant first.
  const auto writeGroup = [&] {
    if (digits >= 2) {
      if (value > 0xFFFFFFFFu) result = -1;  // only a five-digit group can exceed 32 bits
      const uint32_t v = static_cast<uint32_t>(value);
      for (int k = digits - 2; k >= 0; --k) out.Put(static_cast<char>((v >> (8 * k)) & 0xFFu));
    }
    value = 0;
    digits = 0;
  };
  uint8_t ch;
  // Errors do not stop the loop: decoding goes on and the latest error code is returned.
  while (in.Next(ch)) {
    if (ch == '\r' || ch == '\n') continue;
    if (ch == '~') break;  // end of the data
    if (ch == 'z' && digits == 0) {
      out.Put(std::string_view("\0\0\0\0", 4));
    } else if (ch >= '!' && ch <= 'u') {
      value = value * 85 + static_cast<uint64_t>(ch - '!');
      if (++digits == 5) writeGroup();
    } else {
      // Passed over: it neither counts toward the group nor adds a digit.
      result = ch == 'z' ? -2 : -1;
    }
  }
  // Writes a short last group; a lone digit gives no byte.
  writeGroup();
  // Bytes behind the '~' that were read ahead go back to Source, including a following '>'.
  in.Release();
  out.Flush();
  return result;
}

// ---------------------------------------------------------------- Base64

void EncodeBase64(rtl::TStream& Source, rtl::TStream& Dest, bool LineBreaks) {
  ByteSource in(Source);
  ByteSink out(Dest);
  for (;;) {
    // 45 bytes make a line of 60 characters. Being a multiple of 3, 45 allows padding only at the
    // end of the data.
    uint8_t line[45];
    int n = 0;
    while (n < 45 && in.Next(line[n])) ++n;
    if (n == 0) break;
    for (int i = 0; i < n; i += 3) {
      const int rest = std::min(3, n - i);
      const uint32_t b0 = line[i];
      const uint32_t b1 = rest > 1 ? line[i + 1] : 0u;
      const uint32_t b2 = rest > 2 ? line[i + 2] : 0u;
      // Missing bytes count as 0 and their characters become '=': "Ma" gives "TWE=".
      const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
      out.Put(kBase64Alphabet[(v >> 18) & 63]);
      out.Put(kBase64Alphabet[(v >> 12) & 63]);
      out.Put(rest > 1 ? kBase64Alphabet[(v >> 6) & 63] : '=');
      out.Put(rest > 2 ? kBase64Alphabet[v & 63] : '=');
    }
    if (LineBreaks) out.Put("\r\n");
    if (n < 45) break;
  }
  out.Flush();
}

int32_t DecodeBase64(rtl::TStream& Source, rtl::TStream& Dest) {
  ByteSource in(Source);
  ByteSink out(Dest);
  int32_t result = 0;
  for (;;) {
    // Line breaks are not counted, and 88 is a multiple of 4, so no group is split between two
    // blocks.
    uint8_t block[88];
    int n = 0;
    uint8_t ch;
    while (n < 88 && in.Next(ch))
      if (ch != '\r' && ch != '\n') block[n++] = ch;
    if (n == 0) break;
    std::string bytes;
    for (int g = 0; g < n && result == 0; g += 4) {
      const int len = std::min(4, n - g);
      if (len == 1) {
        result = -1;  // a lone character cannot carry a byte
        break;
      }
      uint8_t c[4] = {'=', '=', '=', '='};  // a short last group reads as padded
      std::copy_n(block + g, len, c);
      int v[4];
      for (int k = 0; k < 4; ++k) {
        v[k] = c[k] < '+' || c[k] > 'z' ? -1 : kBase64Values[c[k]];
        // Padding is accepted only in the third and fourth place, so v[0] and v[1] are valid once
        // this loop passes.
        if (v[k] < 0 && !(c[k] == '=' && k >= 2)) result = -1;
      }
      if (result != 0) break;
      // For "TWE=" the values are 19, 22 and 4: 19 * 4 + 22 / 16 = 77, 'M', then (352 + 1) & 0xFF
      // = 97, 'a'.
      bytes.push_back(static_cast<char>(v[0] * 4 + v[1] / 16));
      if (c[2] != '=') {
        bytes.push_back(static_cast<char>((v[1] * 16 + v[2] / 4) & 0xFF));
        if (c[3] != '=') bytes.push_back(static_cast<char>((v[2] * 64 + v[3]) & 0xFF));
      }
    }
    // A block with an error writes nothing, not even its good groups; earlier blocks are already
    // in the output.
    if (result != 0) break;
    out.Put(bytes);
    if (n < 88) break;
  }
  // After an error Source stands behind the whole block taken, not at the bad character.
  in.Release();
  out.Flush();
  return result;
}

}  // namespace orvo
