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

// ===================================================================== TStringArray and TFeatureMatrix
// (Orvo_dstruct_strarray.cpp, Orvo_dstruct_featmat.cpp)

}  // namespace orvo

#include <memory>

namespace rtl {
class TextFile;
}

namespace orvo {

// Maps a sort key before it is compared; OutString starts as a copy of InString.
using TBeforeSortExchgEvent =
    std::function<void(rtl::TObject* Sender, const std::string& InString, std::string& OutString)>;

// A table of short texts (at most 255 characters per cell; longer texts are
// cut) with columns 1..NrOfColumns plus a column 0, rows 1..NrOfRows, one
// attribute byte per row and per column 1..NrOfColumns. Rows are addressed
// through a sort order: logical row r shows physical row GetSortOrder(r), so
// that sorting only permutes that order. Reads outside the table give the
// empty text (attributes 0); writes outside are ignored.
class TStringArray : public rtl::TComponent {
  RTL_DECLARE_CLASS(TStringArray)
 public:
  static constexpr int32_t MaxCellLength = 255;

  // Raises EOrvoDStructError "Class TStringArray: failed to initialize (out
  // of memory)" when its storage cannot be allocated.
  explicit TStringArray(rtl::TComponent* AOwner);

  int32_t NrOfColumns() const noexcept { return FNrCols; }
  int32_t NrOfRows() const noexcept { return FNrRows; }
  int32_t AllocRowsBy() const noexcept { return FAllocRowsBy; }
  // Resize with the other count unchanged.
  void SetNrCols(int32_t Value);
  void SetNrRows(int32_t Value);
  // The row allocation granularity; values below 1 are ignored.
  void SetAllocRowsBy(int32_t Value) noexcept;

  // True for the current size (nothing happens); False for a count below 1 or
  // when memory runs out (nothing changes). Otherwise keeps the overlap, empties
  // new cells, gives new rows and columns attribute 0, resets the sort order to
  // the physical order and fires OnChange.
  bool Resize(int32_t NrColumns, int32_t NrRows);

  std::string GetString(int32_t Col, int32_t Row) const;
  // Stores the first 255 characters of Text and fires OnChange.
  void SetString(int32_t Col, int32_t Row, std::string_view Text);
  // The cell text without surrounding blanks, "," read as ".": 0 when empty,
  // else its value. A text that is no number raises EOrvoDStructError
  // "Class TStringArray: invalid numeric string: [<col>,<row>]: <text>".
  double GetAsNumber(int32_t Col, int32_t Row) const;
  // GetAsNumber clamped to -2147483647..2147483647, rounded (halves to even).
  int32_t GetAsInteger(int32_t Col, int32_t Row) const;

  uint8_t GetRowAttrib(int32_t Row) const;
  void SetRowAttrib(int32_t Row, uint8_t Value);
  uint8_t GetColAttrib(int32_t Col) const;
  void SetColAttrib(int32_t Col, uint8_t Value);
  // The physical row shown at a logical row; -1 outside.
  int32_t GetSortOrder(int32_t Row) const;
  // Shows physical row Value (1..NrOfRows) at logical row Row (1..NrOfRows);
  // the order is not checked to be a permutation. Fires nothing.
  void SetSortOrder(int32_t Row, int32_t Value);

  // One row more; the new NrOfRows.
  int32_t AddRow();
  // Inserts an empty row (attribute 0) at a logical row 1..NrOfRows; the other
  // rows keep their shown order. Fires OnChange.
  void InsertRow(int32_t Row);
  // Removes a logical row 1..NrOfRows (the only row is emptied instead); the
  // other rows keep their shown order. Fires OnChange.
  void RemoveRow(int32_t Row);
  // Copies the cells of columns 0..NrOfColumns and the attribute of logical
  // row Source to Dest. Fires OnChange.
  void CopyRow(int32_t Source, int32_t Dest);
  // Inserts an empty column (attribute 0) at 1..NrOfColumns; resets the sort
  // order. Fires OnChange.
  void InsertColumn(int32_t Col);
  // Removes a column 1..NrOfColumns (the only column is emptied instead);
  // resets the sort order unless it was the only column. 0 when done, -1 for a
  // column outside 1..NrOfColumns.
  int32_t RemoveColumn(int32_t Col);
  // Every cell empty, the physical order, all attributes 0; fires nothing.
  void Clear();
  // A non-empty Text goes into every cell of columns 0..NrOfColumns through
  // SetString; the empty text clears the table.
  void Fill(std::string_view Text);
  // True when every cell of the column (rows 1..NrOfRows) or of the row
  // (columns 1..NrOfColumns) is empty or blank.
  bool ColumnEmpty(int32_t Col) const;
  bool RowEmpty(int32_t Row) const;

  // The first cell, row by row (logical rows) and column by column, that
  // contains Text (FindCell) or equals it (FindCellExact); ASCII case is
  // ignored unless CaseSensitive. A column bound of -1 means columns
  // 0..NrOfColumns, both row bounds -1 rows 1..NrOfRows; other bounds are
  // clamped and put in order. True with Col and Row set; False leaves them.
  bool FindCell(std::string_view Text, bool CaseSensitive, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                int32_t HiRow, int32_t& Col, int32_t& Row) const;
  bool FindCellExact(std::string_view Text, bool CaseSensitive, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                     int32_t HiRow, int32_t& Col, int32_t& Row) const;
  bool FindCellIntern(std::string_view Text, bool CaseSensitive, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                      int32_t HiRow, int32_t& Col, int32_t& Row, bool Exact) const;
  // Binary search of Text in a column sorted in the given direction (byte
  // order, lower-cased unless CaseSensitive). True with Row on the first row
  // of the run of equal texts; False with Row on the last row examined.
  bool FindCellInSortedColumn(std::string_view Text, bool CaseSensitive, int32_t Col, int32_t LoRow,
                              int32_t HiRow, bool Ascending, int32_t& Row) const;

  // Comb sort of the sort order by column Primary (keys passed through
  // BeforeSortExchange, then lower-cased, compared by byte), ties broken by
  // column Secondary when it is 1 or more: in the primary's direction when
  // SecondSameDir, else in the opposite direction. Reports through
  // OnPercentDone (0, after each pass, 100) and fires OnChange for two or
  // more rows.
  void Sort(int32_t Primary, int32_t Secondary, bool Ascending);
  void Sort(int32_t Primary, int32_t Secondary, bool Ascending, bool SecondSameDir);
  // The physical order; fires OnChange.
  void UnSort();
  // Stores the rows in the shown order, then sets the physical order; fires nothing.
  void CommitSorting();
  // Compacts the text storage; the contents stay as they are.
  void GarbageCollection();
  // OutString := InString, then OnBeforeSortExchange when assigned.
  void BeforeSortExchange(const std::string& InString, std::string& OutString);
  void Changed();

  // From a TStringArray: sizes, texts, sort order, attributes and the three
  // event handlers; fires nothing.
  void Assign(const rtl::TPersistent* Source) override;

  rtl::TNotifyEvent OnChange;
  TBeforeSortExchgEvent OnBeforeSortExchange;
  TOnPercentDoneEvent OnPercentDone;

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  // Physical row (0-based slot) of a logical row 1..NrOfRows.
  size_t Phys(int32_t Row) const noexcept { return static_cast<size_t>(FSortOrder[static_cast<size_t>(Row - 1)] - 1); }
  bool ColInside(int32_t Col) const noexcept { return Col >= 0 && Col <= FNrCols; }
  bool RowInside(int32_t Row) const noexcept { return Row >= 1 && Row <= FNrRows; }
  void ResetSortOrder();
  std::string SortKey(int32_t Col, int32_t Row);

  int32_t FNrCols = 1;
  int32_t FNrRows = 1;
  int32_t FAllocRowsBy = 10;
  std::vector<std::vector<std::string>> FCells;  // [column 0..NrOfColumns][physical row]
  std::vector<int32_t> FSortOrder;               // logical row -> physical row, 1-based
  std::vector<uint8_t> FRowAttribs;              // by physical row
  std::vector<uint8_t> FColAttribs;              // columns 1..NrOfColumns
};

// The kind of a feature: which value texts it accepts and its default text.
enum TFeatKind : uint8_t { fkUndefined, fkInteger, fkDouble, fkString, fkTriState };
inline constexpr std::array<std::string_view, 5> FEATKINDIDS = {"undefined", "integer", "double", "string",
                                                                "tristate"};
static_assert(FEATKINDIDS.size() == fkTriState + 1);

// The properties of one feature of a TFeatureMatrix. The owner passed to the
// constructor is ignored: whoever holds the object frees it.
class TFeatMatProps : public rtl::TComponent {
  RTL_DECLARE_CLASS(TFeatMatProps)
 public:
  explicit TFeatMatProps(rtl::TComponent* AOwner);

  int32_t FeatNum() const noexcept { return FFeatNum; }
  void SetFeatNum(int32_t Value) noexcept { FFeatNum = Value; }
  const std::string& FeatName() const noexcept { return FFeatName; }
  void SetFeatName(const std::string& Value) { FFeatName = Value; }
  TFeatKind FeatKind() const noexcept { return FFeatKind; }
  // Values that are no TFeatKind member are ignored.
  void SetFeatKind(TFeatKind Value) noexcept;
  const std::string& Comment() const noexcept { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  const std::string& Presets() const noexcept { return FPresets; }
  void SetPresets(const std::string& Value) { FPresets = Value; }
  bool Sorted() const noexcept { return FSorted; }
  void SetSorted(bool Value) noexcept { FSorted = Value; }
  int32_t GUIElem() const noexcept { return FGUIElem; }
  void SetGUIElem(int32_t Value) noexcept { FGUIElem = Value; }

  // Number 0, name "undefined", kind fkUndefined, empty comment and presets,
  // not sorted, GUIElem 0.
  void Clear();
  // From a TFeatMatProps: all seven fields.
  void Assign(const rtl::TPersistent* Source) override;

 private:
  int32_t FFeatNum = 0;
  std::string FFeatName = "undefined";
  TFeatKind FFeatKind = fkUndefined;
  std::string FComment;
  std::string FPresets;
  bool FSorted = false;
  int32_t FGUIElem = 0;
};

// A table of NFeatures features by NObjects objects (both from 1). Values are
// texts; each feature's kind decides which texts the checking operations
// accept and what the default text is ("0" for fkInteger and fkDouble, else
// empty). Coordinates outside the table are never an error: reads give the
// neutral value, writes are ignored. Refused operations raise
// EOrvoDStructError and change nothing.
class TFeatureMatrix : public rtl::TComponent {
  RTL_DECLARE_CLASS(TFeatureMatrix)
 public:
  explicit TFeatureMatrix(rtl::TComponent* AOwner);
  // Clears the matrix (firing OnChange when a handler is still assigned).
  ~TFeatureMatrix() override;

  int32_t GetNFeats() const noexcept { return FNFeats; }
  int32_t GetNObjs() const noexcept { return FNObjs; }
  int32_t NFeatures() const noexcept { return FNFeats; }
  int32_t NObjects() const noexcept { return FNObjs; }
  // Keeps the remaining values and property objects; new features get default
  // property objects, new cells the empty text. Fires OnChange. Negative
  // counts are ignored; memory exhaustion raises EOrvoDStructError
  // "not enough memory on heap" and changes nothing.
  void SetNFeats(int32_t Value);
  void SetNObjs(int32_t Value);
  // SetNObjs, SetNFeats, then OnChange once more. False when a count is
  // negative or a step failed.
  bool Resize(int32_t NumFeatures, int32_t NumObjects);
  // Frees every property object, both counts 0; fires OnChange.
  void Clear();
  // Every value the default text of its feature's kind; OnChange per object.
  void ResetToDefault();

  // The feature's own property object (still owned by the matrix); for a
  // feature outside 1..NFeatures a new default object that the caller frees.
  TFeatMatProps* GetFeatProps(int32_t Feature);
  // For a feature in 1..NFeatures the matrix takes over Props (created with
  // new) as the feature's property object, frees the one it replaces and
  // fires OnChange. Ignored for other features, for null and for an object
  // that another feature of this matrix already holds.
  void SetFeatProps(int32_t Feature, TFeatMatProps* Props);
  // FeatNum of features lo..hi becomes (i - lo) * Step + Start (32-bit
  // wrap-around). (0, 0) means all features, other bounds are clamped and put
  // in order. Fires nothing.
  void RenumberFeatures(int32_t First, int32_t Last, int32_t Start, int32_t Step);
  // Names features First..Last ((0, 0): all) by ExpandNameMask with the
  // numbers of RenumberFeatures. 0; -1 for a bound outside 1..NFeatures
  // (nothing changes); -2 when a mask expansion failed (the names given so
  // far stay). Fires nothing.
  int32_t GenerateFeatNames(const std::string& Mask, int32_t First, int32_t Last, int32_t Start, int32_t Step);
  // Expands the tags <%D w%> (Number), <%I w%> (Index), <%H w%> (Number in
  // hexadecimal) and <%T pattern%> (DateTime by rtl::FormatDateTime) of Mask
  // into Name. Width w: 0 plain, > 0 right-aligned in (and cut to the last) w
  // characters, < 0 zero-filled to -w digits; magnitudes above 255 count as
  // 255. 0; -1 for an unclosed tag or an unknown letter (which becomes "###"),
  // Name then holding the text expanded so far.
  static int32_t ExpandNameMask(std::string_view Mask, int32_t Index, int32_t Number, std::string& Name,
                                double DateTime);
  // Sets the kind of features First..Last (ranges as RenumberFeatures); the
  // values stay. Fires nothing.
  void SetFeatType(int32_t First, int32_t Last, TFeatKind Kind);
  // 1-based index of the first feature whose name equals Name ignoring ASCII
  // case, or whose number equals Number; -1 when none.
  int32_t FindFeatName(std::string_view Name) const;
  int32_t FindFeatNum(int32_t Number) const;

  // Single values, feature first.
  std::string GetFeatValStr(int32_t Feature, int32_t Object) const;
  void SetFeatValStr(int32_t Feature, int32_t Object, const std::string& Value);
  int64_t GetFeatValInt(int32_t Feature, int32_t Object) const;
  void SetFeatValint(int32_t Feature, int32_t Object, int64_t Value);
  double GetFeatValDouble(int32_t Feature, int32_t Object) const;
  // Non-finite values are refused as no valid floating point number.
  void SetFeatValDouble(int32_t Feature, int32_t Object, double Value);
  TTriState GetFeatValTriState(int32_t Feature, int32_t Object) const;
  void SetFeatValTriState(int32_t Feature, int32_t Object, TTriState Value);

  // Sets every value of a feature and fires OnChange once; False (and nothing
  // changes) for a feature outside 1..NFeatures.
  bool Fill(int32_t Feature, const std::string& Value);
  bool Fill(int32_t Feature, const char* Value) { return Fill(Feature, std::string(Value)); }
  bool Fill(int32_t Feature, int64_t Value);
  bool Fill(int32_t Feature, int32_t Value) { return Fill(Feature, static_cast<int64_t>(Value)); }
  bool Fill(int32_t Feature, double Value);
  bool Fill(int32_t Feature, TTriState Value);

  void InsertObject(int32_t Object);
  void RemoveObject(int32_t Object);
  // Feature 1..NFeatures + 1 (the last appends).
  void InsertFeature(int32_t Feature);
  void RemoveFeature(int32_t Feature);
  void ClearObject(int32_t Object);
  void ClearFeature(int32_t Feature);
  void CopyObject(int32_t Source, int32_t Dest);

  // The feature-matrix text file. Save lets file errors pass.
  void Save(const std::string& FileName);
  void SaveToOpenFile(rtl::TextFile& F);
  // 0; -1 for a missing file; -2 when no section was found; -3 when reading
  // failed (the matrix then holds what was read). Opening errors pass.
  int32_t Load(const std::string& FileName);
  // 0 when a section was found, -1 when none was, -2 when reading failed.
  int32_t LoadFromOpenFile(rtl::TextFile& F);

  void Changed();

  // From a TFeatureMatrix: sizes, property fields, values and, last, its
  // OnChange handler.
  void Assign(const rtl::TPersistent* Source) override;

  rtl::TNotifyEvent OnChange;

  // Value tests: an optional sign and digits only (one character: a digit).
  static bool IsIntegerString(std::string_view Text);
  // Whether Text begins, after blanks, with a number; DecPMode as TDecPSep
  // (dsSystem taken as "."). The exponent may not exceed 4200.
  static bool IsFloatString(std::string_view Text, bool AllowExp, int32_t DecPMode);

 protected:
  void AssignTo(rtl::TPersistent* Dest) const override;

 private:
  bool FeatInside(int32_t Feature) const noexcept { return Feature >= 1 && Feature <= FNFeats; }
  bool ObjInside(int32_t Object) const noexcept { return Object >= 1 && Object <= FNObjs; }
  std::string& Value(int32_t Feature, int32_t Object) {
    return FValues[static_cast<size_t>(Feature - 1)][static_cast<size_t>(Object - 1)];
  }
  const std::string& Value(int32_t Feature, int32_t Object) const {
    return FValues[static_cast<size_t>(Feature - 1)][static_cast<size_t>(Object - 1)];
  }
  TFeatKind Kind(int32_t Feature) const { return FProps[static_cast<size_t>(Feature - 1)]->FeatKind(); }
  // lo..hi of a feature range with (0, 0) as all and clamping; False with no features.
  bool ClampedRange(int32_t First, int32_t Last, int32_t& Lo, int32_t& Hi) const noexcept;
  // Raises the matching refusal when Text does not fit the feature's kind.
  void CheckValueText(int32_t Feature, const std::string& Text, bool AllowEmptyNumber) const;
  [[noreturn]] void RaiseNoMemory() const;
  void ResizeTable(int32_t NumFeatures, int32_t NumObjects);

  int32_t FNFeats = 0;
  int32_t FNObjs = 0;
  std::vector<std::unique_ptr<TFeatMatProps>> FProps;  // features 1..NFeatures
  std::vector<std::vector<std::string>> FValues;       // [feature][object]
};

}  // namespace orvo
