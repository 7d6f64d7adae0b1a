// Run-time library stand-in: rounding and truncation, floating-point fault
// checks and the run-time pseudo-random generator.
#pragma once

#include <cfenv>
#include <cstdint>

namespace rtl {

// Rounding to integers: halves go to the even neighbour. NaN or a value outside
// the target range raises EInvalidOp.
int64_t Round(long double x);
int32_t Round32(long double x);
// Truncation toward zero; NaN or out of range raises EInvalidOp.
int64_t Trunc(long double x);
int32_t Trunc32(long double x);
// Largest integer <= x / smallest integer >= x, as integers (EInvalidOp out of range).
int64_t Floor(long double x);
int64_t Ceil(long double x);
// Floating-point integer part (toward zero) and fractional part, keeping the sign.
long double Int(long double x);
long double Frac(long double x);

// Floating-point fault check. The library never changes the process's
// floating-point environment; instead, a routine whose data can fault opens a
// guard (which clears the IEEE flags) and calls Check() where the fault must
// surface: division by zero raises EZeroDivide, overflow EOverflow, an invalid
// operation EInvalidOp. Underflow and inexact results are ignored.
//
// The guard saves the caller's flags on entry and puts them back when it is
// closed, so guards nest: an inner routine's own faults (reported or raised
// by it) never reach an outer guard, and the outer guard's pending faults
// survive the inner one.
// Passes a value through a volatile object. The optimiser treats
// floating-point operations as free of side effects and may move them past a
// flag test; reading a guarded computation's inputs through FPBarrier after the
// guard is opened, and its result before Check(), keeps the work inside the
// guarded stretch.
template <class T>
inline T FPBarrier(T value) noexcept {
  volatile T held = value;
  return held;
}

class TFPGuard {
 public:
  TFPGuard() noexcept {
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  ~TFPGuard() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  TFPGuard(const TFPGuard&) = delete;
  TFPGuard& operator=(const TFPGuard&) = delete;
  // Raises for the flags set since the guard was opened (or last checked).
  void Check() const;
  // Check() after value has really been computed; returns value.
  template <class T>
  T Checked(T value) const {
    const T held = FPBarrier(value);
    Check();
    return held;
  }
  // Tells, without raising or clearing, whether a division by zero, an
  // overflow or an invalid operation happened since the guard was opened.
  // For routines that report such faults by a status instead.
  bool Faulted() const noexcept {
    return std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != 0;
  }

 private:
  std::fexcept_t saved_{};
};
// Raises for the fault flags currently set (and clears them).
void CheckFPFlags();

// Checked arithmetic for the places that must fault on bad data.
long double FDiv(long double a, long double b);   // EZeroDivide / EInvalidOp (0/0)
long double FLn(long double x);                   // x <= 0: EInvalidOp (0: EZeroDivide)
long double FSqrt(long double x);                 // x < 0: EInvalidOp

// ---- run-time pseudo-random generator ----
// One process-wide 32-bit state. Each draw steps
// RandSeed := RandSeed * 134775813 + 1 (mod 2^32). The sequence is frozen:
// stored scrambled data and reproducible random fills depend on it.
extern int32_t RandSeed;
// Steps the state and returns it, taken as unsigned, times 2^-32.
long double Random();
// Steps the state; returns the high 32 bits of (unsigned state * n), 0 for n <= 0.
int32_t Random(int32_t n);
// Seeds the state from the clock.
void Randomize();
// Normal deviate by the polar method on Random().
double RandG(double mean, double stdDev);

}  // namespace rtl
