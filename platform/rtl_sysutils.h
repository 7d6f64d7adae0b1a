// Run-time library stand-in: exceptions, 1-based string helpers and
// locale-independent number conversions.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace rtl {

static_assert(sizeof(int) == 4, "int must be 32 bits");
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "long double must be the 80-bit extended type (64-bit mantissa)");

// Root of every exception the library raises. `Message` is the English text.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

class EConvertError : public Exception { using Exception::Exception; };

// Floating-point faults.
class EMathError : public Exception { using Exception::Exception; };
class EZeroDivide : public EMathError { using EMathError::EMathError; };
class EOverflow : public EMathError { using EMathError::EMathError; };
class EUnderflow : public EMathError { using EMathError::EMathError; };
class EInvalidOp : public EMathError { using EMathError::EMathError; };

// Input/output failure with the operating system's error code.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int32_t code) : Exception(std::move(message)), ErrorCode(code) {}
  int32_t ErrorCode;
};

// ---- 1-based string helpers (positions count from 1, as in the library's API) ----

// Count characters starting at Index; out-of-range parts are ignored.
std::string Copy(std::string_view s, int64_t index, int64_t count);
// Position of the first occurrence of sub in s, 0 when absent or when sub is empty.
int32_t Pos(std::string_view sub, std::string_view s);
// As Pos, starting the search at Offset (1-based); 0 for an offset outside 1..Length.
int32_t PosEx(std::string_view sub, std::string_view s, int32_t offset = 1);
// Removes Count characters starting at Index; nothing when Index is outside 1..Length.
void Delete(std::string& s, int64_t index, int64_t count);
// Inserts source before position Index (clamped to 1..Length+1).
void Insert(std::string_view source, std::string& s, int64_t index);
std::string StringOfChar(char ch, int64_t count);
// Trim* remove leading/trailing characters with codes up to 32 (blanks and controls).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// ASCII letters only.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
char UpCase(char c);
// Windows-1252 letters (accented letters included); never for file names.
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
char AnsiUpCaseChar(char c);
char AnsiLowCaseChar(char c);
int32_t CompareText(std::string_view a, std::string_view b);     // ASCII case-insensitive
int32_t CompareStr(std::string_view a, std::string_view b);      // byte order
bool SameText(std::string_view a, std::string_view b);

// ---- number conversions (always "." as decimal separator) ----

std::string IntToStr(int64_t value);
// Raises EConvertError "'<s>' is not a valid integer value".
int32_t StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
bool TryStrToInt(std::string_view s, int32_t& value);
// Raises EConvertError "'<s>' is not a valid floating point value".
long double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, long double& value);
bool TryStrToFloat(std::string_view s, double& value);
// General form: up to 15 significant digits, fixed notation for decimal
// exponents -5..14, else mantissa "E" exponent ("1E20", "1.5E-10").
std::string FloatToStr(long double value);
// The same general form with Precision (1..18) significant digits; fixed
// notation for decimal exponents -5..Precision-1 (7 digits for singles).
std::string FloatToStr(long double value, int32_t precision);

// The run-time text form of a number. Decimals >= 0: fixed, right-aligned in
// Width; Decimals < 0: exponential " d.dddE+dddd" with Width-9 mantissa
// decimals (at least 1). Rounded from the exact binary value, ties away from zero.
// NaN and infinities give "NAN", "INF" and "-INF", right-aligned.
std::string Str(long double x, int32_t width, int32_t decimals);
// Parses a number with optional leading blanks and sign; Code is 0 on success,
// else the 1-based position of the first bad character. Magnitudes beyond the
// 80-bit range saturate to +-infinity.
void Val(std::string_view s, long double& value, int32_t& code);

}  // namespace rtl
