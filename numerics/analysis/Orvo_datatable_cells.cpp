// TDataTable: cell values (numeric and nominal), nominal identifiers, names,
// attributes, scales, the comment and the cell states.
#include <algorithm>
#include <cmath>

#include "base/Orvo_stringl.h"
#include "numerics/analysis/Orvo_datatable.h"
#include "numerics/analysis/Orvo_datatable_internal.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

// ---------------------------------------------------------------- column settings

const TNominalIDStr& TDataTable::TColumnSettings::ID(int32_t Slot) const noexcept {
  // The result is a reference, so a free slot needs an object that outlives the call, and this one
  // static empty identifier serves them all. A slot number out of range reads as free too.
  static const TNominalIDStr kFree;
  if (FIDs.empty() || Slot < 0 || Slot > MaxNominalSlot) return kFree;
  return FIDs[static_cast<size_t>(Slot)];
}

void TDataTable::TColumnSettings::SetID(int32_t Slot, const TNominalIDStr& ID) {
  if (Slot < 0 || Slot > MaxNominalSlot) return;
  // FIDs stays unallocated until the first non-empty identifier arrives and is then sized for all
  // slots at once. The other methods rely on this: FIDs is either empty, meaning every slot is
  // free, or can be indexed with any slot up to MaxNominalSlot.
  if (FIDs.empty()) {
    if (ID.empty()) return;
    FIDs.resize(NrOfNominalSlots);
  }
  FIDs[static_cast<size_t>(Slot)] = ID;
}

int32_t TDataTable::TColumnSettings::CountIDs() const noexcept {
  return static_cast<int32_t>(
      std::count_if(FIDs.begin(), FIDs.end(), [](const TNominalIDStr& id) { return !id.empty(); }));
}

// Returns the lowest free slot, so a gap is filled before the list grows: with slots 0, 1 and 3 in
// use the result is 2. When all slots are taken it is -1, which callers must test before using it
// as an index.
int32_t TDataTable::TColumnSettings::FirstFreeSlot() const noexcept {
  if (FIDs.empty()) return 0;
  for (int32_t k = 0; k <= MaxNominalSlot; ++k)
    if (FIDs[static_cast<size_t>(k)].empty()) return k;
  return -1;
}

// ---------------------------------------------------------------- cells

double TDataTable::GetElem(int32_t Col, int32_t Row) const {
  if (!Inside(Col, Row)) return 0.0;
  // Rounding happens on reading and leaves the stored value alone. In a categorical column a
  // stored 2.5 reads as 2 and 3.5 as 4, while RawVal still gives the fraction.
  const double v = RawVal(Col, Row);
  // The environment's rounding mode is never changed: nearest, halves to even.
  return IsCategorical(FColSettings[static_cast<size_t>(Col - 1)].Scale) ? std::nearbyint(v) : v;
}

void TDataTable::SetElem(int32_t Col, int32_t Row, double Value) {
  if (!Inside(Col, Row)) return;
  SetRawVal(Col, Row, Value);
  ChangedData();
}

TNominalIDStr TDataTable::GetElemNominal(int32_t Col, int32_t Row) const {
  if (!Inside(Col, Row)) return {};
  const TColumnSettings& s = FColSettings[static_cast<size_t>(Col - 1)];
  if (!IsCategorical(s.Scale)) return {};
  // The rounded value is the slot number. The range is tested while k is still a double, so a huge
  // value or a NaN never reaches the integer cast; such a value, like a negative one, comes back
  // as its number in text form. A valid slot without an identifier gives an empty string.
  const double k = std::nearbyint(RawVal(Col, Row));
  if (k >= 0.0 && k <= MaxNominalSlot) return s.ID(static_cast<int32_t>(k));
  return strff(k, 1, 0);
}

void TDataTable::SetElemNominal(int32_t Col, int32_t Row, const TNominalIDStr& ID) {
  if (!Inside(Col, Row)) return;
  // An identifier already present in a categorical column is reused whatever its case, so "Yes"
  // and "yes" share one slot. Otherwise the identifier goes into the first free slot, and the cell
  // stores that slot's number.
  int32_t k = OrdinalOfNominalID(Col, ID, true);
  if (k < 0) {
    TColumnSettings& s = FColSettings[static_cast<size_t>(Col - 1)];
    k = s.FirstFreeSlot();
    // Raised before the identifier list or the cell is touched, so a full list leaves both as they
    // were.
    if (k < 0) RaiseComponentError<EOrvoDataTableError>(*this, "number of available nominal values exceeded");
    s.SetID(k, ID);
  }
  SetElem(Col, Row, k);
}

// ---------------------------------------------------------------- nominal identifiers

int32_t TDataTable::OrdinalOfNominalID(int32_t Col, const TNominalIDStr& ID, bool IgnoreCase) const {
  // An empty identifier marks a free slot, so it can't be searched for and gives -1 just as an
  // unknown one does.
  if (!ValidCol(Col) || ID.empty()) return -1;
  const TColumnSettings& s = FColSettings[static_cast<size_t>(Col - 1)];
  if (!IsCategorical(s.Scale)) return -1;
  const std::string key = IgnoreCase ? rtl::LowerCase(ID.str()) : ID.str();
  // Slots are searched upwards, so the lowest match wins when several identifiers differ only in
  // case and IgnoreCase is set.
  for (int32_t k = 0; k <= MaxNominalSlot; ++k) {
    const TNominalIDStr& id = s.ID(k);
    if (id.empty()) continue;
    if (IgnoreCase ? rtl::LowerCase(id.str()) == key : id.str() == key) return k;
  }
  return -1;
}

int32_t TDataTable::AddNominalID(int32_t Col, const TNominalIDStr& ID) {
  if (!ValidCol(Col)) return -1;
  // For a column that is not yet categorical this search returns -1 at once. The identifier then
  // takes the first free slot and the column becomes nominal. A found identifier returns early,
  // without an event and without a change of scale.
  const int32_t found = OrdinalOfNominalID(Col, ID, true);
  if (found >= 0) return found;
  TColumnSettings& s = FColSettings[static_cast<size_t>(Col - 1)];
  const int32_t k = s.FirstFreeSlot();
  if (k < 0) return -1;
  s.SetID(k, ID);
  s.Scale = stNominal;
  ChangedSetup();
  return k;
}

void TDataTable::SetNominalID(int32_t Col, int32_t Slot, const TNominalIDStr& ID) {
  if (!ValidCol(Col) || Slot < 0 || Slot > MaxNominalSlot) return;
  TColumnSettings& s = FColSettings[static_cast<size_t>(Col - 1)];
  // Clearing a slot is allowed on every scale, but a non-empty identifier is stored only in a
  // categorical column. Code that copies a column must therefore set the scale before the
  // identifiers.
  if (ID.empty() || IsCategorical(s.Scale)) s.SetID(Slot, ID);
  ChangedSetup();
}

TNominalIDStr TDataTable::GetNominalID(int32_t Col, int32_t Slot) const {
  if (!ValidCol(Col)) return {};
  const TColumnSettings& s = FColSettings[static_cast<size_t>(Col - 1)];
  // Identifiers stored in a column that is not categorical are hidden here, not deleted;
  // CountNominalIDs still counts them.
  if (!IsCategorical(s.Scale)) return {};
  return s.ID(Slot);
}

void TDataTable::ClearNominalIDs(int32_t Col) {
  if (!ValidCol(Col)) return;
  FColSettings[static_cast<size_t>(Col - 1)].ClearIDs();
  ChangedSetup();
}

int32_t TDataTable::CountNominalIDs(int32_t Col) const {
  if (!ValidCol(Col)) return 0;
  return FColSettings[static_cast<size_t>(Col - 1)].CountIDs();
}

TIntArray TDataTable::ListOfCategorialVars() const {
  TIntArray list;
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    if (IsCategorical(FColSettings[static_cast<size_t>(c - 1)].Scale)) list.push_back(c);
  return list;
}

// ---------------------------------------------------------------- names

TDTNameStr TDataTable::GetColName(int32_t Col) const {
  return ValidCol(Col) ? FColNames[static_cast<size_t>(Col - 1)] : TDTNameStr();
}

void TDataTable::SetColName(int32_t Col, const TDTNameStr& Name) {
  if (!ValidCol(Col)) return;
  FColNames[static_cast<size_t>(Col - 1)] = Name;
  ChangedNames();
}

TDTNameStr TDataTable::GetRowName(int32_t Row) const {
  return ValidRow(Row) ? FRowNames[static_cast<size_t>(Row - 1)] : TDTNameStr();
}

void TDataTable::SetRowName(int32_t Row, const TDTNameStr& Name) {
  if (!ValidRow(Row)) return;
  FRowNames[static_cast<size_t>(Row - 1)] = Name;
  ChangedNames();
}

namespace {
int32_t LongestName(const std::vector<TDTNameStr>& names) noexcept {
  size_t n = 0;
  for (const TDTNameStr& name : names) n = std::max(n, name.size());
  return static_cast<int32_t>(n);
}
}  // namespace

int32_t TDataTable::MaxColNameLength() const noexcept { return LongestName(FColNames); }

int32_t TDataTable::MaxRowNameLength() const noexcept { return LongestName(FRowNames); }

// ---------------------------------------------------------------- attributes

int32_t TDataTable::GetColAttrib(int32_t Col) const noexcept {
  return ValidCol(Col) ? FColAttribs[static_cast<size_t>(Col - 1)] : 0;
}

void TDataTable::SetColAttrib(int32_t Col, int32_t Attrib) {
  if (!ValidCol(Col)) return;
  FColAttribs[static_cast<size_t>(Col - 1)] = Attrib;
  ChangedAttrib();
}

int32_t TDataTable::GetRowAttrib(int32_t Row) const noexcept {
  return ValidRow(Row) ? FRowAttribs[static_cast<size_t>(Row - 1)] : 0;
}

void TDataTable::SetRowAttrib(int32_t Row, int32_t Attrib) {
  if (!ValidRow(Row)) return;
  FRowAttribs[static_cast<size_t>(Row - 1)] = Attrib;
  ChangedAttrib();
}

namespace {
// a becomes (a and not Mask) or (Attrib and Mask), bit for bit.
void MaskAttributes(TIntArray& attribs, int32_t Attrib, uint32_t Mask) noexcept {
  // With a = 10, Attrib = 5 and Mask = 3, bits is 1, the part of a outside the mask is 8, and the
  // result is 9. A mask of 0 leaves every attribute unchanged.
  const uint32_t bits = static_cast<uint32_t>(Attrib) & Mask;
  for (int32_t& a : attribs) a = static_cast<int32_t>((static_cast<uint32_t>(a) & ~Mask) | bits);
}
}  // namespace

void TDataTable::SetColAttributes(int32_t Attrib) {
  std::fill(FColAttribs.begin(), FColAttribs.end(), Attrib);
  ChangedAttrib();
}

void TDataTable::SetColAttributes(int32_t Attrib, uint32_t Mask) {
  MaskAttributes(FColAttribs, Attrib, Mask);
  ChangedAttrib();
}

void TDataTable::SetRowAttributes(int32_t Attrib) {
  std::fill(FRowAttribs.begin(), FRowAttribs.end(), Attrib);
  ChangedAttrib();
}

void TDataTable::SetRowAttributes(int32_t Attrib, uint32_t Mask) {
  MaskAttributes(FRowAttribs, Attrib, Mask);
  ChangedAttrib();
}

// ---------------------------------------------------------------- scales and comment

TMScaleType TDataTable::GetMScaleType(int32_t Col) const noexcept {
  return ValidCol(Col) ? FColSettings[static_cast<size_t>(Col - 1)].Scale : stUnknown;
}

void TDataTable::SetMScaleType(int32_t Col, TMScaleType Scale) {
  // Only the scale changes here. Stored values and identifiers stay, so a column switched away
  // from a categorical scale and back shows its identifiers again.
  if (!ValidCol(Col) || Scale > stRatio) return;
  FColSettings[static_cast<size_t>(Col - 1)].Scale = Scale;
  ChangedSetup();
}

void TDataTable::SetFComment(const std::string& Value) {
  FComment = RemoveControlChars(Value);
  ChangedSetup();
}

// ---------------------------------------------------------------- cell states

uint8_t TDataTable::GetCellState(int32_t Col, int32_t Row) const noexcept {
  // A cell outside the table reads as 0, the same as a cell with no state bits set.
  return Inside(Col, Row) ? FCellStates[StateIndex(Col, Row)] : 0;
}

void TDataTable::SetCellState(int32_t Col, int32_t Row, uint8_t State) {
  if (!Inside(Col, Row)) return;
  uint8_t& s = FCellStates[StateIndex(Col, Row)];
  // An unchanged state fires no event, so rewriting the same byte costs the handlers nothing.
  if (s == State) return;
  s = State;
  ChangedCellStates();
}

bool TDataTable::GetIsEmpty(int32_t Col, int32_t Row) const noexcept {
  return (GetCellState(Col, Row) & StateEmpty) != 0;
}

bool TDataTable::GetIsImputed(int32_t Col, int32_t Row) const noexcept {
  return (GetCellState(Col, Row) & StateImputed) != 0;
}

bool TDataTable::GetIsNumber(int32_t Col, int32_t Row) const noexcept {
  // The range test is needed because GetCellState gives 0 outside the table, which would otherwise
  // pass for a number.
  return Inside(Col, Row) && (GetCellState(Col, Row) & (StateExcluded | StateEmpty)) == 0;
}

void TDataTable::SetIsEmpty(int32_t Col, int32_t Row, bool Value) {
  // The other state bits are kept, and so is the value in the cell. ChangedData follows even if
  // the bit already had the wanted setting, whereas SetCellState reports only a real change.
  const uint8_t s = GetCellState(Col, Row);
  SetCellState(Col, Row, Value ? uint8_t(s | StateEmpty) : uint8_t(s & ~StateEmpty));
  ChangedData();
}

void TDataTable::SetIsImputed(int32_t Col, int32_t Row, bool Value) {
  const uint8_t s = GetCellState(Col, Row);
  SetCellState(Col, Row, Value ? uint8_t(s | StateImputed) : uint8_t(s & ~StateImputed));
  ChangedData();
}

bool TDataTable::IfColHasCellState(int32_t Col, uint8_t Mask) const noexcept {
  if (!ValidCol(Col)) return false;
  // The states of one column lie next to each other in row order, so a column is one run of
  // FNrOfRows bytes. A row has no such run, which is why IfRowHasCellState computes an index for
  // each cell.
  const auto from = FCellStates.begin() + static_cast<ptrdiff_t>(StateIndex(Col, 1));
  return std::any_of(from, from + FNrOfRows, [Mask](uint8_t s) { return (s & Mask) != 0; });
}

bool TDataTable::IfRowHasCellState(int32_t Row, uint8_t Mask) const noexcept {
  if (!ValidRow(Row)) return false;
  for (int32_t c = 1; c <= FNrOfColumns; ++c)
    if ((FCellStates[StateIndex(c, Row)] & Mask) != 0) return true;
  return false;
}

bool TDataTable::IfAnyCellHasCellState(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                       uint8_t Mask) const noexcept {
  MakeValidColRange(LoCol, HiCol);
  MakeValidRowRange(LoRow, HiRow);
  for (int32_t c = LoCol; c <= HiCol; ++c)
    for (int32_t r = LoRow; r <= HiRow; ++r)
      if ((FCellStates[StateIndex(c, r)] & Mask) != 0) return true;
  return false;
}

}  // namespace orvo
