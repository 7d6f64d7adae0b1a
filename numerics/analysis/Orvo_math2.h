// The modelling module: multivariate methods, least squares, smoothing and
// filters, polygon geometry and expression helpers. One section per topic,
// each implemented in its own source file:
//   least squares, pseudo-inverse, Mahalanobis distance  Orvo_math2_lsq.cpp
//   smoothing and one-dimensional filters                 Orvo_math2_smooth.cpp
//   polygon and sphere geometry, expression helpers       Orvo_math2_geometry.cpp
// Start-up and shut-down of the module: Orvo_math2.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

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
