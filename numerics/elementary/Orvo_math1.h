// Elementary numerics: sorting, selection and exchange; pseudo-random numbers;
// number texts and binary images; integer, bit and floating-point functions,
// rounding and scale steps, TKahanSum; interpolation, polynomials and plane
// geometry.
//
// Name note: this module exports its own sinh and cosh. Never combine
// `using namespace orvo` with <cmath>; call them as orvo::sinh / orvo::cosh.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_classes.h"
#include "platform/rtl_types.h"

namespace orvo {

// Exception class of this module.
class EOrvoMath1Error : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// ============================================================ sorting, selection, exchange
// (Orvo_math1_sort.cpp)
//
// The comb sorts report one progress step per pass (ProcStat + 1, then
// MathFeedBackProc) and never read AbortMathProc.

// Comb sort in place, ascending or descending; equal elements never move.
void SortArray(std::span<double> Data, bool Ascending);
void SortArray(std::span<int32_t> Data, bool Ascending);
void SortArray(std::span<float> Data, bool Ascending);
// Untyped form over Count elements of the kind given (rnum/dnum double, snum
// float, inum/lnum int32); Bool and strg do nothing.
void SortArray(void* Buffer, int32_t Count, TVarKind Kind, bool Ascending);

// The value that index K (absolute, from 0) would hold if Data[Lower..Upper]
// were sorted ascending; that range is permuted, the rest never moves.
// Upper < Lower, Lower < 0 or Upper beyond the last index give 0 with the array
// unchanged. A K outside Lower..Upper gives the value that stood at Lower (for K
// below the range the array is left unchanged).
double QuickSelect(std::span<double> Data, int32_t K, int32_t Lower, int32_t Upper);
// The K-th smallest value (from 0) of the whole array when one of its values,
// Split, is known. Data is not changed; Upper is not read (the selections run
// from Lower to the end of an internal work array).
double QuickSelect(std::span<const double> Data, int32_t K, int32_t Lower, int32_t Upper, double Split);

// Inserts Value into the sorted array (size kept, last element pushed out).
// Typed forms: returns the index from 0, or -1 when nothing was inserted (an
// equal element exists and Duplicates is false, the value belongs behind the
// last element, or the array is empty).
int32_t SortIntoArray(std::span<double> Data, double Value, bool Ascending, bool Duplicates);  // from 0, -1
int32_t SortIntoArray(std::span<float> Data, float Value, bool Ascending, bool Duplicates);  // from 0, -1
int32_t SortIntoArray(std::span<int32_t> Data, int32_t Value, bool Ascending, bool Duplicates);  // from 0, -1
// Untyped form: Value points to one element of Kind. Returns the position from
// 1, or 0 when nothing was inserted (also for Bool, strg and Count < 1).
int32_t SortIntoArray(void* Buffer, int32_t Count, TVarKind Kind, const void* Value, bool Ascending,
                      bool Duplicates);  // position from 1, or 0

// Stores Value at Position, moving the following elements up by one (the last is
// lost). Typed forms: Position counts from 0; outside 0..last nothing happens.
void InsertIntoArray(std::span<double> Data, double Value, int32_t Position);     // Position from 0
void InsertIntoArray(std::span<float> Data, float Value, int32_t Position);       // Position from 0
void InsertIntoArray(std::span<int32_t> Data, int32_t Value, int32_t Position);   // Position from 0
// Untyped form: Position counts from 1; outside 1..Count, or for Bool and strg,
// nothing happens.
void InsertIntoArray(void* Buffer, int32_t Count, TVarKind Kind, const void* Value,
                     int32_t Position);  // Position from 1

// Start of the histogram bin of width BinWidth (grid from BinOrigin) that holds
// Value; Offset receives Value minus that start. A zero width raises EMathError.
double HistoBinRef(double Value, double BinOrigin, double BinWidth, double& Offset);

// Puts A and B in order: with Ascending they are exchanged unless A < B (so two
// equal values count as exchanged), else when A < B. True when exchanged.
bool SortSwap(double& A, double& B, bool Ascending);

// The element types of the ExChange family.
template <class T>
concept ExChangeable =
    std::same_as<T, int32_t> || std::same_as<T, uint8_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, long double> || std::same_as<T, std::string> ||
    std::same_as<T, bool> || std::same_as<T, char> || std::same_as<T, uint16_t> ||
    std::same_as<T, int8_t> || std::same_as<T, uint32_t> || std::same_as<T, int64_t>;

// Swaps the contents of two variables of one type.
template <ExChangeable T>
void ExChange(T& A, T& B) noexcept {
  T temp = static_cast<T&&>(A);
  A = static_cast<T&&>(B);
  B = static_cast<T&&>(temp);
}
// Swaps Count bytes one by one (the two areas may overlap); 0 does nothing.
void ExChange(void* A, void* B, uint16_t Count) noexcept;

// ============================================================ pseudo-random numbers
// (Orvo_math1_random.cpp)
//
// BRandom, CRandom and GRandom draw from the run-time generator (rtl::Random);
// LongRand keeps its own three generator states.

// True with probability P (P >= 1: True without a draw; otherwise one draw).
bool BRandom(double P);
// Cauchy-distributed value with the given location (median) and scale (half
// width at half maximum). Floating-point faults raise EMathError.
double CRandom(double Location, double Scale);
// Standard normal value (polar method). Every second call returns the value
// cached by the previous one without drawing; reseeding keeps the cache.
double GRandom();
// Uniform value in [0, 1) from three combined congruential generators. A Seed
// other than 0 reseeds first; 0 continues the sequence.
double LongRand(int32_t Seed);

// ============================================================ integer, bit and floating-point functions
// (Orvo_math1_functions.cpp, TKahanSum in Orvo_math1_kahansum.cpp)

// Greatest common divisor of two reals within a tolerance of 10^-Decimals
// (Decimals clamped to 0..12). NaN or infinite arguments raise EInvalidOp.
double GreatestCommonDivisor(double X, double Y, int32_t Decimals);
// Folds the two-real form over the array from its first element; 0 when empty.
double GreatestCommonDivisor(const TDoubleArray& Data, int32_t Decimals);
// Exact greatest common divisor of the magnitudes (a divisor of 2^31 comes
// back as -2147483648).
int32_t GreatestCommonDivisor(int32_t A, int32_t B);
// Folds the two-integer form over the array; 0 when empty.
int32_t GreatestCommonDivisor(const TIntArray& Data);
// Two reals need the decimals argument; without it they would silently take
// the integer form.
int32_t GreatestCommonDivisor(double, double) = delete;

// Frac(X / Y) * Y: the remainder after truncated division, with the sign of X
// (not fmod's rounding). Y = 0 raises EMathError.
double modr(double X, double Y);
// A * (A + 1) * ... * B for the ordered bounds; 0 when the lower bound is 0,
// -2 when it is negative, -1 when the product leaves the 64-bit range.
int64_t ProductConsecInts(int32_t A, int32_t B);
// N! in extended precision, for N in 0..1000 (EOrvoMath1Error otherwise).
long double Factorial(int32_t N);

// The Index-th prime (from 1: 2, 3, 5, ...; 4792 gives 46337); 0 outside 1..4792.
int32_t ListOfPrimes(int32_t Index);
// Primality of |N| by trial division (-7 is prime; 0, 1 and -1 are not).
bool IsPrime(int32_t N);
// Prime factors of N in ascending order with repetition; empty for N < 2.
TIntArray FindPrimeFactors(int32_t N);
// Cancels the fraction Numerator/Denominator, signs staying where they are; a
// 0 or 1 on either side leaves it unchanged.
void CancelFraction(int32_t& Numerator, int32_t& Denominator);

// (X and (X - 1)) = 0; 0 counts as a power of two.
bool CheckPowerOfTwo(uint32_t X);
// The byte with its eight bits in reverse order.
uint8_t BitReversal(uint8_t B);
// Number of set bits (0..8).
int32_t CountBits(uint8_t B);
// 1 shl N for N in 0..7, else 0.
uint8_t DecodeBit(int32_t N);
// 1 shl N for N in 0..31 (31 gives -2147483648), else 0.
int32_t DecodeLong(int32_t N);
// Number of the lowest set bit among bits 0..30; 31 when none is set.
int32_t EncodeLong(int32_t X);

// Decimal and base-2 logarithms: the extended quotients ln x / ln 10 and
// ln x / ln 2 rounded to double. X <= 0 raises EMathError "logarithm: invalid argument".
double lg(double X);
double ld(double X);
// Hyperbolic functions from e = Exp(X) rounded to double (faults raise EMathError).
double sinh(double X);
double cosh(double X);
// Hyperbolic tangent 1 - 2 / (Exp(2X) + 1); never raises (exactly +-1 far out).
double tgh(double X);
// Tangent and cotangent; a cosine (sine) that is exactly 0 as a double raises
// EMathError "tangens overflow" ("cotangens overflow").
double tg(double X);
double cot(double X);
// Tanh-shaped limiter through Centre with the given slope there and asymptotes
// at +-Limit. A zero Limit raises EMathError; a NaN argument gives NaN.
double Squash(double X, double Centre, double Slope, double Limit);

// -1 for negative arguments, else +1 (0 gives +1).
int32_t Signum(double X);
// Ceiling and floor as 32-bit integers (EInvalidOp outside that range or for NaN).
int32_t IntPos(double X);
int32_t IntNeg(double X);
// Rounds (halves to even) and clamps to Low..High (Low tested first). Values
// beyond the 64-bit range count as its nearest bound; NaN raises EInvalidOp.
int64_t RoundLimit(double X, int64_t Low, int64_t High);

// Rounding to the 1-2-5 series: toward minus infinity, toward plus infinity,
// and to the nearest step by fixed limits (1.5, 3, 8). Every value of the
// series maps to itself.
double RoundNeg125(double X);
double RoundPos125(double X);
double Round125(double X);

// Axis scale: from the range From..To and a wished number of major ticks
// (negative taken as 0), the first tick Start, the signed tick Step and the
// number of minor intervals per step.
void CalcScalePars(int32_t NumTicks, long double From, long double To, long double& Start, long double& Step,
                   uint16_t& NumMinor);

// Compensated (Kahan) summation in doubles.
class TKahanSum : public rtl::TComponent {
  RTL_DECLARE_CLASS(TKahanSum)
 public:
  explicit TKahanSum(rtl::TComponent* AOwner);
  ~TKahanSum() override;
  // Sets the running sum and its compensation to 0.
  void Reset();
  void Add(double Value);
  double Sum() const noexcept { return FSum; }

 private:
  double FCompensation = 0.0;
  double FSum = 0.0;
};

// ============================================================ interpolation, polynomials, plane geometry
// (Orvo_math1_geometry.cpp)
//
// Routines taking a TRectDouble order its corners first: x1 <= x2 and y1 >= y2
// (y upward). DistFromRect takes the platform's TRect with Top < Bottom.

// Sum of Coefficients[i] * X^i for i = 0..Order, power and sum kept in double.
// Order outside 0..highest index raises EOrvoMath1Error.
double Polynomial(std::span<const double> Coefficients, int32_t Order, double X);
double Polynomial(std::initializer_list<double> Coefficients, int32_t Order, double X);
// The same in powers of (X - Centre).
double CenteredPolynomial(std::span<const double> Coefficients, int32_t Order, double Centre, double X);
double CenteredPolynomial(std::initializer_list<double> Coefficients, int32_t Order, double Centre, double X);

// Linear interpolation in a pivot table of two columns (x pivots ascending or
// descending, y values). Outside the pivots: the line through the two end
// pivots with Extrapolate, else 0. Equal neighbouring pivots raise EMathError.
double InterpolXYTable(double X, const TDouble2DArray& Table, bool Extrapolate);
// Linear interpolation in samples at equal steps from position First (sample 0)
// to Last (the last sample), extrapolating linearly outside.
double InterpolTable(double X, double First, double Last, const TDoubleArray& Samples);
double InterpolTable(double X, double First, double Last, const TIntArray& Samples);
// Bilinear interpolation in a unit cell with corner values z(x, y).
double InterpolZofXYRect(double Z00, double Z01, double Z10, double Z11, double FracX, double FracY);

// Angle of the vector (Dx, Dy) to the x axis in 0..2 pi (the zero vector gives 3 pi / 2).
double AngleToXAxis(double Dx, double Dy);
// The angle brought into -pi..pi (-180..180); both ends can occur.
double CanonicalAngleRadians(double Angle);
double CanonicalAngleDegrees(double Angle);
// Rounds an angle given in degrees, minutes and seconds up or down to the
// steps 1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 180, 360 of its largest non-zero
// unit; any negative part sets all three to 0.
void RoundDegrees(int32_t& Degrees, int32_t& Minutes, int32_t& Seconds, bool Up);

// Distance from a point to a rectangle (0 inside and on the edges), rounded;
// computed in 64 bits; a distance beyond the 32-bit range raises EInvalidOp.
int32_t DistFromRect(rtl::TPoint Point, const rtl::TRect& Rect);
// Distance from a point to the axis-aligned ellipse with centre (Cx, Cy) and
// semi-axes A (along x) and B (along y); Nearest receives the nearest point of
// the ellipse. A zero semi-axis raises EMathError.
double DistFromEllipse(TPointDouble Point, double Cx, double Cy, double A, double B, TPointDouble& Nearest);
// Orientation of the triple: 1 counter-clockwise (y upward), -1 clockwise, 0 collinear.
int32_t CcwTriangle(TPointDouble P1, TPointDouble P2, TPointDouble P3);
// True when the closed segments P1P2 and P3P4 meet (touching counts). Segments
// on one line meet exactly when their x ranges and y ranges overlap.
bool SegmentsIntersect(TPointDouble P1, TPointDouble P2, TPointDouble P3, TPointDouble P4);
// Distance from P to the segment A-B (to A for a zero-length segment).
double DistanceToSegment(TPointDouble P, TPointDouble A, TPointDouble B);
double EuclideanDistance(TPointDouble P1, TPointDouble P2);
double EuclideanDistance(double X1, double Y1, double X2, double Y2);

// A <= X <= B after ordering A and B and widening them by Tolerance.
bool WithinBounds(double X, double A, double B, double Tolerance = 0.0);
// X clamped into the ordered range A..B. Mixed argument types are ambiguous on
// purpose: write ConfineValue(x, 0.0, 10.0) for a double x.
double ConfineValue(double X, double A, double B);
float ConfineValue(float X, float A, float B);
int32_t ConfineValue(int32_t X, int32_t A, int32_t B);
// Point within the (ordered) rectangle, edges included.
bool WithinRect(TPointDouble Point, const TRectDouble& Rect);
// Clamps the point into the (ordered) rectangle; true when it moved.
bool ConfinePointToRect(TPointDouble& Point, const TRectDouble& Rect);

// ============================================================ number texts and images
// (Orvo_math1_numtext.cpp)

// Texts of NaN and infinities are "NAN", "INF" and "-INF" (right-aligned where
// a width is given); these routines never raise for them.

// The same routines as the base library's (one definition).
using ::orvo::Decimal;
using ::orvo::Hex;

// Engineering notation with an SI prefix letter ("4.7k", "47m", "-2.50M").
// |Precision| - 1 (at least 0) decimals of the mantissa are shown (Precision
// clamped to -9..9); Precision <= -2 puts the letter in place of the point ("4k7").
std::string EEngStr(double Value, int32_t Precision);
// Fixed form with Decimals >= 0, "d.dddE+dd" exponential form with -2 (a field
// of "*" for three-digit exponents), the four-digit exponential form for other
// negative values; right-aligned in Width, never zero-padded (a negative Width
// counts as 0).
std::string strf(double Value, int32_t Width, int32_t Decimals);
// Exponential form with a leading zero, " 0.1235E+04", with SigDigits (2..15)
// significant digits, right-aligned in Width (8..40). Exponents of three digits
// are written whole (" 0.1000E+151").
std::string MakeEFormat(double Value, int32_t Width, int32_t SigDigits);
// An angle as text: decimal degrees with the degree sign (byte 0xB0), degrees
// and minutes, degrees, minutes and seconds, or the plain number; Decimals
// (0..8) apply to the last part. Other formats give "".
std::string DegreeToStr(double Angle, TDegreeFormat Format, int32_t Decimals);
// Converts an angle held in degrees, minutes and seconds between the formats.
// Minutes and seconds must lie in 0..60 (EOrvoMath1Error otherwise, before any
// change). Into decimal degrees the minutes and seconds take the sign of the
// degrees (-12 deg 30' is -12.5; -0 deg 15' is -0.25).
void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds, TDegreeFormat Source,
                    TDegreeFormat Target);
// Roman numerals for 1..29999 (thousands as repeated "M"); "" otherwise.
std::string Roman(int32_t Value);
// The low Digits octal (1..11) or binary (1..32) digits of the 32-bit pattern.
std::string Octal(int32_t Value, uint8_t Digits);
std::string Bin(int32_t Value, uint8_t Digits);

// Upper-case hexadecimal image of the value's bytes, most significant first:
// 16 digits for a double, 8 for a single, 20 for an extended. (An integer
// argument is ambiguous: say which type.)
std::string FPNumToHex(double Value);
std::string FPNumToHex(float Value);
std::string FPNumToHex(long double Value);
// Reads such an image (exactly 16, 8 or 20 hexadecimal digits, either case),
// most significant byte first, or with MsbFirst false in memory order. Every
// bit pattern survives, signalling NaNs included. Bad text raises EOrvoError
// "HexToDouble: invalid hex string "<text>"" (HexToSingle, HexToExtended alike).
double HexToDouble(std::string_view Text, bool MsbFirst = true);
float HexToSingle(std::string_view Text, bool MsbFirst = true);
long double HexToExtended(std::string_view Text);

// The integer of Text, or Default when Text is empty or not a valid 32-bit integer.
int32_t StrToIntDefault(std::string_view Text, int32_t Default);
// The argument with its bytes in reverse order. A plain literal such as 0x1234
// is the int32 form: write uint16_t{0x1234} for the 16-bit one.
double ConvertEndian(double Value);
float ConvertEndian(float Value);
uint16_t ConvertEndian(uint16_t Value);
int32_t ConvertEndian(int32_t Value);
// Binary to reflected Gray code: Value xor (Value shr 1).
uint16_t GrayCode(uint16_t Value);

}  // namespace orvo
