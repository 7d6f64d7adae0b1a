// Orvo_membl: a memory-based (k-nearest-neighbour) learner. The stored cases
// are the rows of an owned data table; column attributes give each column's
// role (ignored, independent, target). A new case is estimated from its k
// nearest stored cases by a local model, and the learner is kept in XML or
// binary model files.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "base/Orvo_orvobase.h"
#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/containers/Orvo_matrix.h"
#include "platform/rtl_classes.h"

namespace orvo {

enum TMBLVarType : uint8_t { mblVarIgnore, mblVarIndep, mblVarTarget };
enum TMBLDistMode : uint8_t { mblDistEuclid, mblDistManhattan, mblDistMahalanobis };
enum TMBLScalingMode : uint8_t { mblUnscaled, mblStandardized };
enum TMBLLocalModel : uint8_t { mblLMAverage, mblLMWgtGauss, mblLMMajority, mblLMRegress };

inline constexpr std::string_view MBLDistModeID[] = {"Euclidean", "Manhattan", "Mahalanobis"};
static_assert(std::size(MBLDistModeID) == mblDistMahalanobis + 1);
inline constexpr std::string_view MBLScalingModeID[] = {"Unscaled", "Standardized"};
static_assert(std::size(MBLScalingModeID) == mblStandardized + 1);
inline constexpr std::string_view MBLLocalModelID[] = {"Average", "Weighted Average", "Majority Vote",
                                                       "Regression"};
static_assert(std::size(MBLLocalModelID) == mblLMRegress + 1);

// Elements of the XML model file; xmlInvalid stands for every other name.
// Scoped, since the matrix module's tags also have an xmlInvalid.
enum class TMBLxmlTags : uint8_t {
  xmlMBLId,
  xmlComment,
  xmlModelName,
  xmlModelData,
  xmlDistMode,
  xmlSclMode,
  xmlLocalModel,
  xmlNumNNb,
  xmlInvalid
};

// Fired by ApplyModel with the whole neighbour list (100 rows and distances,
// nearest first; unfilled entries are row 0 at 1.7e308) and the status.
using TOnMBLModelApplied = std::function<void(rtl::TObject* Sender, int32_t Tag, const TIntArray& NearNix,
                                              const TDoubleArray& NearNDist, int32_t errnum)>;

class TMemBasedLearner : public rtl::TComponent {
  RTL_DECLARE_CLASS(TMemBasedLearner)

 public:
  // Capacity of every neighbour list, and so the largest k.
  static constexpr int32_t MaxNeighbours = 100;
  // Distance of a list entry that no row filled.
  static constexpr double UnfilledDist = 1.7e308;

  explicit TMemBasedLearner(rtl::TComponent* AOwner);
  ~TMemBasedLearner() override;
  TMemBasedLearner(const TMemBasedLearner&) = delete;
  TMemBasedLearner& operator=(const TMemBasedLearner&) = delete;

  std::string Comment;
  TMBLLocalModel LocalModel = mblLMAverage;
  TMBLDistMode DistMode = mblDistEuclid;
  TMBLScalingMode ScalingMode = mblUnscaled;
  TOnPercentDoneEvent OnPercentDone;
  TOnMBLModelApplied OnModelApplied;

  const std::string& ModelName() const noexcept { return FModelName; }
  void SetModelName(const std::string& Value) { FModelName = Value; }

  int32_t NumNearestNb() const noexcept { return FNumNearestNb; }
  // min(Value, rows of the model data), clamped to 1..100.
  void SetNumNearestNb(int32_t Value);

  // Column statistics: column c holds mean, variance, minimum, maximum.
  TMatrix* VarStats() const noexcept { return FVarStats; }
  TDataTable* ModelData() const noexcept { return FModelData; }
  const TInt2DArray& NNIndex() const noexcept { return FNNIndex; }
  const TDouble2DArray& NNDist() const noexcept { return FNNDist; }

  TMBLVarType GetVarType(int32_t Col) const noexcept;
  void SetVarType(int32_t Col, TMBLVarType VarType);
  void SetAllVars(TMBLVarType VarType);
  int32_t CountIndependentVars() const noexcept;
  int32_t CountTargetVars() const noexcept;

  // Distance between the case in Data (column c at index c-1) and model row Row.
  double CalcDist(const TDoubleArray& Data, int32_t Row) const;
  void CalcNNOfModelData();
  // Row of the k-th neighbour of model row Row, -1 outside the stored lists.
  int32_t GetkNNofModelData(int32_t k, int32_t Row) const noexcept;
  double GetkNNDistofModelData(int32_t k, int32_t Row) const noexcept;
  // Level of each row against the levels of its NumNb nearest other rows,
  // (levels + 1) x (levels + 1) with margins; the smallest level present is
  // placed first. NumNb is taken within 0..min(99, rows - 1). 0; -1 bad
  // column, -2 not categorical, -3 levels outside 2..100, -4 smallest level
  // below 1.
  int32_t CalcContingencyTable(int32_t Col, int32_t NumNb, TInt2DArray& ContTable);
  // 0; -1 a regression failed, -2 k not below the number of rows, -3 Data of
  // the wrong length. Target elements of Data receive the estimates.
  int32_t ApplyModel(TDoubleArray& Data, int32_t LeaveOut, int32_t Tag);

  void DataTableChanged(rtl::TObject* Sender);
  void PercDone(rtl::TObject* Sender, int32_t Percent);

  // ---- model files (Orvo_membl_files.cpp) ----
  void StoreModelXML(const std::string& FName, const std::string& DataID);
  int32_t LoadModelXML(const std::string& FName, std::string& DataID);
  int32_t ProcessXmlTag(TMBLxmlTags Tag, const std::string& Content);
  void StoreModelBin(const std::string& FName, const std::string& DataID);
  int32_t LoadModelBin(const std::string& FName, std::string& DataID);

  // Number of the learner's field NumNearestNb as read from a model file,
  // stored unchecked.
  void SetNumNearestNbUnchecked(int32_t Value) noexcept { FNumNearestNb = Value; }

 private:
  void HookModelData();

  std::string FModelName = "undefined";
  TMatrix* FVarStats = nullptr;
  int32_t FNumNearestNb = 3;
  TInt2DArray FNNIndex;
  TDouble2DArray FNNDist;
  TDataTable* FModelData = nullptr;
};

}  // namespace orvo
