// The modelling module: multivariate methods, least squares, smoothing and
// filters, polygon geometry and expression helpers. One section per topic,
// each implemented in its own source file:
//   least squares, pseudo-inverse, Mahalanobis distance  Orvo_math2_lsq.cpp
//   covariance, ranks, eigenvectors, principal components Orvo_math2_eigen.cpp
//   smoothing and one-dimensional filters                 Orvo_math2_smooth.cpp
//   class scatter matrices                                Orvo_math2_scatter.cpp
//   polygon and sphere geometry, expression helpers       Orvo_math2_geometry.cpp
// Start-up and shut-down of the module: Orvo_math2.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"
#include "platform/rtl_canvas.h"
#include "platform/rtl_types.h"

namespace orvo {

// ===================================================================== exceptions

// Contract violations of this module's routines.
class EOrvoMath2Error : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// For applications that evaluate mathematical expressions (see TOperator);
// the library itself never raises it.
class EOrvoMathExp : public EOrvoError {
  using EOrvoError::EOrvoError;
};

// ===================================================================== least squares
// (Orvo_math2_lsq.cpp)
//
// Built on the singular value decomposition of the matrix module. The
// solvers used by the fits of this module are in Orvo_math2_lsq_internal.h.
// A matrix of n columns and m rows is the m x n matrix whose columns are
// the variables; cell (j, i) is the element in row i, column j.

// The Moore-Penrose pseudo-inverse of A (n columns, m rows): AInv becomes
// m columns x n rows and holds V diag(1/w) U', where singular values w with
// |w| <= Threshold count as zero. Threshold 0 selects max(n, m) * (largest
// singular value) * 1.2e-16. A is left unchanged (the decomposition runs on
// a copy). False when the decomposition did not converge (AInv then has its
// new shape but no pseudo-inverse) and, with nothing changed, when A or AInv
// is nil.
bool PseudoInverse(const TMatrix* A, TMatrix* AInv, double Threshold);

// sqrt((Vec1 - Vec2)' InvCov (Vec1 - Vec2)). Raises EOrvoVectorError, in
// this order: "MahalanobisDistance: dimensions of vectors do not match",
// "MahalanobisDistance: inverse covariance matrix is not quadratric",
// "MahalanobisDistance: dimension of vectors and inverse covariance matrix do
// not match"; a negative (or NaN) squared distance raises
// "MahalanobisDistance: the inverse covariance matrix must be symmetric and
// positive definite". A nil argument raises "MahalanobisDistance: vector or
// matrix is undefined".
double MahalanobisDistance(const TVector* Vec1, const TVector* Vec2, const TMatrix* InvCov);

// ===================================================================== end of least squares

// ===================================================================== covariance and eigenvectors
// (Orvo_math2_eigen.cpp)
//
// Ranks with ties, covariance-type matrices over a window of a TMatrix, the
// eigen-decomposition of a symmetric matrix by cyclic Jacobi rotations and
// principal components. The eigen result of the last CalcEigVec is kept by
// the module (one per process, not synchronised) until it is replaced,
// released by RemoveEigenMatrix or freed at the module's shut-down; it is
// read through GetEigenResult. Windows of CalcCovar and CalcPrincComp are
// given as (LoCol, HiCol, LoRow, HiRow): both column bounds first.

// Ranks of Data's elements (ties get the mean of their positions) into Ranks,
// which is resized to Data's length; Data may be Ranks itself. Returns the
// tie correction, the sum of t^3 - t over the groups of t exactly equal
// values (0 without ties). 0, nothing changed, for a nil vector.
double CalcRanks(const TVector* Data, TVector* Ranks);

// Fills CovMat(1..nv, 1..nv) for the nv = HiCol - LoCol + 1 variables
// (columns) over the no = HiRow - LoRow + 1 objects (rows) of InMat. A pair
// (0, 0) means all columns (rows); other bounds are used as given, cells
// outside InMat reading as 0. Mode 0: raw cross products; 1: covariances;
// 2: correlations (diagonal exactly 1); 3: squared correlations; 4: squared
// differences; another Mode: zeros; each sum divided by no - 1 (fewer than
// two objects raise rtl::EMathError). A zero standard deviation is taken as
// 1e-38. Clears AbortMathProc at its start. Progress: Modes above 0 first
// step once per row (no abort test); then, per variable i (the abort flag
// tested before it) and j <= i, ProcStat grows by no. CovMat is not resized
// and is written through SetVal. False, with nothing computed, when CovMat
// (or InMat) is nil or CovMat has fewer than nv columns or rows; False after
// an abort (CovMat then partly filled); True otherwise.
bool CalcCovar(const TMatrix* InMat, TMatrix* CovMat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
               int32_t HiRow, int32_t Mode);

// Eigenvalues and eigenvectors of the symmetric n x n matrix Mat (n its
// column count, at most 10000) by cyclic Jacobi rotations, kept by the
// module; not sorted. Only cells above the diagonal are read after the start
// and they are destroyed (zeroed by the rotations); the diagonal and the
// part below it keep their values. Clears AbortMathProc at its start; one
// progress step per pass and per rotated pair. False, module state kept, for
// a nil Mat or n > 10000; False when 100 passes did not diagonalise the
// matrix or after an abort (the module then holds the partial result).
// Raises EOrvoMath2Error "CalcEigVec: not enough memory" when the result
// cannot be allocated and in place of any exception raised while the
// rotations run (one raised by MathFeedBackProc or by a floating-point fault
// of the data included).
bool CalcEigVec(TMatrix* Mat);

// Ix = 1..n selects the eigenvector; Iy = 0 gives its eigenvalue, Iy = 1..n
// its component Iy. 0 for any other index and when no result is held.
double GetEigenResult(int32_t Ix, int32_t Iy);
// The order n of the matrix last given to CalcEigVec (kept by
// RemoveEigenMatrix).
int32_t GetEigenSize();
// Releases the eigen result.
void RemoveEigenMatrix();

// Principal components of the window: CalcCovar into an nv x nv work matrix
// (nv = HiCol - LoCol + 1 as given: a (0, 0) column pair makes it 1 and the
// call fails), then CalcEigVec of it. With Relative the eigenvalues are
// divided by the sum of their absolute values (unless that is 0). Then the
// positive eigenvalues are sorted in descending order, the eigenvector
// columns moving with them; values not above 0 end up after them, in no
// particular order. Read the result with GetEigenResult. Clears
// AbortMathProc at its start. False when CalcCovar or CalcEigVec fails.
bool CalcPrincComp(const TMatrix* InMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                   int32_t Mode, bool Relative = true);

// Fisher's two-class criterion of the statistics module (Orvo_statis.h),
// also offered here: (Mean1 - Mean2)^2 / (Spread1^2 + Spread2^2), the
// denominator at least 1e-6.
double CalcFishQ(double Mean1, double Mean2, double Spread1, double Spread2);

// ===================================================================== end of covariance and eigenvectors

// ===================================================================== smoothing and filters
// (Orvo_math2_smooth.cpp)
//
// Signals are TVector elements First..Last (each bound clamped to the source
// vector, a reversed pair exchanged). Results are computed in full before
// anything is written, so the destination may be the source vector itself;
// values that fall outside the destination are dropped, and the destination
// fires OnChange once at the end (not per element). Contract violations
// raise EOrvoMath2Error "<Routine>: <text>". Floating-point faults of the
// data raise rtl::EMathError with the destination unchanged.

// Savitzky-Golay weights of the quadratic fit, indexed by r = 1..11 for the
// window length W = 2r + 3: [divisor, c0, c1, ..., c12], c_k the weight of
// the two samples at distance k from the centre, 0 beyond k = W div 2.
using TGolayTable = TBoundedTable<std::array<int32_t, 14>, 1, 11>;

// Smoothing weights (each row sums to its divisor).
inline constexpr TGolayTable GolayPoly{{{
    {35, 17, 12, -3},
    {21, 7, 6, 3, -2},
    {231, 59, 54, 39, 14, -21},
    {429, 89, 84, 69, 44, 9, -36},
    {143, 25, 24, 21, 16, 9, 0, -11},
    {1105, 167, 162, 147, 122, 87, 42, -13, -78},
    {323, 43, 42, 39, 34, 27, 18, 7, -6, -21},
    {2261, 269, 264, 249, 224, 189, 144, 89, 24, -51, -136},
    {3059, 329, 324, 309, 284, 249, 204, 149, 84, 9, -76, -171},
    {805, 79, 78, 75, 70, 63, 54, 43, 30, 15, -2, -21, -42},
    {5175, 467, 462, 447, 422, 387, 342, 287, 222, 147, 62, -33, -138, -253},
}}};

// Second-derivative weights for a sample spacing of 1 (each row sums to 0).
inline constexpr TGolayTable Golay2ndDeriv{{{
    {7, -2, -1, 2},
    {42, -4, -3, 0, 5},
    {462, -20, -17, -8, 7, 28},
    {429, -10, -9, -6, -1, 6, 15},
    {1001, -14, -13, -10, -5, 2, 11, 22},
    {6188, -56, -53, -44, -29, -8, 19, 52, 91},
    {3876, -24, -23, -20, -15, -8, 1, 12, 25, 40},
    {6783, -30, -29, -26, -21, -14, -5, 6, 19, 34, 51},
    {33649, -110, -107, -98, -83, -62, -35, -2, 37, 82, 133, 190},
    {17710, -44, -43, -40, -35, -28, -19, -8, 5, 20, 37, 56, 77},
    {26910, -52, -51, -48, -43, -36, -27, -16, -3, 12, 29, 48, 69, 92},
}}};

namespace detail {
// c0 + 2 (c1 + ... + c12) of row r.
constexpr int64_t GolayWeightSum(const TGolayTable& t, int32_t r) {
  int64_t s = t[r][1];
  for (size_t k = 2; k < 14; ++k) s += 2 * int64_t{t[r][k]};
  return s;
}
constexpr bool GolayRowsSumTo(const TGolayTable& t, bool toDivisor) {
  for (int32_t r = 1; r <= 11; ++r)
    if (GolayWeightSum(t, r) != (toDivisor ? t[r][0] : 0)) return false;
  return true;
}
}  // namespace detail
static_assert(detail::GolayRowsSumTo(GolayPoly, true));
static_assert(detail::GolayRowsSumTo(Golay2ndDeriv, false));

// Kernel windows of the sinc routines (any other selector: no window).
inline constexpr int32_t kSincWindowHamming = 1;
inline constexpr int32_t kSincWindowBlackman = 2;

// The window routines: DestVec[i - First + 1] receives the value of the
// window of W samples centred on source position i, for i = First + h ..
// Last - h (h = W div 2); the h positions at either end of the result repeat
// the nearest computed value. DestVec is not resized: it should hold
// Last - First + 1 elements. Checks, in order: a nil vector ("either SourceVec
// or DestVec is undefined"), Last - First < W (the range message), W out of
// range (below 3 for the moving routines, outside 5..25 for the Savitzky-
// Golay routines), W even.
void MovingAverageSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W);
// The median of each window, by TVector::Quartiles.
void MovingMedianSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W);
// Triangular weights h + 1 - |k|, normalised by (h + 1)^2.
void WeightedAverageSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec,
                           int32_t W);
// Savitzky-Golay smoothing (quadratic fit, GolayPoly).
void PolynomialSmooth(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W);
// Savitzky-Golay first derivative (sample spacing 1).
void FirstDeriv(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W);
// Savitzky-Golay second derivative (sample spacing 1, Golay2ndDeriv).
void SecondDeriv(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, int32_t W);

// Applies FilterKernel (K elements, not reversed) to the elements
// First..Last: DestVec is resized to SourceVec's length and its element
// i - First + 1 receives sum over k of FilterKernel[k] x[i - K div 2 + k - 1],
// the positions clamped to First..Last (the edge samples repeat). Raises
// "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined"
// and, for Last - First < K, "MovingKernelfilter: specified range for
// smoothing is smaller than the length of the kernel".
void MovingKernelFilter(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec,
                        const TVector* FilterKernel);

// Windowed-sinc kernels of N taps (centre N div 2 + 1, counted from 1),
// frequencies as fractions of the sampling rate. The array forms resize
// Kernel to N (0-based; empty for N < 1), the vector forms to N elements
// (1-based) with one OnChange after the values; a vector form does nothing
// for a nil Kernel or N < 1.
// Low-pass: CutOff clamped to 0..0.5, gain 1 at zero frequency (unless the
// raw kernel sums to 0).
void CalcSincLPKernel(int32_t N, double CutOff, int32_t Window, TDoubleArray& Kernel);
void CalcSincLPKernel(int32_t N, double CutOff, int32_t Window, TVector* Kernel);
// High-pass: the low-pass kernel negated, 1 added at the centre.
void CalcSincHPKernel(int32_t N, double CutOff, int32_t Window, TDoubleArray& Kernel);
void CalcSincHPKernel(int32_t N, double CutOff, int32_t Window, TVector* Kernel);
// Band-stop: low-pass at LowFreq plus high-pass at HighFreq (the two
// exchanged when reversed).
void CalcSincBSKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TDoubleArray& Kernel);
void CalcSincBSKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TVector* Kernel);
// Band-pass: the band-stop kernel negated, 1 added at the centre.
void CalcSincBPKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TDoubleArray& Kernel);
void CalcSincBPKernel(int32_t N, double LowFreq, double HighFreq, int32_t Window, TVector* Kernel);

// Designs a recursive Chebyshev filter of NPoles poles (Ripple in percent,
// 0 gives a Butterworth response; CutOff a fraction of the sampling rate),
// normalised to gain 1 at zero frequency (low-pass) or at the Nyquist
// frequency (high-pass). A0 receives the coefficient of the current input;
// Coeffs is resized to 2 columns and NPoles rows: row k holds a_k (column 1,
// applied to the input k samples back) and b_k (column 2, applied to the
// output k samples back). Raises, in this order, "CalcChebFilterCoeffs:
// NPoles must be even", "CalcChebFilterCoeffs: invalid Ripple value" (outside
// 0..29) and "CalcChebFilterCoeffs: invalid cutoff frequency" (outside
// 0..0.5). NPoles 0 (or a negative even count) gives the identity filter: A0
// 1 and one row of zeros. A nil Coeffs receives nothing (A0 is still set).
void CalcChebFilterCoeffs(int32_t NPoles, bool HighPass, double CutOff, double Ripple, double& A0,
                          TMatrix* Coeffs);
// Runs the filter of A0 and Coeffs forwards and then backwards over the
// source positions up to Last (zero phase; positions outside SourceVec read
// as 0) and writes positions First..Last of the result to the same positions
// of DestVec (not resized; positions outside it are dropped), then fires its
// OnChange once. First and Last are not clamped. Does nothing when a
// container is nil.
void ChebychevFilter(const TVector* SourceVec, int32_t First, int32_t Last, TVector* DestVec, double A0,
                     const TMatrix* Coeffs);

// ===================================================================== end of smoothing and filters

// ===================================================================== class scatter matrices
// (Orvo_math2_scatter.cpp)
//
// The per-class statistics and scatter matrices that a discriminant analysis
// starts from. Data is indexed [variable][object]; Classes holds one class
// number per object, counting from 1. All outputs are sized by the routine.
//
// On success (0): NumClasses is the number of classes; ClassSize their sizes;
// ClassMeans and ClassVars are [variable][class] (the sample variance, 0 for
// a class of one object); BetweenScatter is the [variable][variable] sum over
// the classes of size_c (m_c - m)(m_c - m)', m the grand mean; WithinScatter
// the pooled sum over all objects of (x - m_c)(x - m_c)'.
//
// Status: -1 when the data has no variable or no object, or a variable's
// length differs from Classes' (nothing written); -2 when a class number is
// outside 1..number of objects (NumClasses 0, ClassSize the counts of the
// valid numbers, one entry per object); -3 when the classes in use are not
// numbered 1, 2, ... without a gap (NumClasses the leading run of used
// classes, ClassSize as for -2). On a negative status the other outputs are
// not written. Floating-point faults of the data (overflow) raise
// rtl::EMathError with every output unchanged.
int32_t ClassScatterMatrices(const TDouble2DArray& Data, const TIntArray& Classes, int32_t& NumClasses,
                             TIntArray& ClassSize, TDouble2DArray& ClassMeans, TDouble2DArray& ClassVars,
                             TDouble2DArray& BetweenScatter, TDouble2DArray& WithinScatter);

// ===================================================================== end of class scatter matrices

// ===================================================================== kernels and synthetic signals
// (Orvo_math2_kernels.cpp)
//
// Square-kernel convolution of a [column][row] grid, the compass and Kirsch
// edge operators, the correlation of two bitmap areas and generators of test
// signals. Kernel element [a][b] weights the data cell at column offset
// a - k div 2 and row offset b - k div 2 (the kernel is not mirrored).

// One record of CreateGaussianPeaks: centre, width and height of a peak.
struct TPeakParams {
  double Position = 0.0;
  double Width = 0.0;
  double Height = 0.0;
};
using TPeakParamsList = std::vector<TPeakParams>;

enum TImgCompareMode : uint8_t {
  icmRed,
  icmBlue,
  icmGreen,
  icmHue,
  icmLightness,
  icmSaturation,
  icmGrayValues
};

// Result gets Data's shape; inner cells take the kernel sum, border cells the
// same sum with the data indices clamped into the array (edge cells repeat).
// Feedback, when assigned, is called with Sender nullptr once per step of
// (nc - k) * (nr - k) div 100 (at least 1) inner cells, PercentDone counting
// the steps. Status: 0; -1 kernel not square (also a ragged kernel); -2
// kernel size even; -3 kernel size below 3 (the later test wins); -2 also for
// a ragged Data. Result is untouched on a non-zero status and when a
// floating-point fault (overflow) raises rtl::EMathError. Result may be Data.
int32_t KernelConvolve(const TDouble2DArray& Kernel, const TDouble2DArray& Data, TDouble2DArray& Result,
                       const TOnPercentDoneEvent& Feedback);
// The eight-direction edge operators: -1 for a direction outside 0..7, else
// KernelConvolve with the 3 x 3 kernel of that direction.
int32_t ApplyCompassKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                           const TOnPercentDoneEvent& Feedback);
int32_t ApplyKirschKernel(int32_t Direction, const TDouble2DArray& Data, TDouble2DArray& Result,
                          const TOnPercentDoneEvent& Feedback);

// The correlation coefficient of one channel of two bitmap areas (bounds
// included), pixel (x, y) of Area1 paired with the pixel at the same offset
// in Area2; 0 for fewer than three pixels or a constant channel. Pixels
// outside a bitmap read as rtl::kInvalidColor. Raises EOrvoMath2Error
// "image ranges to compare are not of equal size".
double CalcImgCorrelation(const rtl::TBitmap& Img1, const rtl::TBitmap& Img2, const rtl::TRect& Area1,
                          const rtl::TRect& Area2, TImgCompareMode Mode);

// Gaussian radial-basis kernel exp(-min(20, d / Sigma^2)), d the sum of
// squared differences over Y's elements (over M's columns against row Row
// of M). Sigma 0 raises rtl::EMathError.
double CalcGaussKernel(const TVector& X, const TVector& Y, double Sigma);
double CalcGaussKernelMat(const TVector& X, const TMatrix& M, int32_t Row, double Sigma);

// Data[i-1][j-1] = Amplitude * exp(-((i - Cx)^2 + (j - Cy)^2) / Width^2),
// Data keeping its shape. Status: 0; -1 Width not above 0; -2 fewer than 2
// columns or rows, or a ragged Data (the later test wins). Data is unchanged
// on a non-zero status or a floating-point fault (rtl::EMathError).
int32_t Gauss2D(int32_t Cx, int32_t Cy, double Width, double Amplitude, TDouble2DArray& Data);
// Data[i-1] = sum over the peaks of Height * exp(-((i - Position) / Width)^2).
// Status: 0; -1 no peaks; -2 Data shorter than 3. Data keeps its length and
// is unchanged on a non-zero status or a floating-point fault.
int32_t CreateGaussianPeaks(const TPeakParamsList& Peaks, TDoubleArray& Data);
// Data[i-1] = Offset + Amplitude / (1 + exp(-Slope * (i - Center))).
// Status: 0; -1 Data shorter than 3 (Data unchanged, as on a fault).
int32_t CreateSigmoidArray(TDoubleArray& Data, double Slope, double Offset, double Amplitude, int32_t Center);

// ===================================================================== end of kernels and synthetic signals

// ===================================================================== geometry and expressions
// (Orvo_math2_geometry.cpp: polygons, great-circle distance, parentheses)
//
// A polygon of n points has the open edges P[0]P[1] .. P[n-2]P[n-1] and,
// where closed, the closing edge P[n-1]P[0]. Nothing here raises. For an
// empty polygon the area, length and bounding rectangle are 0, the
// distance is uc_MaxDouble and the point tests give false.

// Great-circle distance between two points given by latitude and longitude
// in degrees on a sphere of the given radius.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2);

// Drops repeated points, then every inner point on a straight line with its
// two neighbours (slopes differing by less than 1e-10, or both steps
// vertical); the first and the last point stay. Returns the new count.
int32_t ReducePolygon(TPIntArray& Poly);
int32_t ReducePolygon(TPDblArray& Poly);

// True when (x, y) lies strictly inside the polygon (the boundary is outside).
bool PointIsInsidePolygon(double x, double y, const TPDblArray& Poly);

// Signed area, positive for counter-clockwise order (y axis upwards).
double PolygonArea(const TPDblArray& Poly);
// The same; NumIntersect receives the number of self-intersections (pairs
// of non-adjacent edges that meet).
double PolygonArea(const TPDblArray& Poly, int32_t& NumIntersect);

// Sum of the edge lengths, with the closing edge when Closed.
double PolygonLength(const TPDblArray& Poly, bool Closed);

// The bounding rectangle of the points.
void OuterRectOfPolygon(const TPDblArray& Poly, double& MinX, double& MinY, double& MaxX, double& MaxY);

// The n - 1 steps P[i+1] - P[i] into Diff. Mode <= 0 keeps every step; Mode
// >= 1 leaves out steps of length 0; Mode 2 also sums consecutive steps of
// equal ratio dy/dx (dx = 0 counting as 2147483647). Returns Length(Diff).
int32_t ConvertToDiffPolygon(const TPDblArray& Poly, TPDblArray& Diff, int32_t Mode);
// Poly := Start followed by the running sums of the steps; returns Length(Poly).
int32_t ConvertFromDiffPolygon(TPointDouble Start, const TPDblArray& Diff, TPDblArray& Poly);

// The smallest distance from P to an edge (the closing edge included when
// Closed); uc_MaxDouble when there is no edge.
double DistanceToPolygon(TPointDouble P, const TPDblArray& Poly, bool Closed);

// True when (x, y) lies strictly inside the convex hull given in
// counter-clockwise order.
bool PointIsInsideConvexHull(double x, double y, const TPDblArray& Hull);

// The convex hull of the points, counter-clockwise, starting with the point
// whose direction from the centroid comes first counter-clockwise from
// straight down. Fewer than 4 points come back unchanged.
TPDblArray Convex2DHull(const TPDblArray& Points);

// 0 when the parentheses of Exp balance, the number of unclosed '(' when
// some stay open, or minus the 1-based position of the first ')' without a
// matching '('.
int32_t CheckParanthInExp(const std::string& Exp);

// Operators of mathematical expressions, for applications that parse them;
// the library's routines do not use it.
// clang-format off
enum TOperator : uint8_t {
  opNone, opNumber, opListElem, opAdd, opSubtract, opMultiply, opDivide, opMod, opPower,
  opGT, opGE, opLT, opLE, opEQ, opNE, opOpenParanth, opClosedParanth, opMinusSign, opPlusSign,
  opSine, opCosine, opTangens, opArcSin, opArcCos, opArcTan, opAbs, opSign, opSqrt, opSqr,
  opRound, opNDInt, opNDQuant, opNDDens, opSum, opMean, opVar, opPi, opTrue, opFalse, opExp,
  opLn, opLg, opGauss, opRand, opFrac, opInt, opMax, opMin, opAnd, opNot, opOr, opXor
};
// clang-format on
static_assert(opXor == 51);

// ===================================================================== end of geometry and expressions

// ===================================================================== curve fit
// (Orvo_math2_curvefit.cpp: pairs, running sums and statistics;
//  Orvo_math2_fits.cpp: regression models and fits;
//  Orvo_math2_curvefit_asc.cpp: ASC text table transfer)
//
// TCurveFit collects (x, y) pairs. Besides the pairs it keeps 33 running sums
// in 80-bit extended precision, from which the bivariate statistics and the
// regression models are computed without a second pass over the data.

// Data unusable for the transformed models: some x <= 0, some y <= 0 (for a
// logarithm of y), some |x| <= 1e-30, some |y| <= 1e-30.
enum TCurveFitError : uint8_t { cfeXLE0, cfeYLE0, cfeXEQ0, cfeYEQ0 };
using TCurveFitErrors = rtl::EnumSet<TCurveFitError>;

// The running sums, in their order of storage.
// clang-format off
enum TCurveFitSum : uint8_t {
  cfsX, cfsY, cfsX2, cfsY2, cfsDiff, cfsDiff2, cfsXY, cfsX2Y, cfsXY2, cfsX3, cfsY3, cfsX4, cfsY4,
  cfsRecY,       // 1/y
  cfsRecXY,      // 1/(x y)
  cfsRecY2,      // 1/y^2
  cfsXdivY, cfsYdivX, cfsRecX, cfsRecX2,
  cfsLnX, cfsLnXLnY, cfsLnX2,   // ln x, ln x ln y, (ln x)^2
  cfsYLnY, cfsYLnX, cfsXLnX,
  cfsLnXdivY, cfsLnYdivX,       // ln x / y, ln y / x
  cfsLnY, cfsLnY2, cfsXLnY, cfsX2LnY, cfsY2LnX
};
// clang-format on
inline constexpr int32_t kCurveFitNumSums = cfsY2LnX + 1;
static_assert(kCurveFitNumSums == 33);

// The regression models; y(x) in the parameters p0..p10 (GetModelPar).
enum TRegModel : uint8_t {
  rmNone,            // 0
  rmLinear,          // p0 + p1 x
  rmParabolic,       // p0 + p1 x + p2 x^2
  rmGaussian,        // p0 exp(-(x - p1)^2 / p2)
  rmReciLin,         // 1 / (p0 + p1 x)
  rmHyperbolic,      // p0 + p1 / x
  rmReciHyperbolic,  // x / (p0 x + p1)
  rmLog,             // p0 + p1 ln x
  rmReciLog,         // 1 / (p0 + p1 ln x)
  rmPower,           // p0 x^p1
  rmExpo,            // p0 exp(p1 x)
  rmHoerl,           // p0 p1^x x^p2
  rmCircle,          // 0 (centre (p0, p1), radius p2)
  rmPolynomial,      // sum of p_i x^i, i = 0..order
  rmCenteredPoly,    // sum of p_i (x - XShift)^i, i = 0..order
  rmLinearOrigin     // p1 x
};
// The minimum number of pairs of each model (-1: order + 1, checked by the fit).
inline constexpr int32_t REG_MINDP[] = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, -1, -1, 2};
static_assert(std::size(REG_MINDP) == rmLinearOrigin + 1);
inline constexpr std::string_view IDS_REGMODEL[] = {
    "rmNone",  "rmLinear",  "rmParabolic", "rmGaussian", "rmReciLin",    "rmHyperbolic",
    "rmReciHyperbolic",     "rmLog",       "rmReciLog",  "rmPower",      "rmExpo",
    "rmHoerl", "rmCircle",  "rmPolynomial", "rmCenteredPoly", "rmLinearOrigin"};
static_assert(std::size(IDS_REGMODEL) == rmLinearOrigin + 1);

// The highest polynomial order (the parameter store holds p0..p10).
inline constexpr int32_t kCurveFitMaxOrder = 10;

class TCurveFit : public rtl::TComponent {
  RTL_DECLARE_CLASS(TCurveFit)

 public:
  // Empty, with room for 1000 pairs; natural spline ends, end slopes 0,
  // spline smoothing 0.5.
  explicit TCurveFit(rtl::TComponent* AOwner);
  ~TCurveFit() override;

  // ---- pairs and running sums (Orvo_math2_curvefit.cpp) ----

  // Empties the accumulator: sums, pairs (the storage keeps its size, all 0),
  // extremes back to +-1.7e308, FitErrors empty, the model cleared.
  void Init();
  // Stores the pair, adds it to the sums and clears the model; the new NumData.
  int32_t EnterStatValue(double x, double y);
  // Adds a pair to the sums and the extremes only (not stored, not counted).
  // Reciprocals of values with magnitude <= 1e-30 add uc_MaxReal (1.7e38) in
  // their place, logarithms of values <= 0 are left out, and FitErrors
  // records either.
  void AdjustSums(double x, double y);
  // Takes pair Ix (1..NumData) out of the sums and the pairs; later pairs move
  // up. Extremes, FitErrors and the current model stay. Another Ix changes
  // nothing. Sums that took a 1.7e38 substitute lose the precision of the
  // other terms; FitErrors keeps telling so.
  void RemoveStatValue(int32_t Ix);
  // Exchanges x and y: the pairs, the extremes, the mirrored sums and the
  // x and y members of FitErrors; Σ(x - y) changes sign. The model stays.
  void FlipXY();

  int32_t NumData() const noexcept { return FNumData; }
  // x or y of pair Ix; 0 outside 1..NumData.
  double GetDataX(int32_t Ix) const;
  double GetDataY(int32_t Ix) const;
  // One running sum (80-bit).
  long double Sum(TCurveFitSum Which) const noexcept { return FSums[Which]; }
  TCurveFitErrors FitErrors() const noexcept { return FFitErrors; }
  double MinX() const noexcept { return FMinX; }
  double MaxX() const noexcept { return FMaxX; }
  double MinY() const noexcept { return FMinY; }
  double MaxY() const noexcept { return FMaxY; }
  // Rows of the pair storage (grows in steps of 1000).
  int32_t Capacity() const noexcept;

  // ---- descriptive statistics ----
  // Σx/n, Σy/n, Σ(x - y)/n, sqrt(Σ(x - y)^2/n); 0 for no pairs.
  double GetMeanX() const;
  double GetMeanY() const;
  double GetMeanDiff() const;
  double GetRMSDiff() const;
  // sqrt(|(Σv^2 - (Σv)^2/n)/(n - 1)|) of x, y and x - y; 0 below 3 pairs.
  double GetStdDevX() const;
  double GetStdDevY() const;
  double GetStdDevDiff() const;
  // TMatrix::Percentile (nearest rank, Prob in percent) of the x (y) values;
  // 0 for no pairs.
  double PercentileX(double Prob) const;
  double PercentileY(double Prob) const;
  // TMatrix::Quartiles of the x (y) values; false with the outputs 0 for no pairs.
  bool QuartilesX(double& Q1, double& Median, double& Q3) const;
  bool QuartilesY(double& Q1, double& Median, double& Q3) const;
  // Sample skewness and kurtosis (TMatrix::SkewKurtSample); 0 below 4 pairs.
  double GetSkewnessX() const;
  double GetSkewnessY() const;
  double GetKurtosisX() const;
  double GetKurtosisY() const;
  // Pearson's r from the sums; 0 below 3 pairs or for a constant variable.
  double GetRxy() const;
  // All outputs 0, then the means (n >= 1), the standard deviations and Rxy
  // (n >= 3); NumData receives n.
  void CalcStatistics(int32_t& NumData, double& MeanX, double& MeanY, double& StdDevX, double& StdDevY,
                      double& MeanDiff, double& StdDevDiff, double& Rxy) const;
  // Circular mean in degrees (0 <= result < 360) of column Col (1 x, 2 y):
  // the direction of (Σ cos, Σ sin); 0 when both sums are 0 or Col is
  // neither 1 nor 2.
  double CalcMeanDegrees(int32_t Col) const;
  double GetMeanXDegrees() const { return CalcMeanDegrees(1); }
  double GetMeanYDegrees() const { return CalcMeanDegrees(2); }

  // ---- rank statistics ----
  // Counts, over all pairs of pairs, the concordant and discordant ones and
  // those tied in y only (TiesY) or in x only (TiesX); all 0 below 3 pairs.
  void BasicRankCounts();
  // The counts of the last BasicRankCounts (counted again when the pairs
  // have changed since).
  int64_t Concordant();
  int64_t Discordant();
  int64_t TiesY();
  int64_t TiesX();
  // Kendall's tau-b; Prob receives the two-sided probability of the normal
  // approximation (both 0 when no pair of pairs is untied).
  double KendallsTau(double& Prob);
  // (C - D)/(C + D); 0 when C + D = 0.
  double GetKruskalGamma();
  // Spearman's rank correlation (mid-ranks and the tie correction for ties);
  // 0 below 3 pairs.
  double GetSpearman() const;

  // ---- the current model (Orvo_math2_fits.cpp) ----

  // No model: rmNone, order 0, no residuals, FitQual and XShift 0, every
  // parameter 0 and every significance -1.
  void ClearModelParams();
  TRegModel Model() const noexcept { return FModel; }
  int32_t PolyOrder() const noexcept { return FPolyOrder; }
  // Kind 1: parameter Ix, Kind 2: its two-sided significance (polynomial
  // fits). With no current model or Ix outside 0..10: 0 (Kind 1) or -1
  // (Kind 2); another Kind gives -1.
  double GetModelPar(int32_t Kind, int32_t Ix) const;
  // The fit quality of the current model, else 0.
  double GetFitQual() const;
  // The shift of the centred polynomial while that model is current, else 0.
  double GetXShift() const;
  // Residual Ix (1-based) as filled by CalcRegModel; 0 outside them or with
  // no current model.
  double GetResidual(int32_t Ix) const;
  // Sample standard deviation of the residuals; 0 when there are fewer than two.
  double GetStdDevResidual() const;
  // The current model at x.
  double Evaluate(double x) const;
  // Model at x with the current parameters: the poles of the reciprocal
  // models give +1.7e308, logarithms of x <= 0 -1.7e308. Floating-point
  // faults of other models raise rtl::EMathError.
  double EvaluateIntern(TRegModel AModel, double x) const;

  // ---- direct fits ----
  // Each makes its model current; a violated contract sets the model to
  // rmNone and raises EOrvoMath2Error (Component "<Name>": <Method>: <text>).
  // y = d + k x, from the sums of the centred pairs. FitQual r^2.
  void CalcLinFit(double& k, double& d, double& FitQual);
  // y = k x; FitQual 1 - SSE/Σy^2.
  void CalcLinFitThroughOrigin(double& k, double& FitQual);
  // y = k0 + k1 x + k2 x^2, from the sums of the centred pairs.
  void CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual);
  // Algebraic circle fit from the running sums (model rmCircle, FitQual 0).
  void CalcCircleFit(double& Radius, double& Xc, double& Yc);
  // Least-squares polynomial of Order (0..10) through the singular value
  // decomposition. Params and ParamSig get Order + 1 elements (coefficient
  // of x^i at i; ParamSig the two-sided Student t significance of each, 0
  // where the residual or the standard error is 0); Singular tells that
  // negligible singular values were discarded. Clears AbortMathProc first;
  // the decomposition reports progress. False when the decomposition did
  // not converge (the coefficients are then 0). "not enough data points"
  // for NumData <= Order; "order of polynomial must be between 0 and 10".
  bool CalcPolyFit(int32_t Order, TDoubleArray& Params, TDoubleArray& ParamSig, double& FitQual,
                   bool& Singular);
  bool CalcPolyFit(int32_t Order, TDoubleArray& Params, double& FitQual, bool& Singular);
  // The same in powers of (x - XShift); an XShift of exactly 0 becomes the
  // mean of x. The design is scaled by the standard deviation of x.
  bool CalcCenteredPolyFit(int32_t Order, TDoubleArray& Params, TDoubleArray& ParamSig, double& XShift,
                           double& FitQual, bool& Singular);
  bool CalcCenteredPolyFit(int32_t Order, TDoubleArray& Params, double& XShift, double& FitQual,
                           bool& Singular);

  // Fits Model (unless it is current already, with the same order for the
  // polynomials) and fills the residuals y - model(x) of every pair. Status
  // 0; -1 fewer pairs than REG_MINDP; -2 rmNone. Exceptions of the fits pass.
  // The transformed models are fitted by least squares of their linearised
  // form (FitQual: r^2 there) and raise "CalcRegModel: data not suitable
  // for the model" when a needed reciprocal or logarithm is undefined
  // (FitErrors), and "CalcRegModel: model parameters cannot be determined"
  // for a degenerate system (or, for rmGaussian, no maximum).
  int32_t CalcRegModel(TRegModel AModel, int32_t Order);
  // The model (fitted by CalcRegModel) at X with the half widths of the
  // prediction and confidence intervals at Level, from n - 2 degrees of
  // freedom. Status 0; -1 Level outside 0.5 <= Level < 1; -2 too few pairs;
  // -3 rmNone (the later test wins); else the status of CalcRegModel.
  // Floating-point faults (n = 2, all x equal) raise rtl::EMathError.
  int32_t Predict(TRegModel AModel, double X, double Level, int32_t Order, double& Y, double& PredHalfWidth,
                  double& ConfHalfWidth);
  // Analysis of variance of a regression whose pairs are (observed,
  // predicted). FValue 0 when MSReg = 0, 1e10 when MSRes = 0.
  // Floating-point faults (DFRes or NumPar 0) raise rtl::EMathError.
  void CalcAnovaReg(int32_t NumPar, bool Intercept, int32_t& DFReg, int32_t& DFRes, int32_t& DFTot,
                    double& SSRes, double& SSReg, double& SSTot, double& MSRes, double& MSReg,
                    double& FValue) const;

  // ---- spline settings ----
  bool Natural1() const noexcept { return FNatural1; }
  bool NaturalN() const noexcept { return FNaturalN; }
  double Y1Dash() const noexcept { return FY1Dash; }
  double YNDash() const noexcept { return FYNDash; }
  double SplineSmoothing() const noexcept { return FSplineSmoothing; }
  void SetNatural1(bool Value);
  void SetNaturalN(bool Value);
  void SetY1Dash(double Value);
  void SetYNDash(double Value);
  void SetSplineSmoothing(double Value);

  // ---- ASC text table (Orvo_math2_curvefit_asc.cpp) ----
  // Writes the pairs as a two-column table with the column names x and y,
  // each value strff(v, 1, Precision). The message of the failure to create
  // the file, else the empty string; later write errors raise EInOutError.
  std::string ExportAsASC(const std::string& FName, const std::string& Comment, int32_t Precision);
  // Reads the pairs of a two-column table; the accumulator is rebuilt from
  // them alone and the model cleared. Status 0; the header reader's codes
  // -1..-4; -7 for nominal variables. "TCurveFit.ImportASC: number of columns
  // must be 2 (is actually <n>)." for another column count. Errors of the
  // file (missing, a value that is not a number) raise EInOutError with the
  // object unchanged.
  int32_t ImportASC(const std::string& FName);

 private:
  void ClearMarkers() noexcept;
  void ResetSums() noexcept;
  void AddTerms(long double x, long double y, long double sign);
  double ColumnStat(int32_t Col, int32_t What) const;
  [[noreturn]] void FitFailed(std::string_view text);
  bool PolyFit(bool Centred, int32_t Order, TDoubleArray& Params, TDoubleArray& ParamSig, double& XShift,
               double& FitQual, bool& Singular);
  void FitTransformed(TRegModel AModel);
  void FitLinearised(TRegModel AModel, long double Su, long double Suu, long double Sv, long double Svv,
                     long double Suv);

  std::array<long double, kCurveFitNumSums> FSums{};
  int32_t FNumData = 0;
  double FMinX = 0.0, FMaxX = 0.0, FMinY = 0.0, FMaxY = 0.0;
  bool FNatural1 = true;
  bool FNaturalN = true;
  double FY1Dash = 0.0;
  double FYNDash = 0.0;
  TCurveFitErrors FFitErrors;
  std::array<double, kCurveFitMaxOrder + 1> FModelPar{};
  std::array<double, kCurveFitMaxOrder + 1> FModelParSig{};
  TRegModel FModel = rmNone;
  int32_t FPolyOrder = 0;
  TDoubleArray FResiduals;
  double FFitQual = 0.0;
  double FXShift = 0.0;
  TMatrix* FData = nullptr;  // owned: column 1 x, column 2 y, row i pair i
  bool FNatSplineValid = false;
  bool FSmoothSplineValid = false;
  double FSplineSmoothing = 0.5;
  int32_t FSplineCount1 = 0;
  int32_t FSplineCount2 = 0;
  bool FRankCountsValid = false;
  int64_t FConcordant = 0, FDiscordant = 0, FTiesY = 0, FTiesX = 0;
};

// ===================================================================== end of curve fit

// ===================================================================== clustering and neighbours
// (Orvo_math2_cluster.cpp)
//
// Objects are the rows of the data matrix, variables its columns; distances
// are Euclidean over all columns unless stated otherwise. Neighbour lists are
// kept in ascending order of distance, a new distance going before the first
// entry that is not below it (so of equal distances the row scanned later
// comes first); they start from uc_MaxReal with row 0.

// Linkage rules of AgglomClustering (the Lance-Williams update).
enum TClusterMethod : uint8_t { cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink, cmUpgma };
inline constexpr std::string_view ClusterMethodID[] = {"single linkage",    "complete linkage",
                                                       "Ward's method",     "average linkage",
                                                       "flexible strategy", "unweighted pair group"};
static_assert(std::size(ClusterMethodID) == cmUpgma + 1);

// Weighting of the neighbours' responses in EstimateByKNN.
enum TKnnWMode : uint8_t { kwmGauss, kwmAverage, kwmMedian, kwmLinear, kwmBiQuad };

// Distance of the search point to row Row (FindNearestNeighbors).
using TRowDistanceFunc = std::function<double(int32_t Row)>;
// Progress of AgglomClustering: the current ProcStat and the percentage done.
using TClusterFeedbackProc = std::function<void(rtl::TObject* Sender, double Count, double Percent)>;

// MeanDist[i] (by row number, MeanDist not resized) := the mean distance of
// row i to its K nearest rows among LoRow..HiRow, row i itself (distance 0)
// included, for every row i of LoRow..HiRow. The rows are clamped to the
// matrix and put in order; K is clamped to 1..50 and to the row count.
void MeanDistanceKNN(const TMatrix& Data, int32_t K, int32_t LoRow, int32_t HiRow, TVector& MeanDist);

// Merges the closest pair of rows of LoRow..HiRow (squared distance below
// 1e10; the first pair in scan order on a tie) into their weighted mean until
// NumCenters rows remain, reporting each merge through the progress hooks
// (the abort flag is not tested). Centers(c, m) := centre m for m =
// 1..NumCenters and c = 1..Centers' column count (Centers is not resized).
// MeanDist := the mean distance of each centre to its nearest other centre
// (at most 1e5 each). Data is not changed. NumCenters below 1: nothing is
// merged or written and MeanDist is 0.
void FindCenters(const TMatrix& Data, int32_t LoRow, int32_t HiRow, int32_t NumCenters, TMatrix& Centers,
                 double& MeanDist);

// k-means clustering of the rows of Data into NumClusters clusters. Centers
// becomes columns x NumClusters, Classes the cluster (1..NumClusters) of each
// row and ClusterSizes the member counts. The start centres are the first
// NumClusters rows (RandomSeed <= 0) or, after rtl::RandSeed := RandomSeed,
// rows drawn at random (repeats possible). Each pass reports through the
// progress hooks; passes repeat while an assignment changes, up to 1001
// passes, and end early when AbortMathProc is set (the outputs then hold the
// last pass, not renumbered). Afterwards the clusters are renumbered by size,
// largest first. Returns the sum of the squared distances of the rows to
// their centres. Raises EOrvoMath2Error "kMeansClustering: number of clusters
// is greater than number of objects", "kMeansClustering: number of clusters
// must be at least 1" and, after all outputs are written, "kMeansClustering:
// max. number of iterations exceeded". The two integer arguments after Data
// are not read.
double kMeansClustering(const TMatrix& Data, int32_t Unused1, int32_t Unused2, int32_t NumClusters,
                        int32_t RandomSeed, TMatrix& Centers, TIntVector& Classes, TIntVector& ClusterSizes);
// The same with RandomSeed 0, without the cluster sizes.
double kMeansClustering(const TMatrix& Data, int32_t Unused1, int32_t Unused2, int32_t NumClusters,
                        TMatrix& Centers, TIntVector& Classes);

// Empirical number of progress steps of a k-means run: Round(0.18232
// sqrt(A B) - 108 - 0.00092427 A - 0.00017557 A C + 0.38775 sqrt(A C)), at
// least 20; the products under the roots wrap in 32 bits (a negative one
// raises rtl::EMathError).
int32_t kMeansEstimatedSteps(int32_t A, int32_t B, int32_t C);

// The K nearest of the rows LoRow..HiRow (not clamped; rows outside Data read
// as zeros) to Point: Neighbors(1, m) := the row, Neighbors(2, m) := its
// distance, for m = 1..K (K clamped to at most 100 and to Data's row count;
// nothing written for K < 1; Neighbors not resized). The distance of row r is
// DistFunc(r) when DistFunc is set, otherwise the Euclidean distance over the
// columns 1..Point.NrOfElem.
void FindNearestNeighbors(int32_t K, const TMatrix& Data, int32_t LoRow, int32_t HiRow, const TVector& Point,
                          TMatrix& Neighbors, const TRowDistanceFunc& DistFunc);

// Estimates the response at Point from the K nearest rows of Data (K clamped
// to at most 100 and to the row count), Target holding the response of each
// row. MeanDist := the mean distance of the neighbours. Modes: kwmGauss
// (weights exp(-(d Param / mean)^2)), kwmAverage, kwmMedian, kwmLinear
// (weights 1 - d / mean / Param, those above 0 only; 0 when none), kwmBiQuad
// (local quadratic regression; 0 when the solve fails); for the weights a
// mean of 0 counts as 0.001. Any other mode leaves Estimate unchanged. K
// below 1 raises rtl::EMathError (the mean divides by K), and so do the
// floating-point faults of the weights (Param 0, weights that all vanish).
void EstimateByKNN(const TMatrix& Data, const TVector& Target, int32_t K, TKnnWMode WMode, double Param,
                   const TVector& Point, double& Estimate, double& MeanDist);

// Hierarchical agglomerative clustering of the n rows of Data. Distances by
// Data.CalcDistMat(DistMode), with OnCalcDist standing in for Data's
// OnCalcDistance meanwhile; then n - 1 merges of the closest active pair with
// the Lance-Williams update of Method (FlexAlpha clamped to 0.5..1 for
// cmFlexLink). Dendrogram (3 x n - 1): row s holds the two clusters merged at
// step s and their new identifier n + s (objects are 1..n); MergeDist[s] the
// distance of that merge; NodePos the position of each object in the leaf
// order and of each merged cluster as the mean of its two parts. Clears
// AbortMathProc at the start (after the distances), adds 1 to ProcStat per
// step and reports through Feedback (not MathFeedBackProc) when it is set.
// Returns 0, or -1 when AbortMathProc ended the run: MergeDist and NodePos
// then hold zeros and Dendrogram zeros. A single row gives NodePos (1) and
// leaves MergeDist and Dendrogram as they are (they cannot be empty).
int32_t AgglomClustering(rtl::TObject* Sender, TMatrix& Data, TDistMode DistMode, TClusterMethod Method,
                         double FlexAlpha, TIntMatrix& Dendrogram, TVector& MergeDist, TVector& NodePos,
                         const TClusterFeedbackProc& Feedback, const TOnCalcDistanceEvent& OnCalcDist);

// ===================================================================== end of clustering and neighbours

}  // namespace orvo
