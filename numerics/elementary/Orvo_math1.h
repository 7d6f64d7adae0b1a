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
int32_t SortIntoArray(std::span<double> Data, double Value, bool Ascending, bool Duplicates);
int32_t SortIntoArray(std::span<float> Data, float Value, bool Ascending, bool Duplicates);
int32_t SortIntoArray(std::span<int32_t> Data, int32_t Value, bool Ascending, bool Duplicates);
// Untyped form: Value points to one element of Kind. Returns the position from
// 1, or 0 when nothing was inserted (also for Bool, strg and Count < 1).
int32_t SortIntoArray(void* Buffer, int32_t Count, TVarKind Kind, const void* Value, bool Ascending,
                      bool Duplicates);

// Stores Value at Position, moving the following elements up by one (the last is
// lost). Typed forms: Position counts from 0; outside 0..last nothing happens.
void InsertIntoArray(std::span<double> Data, double Value, int32_t Position);
void InsertIntoArray(std::span<float> Data, float Value, int32_t Position);
void InsertIntoArray(std::span<int32_t> Data, int32_t Value, int32_t Position);
// Untyped form: Position counts from 1; outside 1..Count, or for Bool and strg,
// nothing happens.
void InsertIntoArray(void* Buffer, int32_t Count, TVarKind Kind, const void* Value, int32_t Position);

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

// ============================================================ number texts and images
// (Orvo_math1_numtext.cpp)

// The same routines as the base library's (one definition).
using ::orvo::Decimal;
using ::orvo::Hex;

}  // namespace orvo
