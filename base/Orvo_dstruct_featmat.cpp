// The feature matrix, its feature properties and its text file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/Orvo_dstruct.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_datetime.h"
#include "platform/rtl_textfile.h"

namespace orvo {

// Holds a table of text values, one column per feature and one row per object, with a property
// object per feature that gives its name, number and kind. Values are stored as strings; the typed
// setters check the kind, and the numeric and tri-state getters check the text before converting
// it. Size changes run through ResizeTable, which keeps FProps, FValues, FNFeats and FNObjs in
// step. Changes to the table report through Changed to the OnChange handler. SaveToOpenFile and
// LoadFromOpenFile share a line format built on the key tables below.
RTL_IMPLEMENT_COMPONENT(TFeatMatProps, rtl::TComponent)
RTL_IMPLEMENT_COMPONENT(TFeatureMatrix, rtl::TComponent)

namespace {

constexpr const char* kNoMemory = "not enough memory on heap";

// The kind names of the file format, by TFeatKind.
constexpr std::string_view kKindNames[] = {"fkUndefined", "fkInteger", "fkDouble", "fkString", "fkTriState"};
// Saving indexes this table by kind, and loading turns a name's position back into a kind, so each
// kind needs its name at its own index.
static_assert(std::size(kKindNames) == fkTriState + 1);

constexpr std::string_view kSectionKeys[] = {"featdef", "featvals", "featend"};
// These are the positions in kSectionKeys counted from 1, as StringIx reports them. Reordering the
// keys means changing the constants too.
enum : int32_t { kFeatDef = 1, kFeatVals = 2 };

constexpr std::string_view kPropKeys[] = {"fplFeatNum", "fplFeatName", "fplFeatKind", "fplComment",
                                          "fplPresets", "fplSorted",   "fplGUIElem"};
// Positions in kPropKeys, again from 1. The last key, fplGUIElem, has no constant here, so the
// loader passes over such a line in its default branch.
enum : int32_t { kPropNum = 1, kPropName, kPropKind, kPropComment, kPropPresets, kPropSorted };

constexpr int32_t kFileVersion = 1;
constexpr int32_t kMaxExponent = 4200;
// The largest width that still fits the uint8_t parameter to which WidthText casts a negative
// width.
constexpr int32_t kMaxTagWidth = 255;

// Number features start at "0" because an empty text does not pass as a number in the typed
// getters.
std::string DefaultText(TFeatKind kind) { return kind == fkInteger || kind == fkDouble ? "0" : ""; }

bool IsTriStateText(const std::string& text) {
  // Case does not matter, and an empty text is accepted as a third state beside true and false.
  const std::string t = rtl::LowerCase(text);
  return t == "true" || t == "false" || t.empty();
}

// (i - lo) * Step + Start in 32-bit wrap-around arithmetic.
int32_t SeriesNumber(int32_t i, int32_t lo, int32_t start, int32_t step) {
  // Unsigned arithmetic keeps an overflow well defined. For i = 5, lo = 3, start 10 and step 5 the
  // result is 2 * 5 + 10 = 20.
  const uint32_t k = static_cast<uint32_t>(i) - static_cast<uint32_t>(lo);
  return static_cast<int32_t>(k * static_cast<uint32_t>(step) + static_cast<uint32_t>(start));
}

// Text of a number for the D and I tags by the width w.
std::string WidthText(int32_t value, int32_t w) {
  if (w < 0) return Decimal(value, static_cast<uint8_t>(-w));
  std::string s = rtl::IntToStr(value);
  if (w == 0) return s;
  // A positive width is exact: shorter numbers get leading blanks, longer ones lose their leading
  // characters. With width 3, 7 becomes two blanks and a 7, and 12345 becomes 345.
  const auto width = static_cast<size_t>(w);
  if (s.size() < width) return std::string(width - s.size(), ' ') + s;
  return s.substr(s.size() - width);
}

}  // namespace

// ---------------------------------------------------------------- TFeatMatProps

TFeatMatProps::TFeatMatProps(rtl::TComponent* /*AOwner*/) : rtl::TComponent(nullptr) { Clear(); }

// A value beyond the last kind is ignored, which keeps FFeatKind usable as an index into
// kKindNames.
void TFeatMatProps::SetFeatKind(TFeatKind Value) noexcept {
  if (Value <= fkTriState) FFeatKind = Value;
}

// Also serves as the constructor's initialization, so a new property object and a cleared one are
// the same.
void TFeatMatProps::Clear() {
  FFeatNum = 0;
  FFeatName = "undefined";
  FFeatKind = fkUndefined;
  FComment.clear();
  FPresets.clear();
  FSorted = false;
  FGUIElem = 0;
}

void TFeatMatProps::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TFeatMatProps::StaticClass())) {
    const auto* src = static_cast<const TFeatMatProps*>(Source);
    if (src == this) return;
    FFeatNum = src->FFeatNum;
    FFeatName = src->FFeatName;
    FFeatKind = src->FFeatKind;
    FComment = src->FComment;
    FPresets = src->FPresets;
    FSorted = src->FSorted;
    FGUIElem = src->FGUIElem;
    return;
  }
  rtl::TComponent::Assign(Source);
}

// ---------------------------------------------------------------- size

TFeatureMatrix::TFeatureMatrix(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) { Clear(); }

// Clear notifies the OnChange handler, which is foreign code and may raise; an exception leaving a
// destructor would end the program.
TFeatureMatrix::~TFeatureMatrix() {
  try {
    Clear();
  } catch (...) {
    // A handler that raises while the matrix goes away cannot be answered.
  }
}

void TFeatureMatrix::RaiseNoMemory() const { RaiseComponentError<EOrvoDStructError>(*this, kNoMemory); }

void TFeatureMatrix::Changed() {
  if (OnChange) OnChange(this);
}

// Brings both lists and all columns to the new size. Going from 3 to 5 features with 10 objects
// first builds two property objects and two columns of 10 empty texts, and only then touches the
// table. Existing values within the new bounds stay, and new cells are empty whatever the kind. It
// does not notify; the callers do.
void TFeatureMatrix::ResizeTable(int32_t NumFeatures, int32_t NumObjects) {
  // Everything that can fail happens before the first change.
  const auto nf = static_cast<size_t>(NumFeatures);
  const auto no = static_cast<size_t>(NumObjects);
  try {
    std::vector<std::unique_ptr<TFeatMatProps>> added;
    std::vector<std::vector<std::string>> columns;
    for (size_t f = FProps.size(); f < nf; ++f) {
      added.push_back(std::make_unique<TFeatMatProps>(nullptr));
      columns.emplace_back(no);
    }
    // With the capacity reserved here and in the columns, the resizing and appending below need no
    // further memory and cannot stop halfway.
    FProps.reserve(nf);
    FValues.reserve(nf);
    for (size_t f = 0; f < std::min(nf, FValues.size()); ++f) FValues[f].reserve(no);
    // Dropping features destroys their property objects, so pointers obtained earlier from
    // GetFeatProps for those features are no longer valid.
    if (nf < FProps.size()) {
      FProps.resize(nf);
      FValues.resize(nf);
    }
    for (auto& col : FValues) col.resize(no);
    for (size_t k = 0; k < added.size(); ++k) {
      FProps.push_back(std::move(added[k]));
      FValues.push_back(std::move(columns[k]));
    }
  } catch (const std::bad_alloc&) {
    RaiseNoMemory();
  } catch (const std::length_error&) {
    RaiseNoMemory();
  }
  // The counts change last, so after a failed allocation they still describe the old table.
  FNFeats = NumFeatures;
  FNObjs = NumObjects;
}

void TFeatureMatrix::SetNFeats(int32_t Value) {
  if (Value < 0) return;
  ResizeTable(Value, FNObjs);
  Changed();
}

void TFeatureMatrix::SetNObjs(int32_t Value) {
  if (Value < 0) return;
  ResizeTable(FNFeats, Value);
  Changed();
}

// Turns exceptions into a false result, including those raised by the OnChange handler. The object
// count is set first, so it may already have changed when false is returned. The handler runs
// after each of the two steps and once more at the end.
bool TFeatureMatrix::Resize(int32_t NumFeatures, int32_t NumObjects) {
  if (NumFeatures < 0 || NumObjects < 0) return false;
  try {
    SetNObjs(NumObjects);
    SetNFeats(NumFeatures);
    Changed();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Removes all features and objects, not just the values; ResetToDefault is the one that keeps the
// size.
void TFeatureMatrix::Clear() {
  FProps.clear();
  FValues.clear();
  FNFeats = 0;
  FNObjs = 0;
  Changed();
}

void TFeatureMatrix::ResetToDefault() {
  for (int32_t o = 1; o <= FNObjs; ++o) {
    for (int32_t f = 1; f <= FNFeats; ++f) Value(f, o) = DefaultText(Kind(f));
    // Notifies once per object rather than once per call, so a matrix without objects sends
    // nothing.
    Changed();
  }
}

// ---------------------------------------------------------------- feature properties

TFeatMatProps* TFeatureMatrix::GetFeatProps(int32_t Feature) {
  // The matrix keeps ownership of this object; it lives until the feature is dropped or replaced
  // through SetFeatProps.
  if (FeatInside(Feature)) return FProps[static_cast<size_t>(Feature - 1)].get();
  return new TFeatMatProps(nullptr);
}

// Takes ownership of Props and destroys the object held before. Passing the object that the
// feature already has only notifies, since resetting the slot to its own pointer would free it.
void TFeatureMatrix::SetFeatProps(int32_t Feature, TFeatMatProps* Props) {
  if (!FeatInside(Feature) || Props == nullptr) return;
  auto& slot = FProps[static_cast<size_t>(Feature - 1)];
  if (slot.get() != Props) {
    // Two features holding one object would free it twice.
    for (const auto& p : FProps)
      if (p.get() == Props) return;
    slot.reset(Props);
  }
  Changed();
}

// Turns a caller's range into valid ascending bounds; 0 and 0 select all features. With 5
// features, 7 and 2 clamp to 5 and 2 and are swapped to 2..5. It returns false only for a matrix
// without features, where clamping would have no valid interval.
bool TFeatureMatrix::ClampedRange(int32_t First, int32_t Last, int32_t& Lo, int32_t& Hi) const noexcept {
  if (FNFeats == 0) return false;
  if (First == 0 && Last == 0) {
    Lo = 1;
    Hi = FNFeats;
    return true;
  }
  Lo = std::clamp(First, 1, FNFeats);
  Hi = std::clamp(Last, 1, FNFeats);
  if (Lo > Hi) std::swap(Lo, Hi);
  return true;
}

void TFeatureMatrix::RenumberFeatures(int32_t First, int32_t Last, int32_t Start, int32_t Step) {
  int32_t lo = 0;
  int32_t hi = 0;
  if (!ClampedRange(First, Last, lo, hi)) return;
  for (int32_t i = lo; i <= hi; ++i)
    FProps[static_cast<size_t>(i - 1)]->SetFeatNum(SeriesNumber(i, lo, Start, Step));
}

// Unlike ClampedRange, this refuses bounds outside the matrix with -1. A mask that cannot be
// expanded gives -2, and the feature at which that happens keeps its name.
int32_t TFeatureMatrix::GenerateFeatNames(const std::string& Mask, int32_t First, int32_t Last, int32_t Start,
                                          int32_t Step) {
  if (First == 0 && Last == 0) {
    First = 1;
    Last = FNFeats;
  }
  if (!FeatInside(First) || !FeatInside(Last)) return -1;
  // Taken once before the loop, so that all names of one call carry the same time.
  const rtl::TDateTime now = rtl::Now();
  const int32_t lo = std::min(First, Last);
  // The series always starts at the lower bound, so swapped bounds give the same names.
  const int32_t hi = std::max(First, Last);
  for (int32_t i = lo; i <= hi; ++i) {
    std::string name;
    if (ExpandNameMask(Mask, i, SeriesNumber(i, lo, Start, Step), name, now) != 0) return -2;
    FProps[static_cast<size_t>(i - 1)]->SetFeatName(name);
  }
  return 0;
}

int32_t TFeatureMatrix::ExpandNameMask(std::string_view Mask, int32_t Index, int32_t Number, std::string& Name,
                                       double DateTime) {
  std::string text(Mask);
  int32_t result = 0;
  // Each pass replaces one tag by text that holds fewer "<" and "%" than the
  // tag did, so the loop ends.
  for (size_t p = text.find("<%"); p != std::string::npos && result == 0; p = text.find("<%")) {
    const size_t q = text.find("%>");
    // An end mark that is absent, or that stands before the tag, makes the mask invalid. The
    // search for it starts at the beginning of the text, so a stray one ahead of the tag counts
    // too.
    if (q == std::string::npos || q < p) {
      result = -1;
      break;
    }
    // q >= p + 1, so the letter (p + 2) lies within the text.
    const char letter = rtl::UpCase(text[p + 2]);
    // The parameter is what stands between the letter and the end mark. In <%D3%> at p = 0, q is 4
    // and the parameter is the one character at position 3.
    const std::string param = q > p + 3 ? text.substr(p + 3, q - p - 3) : std::string();
    int32_t pos = 1;
    std::string repl;
    switch (letter) {
      case 'D':
      case 'I': {
        const int32_t w = std::clamp(ScanIntAt(param, pos), -kMaxTagWidth, kMaxTagWidth);
        repl = WidthText(letter == 'D' ? Number : Index, w);
        break;
      }
      case 'H': {
        // The lower bound of 1 also covers a tag without a number, so at least one hexadecimal
        // digit is requested.
        const int32_t w = std::clamp(ScanIntAt(param, pos), 1, 16);
        repl = Hex(Number, static_cast<uint8_t>(w));
        break;
      }
      case 'T': repl = rtl::FormatDateTime(param, DateTime); break;
      default:
        repl = "###";
        result = -1;
        break;
    }
    // Removes the tag including the two characters of its end mark, hence q + 2 - p.
    text.replace(p, q + 2 - p, repl);
  }
  Name = std::move(text);
  return result;
}

// Changes the kind only. Stored texts are not converted, so a text that does not suit the new kind
// stays until it is overwritten, and the typed getters raise on it.
void TFeatureMatrix::SetFeatType(int32_t First, int32_t Last, TFeatKind Kind) {
  int32_t lo = 0;
  int32_t hi = 0;
  if (!ClampedRange(First, Last, lo, hi)) return;
  for (int32_t i = lo; i <= hi; ++i) FProps[static_cast<size_t>(i - 1)]->SetFeatKind(Kind);
}

// Ignores case and returns the lowest matching feature index, counted from 1. Failure is -1 here,
// not 0.
int32_t TFeatureMatrix::FindFeatName(std::string_view Name) const {
  const std::string wanted = rtl::LowerCase(Name);
  for (size_t i = 0; i < FProps.size(); ++i)
    if (rtl::LowerCase(FProps[i]->FeatName()) == wanted) return static_cast<int32_t>(i) + 1;
  return -1;
}

int32_t TFeatureMatrix::FindFeatNum(int32_t Number) const {
  for (size_t i = 0; i < FProps.size(); ++i)
    if (FProps[i]->FeatNum() == Number) return static_cast<int32_t>(i) + 1;
  return -1;
}

// ---------------------------------------------------------------- value tests

bool TFeatureMatrix::IsIntegerString(std::string_view Text) {
  if (Text.empty()) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // A single character must be a digit, so a lone sign is refused. Longer texts may open with a
  // sign, as in -12.
  if (Text.size() == 1) return digit(Text[0]);
  if (!digit(Text[0]) && Text[0] != '+' && Text[0] != '-') return false;
  return std::all_of(Text.begin() + 1, Text.end(), digit);
}

bool TFeatureMatrix::IsFloatString(std::string_view Text, bool AllowExp, int32_t DecPMode) {
  enum State { stStart, stSign, stInteger, stFraction, stExponent, stExpSign, stExpDigits };
  if (Text.empty()) return false;
  // The platform's decimal separator is ".", so dsSystem reads as dsDot.
  const bool dot = DecPMode == dsSystem || DecPMode == dsDot || DecPMode == dsBoth;
  const bool comma = DecPMode == dsComma || DecPMode == dsBoth;
  State state = stStart;
  int32_t exponent = 0;
  // Runs one step past the text, so that the end is handled as an input of its own and each state
  // can decide what it means.
  for (size_t i = 0; i <= Text.size(); ++i) {
    const bool atEnd = i == Text.size();
    const char c = atEnd ? '\0' : rtl::UpCase(Text[i]);
    const bool isDigit = !atEnd && c >= '0' && c <= '9';
    const bool isSep = !atEnd && ((dot && c == '.') || (comma && c == ','));
    const bool isSign = !atEnd && (c == '+' || c == '-');
    const bool isBlank = !atEnd && c == ' ';
    const bool isExp = !atEnd && AllowExp && c == 'E';
    switch (state) {
      case stStart:
        if (isDigit) state = stInteger;
        else if (isSep) state = stFraction;
        else if (isSign) state = stSign;
        else if (!isBlank) return false;
        break;
      case stSign:
        if (isDigit) state = stInteger;
        else if (isSep) state = stFraction;
        else return false;
        break;
      case stInteger:
      case stFraction:
        if (isDigit) break;
        if (isSep) {
          if (state == stFraction) return false;
          state = stFraction;
          break;
        }
        if (isExp) {
          state = stExponent;
          break;
        }
        return true;
      case stExponent:
      case stExpSign:
        if (isDigit) {
          state = stExpDigits;
          exponent = c - '0';
          break;
        }
        if (isSign && state == stExponent) {
          state = stExpSign;
          break;
        }
        if (isSep || isSign || isBlank || isExp) return false;
        return true;
      case stExpDigits:
        if (!isDigit) return true;
        // Checking the limit at every digit keeps the accumulator small, so a long run of digits
        // cannot overflow it. The sign plays no part: 1E4200 and 1E-4200 pass, 1E4201 and 1E-4201
        // do not.
        exponent = exponent * 10 + (c - '0');
        if (exponent > kMaxExponent) return false;
        break;
    }
  }
  return false;  // not reached: the end mark always decides
}

// ---------------------------------------------------------------- single values

void TFeatureMatrix::CheckValueText(int32_t Feature, const std::string& Text, bool AllowEmptyNumber) const {
  const auto valueError = [&](const char* tail) {
    RaiseComponentError<EOrvoDStructError>(*this, "feature value \"" + Text + "\"" + tail);
  };
  // The undefined case has no break because raising the error leaves the function.
  // AllowEmptyNumber lets a number feature take an empty text, which stands for a cell without a
  // value.
  switch (Kind(Feature)) {
    case fkUndefined:
      RaiseComponentError<EOrvoDStructError>(*this, "feature " + rtl::IntToStr(Feature) + " is undefined");
    case fkInteger:
      if (!(AllowEmptyNumber && Text.empty()) && !IsIntegerString(Text)) valueError(" is not a valid integer number");
      break;
    case fkDouble:
      if (!(AllowEmptyNumber && Text.empty()) && !IsFloatString(Text, true, dsDot))
        valueError(" is not a valid floating point number");
      break;
    case fkString: break;
    case fkTriState:
      if (!IsTriStateText(Text)) valueError(" is not a valid tri-state value");
      break;
  }
}

std::string TFeatureMatrix::GetFeatValStr(int32_t Feature, int32_t Object) const {
  // Indexes outside the table give an empty result without an error; only a valid cell of an
  // undefined feature raises.
  if (!FeatInside(Feature) || !ObjInside(Object)) return std::string();
  if (Kind(Feature) == fkUndefined)
    RaiseComponentError<EOrvoDStructError>(*this, "feature " + rtl::IntToStr(Feature) + " is undefined");
  return Value(Feature, Object);
}

void TFeatureMatrix::SetFeatValStr(int32_t Feature, int32_t Object, const std::string& Text) {
  if (!FeatInside(Feature) || !ObjInside(Object)) return;
  // The check must come before the assignment, so that a refused text leaves the old value in
  // place and sends no notification.
  CheckValueText(Feature, Text, true);
  Value(Feature, Object) = Text;
  Changed();
}

// Judges the stored text, not the feature's kind, so a string feature holding 42 can be read as an
// integer. An empty cell raises, even though SetFeatValStr accepts an empty text for number
// features.
int64_t TFeatureMatrix::GetFeatValInt(int32_t Feature, int32_t Object) const {
  if (!FeatInside(Feature) || !ObjInside(Object)) return 0;
  const std::string& text = Value(Feature, Object);
  if (!IsIntegerString(text)) RaiseComponentError<EOrvoDStructError>(*this, "feature is not an integer");
  return rtl::StrToInt(text);
}

// A double feature also takes integers, because their text is valid as a floating point number
// too.
void TFeatureMatrix::SetFeatValint(int32_t Feature, int32_t Object, int64_t Val) {
  if (!FeatInside(Feature) || !ObjInside(Object)) return;
  const TFeatKind k = Kind(Feature);
  if (k != fkInteger && k != fkDouble && k != fkString)
    RaiseComponentError<EOrvoDStructError>(*this, "feature is not of numeric or string type");
  Value(Feature, Object) = rtl::IntToStr(Val);
  Changed();
}

double TFeatureMatrix::GetFeatValDouble(int32_t Feature, int32_t Object) const {
  if (!FeatInside(Feature) || !ObjInside(Object)) return 0.0;
  const std::string& text = Value(Feature, Object);
  if (!IsFloatString(text, true, dsDot))
    RaiseComponentError<EOrvoDStructError>(*this, "feature is not a floating point number");
  return static_cast<double>(rtl::StrToFloat(text));
}

void TFeatureMatrix::SetFeatValDouble(int32_t Feature, int32_t Object, double Val) {
  if (!FeatInside(Feature) || !ObjInside(Object)) return;
  const TFeatKind k = Kind(Feature);
  if (k != fkDouble && k != fkString)
    RaiseComponentError<EOrvoDStructError>(*this, "feature is not a floating point or string type");
  const std::string text = rtl::FloatToStr(Val);
  // NaN and infinities have texts that a double feature would refuse to read.
  if (k == fkDouble && !std::isfinite(Val))
    RaiseComponentError<EOrvoDStructError>(*this,
                                           "feature value \"" + text + "\" is not a valid floating point number");
  Value(Feature, Object) = text;
  Changed();
}

// Outside the table the answer is tsUndefined. Inside it, the text is checked before conversion,
// whatever the feature's kind.
TTriState TFeatureMatrix::GetFeatValTriState(int32_t Feature, int32_t Object) const {
  if (!FeatInside(Feature) || !ObjInside(Object)) return tsUndefined;
  const std::string& text = Value(Feature, Object);
  if (!IsTriStateText(text)) RaiseComponentError<EOrvoDStructError>(*this, "feature is not a tri-state value");
  return StrToTriState(text);
}

void TFeatureMatrix::SetFeatValTriState(int32_t Feature, int32_t Object, TTriState Val) {
  if (!FeatInside(Feature) || !ObjInside(Object)) return;
  const TFeatKind k = Kind(Feature);
  if (k != fkTriState && k != fkString)
    RaiseComponentError<EOrvoDStructError>(*this, "feature is not a tri-state or string type");
  Value(Feature, Object) = TriStateToStr(Val, 0);
  Changed();
}

// ---------------------------------------------------------------- whole features

bool TFeatureMatrix::Fill(int32_t Feature, const std::string& Text) {
  if (!FeatInside(Feature)) return false;
  // Stricter than SetFeatValStr: an empty text is refused for number features when a whole column
  // is filled. Nothing has been written yet when the check raises.
  CheckValueText(Feature, Text, false);
  auto& col = FValues[static_cast<size_t>(Feature - 1)];
  std::fill(col.begin(), col.end(), Text);
  Changed();
  return true;
}

bool TFeatureMatrix::Fill(int32_t Feature, int64_t Val) {
  if (!FeatInside(Feature)) return false;
  // The kind must match exactly here, whereas SetFeatValint also accepts double and string
  // features.
  if (Kind(Feature) != fkInteger)
    RaiseComponentError<EOrvoDStructError>(*this, "feature " + rtl::IntToStr(Feature) + " is not an integer number");
  auto& col = FValues[static_cast<size_t>(Feature - 1)];
  std::fill(col.begin(), col.end(), rtl::IntToStr(Val));
  Changed();
  return true;
}

bool TFeatureMatrix::Fill(int32_t Feature, double Val) {
  if (!FeatInside(Feature)) return false;
  if (Kind(Feature) != fkDouble)
    RaiseComponentError<EOrvoDStructError>(*this,
                                           "feature " + rtl::IntToStr(Feature) + " is not floating point number");
  const std::string text = rtl::FloatToStr(Val);
  // No exception for string features is needed as in SetFeatValDouble, since only fkDouble gets
  // this far.
  if (!std::isfinite(Val))
    RaiseComponentError<EOrvoDStructError>(*this,
                                           "feature value \"" + text + "\" is not a valid floating point number");
  auto& col = FValues[static_cast<size_t>(Feature - 1)];
  std::fill(col.begin(), col.end(), text);
  Changed();
  return true;
}

bool TFeatureMatrix::Fill(int32_t Feature, TTriState Val) {
  if (!FeatInside(Feature)) return false;
  if (Kind(Feature) != fkTriState)
    RaiseComponentError<EOrvoDStructError>(*this, "feature " + rtl::IntToStr(Feature) + " is not a tri-state value");
  auto& col = FValues[static_cast<size_t>(Feature - 1)];
  std::fill(col.begin(), col.end(), TriStateToStr(Val, 0));
  Changed();
  return true;
}

// ---------------------------------------------------------------- objects and features

void TFeatureMatrix::InsertObject(int32_t Object) {
  // The index must name an existing object, so this inserts before one and cannot append; SetNObjs
  // does that.
  if (!ObjInside(Object)) return;
  SetNObjs(FNObjs + 1);
  // The resize added an empty cell at the end of each column, and the rotation brings it to the
  // wanted row. Inserting at 2 turns a, b, c and the empty cell into a, the empty cell, b, c.
  for (auto& col : FValues) std::rotate(col.begin() + (Object - 1), col.end() - 1, col.end());
  // Gives the new row the defaults of each kind, so that number features read as 0 instead of
  // raising on an empty text.
  ClearObject(Object);
  Changed();
}

void TFeatureMatrix::RemoveObject(int32_t Object) {
  if (!ObjInside(Object)) return;
  // Carries the object's cell to the end of each column, where the resize below cuts it off.
  // Removing 2 from a, b, c gives a, c, b and then a, c.
  for (auto& col : FValues) std::rotate(col.begin() + (Object - 1), col.begin() + Object, col.end());
  SetNObjs(FNObjs - 1);
  Changed();
}

void TFeatureMatrix::InsertFeature(int32_t Feature) {
  // FNFeats + 1 is allowed and appends a feature.
  if (Feature < 1 || Feature > FNFeats + 1) return;
  SetNFeats(FNFeats + 1);
  const auto at = static_cast<size_t>(Feature - 1);
  // Runs from the end so that no feature is overwritten before it has been copied on. The property
  // objects keep their slots and only their contents move, so a pointer from GetFeatProps stays
  // tied to the position, not to the feature. Columns are swapped, which avoids copying texts.
  for (size_t k = FProps.size() - 1; k > at; --k) {
    FProps[k]->Assign(FProps[k - 1].get());
    FValues[k].swap(FValues[k - 1]);
  }
  // The slot still holds the properties of the feature that has moved up. After this the new
  // feature has kind fkUndefined, so its kind must be set before values can be stored.
  FProps[at]->Clear();
  for (auto& s : FValues[at]) s.clear();
  Changed();
}

void TFeatureMatrix::RemoveFeature(int32_t Feature) {
  if (!FeatInside(Feature)) return;
  // Moves the following features down one place, which leaves the removed column last for
  // SetNFeats to drop.
  for (auto k = static_cast<size_t>(Feature - 1); k + 1 < FProps.size(); ++k) {
    FProps[k]->Assign(FProps[k + 1].get());
    FValues[k].swap(FValues[k + 1]);
  }
  SetNFeats(FNFeats - 1);
  Changed();
}

void TFeatureMatrix::ClearObject(int32_t Object) {
  if (!ObjInside(Object)) return;
  for (int32_t f = 1; f <= FNFeats; ++f) Value(f, Object) = DefaultText(Kind(f));
  Changed();
}

void TFeatureMatrix::ClearFeature(int32_t Feature) {
  if (!FeatInside(Feature)) return;
  auto& col = FValues[static_cast<size_t>(Feature - 1)];
  std::fill(col.begin(), col.end(), DefaultText(Kind(Feature)));
  Changed();
}

void TFeatureMatrix::CopyObject(int32_t Source, int32_t Dest) {
  if (!ObjInside(Source) || !ObjInside(Dest)) return;
  // Copies the texts as they are; no check is needed because source and destination cell share the
  // same feature and kind.
  for (int32_t f = 1; f <= FNFeats; ++f) Value(f, Dest) = Value(f, Source);
  Changed();
}

// ---------------------------------------------------------------- copying

void TFeatureMatrix::Assign(const rtl::TPersistent* Source) {
  if (Source != nullptr && Source->InheritsFrom(TFeatureMatrix::StaticClass())) {
    const auto* src = static_cast<const TFeatureMatrix*>(Source);
    if (src == this) return;
    SetNFeats(src->FNFeats);
    ResizeTable(src->FNFeats, src->FNObjs);
    // Copies the contents into this matrix's own property objects, so the two matrices share none
    // and can be destroyed independently.
    for (size_t f = 0; f < FProps.size(); ++f) {
      FProps[f]->Assign(src->FProps[f].get());
      FValues[f] = src->FValues[f];
    }
    // The handler is taken over as well; later changes to this matrix call it with this matrix as
    // the argument.
    OnChange = src->OnChange;
    return;
  }
  rtl::TComponent::Assign(Source);
}

void TFeatureMatrix::AssignTo(rtl::TPersistent* Dest) const {
  if (Dest != nullptr && InheritsFrom(Dest->ClassType())) {
    Dest->Assign(this);
    return;
  }
  rtl::TComponent::AssignTo(Dest);
}

// ---------------------------------------------------------------- the text file

void TFeatureMatrix::Save(const std::string& FileName) {
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  rtl::Rewrite(f);
  SaveToOpenFile(f);
  rtl::CloseFile(f);
}

void TFeatureMatrix::SaveToOpenFile(rtl::TextFile& F) {
  using rtl::IntToStr;
  rtl::WriteLn(F, "#featdef " + IntToStr(FNFeats) + " " + IntToStr(kFileVersion));
  // Writes exactly six lines per feature. LoadFromOpenFile reads 6 * count lines, so a property
  // added here needs the same change there.
  for (int32_t i = 1; i <= FNFeats; ++i) {
    const TFeatMatProps& p = *FProps[static_cast<size_t>(i - 1)];
    const std::string lead = IntToStr(i) + " ";
    rtl::WriteLn(F, lead + "fplFeatNum " + IntToStr(p.FeatNum()));
    rtl::WriteLn(F, lead + "fplFeatName " + p.FeatName());
    rtl::WriteLn(F, lead + "fplFeatKind " + std::string(kKindNames[p.FeatKind()]));
    rtl::WriteLn(F, lead + "fplComment " + p.Comment());
    rtl::WriteLn(F, lead + "fplPresets " + p.Presets());
    rtl::WriteLn(F, lead + "fplSorted " + BoolToStr(p.Sorted(), 0));
  }
  rtl::WriteLn(F, "#featvals " + IntToStr(FNFeats) + " " + IntToStr(FNObjs));
  for (int32_t j = 1; j <= FNObjs; ++j)
    for (int32_t i = 1; i <= FNFeats; ++i) {
      const std::string& v = Value(i, j);
      // Empty cells are left out. Loading starts from a table of empty texts, so they come back
      // empty.
      if (!v.empty()) rtl::WriteLn(F, IntToStr(i) + " " + IntToStr(j) + " " + v);
    }
  rtl::WriteLn(F, "#featend");
}

int32_t TFeatureMatrix::Load(const std::string& FileName) {
  std::error_code ec;
  // The overload with an error code reports a missing or inaccessible path as false instead of
  // throwing, so the caller gets -1.
  if (!std::filesystem::is_regular_file(FileName, ec)) return -1;
  rtl::TextFile f;
  rtl::AssignFile(f, FileName);
  f.SetLineEnd(rtl::tleAny);  // files from elsewhere may end their lines in LF only
  rtl::Reset(f);
  const int32_t r = LoadFromOpenFile(f);
  rtl::CloseFile(f);
  // Shifts the reader's codes to make room for -1 as file not found: -2 means that no known
  // section was found, -3 that reading failed.
  switch (r) {
    case 0: return 0;
    case -1: return -2;
    default: return -3;
  }
}

namespace {

// The rest of a line split at its first blank; both parts without
// surrounding blanks. False when there is no blank.
bool SplitAtBlank(const std::string& text, std::string& key, std::string& value) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  key = text.substr(0, blank);
  value = StripLTBlanks(std::string_view(text).substr(blank + 1));
  return true;
}

}  // namespace

// Scans for section lines that start with # and skips everything else. The result stays -1 until a
// known section appears. The old contents are cleared first, so a failed load does not bring them
// back.
int32_t TFeatureMatrix::LoadFromOpenFile(rtl::TextFile& F) {
  int32_t result = -1;
  // A file describes each feature in several lines, so a feature count above
  // its size in bytes is malformed; refusing it keeps a few bytes of damaged
  // text from claiming billions of features.
  std::error_code ec;
  const uintmax_t fileSize = std::filesystem::file_size(F.FileName(), ec);
  const auto checkFeatureCount = [&](int32_t count) {
    // If the file size could not be determined, only a negative count is refused.
    if (count < 0 || (!ec && static_cast<uintmax_t>(count) > fileSize))
      throw rtl::EConvertError("feature count out of range");
  };
  try {
    Clear();
    bool done = false;
    while (!done && !rtl::Eof(F)) {
      std::string line;
      rtl::ReadLn(F, line);
      if (line.empty() || line[0] != '#') continue;
      const size_t blank = line.find(' ');
      if (blank == std::string::npos) continue;
      const std::string keyword = line.substr(1, blank - 1);
      const std::string rest = StripLTBlanks(std::string_view(line).substr(blank + 1));
      switch (StringIx(keyword, false, std::span<const std::string_view>(kSectionKeys))) {
        case kFeatDef: {
          result = 0;
          int32_t pos = 1;
          const int32_t count = ScanIntAt(rest, pos);
          const int32_t version = ScanIntAt(rest, pos);
          if (version != kFileVersion) break;
          checkFeatureCount(count);
          FProps.clear();
          FValues.clear();
          // Set to match the emptied lists, so that the counts still agree with them if
          // ResizeTable raises.
          FNFeats = 0;
          ResizeTable(count, FNObjs);
          // The counter is 64 bits wide because 6 * count exceeds the 32-bit range from 357913942
          // features on. The end-of-file test stops a file that has fewer lines than announced.
          for (int64_t k = 0; k < 6 * static_cast<int64_t>(count) && !rtl::Eof(F); ++k) {
            int32_t i = 0;
            rtl::Read(F, i);
            std::string entry;
            rtl::ReadLn(F, entry);
            std::string key;
            std::string value;
            // A property with an empty value loses its trailing blank when the line is stripped,
            // so the split fails and the default from Clear remains. Lines naming a feature
            // outside the table are skipped too, but still count towards the total.
            if (!SplitAtBlank(StripLTBlanks(entry), key, value) || !FeatInside(i)) continue;
            TFeatMatProps& p = *FProps[static_cast<size_t>(i - 1)];
            switch (StringIx(key, false, std::span<const std::string_view>(kPropKeys))) {
              case kPropNum: p.SetFeatNum(rtl::StrToInt(value)); break;
              case kPropName: p.SetFeatName(value); break;
              case kPropKind: {
                const int32_t kind = StringIx(value, false, std::span<const std::string_view>(kKindNames));
                // Positions count from 1 and kinds from 0: fkDouble is third in the list and
                // becomes 2. An unknown name leaves the kind at fkUndefined.
                if (kind > 0) p.SetFeatKind(static_cast<TFeatKind>(kind - 1));
                break;
              }
              case kPropComment: p.SetComment(value); break;
              case kPropPresets: p.SetPresets(value); break;
              case kPropSorted: p.SetSorted(rtl::LowerCase(value) == "true"); break;
              default: break;
            }
          }
          break;
        }
        case kFeatVals: {
          result = 0;
          // The value section ends the scan, so feature definitions must come before it in the
          // file.
          done = true;
          const size_t sep = rest.find(' ');
          const int32_t nf = rtl::StrToInt(rest.substr(0, sep));
          const int32_t no = rtl::StrToInt(sep == std::string::npos ? std::string() : rest.substr(sep + 1));
          checkFeatureCount(nf);
          if (no < 0) throw rtl::EConvertError("negative object count");
          // A fresh table of empty texts; the property list follows its
          // feature count, keeping the objects it has.
          FValues.assign(FProps.size(), std::vector<std::string>());
          // May raise or lower the feature count set by the definitions; features added here have
          // default properties.
          ResizeTable(nf, no);
          while (!rtl::Eof(F)) {
            std::string valueLine;
            rtl::ReadLn(F, valueLine);
            // Ends at an empty line or at the next # line, normally #featend.
            if (valueLine.empty() || valueLine[0] == '#') break;
            int32_t pos = 1;
            const int32_t fi = ScanIntAt(valueLine, pos);
            const int32_t oi = ScanIntAt(valueLine, pos);
            // The two scans have moved pos behind both indexes, and the rest of the line is the
            // value, inner blanks included. It is stored without a check against the kind; the
            // typed getters test it when it is read.
            if (FeatInside(fi) && ObjInside(oi))
              Value(fi, oi) = StripLTBlanks(std::string_view(valueLine).substr(static_cast<size_t>(pos - 1)));
          }
          break;
        }
        default: break;
      }
    }
  } catch (const std::exception&) {
    // Whatever was read before the exception stays in the matrix, and the handler is still
    // notified below.
    result = -2;
  }
  Changed();
  return result;
}

}  // namespace orvo
