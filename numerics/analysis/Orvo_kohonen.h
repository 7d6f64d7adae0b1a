// TKohonen: a rectangular self-organising (Kohonen) map of SizeX x SizeY
// neurons, trained online on objects of NrOfInSens variables each, flat or
// wrapping around at its edges (a torus), and the mapping of new input
// vectors onto their best-matching neuron.
//
// Training runs NrOfTrnSteps epochs; the neighbourhood radius and the
// learning rate shrink with the square of the remaining fraction of the
// steps. Progress goes through the component's own OnFeedback event after
// every epoch (not through the global progress hooks), and AbortTraining,
// called from that event, stops the training after the current epoch.
//
// The component keeps its own copy of the training data, the weights and the
// column means and standard deviations of the data. It raises no exceptions
// of its own: the containers' allocation failures (EOrvoMatrixError,
// EOrvoVectorError) pass through with the component unchanged, and a
// floating-point fault of the data (an overflow of a squared distance)
// surfaces as the matching rtl::EMathError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Orvo_orvobase.h"
#include "numerics/containers/Orvo_matrix.h"
#include "numerics/containers/Orvo_vector.h"

namespace orvo {

class TKohonen : public rtl::TComponent {
  RTL_DECLARE_CLASS(TKohonen)

 public:
  // A 1 x 1 map of one input, one object of data (0.0), mean 0 and standard
  // deviation 1; InitialNeighbors 2, NrOfTrnSteps 200, InitialAlpha 1.0,
  // Cyclic false, Comment empty; the weights are drawn at random
  // (SetWeigtsToRandom). The epoch counter starts at 0.
  explicit TKohonen(rtl::TComponent* AOwner);
  ~TKohonen() override;

  // Called after every epoch with the percentage done; it may call
  // AbortTraining to end the training after that epoch.
  TOnPercentDoneEvent OnFeedback;

  // ---- published properties ----
  // Plain fields without validation.
  int32_t InitialNeighbors() const noexcept { return FInitialNeighbors; }
  void SetInitialNeighbors(int32_t Value) noexcept { FInitialNeighbors = Value; }
  // The number the training schedule divides by. A count below 1 makes
  // ContinueTraining (and so Trainit after its random start) train nothing.
  int32_t NrOfTrnSteps() const noexcept { return FNrOfTrnSteps; }
  void SetNrOfTrnSteps(int32_t Value) noexcept { FNrOfTrnSteps = Value; }
  double InitialAlpha() const noexcept { return FInitialAlpha; }
  void SetInitialAlpha(double Value) noexcept { FInitialAlpha = Value; }
  bool Cyclic() const noexcept { return FCyclic; }
  void SetCyclic(bool Value) noexcept { FCyclic = Value; }
  // Free text for the application; the component does not use it.
  const std::string& Comment() const noexcept { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }

  // Map size. n < 1 is ignored; otherwise the size is set and the weights
  // become a zero map of the new size (also when the size stays the same).
  int32_t SizeX() const noexcept { return FSizeX; }
  void SetSizeX(int32_t n);
  int32_t SizeY() const noexcept { return FSizeY; }
  void SetSizeY(int32_t n);

  // Variables per object. n < 1 is ignored; otherwise the weights become a
  // zero map, the data a zero matrix of n columns and the current object
  // count, the means 0 and the standard deviations 1.0 (n elements each).
  int32_t NrOfInSens() const noexcept { return FNrOfInSens; }
  void SetNumInsens(int32_t n);
  void SetNrOfInSens(int32_t n) { SetNumInsens(n); }

  // Number of training objects (rows of the data).
  int32_t NrOfObjects() const noexcept { return FNrOfObjects; }

  // ---- data ----
  // The data become a copy of all of Mat (column = variable, row = object):
  // NrOfInSens = its column count, the object count its row count; the
  // weights become a zero map, the means 0 and the standard deviations 1.0.
  // A nil Mat does nothing.
  void SetDataMat(const TMatrix* Mat);
  // Standardises the columns of the data in place (TMatrix::StandardizeColumns),
  // keeping each column's mean and standard deviation for ApplyIt and GetWeight.
  void StandardizeData();

  // ---- training ----
  // Every weight := (r - 0.5) * 0.2, r from the run-time generator (not
  // reseeded), so the weights lie in [-0.1, 0.1); x outermost, then y, then
  // the input.
  void SetWeigtsToRandom();
  // Epoch counter := 1, SetWeigtsToRandom, then ContinueTraining: epochs 1 to
  // NrOfTrnSteps - 1 (at least one).
  void Trainit();
  // Trains from the current epoch on. Each epoch, with N = NrOfTrnSteps and
  // q = (N - epoch) / N: radius Round(q^2 (InitialNeighbors - 1) + 1) (half
  // to even), learning rate q^2 InitialAlpha. Per object in order, the
  // winner is the first neuron (x outer, y inner) of the smallest squared
  // distance to it; each neuron of the square of that radius around the
  // winner (clipped to the map, or wrapped once with Cyclic, where the
  // radius is cut to size div 2 - 1 from size div 2 on) moves towards the
  // object by rate / (sqrt(d - dWinner) + 1) of the difference. After each
  // epoch OnFeedback(Round(epoch * 100 / N)) and the epoch counter goes up;
  // training stops when AbortTraining was called or the counter reaches N.
  // At least one epoch runs per call (none when N < 1).
  void ContinueTraining();
  // Requests the end of the running training after its current epoch.
  void AbortTraining() noexcept { FAbortRequest = true; }

  // ---- mapping ----
  // The best-matching neuron of Vec, given in the units of the data
  // (element s = variable s): Dist is the smallest squared distance in
  // standardised units ((Vec[s] - mean) / sd, or Vec[s] - mean where sd is
  // 0), X and Y the first neuron (x outer) that has it. Dist starts at
  // uc_MaxDouble, and X and Y stay unchanged when no neuron is nearer than
  // that (or Vec is nil).
  void ApplyIt(const TVector* Vec, int32_t& X, int32_t& Y, double& Dist) const;
  // Weight (x, y, s) in the units of the data: mean(s) + sd(s) * W(x, y, s),
  // each term 0 where its index lies outside.
  double GetWeight(int32_t x, int32_t y, int32_t s) const;
  // Fires OnFeedback(this, percent) when it is assigned.
  void DoFeedback(int32_t percent);

 private:
  // A zero map SizeX x SizeY x NrOfInSens of the given size.
  static std::unique_ptr<TMat3D> ZeroMap(int32_t NX, int32_t NY, int32_t NIn);
  // Vectors of n elements holding 0 and 1.0.
  static std::unique_ptr<TVector> FilledVector(int32_t n, double Value);
  // One pass over all objects with the given radius and learning rate.
  void TrainEpoch(int32_t Radius, double Alpha);

  int32_t FInitialNeighbors = 2;
  std::string FComment;
  int32_t FCurrentRadius = 0;
  int32_t FNrOfTrnSteps = 200;
  int32_t FCurrentStep = 0;
  double FInitialAlpha = 1.0;
  double FCurrentAlpha = 0.0;
  std::unique_ptr<TMat3D> FWeights;
  int32_t FSizeX = 1;
  int32_t FSizeY = 1;
  int32_t FNrOfInSens = 1;
  int32_t FNrOfObjects = 1;
  std::unique_ptr<TVector> FMeans;
  std::unique_ptr<TVector> FStdDevs;
  bool FCyclic = false;
  bool FAbortRequest = false;
  std::unique_ptr<TMatrix> FData;
};

}  // namespace orvo
