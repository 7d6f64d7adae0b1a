// Model files of TMemBasedLearner: an XML text file and a binary file of
// mixed values and text lines. Both keep the settings and the whole model
// data; column statistics and neighbour lists are derived again.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "numerics/analysis/Orvo_membl.h"
#include "platform/rtl_streams.h"
#include "platform/rtl_sysutils.h"
#include "platform/rtl_textfile.h"

namespace orvo {

namespace {

// The position of a name is the value of its TMBLxmlTags enumerator, so names and enumerators must
// keep the same order. StoreModelXML writes these names and LoadModelXML looks for them, so
// renaming one makes stored files unreadable.
constexpr std::string_view MBLXmlTagNames[] = {"membasedlearner", "comment",  "modelname",
                                               "modeldata",       "distmode", "scaling",
                                               "locmodel",        "numnnb",   "$invalidtag$"};
// This checks the count alone; two swapped names would still compile and send content to the wrong
// case of ProcessXmlTag.
static_assert(std::size(MBLXmlTagNames) == static_cast<std::size_t>(TMBLxmlTags::xmlInvalid) + 1);

// LoadModelBin compares this text exactly, so changing it makes existing binary files fail with
// -1.
constexpr std::string_view kBinSignature = "TMemBasedLearner/Quarlo";
constexpr std::string_view kBinVersion = "vers=1.001";
// Files with this version line are read with their nominal identifiers shifted up by one slot; see
// slotOffset in LoadModelBin.
constexpr std::string_view kBinOldVersion = "vers=1.000";
// Written as the id of the datatable element. ReadDataTableXML looks at ncols and nrows there, not
// at the id.
constexpr std::string_view kModelDataID = "MBLModel";
// The line-end mode of the binary file's text lines: CR LF.
constexpr int32_t kCrLf = 4;

// Lower-cased name of a mode; empty for an ordinal outside the table (only a
// binary model file can bring one).
std::string ModeName(std::span<const std::string_view> Table, uint8_t Ordinal) {
  // For example, ordinal 1 of MBLLocalModelID gives "weighted average". The lower case does no
  // harm on loading, because ProcessXmlTag looks names up without regard to case.
  return Ordinal < Table.size() ? rtl::LowerCase(Table[Ordinal]) : std::string();
}

// Without a precision argument, to_chars gives the shortest text that from_chars turns back into
// the same double, so 0.1 is written as "0.1" and cell values survive a store and load unchanged.
// Such a text has at most 24 characters, so the buffer cannot run out. Neither function depends on
// the locale, which keeps the decimal point a point.
std::string DoubleText(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Whole-text parsers of the model data's XML form; false for anything else.
bool ParseInt(std::string_view s, int32_t& v) {
  // Trailing blanks go first. In a text of blanks alone the search yields npos, and npos + 1 wraps
  // to 0, which leaves an empty text for the test below.
  s = s.substr(0, s.find_last_not_of(' ') + 1);
  s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
  if (s.empty()) return false;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // Both conditions are needed: the error code catches overflow and texts without digits, the
  // pointer catches trailing characters. "12x" returns false although v has already become 12, so
  // callers must not use v after a failure.
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// There is no trimming as in ParseInt, because the values come from Words and hold no blanks.
bool ParseDouble(std::string_view s, double& v) {
  if (s.empty()) return false;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Splits at blanks, dropping empty parts.
std::vector<std::string_view> Words(std::string_view s) {
  // The parts are views into s, so the text behind s must outlive the result. "1.5  3" gives "1.5"
  // and "3"; the double blank adds no empty part.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A reader of successive elements out of a text, as the tag readers read a
// file: each call yields the next element's index in TagList (the last index
// for an unknown name and at the end of the text), its attribute text and
// its content, and moves behind the element.
class TElementReader {
 public:
  // Copies Text into the stream, so the caller's string may change afterwards. Writing leaves the
  // position at the end, hence the seek back before the first Next.
  explicit TElementReader(std::string_view Text) {
    if (!Text.empty()) FStream.Write(Text.data(), static_cast<int32_t>(Text.size()));
    FStream.Seek(0, rtl::soBeginning);
  }
  bool AtEnd() { return FStream.Position() >= FStream.Size(); }
  int32_t Next(std::span<const std::string_view> TagList, std::string& Attributes, std::string& Content) {
    return ReadNextTagInStream(FStream, TagList, Attributes, Content);
  }

 private:
  rtl::TMemoryStream FStream;
};

// ---- the model data's XML form ----
//
//   <datatable id="MBLModel" ncols="C" nrows="R">
//   <dtcomment>comment</dtcomment>
//   <column ix="c" scale="s" attrib="a">name</column>        one per column
//   <nomid col="c" slot="k">identifier</nomid>               occupied slots only
//   <rowinfo ix="r" attrib="a">name</rowinfo>                one per row
//   <cells ix="r">v1 v2 ... vC;s1 s2 ... sC</cells>          one per row
//   </datatable>

constexpr std::string_view DTXmlTagNames[] = {"datatable", "dtcomment", "column",      "nomid",
                                              "rowinfo",   "cells",     "$invalidtag$"};
// The values are indexes into DTXmlTagNames and are compared directly with the result of
// TElementReader::Next, so both lists must be kept in the same order.
enum TDTXmlTag : uint8_t { dtxTable, dtxComment, dtxColumn, dtxNomID, dtxRowInfo, dtxCells, dtxInvalid };
static_assert(std::size(DTXmlTagNames) == dtxInvalid + 1);

// Writes to a file the caller has already opened and leaves it open. The sizes stand in the
// opening tag because ReadDataTableXML must size its table before it can place any column, row or
// cell.
void WriteDataTableXML(rtl::TextFile& F, const TDataTable& T, std::string_view DataID) {
  const int32_t nc = T.NrOfColumns();
  const int32_t nr = T.NrOfRows();
  rtl::WriteLn(F, "<datatable id=\"" + std::string(DataID) + "\" ncols=\"" + std::to_string(nc) +
                      "\" nrows=\"" + std::to_string(nr) + "\">");
  rtl::WriteLn(F, "<dtcomment>" + T.Comment() + "</dtcomment>");
  for (int32_t c = 1; c <= nc; ++c) {
    const TMScaleType scale = T.GetMScaleType(c);
    rtl::WriteLn(F, "<column ix=\"" + std::to_string(c) + "\" scale=\"" +
                        std::to_string(static_cast<int>(scale)) + "\" attrib=\"" +
                        std::to_string(T.GetColAttrib(c)) + "\">" +
                        StripLTBlanks(std::string(T.GetColName(c))) + "</column>");
    // Identifiers are written for nominal and ordinal columns alone. They follow their column
    // element directly, so on loading the scale is set before the identifiers arrive.
    if (scale != stNominal && scale != stOrdinal) continue;
    for (int32_t k = 0; k <= TDataTable::MaxNominalSlot; ++k) {
      const TNominalIDStr id = T.GetNominalID(c, k);
      // Skipping empty slots loses nothing, since the slot number is written with each identifier.
      // The binary form has no such number and must write the empty ones too.
      if (id.empty()) continue;
      rtl::WriteLn(F, "<nomid col=\"" + std::to_string(c) + "\" slot=\"" + std::to_string(k) + "\">" +
                          id.str() + "</nomid>");
    }
  }
  for (int32_t r = 1; r <= nr; ++r)
    rtl::WriteLn(F, "<rowinfo ix=\"" + std::to_string(r) + "\" attrib=\"" +
                        std::to_string(T.GetRowAttrib(r)) + "\">" +
                        StripLTBlanks(std::string(T.GetRowName(r))) + "</rowinfo>");
  for (int32_t r = 1; r <= nr; ++r) {
    // Row 2 with values 1.5 and 3 and both states 0 becomes ix="2" with the content "1.5 3;0 0".
    // Values and states are matched to columns by position, so no entry may be left out.
    std::string line = "<cells ix=\"" + std::to_string(r) + "\">";
    for (int32_t c = 1; c <= nc; ++c) {
      if (c > 1) line += ' ';
      line += DoubleText(T.GetElem(c, r));
    }
    line += ';';
    for (int32_t c = 1; c <= nc; ++c) {
      if (c > 1) line += ' ';
      line += std::to_string(static_cast<int>(T.GetCellState(c, r)));
    }
    rtl::WriteLn(F, line + "</cells>");
  }
  rtl::WriteLn(F, "</datatable>");
}

// Rebuilds Dest from the first datatable element of Content. The table is
// built aside and copied over whole, so a malformed text leaves Dest as it
// was. 0 on success, -1 for a missing element or a malformed size.
int32_t ReadDataTableXML(std::string_view Content, TDataTable& Dest) {
  TElementReader outer(Content);
  std::string attr, body;
  bool found = false;
  // Elements in front of the datatable are passed over. Its whole content lands in body, which a
  // second reader then takes apart.
  while (!outer.AtEnd()) {
    if (outer.Next(DTXmlTagNames, attr, body) == dtxTable) {
      found = true;
      break;
    }
  }
  if (!found) return -1;
  int32_t nc = 0, nr = 0;
  if (!ParseInt(ScanForXMLAttrib(attr, "ncols"), nc) || !ParseInt(ScanForXMLAttrib(attr, "nrows"), nr))
    return -1;
  // Every cell takes at least two characters of the text; a larger size
  // claimed by the text is not believed.
  if (nc < 1 || nr < 1 || static_cast<int64_t>(nc) * nr > static_cast<int64_t>(body.size())) return -1;

  // The table has no owner component, so the unique_ptr alone frees it, also when a later step
  // throws.
  auto T = std::make_unique<TDataTable>(nullptr);
  // The size comes first, because the index checks below are made against nc and nr.
  T->Resize(nc, nr);
  TElementReader inner(body);
  std::string a, text;
  while (!inner.AtEnd()) {
    const int32_t tag = inner.Next(DTXmlTagNames, a, text);
    int32_t ix = 0, v = 0;
    switch (tag) {
      case dtxComment:
        T->SetFComment(text);
        break;
      case dtxColumn:
        // The break leaves the switch, not the loop: an element with a missing or out-of-range
        // index is dropped and reading goes on with the next one.
        if (!ParseInt(ScanForXMLAttrib(a, "ix"), ix) || ix < 1 || ix > nc) break;
        T->SetColName(ix, text);
        if (ParseInt(ScanForXMLAttrib(a, "attrib"), v)) T->SetColAttrib(ix, v);
        // The range test comes before the cast, so a number above stRatio leaves the column with
        // the scale it had.
        if (ParseInt(ScanForXMLAttrib(a, "scale"), v) && v >= 0 && v <= stRatio)
          T->SetMScaleType(ix, static_cast<TMScaleType>(v));
        break;
      case dtxNomID:
        if (ParseInt(ScanForXMLAttrib(a, "col"), ix) && ix >= 1 && ix <= nc &&
            ParseInt(ScanForXMLAttrib(a, "slot"), v))
          T->SetNominalID(ix, v, text);
        break;
      case dtxRowInfo:
        if (!ParseInt(ScanForXMLAttrib(a, "ix"), ix) || ix < 1 || ix > nr) break;
        T->SetRowName(ix, text);
        if (ParseInt(ScanForXMLAttrib(a, "attrib"), v)) T->SetRowAttrib(ix, v);
        break;
      case dtxCells: {
        if (!ParseInt(ScanForXMLAttrib(a, "ix"), ix) || ix < 1 || ix > nr) break;
        const std::size_t semi = text.find(';');
        // Without a semicolon semi is npos and substr takes the whole text as values; states is
        // then empty and the cell states are left alone.
        const auto values = Words(std::string_view(text).substr(0, semi));
        const auto states = semi == std::string::npos ? std::vector<std::string_view>()
                                                      : Words(std::string_view(text).substr(semi + 1));
        // Surplus values are ignored. A value that cannot be parsed skips its own cell but still
        // counts as a position, so the values after it stay in their columns.
        for (std::size_t c = 0; c < values.size() && c < static_cast<std::size_t>(nc); ++c) {
          double d = 0.0;
          if (ParseDouble(values[c], d)) T->SetElem(static_cast<int32_t>(c + 1), ix, d);
        }
        // The states are set after the values, so the stored state has the last word on a cell,
        // whatever SetElem does to it.
        for (std::size_t c = 0; c < states.size() && c < static_cast<std::size_t>(nc); ++c) {
          // The limit matches the uint8_t cast; 256 would otherwise wrap to state 0.
          if (ParseInt(states[c], v) && v >= 0 && v <= 255)
            T->SetCellState(static_cast<int32_t>(c + 1), ix, static_cast<uint8_t>(v));
        }
        break;
      }
      default:
        break;
    }
  }
  Dest.Clone(T.get());
  return 0;
}

// "vers=1.001" is stored as the integer 10, the text and a line end. ReadCountedLine must be used
// for reading it back, as it consumes both parts.
void WriteCountedLine(TMixedFStream& S, std::string_view Text) {
  S.WriteInteger(static_cast<int32_t>(Text.size()));
  S.WriteLn(Text);
}

std::string ReadCountedLine(TMixedFStream& S) {
  // The count is read just to move past it; the text is delimited by its line end.
  bool err = false;
  (void)S.ReadInteger(err);
  return S.ReadLn(kCrLf);
}

// Position of the first "dataid=" in Line, ignoring case; npos when absent.
std::size_t FindDataIDPrefix(std::string_view Line) { return rtl::LowerCase(Line).find("dataid="); }

}  // namespace

// ---------------------------------------------------------------- XML file

void TMemBasedLearner::StoreModelXML(const std::string& FName, const std::string& DataID) {
  // Writes the declaration on a line of its own, since LoadModelXML discards the first line
  // unread. The settings must come before the model data, because loading stops at the modeldata
  // element and would not see anything behind it.
  rtl::TextFile F;
  rtl::AssignFile(F, FName);
  rtl::Rewrite(F);
  auto element = [&](TMBLxmlTags tag, const std::string& value) {
    const std::string name(MBLXmlTagNames[static_cast<std::size_t>(tag)]);
    rtl::WriteLn(F, "<" + name + ">" + value + "</" + name + ">");
  };
  const std::string root(MBLXmlTagNames[static_cast<std::size_t>(TMBLxmlTags::xmlMBLId)]);
  const std::string data(MBLXmlTagNames[static_cast<std::size_t>(TMBLxmlTags::xmlModelData)]);
  rtl::WriteLn(F, "<?xml version=\"1.0\"?>");
  rtl::WriteLn(F, "<" + root + " sig=\"OrvoCSuite\" vers=\"1.001\" id=\"" + DataID + "\">");
  rtl::WriteLn(F, "<!-- TMemBasedLearner / Quarlo -->");
  element(TMBLxmlTags::xmlComment, Comment);
  element(TMBLxmlTags::xmlModelName, FModelName);
  element(TMBLxmlTags::xmlNumNNb, std::to_string(FNumNearestNb));
  element(TMBLxmlTags::xmlDistMode, ModeName(MBLDistModeID, DistMode));
  element(TMBLxmlTags::xmlSclMode, ModeName(MBLScalingModeID, ScalingMode));
  element(TMBLxmlTags::xmlLocalModel, ModeName(MBLLocalModelID, LocalModel));
  rtl::WriteLn(F, "<" + data + ">");
  WriteDataTableXML(F, *FModelData, kModelDataID);
  rtl::WriteLn(F, "</" + data + ">");
  rtl::WriteLn(F, "</" + root + ">");
  rtl::CloseFile(F);
}

// Returns 0 once a modeldata element has been reached, otherwise -1. Settings taken over before a
// failure stay in force, and DataID is emptied at the start.
int32_t TMemBasedLearner::LoadModelXML(const std::string& FName, std::string& DataID) {
  DataID.clear();
  rtl::TextFile F;
  rtl::AssignFile(F, FName);
  rtl::Reset(F);
  std::string line;
  rtl::ReadLn(F, line);  // the declaration
  // 0 means keep reading, 1 that the model data was reached, and -1 that an unknown name or the
  // end of the root's content came first. Both loops stop on any value but 0.
  int32_t done = 0;
  std::string attr, content;
  while (!rtl::Eof(F) && done == 0) {
    const int32_t tag = ReadNextTagInTextFile(F, MBLXmlTagNames, attr, content);
    // Elements other than the root are skipped at this level. The root's content comes back as one
    // string, which TElementReader then splits.
    if (tag != static_cast<int32_t>(TMBLxmlTags::xmlMBLId)) continue;
    TOpenStringArray parts;
    Tokenize(attr, " ", parts);
    for (const std::string& part : parts) {
      const std::size_t p = part.find("id=");
      if (p == std::string::npos) continue;
      // The 3 is the length of "id=". The part id="A1" becomes "A1" in quotes, and the two tests
      // below strip one quote at each end.
      std::string id = part.substr(p + 3);
      if (!id.empty() && id.front() == '"') id.erase(0, 1);
      if (!id.empty() && id.back() == '"') id.pop_back();
      DataID = id;
    }
    TElementReader reader(content);
    std::string a, c;
    while (done == 0) {
      // No AtEnd test is needed: at the end of the text Next returns the last index, xmlInvalid,
      // for which ProcessXmlTag gives -1, and that ends the loop.
      const int32_t ix = reader.Next(MBLXmlTagNames, a, c);
      const auto t =
          static_cast<TMBLxmlTags>(std::clamp<int32_t>(ix, 0, static_cast<int32_t>(TMBLxmlTags::xmlInvalid)));
      done = ProcessXmlTag(t, c);
      if (t == TMBLxmlTags::xmlModelData) done = 1;
    }
  }
  rtl::CloseFile(F);
  return done == 1 ? 0 : -1;
}

// Applies one element to the learner. It returns 0 for a known tag, even if the content names no
// known mode, and -1 for xmlInvalid, which makes LoadModelXML give up.
int32_t TMemBasedLearner::ProcessXmlTag(TMBLxmlTags Tag, const std::string& Content) {
  // Position in a mode's name table, ignoring case; -1 when absent.
  auto ordinal = [&](std::span<const std::string_view> table) { return StringIx(Content, false, table) - 1; };
  switch (Tag) {
    case TMBLxmlTags::xmlComment:
      Comment = Content;
      break;
    case TMBLxmlTags::xmlModelName:
      FModelName = Content;
      break;
    case TMBLxmlTags::xmlModelData:
      ReadDataTableXML(Content, *FModelData);
      break;
    case TMBLxmlTags::xmlDistMode: {
      const int32_t i = ordinal(MBLDistModeID);
      // An unknown name gives -1 and leaves the current mode as it is. "Manhattan" is found at
      // position 2, so i is 1, mblDistManhattan.
      if (i >= 0 && i <= mblDistMahalanobis) DistMode = static_cast<TMBLDistMode>(i);
      break;
    }
    case TMBLxmlTags::xmlSclMode: {
      const int32_t i = ordinal(MBLScalingModeID);
      if (i >= 0 && i <= mblStandardized) ScalingMode = static_cast<TMBLScalingMode>(i);
      break;
    }
    case TMBLxmlTags::xmlLocalModel: {
      const int32_t i = ordinal(MBLLocalModelID);
      if (i >= 0 && i <= mblLMRegress) LocalModel = static_cast<TMBLLocalModel>(i);
      break;
    }
    case TMBLxmlTags::xmlNumNNb:
      // The field is set directly because numnnb precedes the model data in the file.
      // SetNumNearestNb would limit k by the rows of the table held before loading: with a 2-row
      // table, a stored 7 would become 2.
      FNumNearestNb = rtl::StrToInt(Content);
      break;
    case TMBLxmlTags::xmlInvalid:
      return -1;
    default:
      break;
  }
  return 0;
}

// ---------------------------------------------------------------- binary file

void TMemBasedLearner::StoreModelBin(const std::string& FName, const std::string& DataID) {
  // The file has no field names, so the order and type of these writes are the format. Any change
  // here must be mirrored in LoadModelBin, or everything behind it is read from the wrong
  // position.
  auto S = std::make_unique<TMixedFStream>(FName, rtl::fmCreate);
  const TDataTable& T = *FModelData;
  const int32_t nc = T.NrOfColumns();
  const int32_t nr = T.NrOfRows();
  WriteCountedLine(*S, kBinSignature);
  WriteCountedLine(*S, kBinVersion);
  WriteCountedLine(*S, "DataID=" + DataID);
  WriteCountedLine(*S, Comment);
  WriteCountedLine(*S, FModelName);
  S->WriteInteger(FNumNearestNb);
  S->WriteInteger(DistMode);
  S->WriteInteger(ScalingMode);
  S->WriteInteger(LocalModel);
  WriteCountedLine(*S, T.Comment());
  S->WriteInteger(nc);
  S->WriteInteger(nr);
  // Tells the reader how many identifier lines follow the scale of a nominal or ordinal column, so
  // the loop below must write exactly that many.
  S->WriteInteger(TDataTable::NrOfNominalSlots);
  for (int32_t c = 1; c <= nc; ++c) {
    const TMScaleType scale = T.GetMScaleType(c);
    S->WriteInteger(scale);
    if (scale != stNominal && scale != stOrdinal) continue;
    // Empty identifiers are written as empty lines, since the slot is known from the line's
    // position alone. These lines carry no count in front, unlike the names.
    for (int32_t k = 0; k <= TDataTable::MaxNominalSlot; ++k) S->WriteLn(T.GetNominalID(c, k).str());
  }
  for (int32_t c = 1; c <= nc; ++c) WriteCountedLine(*S, StripLTBlanks(std::string(T.GetColName(c))));
  for (int32_t r = 1; r <= nr; ++r) WriteCountedLine(*S, StripLTBlanks(std::string(T.GetRowName(r))));
  for (int32_t c = 1; c <= nc; ++c) S->WriteInteger(T.GetColAttrib(c));
  for (int32_t r = 1; r <= nr; ++r) S->WriteInteger(T.GetRowAttrib(r));
  // Cells go row by row with the column running fastest, first all values and then all states;
  // LoadModelBin uses the same nesting.
  for (int32_t r = 1; r <= nr; ++r)
    for (int32_t c = 1; c <= nc; ++c) S->WriteDouble(T.GetElem(c, r));
  for (int32_t r = 1; r <= nr; ++r)
    for (int32_t c = 1; c <= nc; ++c) S->WriteByte(T.GetCellState(c, r));
}

// Returns 0 on success, -1 for a wrong signature and -2 for any exception. With -1 the settings,
// the table and DataID are untouched; with -2 whatever was read before the exception stays in
// place.
int32_t TMemBasedLearner::LoadModelBin(const std::string& FName, std::string& DataID) {
  int32_t result = 0;
  // Detached so that filling the table cell by cell does not reach DataTableChanged. One call at
  // the end covers the whole load.
  FModelData->OnChange = nullptr;
  try {
    auto S = std::make_unique<TMixedFStream>(FName, rtl::fmOpenRead);
    bool err = false;
    if (ReadCountedLine(*S) != kBinSignature) {
      result = -1;
    } else {
      const std::string version = ReadCountedLine(*S);
      const std::string idLine = ReadCountedLine(*S);
      const std::size_t p = FindDataIDPrefix(idLine);
      // The 7 is the length of "dataid=". "DataID=run5" gives "run5"; a line without the prefix is
      // taken whole.
      DataID = p == std::string::npos ? idLine : idLine.substr(0, p) + idLine.substr(p + 7);
      Comment = ReadCountedLine(*S);
      FModelName = ReadCountedLine(*S);
      FNumNearestNb = S->ReadInteger(err);
      DistMode = static_cast<TMBLDistMode>(static_cast<uint8_t>(S->ReadInteger(err)));
      ScalingMode = static_cast<TMBLScalingMode>(static_cast<uint8_t>(S->ReadInteger(err)));
      LocalModel = static_cast<TMBLLocalModel>(static_cast<uint8_t>(S->ReadInteger(err)));
      FModelData->SetFComment(ReadCountedLine(*S));
      // The size check below holds for an intact file because each cell has a state byte of its
      // own: 4 columns by 50 rows need 200 bytes for the states alone. The 64-bit product keeps
      // large sizes from overflowing before the comparison.
      const int32_t nc = S->ReadInteger(err);
      const int32_t nr = S->ReadInteger(err);
      const int32_t nslots = S->ReadInteger(err);
      // A size that no file of this length can describe is a damaged file,
      // not a request for a huge table.
      if (nc < 1 || nr < 1 || static_cast<int64_t>(nc) * nr > S->Size())
        throw rtl::Exception("damaged model file");
      FModelData->Resize(nc, nr);
      // The first identifier line (k = 1) goes to slot 1 in a file of the old version and to slot
      // 0 in any other.
      const int32_t slotOffset = version == kBinOldVersion ? 1 : 0;
      for (int32_t c = 1; c <= nc; ++c) {
        const int32_t scale = S->ReadInteger(err);
        FModelData->SetMScaleType(c, static_cast<TMScaleType>(std::clamp<int32_t>(scale, 0, stRatio)));
        // This test must pick the same columns as the one in StoreModelBin, because identifier
        // lines exist for those alone; a mismatch would shift all later reads.
        const TMScaleType now = FModelData->GetMScaleType(c);
        if (now != stNominal && now != stOrdinal) continue;
        // Old-version files bring nothing for slot 0, so without clearing, an identifier already
        // there could survive the load.
        FModelData->ClearNominalIDs(c);
        // The end-of-stream test stops the loop early when nslots promises more lines than the
        // file holds.
        for (int32_t k = 1; k <= nslots && !S->Eos(); ++k)
          FModelData->SetNominalID(c, k - 1 + slotOffset, S->ReadLn(kCrLf));
      }
      for (int32_t c = 1; c <= nc; ++c) FModelData->SetColName(c, ReadCountedLine(*S));
      for (int32_t r = 1; r <= nr; ++r) FModelData->SetRowName(r, ReadCountedLine(*S));
      for (int32_t c = 1; c <= nc; ++c) FModelData->SetColAttrib(c, S->ReadInteger(err));
      for (int32_t r = 1; r <= nr; ++r) FModelData->SetRowAttrib(r, S->ReadInteger(err));
      for (int32_t r = 1; r <= nr; ++r)
        for (int32_t c = 1; c <= nc; ++c) FModelData->SetElem(c, r, S->ReadDouble(err));
      for (int32_t r = 1; r <= nr; ++r)
        for (int32_t c = 1; c <= nc; ++c) FModelData->SetCellState(c, r, S->ReadByte(err));
    }
  } catch (...) {
    // Catching everything ensures that the handler below is attached again after a failed load
    // too.
    result = -2;
  }
  FModelData->OnChange = [this](rtl::TObject* Sender) { DataTableChanged(Sender); };
  // The column statistics follow the loaded data at once.
  if (result == 0) DataTableChanged(FModelData);
  return result;
}

}  // namespace orvo
