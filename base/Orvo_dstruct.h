// Data structures, codecs and checksums of the base library: the bit field,
// the byte matrix, stacks, FIFO, string accumulator and associative array;
// CRC-16, CRC-32 and SHA-1; run-length, ASCII85 and Base64 codecs;
// combinations, permutations and the nearest array value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "platform/rtl_streams.h"
#include "platform/rtl_variant.h"

namespace orvo {

class EOrvoDStructError : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// ===================================================================== logical operations
// a is the own value, b the other's.
enum TLogicOp : uint8_t { loAND, loOR, loXOR, loANDNot, loORNot, loXORNot };
inline constexpr std::array<std::string_view, 6> IDS_LOGICOP = {"AND", "OR", "XOR", "ANDNOT", "ORNOT", "XORNOT"};
static_assert(IDS_LOGICOP.size() == loXORNot + 1);

// ===================================================================== checksums and digests
// (Orvo_dstruct_crc.cpp)

// Start value of CRC16ofBuffer: 0 (CRC-16/XMODEM) or $FFFF (CRC-16/IBM-3740).
enum TCRC16Mode : uint8_t { crcZModem, crcCCITT };

// One CRC-16 step, polynomial $1021, most significant bit first, unreflected:
// (crc shl 8) xor table[(crc shr 8) xor b].
uint16_t CalcNextCRC16(uint8_t b, uint16_t crc) noexcept;
// One CRC-32 step (reflected polynomial $EDB88320): table[(crc xor b) and $FF]
// xor (crc shr 8). Callers seed with $FFFFFFFF and invert the final value.
uint32_t CalcNextCRC32(uint8_t b, uint32_t crc) noexcept;
// The steps take (byte, crc); any other argument types, swapped ones included,
// are refused at compile time instead of converting silently.
template <class B, class C>
uint16_t CalcNextCRC16(B, C) = delete;
template <class B, class C>
uint32_t CalcNextCRC32(B, C) = delete;

// CRC-16 of the first Count bytes (Count clamped to the array's length); no
// final inversion. A count below 1 gives the start value.
uint16_t CRC16ofBuffer(const TBytes& Buffer, int32_t Count, TCRC16Mode Mode);
// CRC-32/ISO-HDLC of the first Count bytes (Count clamped to the array's
// length); 0 for a count below 1.
uint32_t CRC32ofBuffer(const TBytes& Buffer, int32_t Count);
// CRC-32 of a whole file, read with the file mode set to read-only for the
// call. Any error while opening, reading or closing gives 0.
uint32_t CalcCRC32ofFile(const std::string& FileName);

// SHA-1 digest (FIPS 180-1): H0 first, each word most significant byte first.
using TSHA1Digest = std::array<uint8_t, 20>;

// Digest of all Text.size() bytes (NUL bytes included).
TSHA1Digest SHA1FromString(const std::string& Text);
// Kept for older callers; the same digest as SHA1FromString.
TSHA1Digest SHA1FromStringOLd(const std::string& Text);
// Digest of the bytes from the stream's current position to its end.
TSHA1Digest SHA1FromStream(rtl::TStream& Stream);
// Digest of a file; an open failure raises rtl::EFOpenError naming the file.
TSHA1Digest SHA1FromFile(const std::string& FileName);
// 40 upper-case hexadecimal digits, byte 0 first.
std::string SHA1DigestToHex(const TSHA1Digest& Digest);

// ===================================================================== codecs
// (Orvo_dstruct_codecs.cpp)

// Run-length coder. Encoded data is a sequence of literals (any byte but the
// lead-in 165) and triples 165, count, value (count copies of value). Results
// collect in an internal buffer and are handed out in blocks of BufLeng bytes.
// One coder serves one direction between Resets: the encoder's run length and
// the decoder's count share one byte.
class TRLEncoder : public rtl::TComponent {
  RTL_DECLARE_CLASS(TRLEncoder)
 public:
  // Decoder states.
  enum TDecodeSt : uint8_t { rlData, rlLeadin, rlCnt };

  explicit TRLEncoder(rtl::TComponent* AOwner);

  int32_t BufLeng() const noexcept { return FBufLeng; }
  // A new length (at least 1) discards the bytes held; the run and the decoder
  // state stay. Lengths below 1 are ignored.
  void SetBufLeng(int32_t Value);

  // Encodes the first Count bytes of Data (Count clamped to 0..Data.size()).
  // True when at least BufLeng bytes are held.
  bool Encode(const TBytes& Data, int32_t Count);
  // Decodes one byte. True when at least BufLeng bytes are held.
  bool Decode(uint8_t b);
  // With at least BufLeng bytes held: moves the first BufLeng of them into
  // Result (enlarged to BufLeng when shorter); otherwise does nothing.
  void GetResult(TBytes& Result);
  // Closes the encoder's pending run as a triple (always, even of length 0),
  // then hands out min(held, BufLeng) bytes; returns their number. Call once
  // at the end of encoding, then FlushResult for the rest.
  int32_t Finish(TBytes& Result);
  // Hands out min(held, BufLeng) bytes without appending anything; returns
  // their number (0 when nothing is held). Drains a decoder, or an encoder
  // after Finish.
  int32_t FlushResult(TBytes& Result);
  // Empties the buffer and resets the decoder state and the run.
  void Reset() noexcept;

 private:
  void Append(uint8_t b, size_t count = 1);
  void WriteRun();
  int32_t HandOut(TBytes& Result, size_t count);

  int32_t FBufLeng = 256;
  std::vector<uint8_t> FBuffer;  // the bytes held, oldest first
  uint8_t FLeadIn = 165;
  TDecodeSt FDecodeState = rlData;
  uint8_t FRunLen = 0;  // encoder: pending run; decoder: the triple's count
  uint8_t FRunByte = 0;
};

// ASCII85 in this library's variant: full groups and "z" as in the standard,
// a last group of n < 4 bytes as the n + 1 digits of its own value (not padded),
// CR LF after every 12 digit groups when LineBreaks is set, "~>" at the end and
// no start mark. Reading starts and writing continues at the streams' positions.
void EncodeASCII85(rtl::TStream& Source, rtl::TStream& Dest, bool LineBreaks);
// Inverse of EncodeASCII85. Result 0; -1 when a character outside "!".."u"
// (other than CR, LF, "~" and a group-starting "z") was passed over or a group
// exceeded 32 bits; -2 for a "z" inside a group. The last fault decides.
int32_t DecodeASCII85(rtl::TStream& Source, rtl::TStream& Dest);
// Base64 (RFC 4648 alphabet and "=" fill) in lines of 60 characters, each
// followed by CR LF when LineBreaks is set.
void EncodeBase64(rtl::TStream& Source, rtl::TStream& Dest, bool LineBreaks);
// Decodes Base64 in blocks of 88 characters (CR and LF not counted). Result 0,
// or -1 at the first bad group: the bytes of its block are not written.
int32_t DecodeBase64(rtl::TStream& Source, rtl::TStream& Dest);

// ===================================================================== combinations and permutations
// (Orvo_dstruct_combin.cpp)

// Advances C (C[0] = k, C[1..k] ascending numbers of 1..N) to the next
// k-subset of 1..N in lexicographic order. False with C unchanged at the last
// one, and for input outside that model: k < 1, fewer than k + 1 entries, or
// N > 255.
bool NextCombination(TBytes& C, int32_t N);
// Advances P (P[0] = n, P[1..n] a permutation of 1..n) to the next permutation
// in the library's move-and-rotate order, which runs from the identity to the
// descending order. False with P unchanged at the last one and for input that
// is not such a permutation.
bool NextPermutation(TBytes& P);
// 0-based index of the element nearest to x; the first of equally near ones
// wins; -1 only for an empty array. A NaN distance counts as infinite.
int32_t IndexOfNearestArrayValue(double x, const TDoubleArray& Data);
int32_t IndexOfNearestArrayValue(int32_t x, const TIntArray& Data);
// A double searched in integers would be truncated silently.
int32_t IndexOfNearestArrayValue(double x, const TIntArray& Data) = delete;

// ===================================================================== TBitFld
// (Orvo_dstruct_bitfld.cpp)

// A field of the bits 0..Size (Size + 1 bits), stored least significant bit
// first in Size div 8 + 2 bytes. The bits of the storage above Size lie outside
// the field: single-bit operations and counts never see them, the whole-byte
// operations (Invert, CombineWith, the random fill, Hash) cover bytes
// 0..Size div 8, and Clear, Clone and Assign all bytes. They keep their values
// across resizes.
class TBitFld : public rtl::TComponent {
  RTL_DECLARE_CLASS(TBitFld)
 public:
  explicit TBitFld(rtl::TComponent* AOwner);

  int32_t Size() const noexcept { return FSize; }
  // Ignored for negative values, the current size and 2147483647 (whose bit
  // count does not fit 32 bits). Kept bytes stay, new bytes are zero.
  void SetSize(int32_t Value);

  void SetBit(int32_t Index, bool Value);
  void ToggleBit(int32_t Index);
  bool GetBit(int32_t Index) const;
  void Clear();
  void Invert();
  int32_t CountTrueBits() const;
  // Lowest set bit, -1 when none.
  int32_t FirstTrueBit() const;
  // A bit drawn uniformly among those with the given value, -1 when none.
  int32_t SelectRandomBit(bool Value) const;
  // Sets Round(Percentage * Size / 100) random bits (percentage clamped to
  // 0..100; NaN does nothing).
  void RandomFill(double Percentage);
  // Sets Count random bits, Count clamped to 0..Size + 1.
  void RandomFill(int32_t Count);
  // The random fill itself: exactly Count (clamped to 0..Size + 1) set bits.
  void SetRandBitsIntern(int32_t Count);
  // The indices (ascending) of the bits that have the value.
  void MakeListOfBits(TIntArray& List, bool Value) const;
  // Combines bytes 0..Size div 8 with Other's; ignored for a null Other or a
  // different Size.
  void CombineWith(const TBitFld* Other, TLogicOp Op);
  // Takes Other's size and all its bytes; nothing for null.
  void Clone(const TBitFld* Other);
  // SHA-1 of bytes 0..Size div 8.
  TSHA1Digest Hash() const;

  void Assign(const rtl::TPersistent* Source) override;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  // Number of bits of the value in byte i, of the field's bits only.
  int32_t BitsInByte(size_t i, bool Value) const noexcept;
  int32_t LastByte() const noexcept { return FSize / 8; }

  int32_t FSize = 1000;
  std::vector<uint8_t> FBits;
};

// ===================================================================== TByteMatrix
// (Orvo_dstruct_bytematrix.cpp)

// A resizable matrix of bytes addressed (column, row) from 1, with single-bit
// access (bits 0..7). Reads outside the matrix give DefaultValue.
class TByteMatrix : public rtl::TComponent {
  RTL_DECLARE_CLASS(TByteMatrix)
 public:
  explicit TByteMatrix(rtl::TComponent* AOwner);

  int32_t NrOfColumns() const noexcept { return FNrCols; }
  int32_t NrOfRows() const noexcept { return FNrRows; }
  // Counts below 1 are taken as 1.
  void SetNrCols(int32_t Value);
  void SetNrRows(int32_t Value);
  uint8_t DefaultValue() const noexcept { return FDefaultValue; }
  void SetDefaultValue(uint8_t Value) noexcept { FDefaultValue = Value; }

  // False (and nothing changes) for the current size or a count below 1;
  // otherwise keeps the overlap, fills new cells with 0 and fires OnChange.
  bool Resize(int32_t NrColumns, int32_t NrRows);
  uint8_t GetByte(int32_t Col, int32_t Row) const;
  void SetByte(int32_t Col, int32_t Row, uint8_t Value);
  bool GetBit(int32_t Col, int32_t Row, int32_t Bit) const;
  void SetBit(int32_t Col, int32_t Row, int32_t Bit, bool Value);
  void ToggleBit(int32_t Col, int32_t Row, int32_t Bit);
  void Fill(uint8_t Value);
  void MirrorColumns();
  void MirrorRows();
  // Cell-wise combination with a matrix of the same size; fires nothing.
  void CombineWith(const TByteMatrix* Other, TLogicOp Op);
  void Changed();

  // Takes counts, DefaultValue, cells and the OnChange handler; fires nothing.
  void Assign(const rtl::TPersistent* Source) override;

  rtl::TNotifyEvent OnChange;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  bool Inside(int32_t Col, int32_t Row) const noexcept {
    return Col >= 1 && Col <= FNrCols && Row >= 1 && Row <= FNrRows;
  }
  uint8_t& Cell(int32_t Col, int32_t Row) {
    return FData[static_cast<size_t>(Col - 1)][static_cast<size_t>(Row - 1)];
  }

  int32_t FNrCols = 1;
  int32_t FNrRows = 1;
  uint8_t FDefaultValue = 0;
  std::vector<std::vector<uint8_t>> FData;  // [column][row]
};

// ===================================================================== stacks, FIFO, accumulator, associative array
// (Orvo_dstruct_containers.cpp)

// A bounded stack of named two-dimensional arrays; entry 1 is the bottom.
// Arrays are copied in and out, never shared.
class TD2DArrayStack : public rtl::TComponent {
  RTL_DECLARE_CLASS(TD2DArrayStack)
 public:
  explicit TD2DArrayStack(rtl::TComponent* AOwner);

  int32_t MaxSize() const noexcept { return FMaxSize; }
  // For 1..999 only: sets the size and empties the stack (even at the
  // current size); other values are ignored.
  void SetStackSize(int32_t Value);
  void Clear();
  // The new count, or -1 when the stack is full or the array is ragged.
  int32_t Push(const TDouble2DArray& Data);
  int32_t Push(const TDouble2DArray& Data, const std::string& Name);
  // 0 with the top entry removed and returned; -1 with empty results.
  int32_t Pop(TDouble2DArray& Data);
  int32_t Pop(TDouble2DArray& Data, std::string& Name);
  // 0 with a copy of entry Index (1..count); -1 with an empty array.
  int32_t CloneArray(int32_t Index, TDouble2DArray& Data) const;
  // First entry from the bottom whose name equals Name case-insensitively; 0 when none.
  int32_t FindByName(const std::string& Name) const;
  std::string GetArrayName(int32_t Index) const;
  void SetArrayName(int32_t Index, const std::string& Name);
  int32_t GetNumEntries() const noexcept { return static_cast<int32_t>(FArrays.size()); }

 private:
  int32_t FMaxSize = 20;
  std::vector<TDouble2DArray> FArrays;
  std::vector<std::string> FNames;
};

// A bounded stack of strings; entry 1 is the bottom.
class TStringStack : public rtl::TComponent {
  RTL_DECLARE_CLASS(TStringStack)
 public:
  explicit TStringStack(rtl::TComponent* AOwner);

  int32_t MaxSize() const noexcept { return FMaxSize; }
  void SetStackSize(int32_t Value);
  void Clear();
  int32_t Push(const std::string& S);
  int32_t Pop(std::string& S);
  int32_t CloneString(int32_t Index, std::string& S) const;
  // First entry from the bottom that contains S (Partial) or equals it,
  // comparing lower-cased texts with IgnoreCase; 0 when none. A partial
  // search for the empty text matches nothing.
  int32_t FindString(const std::string& S, bool Partial, bool IgnoreCase) const;
  int32_t GetNumEntries() const noexcept { return static_cast<int32_t>(FItems.size()); }

 private:
  int32_t FMaxSize = 20;
  std::vector<std::string> FItems;
};

// A byte ring buffer of Size bytes holding at most Size - 1 of them.
// Positions count from 0.
class TFifo : public rtl::TComponent {
  RTL_DECLARE_CLASS(TFifo)
 public:
  explicit TFifo(rtl::TComponent* AOwner);

  int32_t Size() const noexcept { return static_cast<int32_t>(FBuffer.size()); }
  // For n >= 1 other than Size: keeps the oldest min(count, n - 1) bytes, in
  // order, from position 0.
  void SetSize(int32_t Value);
  bool PutByte(uint8_t b);
  // Drops the oldest byte when full (and then returns True), then stores b.
  bool ForceByte(uint8_t b);
  bool GetByte(uint8_t& b);
  // The i-th byte (0-based) from the read end, without removing it.
  bool SenseByte(int32_t i, uint8_t& b) const;
  // Puts b back in front of the read end; False on a full FIFO.
  bool LoadBack(uint8_t b);
  void Clear() noexcept;
  int32_t CountBytes() const noexcept;

 private:
  bool Full() const noexcept { return Step(FWritePos) == FReadPos; }
  int32_t Step(int32_t pos) const noexcept { return pos + 1 == Size() ? 0 : pos + 1; }

  std::vector<uint8_t> FBuffer;
  int32_t FWritePos = 0;
  int32_t FReadPos = 0;
};

// Distinct strings (compared exactly) with their occurrence counts; entries
// count from 1.
class TStringAccu : public rtl::TComponent {
  RTL_DECLARE_CLASS(TStringAccu)
 public:
  explicit TStringAccu(rtl::TComponent* AOwner);

  int32_t NumStrings() const noexcept { return static_cast<int32_t>(FStrings.size()); }
  void Clear() noexcept;
  void Add(const std::string& S);
  std::string GetString(int32_t Index) const;
  int32_t GetCount(int32_t Index) const;

 private:
  std::vector<std::string> FStrings;
  std::vector<int32_t> FCounts;
};

// An association list from string keys to variant values; entries count
// from 1. With IgnoreCase, Add stores lower-cased keys and keys compare
// lower-cased on both sides (ASCII); otherwise exactly.
class TAssocArray : public rtl::TComponent {
  RTL_DECLARE_CLASS(TAssocArray)
 public:
  explicit TAssocArray(rtl::TComponent* AOwner);

  const std::string& DataID() const noexcept { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }
  bool IgnoreCase() const noexcept { return FIgnoreCase; }
  void SetIgnoreCase(bool Value) noexcept { FIgnoreCase = Value; }
  // The growth step; negative values are ignored.
  int32_t Granularity() const noexcept { return FGranularity; }
  void SetGranularity(int32_t Value) noexcept;
  int32_t NumEntries() const noexcept { return static_cast<int32_t>(FKeys.size()); }

  // Replaces the value of a present key, else appends the entry.
  void Add(const std::string& Key, const rtl::Variant& Value);
  // A copy of the value; Null when the key is absent.
  rtl::Variant Resolve(const std::string& Key) const;
  // The value as text (rtl::VarToStr); "" when absent.
  std::string ResolveAsString(const std::string& Key) const;
  // Numeric kinds (currency as its value) as doubles; strings scanned as
  // numbers with "." or "," as separator; 0 otherwise.
  double ResolveAsNumber(const std::string& Key) const;
  // Integer kinds clamped to 32 bits; single and double clamped, then rounded
  // (halves to even; NaN gives 0); strings scanned as integers; 0 otherwise,
  // currency included. Never raises.
  int32_t ResolveAsInt(const std::string& Key) const;
  // Moves the last entry into the removed one's place. False when absent.
  bool Remove(const std::string& Key);
  void Clear();
  // Outside 1..NumEntries: "" (a string variant for the values); the setters
  // do nothing. SetKeys stores the key as given.
  std::string GetKeys(int32_t Index) const;
  rtl::Variant GetValues(int32_t Index) const;
  void SetKeys(int32_t Index, const std::string& Key);
  void SetValues(int32_t Index, const rtl::Variant& Value);

  // From a TAssocArray: entries, Granularity, IgnoreCase and DataID.
  void Assign(const rtl::TPersistent* Source) override;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  // 0-based slot of the key, -1 when absent.
  int32_t Find(const std::string& Key) const;
  void Reserve(size_t Count);

  std::string FDataID;
  bool FIgnoreCase = true;
  int32_t FGranularity = 1024;
  std::vector<rtl::Variant> FValues;
  std::vector<std::string> FKeys;
};

}  // namespace orvo
