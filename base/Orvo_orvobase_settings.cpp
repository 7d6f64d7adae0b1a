// Setting objects: the date and time label format, the cross-hair and the
// free text label with its XML-like record.
#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_streams.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

// The three classes work alike: a setter that accepts its value stores it and then calls Changed,
// which passes the object to OnChange. Assign copies the fields directly and does not call
// Changed.
RTL_IMPLEMENT_CLASS(TDTLabel, rtl::TPersistent)
RTL_IMPLEMENT_CLASS(TCrossHair, rtl::TPersistent)
RTL_IMPLEMENT_CLASS(TCustomTextLabel, rtl::TPersistent)

// ===================================================================== TDTLabel

void TDTLabel::Changed() {
  // The handler is optional. It runs after the field has been stored, so it reads the new value
  // from the object it is given.
  if (OnChange) OnChange(this);
}

// The mirror image of Assign: when the destination is a TDTLabel too, its Assign does the copying,
// which keeps the list of fields in one place. Other destinations are left to the base class.
void TDTLabel::AssignTo(rtl::TPersistent* Dest) const {
  if (auto* d = dynamic_cast<TDTLabel*>(Dest))
    d->Assign(this);
  else
    rtl::TPersistent::AssignTo(Dest);
}

void TDTLabel::Assign(const rtl::TPersistent* Source) {
  const auto* s = dynamic_cast<const TDTLabel*>(Source);
  // The cast also yields null for a null Source, so both that and an object of another class go to
  // the base class before any field is touched.
  if (s == nullptr) return rtl::TPersistent::Assign(Source);
  FTimeFormat = s->FTimeFormat;
  FDateSeparator = s->FDateSeparator;
  FTimeSeparator = s->FTimeSeparator;
  FYearLength = s->FYearLength;
  FMonthName = s->FMonthName;
  FDateOrder = s->FDateOrder;
  FDateForTime = s->FDateForTime;
  // The handler is copied along with the settings, so later changes to this object are reported to
  // the source's handler, with this object as the argument.
  OnChange = s->OnChange;
}

// Notifies even when the value is the one already set, unlike the separator setters below, which
// return early.
void TDTLabel::SetTimeFormat(TTimeFormat Value) {
  FTimeFormat = Value;
  Changed();
}

void TDTLabel::SetDateSeparator(char Value) {
  // An unchanged value returns before Changed, so setting the same separator twice raises one
  // event at most.
  if (Value == FDateSeparator) return;
  FDateSeparator = Value;
  Changed();
}

void TDTLabel::SetTimeSeparator(char Value) {
  if (Value == FTimeSeparator) return;
  FTimeSeparator = Value;
  Changed();
}

void TDTLabel::SetYearLength(TYearLength Value) {
  if (Value == FYearLength) return;
  FYearLength = Value;
  Changed();
}

void TDTLabel::SetMonthName(bool Value) {
  if (Value == FMonthName) return;
  FMonthName = Value;
  Changed();
}

// Like SetTimeFormat, this notifies on each call, whether or not the order differs.
void TDTLabel::SetDateOrder(TDateOrder Value) {
  FDateOrder = Value;
  Changed();
}

void TDTLabel::SetDateForTime(TDateForTime Value) {
  if (Value == FDateForTime) return;
  FDateForTime = Value;
  Changed();
}

// ===================================================================== TCrossHair

void TCrossHair::Changed() {
  if (OnChange) OnChange(this);
}

void TCrossHair::AssignTo(rtl::TPersistent* Dest) const {
  if (auto* d = dynamic_cast<TCrossHair*>(Dest))
    d->Assign(this);
  else
    rtl::TPersistent::AssignTo(Dest);
}

// A new field must be added to this list, or it will silently keep its old value in the
// destination.
void TCrossHair::Assign(const rtl::TPersistent* Source) {
  const auto* s = dynamic_cast<const TCrossHair*>(Source);
  if (s == nullptr) return rtl::TPersistent::Assign(Source);
  FPosX = s->FPosX;
  FPosY = s->FPosY;
  FColor = s->FColor;
  FMode = s->FMode;
  FLineType = s->FLineType;
  FLineWid = s->FLineWid;
  FLayer = s->FLayer;
  OnChange = s->OnChange;
}

// Moving both coordinates through SetPosX and SetPosY raises two events, and the handler sees the
// new X with the old Y in the first. SetPos stores both before its single event.
void TCrossHair::SetPosX(double Value) {
  FPosX = Value;
  Changed();
}

void TCrossHair::SetPosY(double Value) {
  FPosY = Value;
  Changed();
}

void TCrossHair::SetColor(rtl::TColor Value) {
  FColor = Value;
  Changed();
}

void TCrossHair::SetMode(TCrossHMode Value) {
  FMode = Value;
  Changed();
}

void TCrossHair::SetLineType(rtl::TPenStyle Value) {
  FLineType = Value;
  Changed();
}

void TCrossHair::SetLineWid(int32_t Value) {
  FLineWid = Value;
  Changed();
}

void TCrossHair::SetLayer(int32_t Value) {
  // A value outside the two layers is moved to the nearest one, so 0 becomes 1 and 5 becomes 2,
  // and the event is raised in either case.
  FLayer = std::clamp<int32_t>(Value, 1, 2);
  Changed();
}

void TCrossHair::SetPos(double X, double Y) {
  // The comparison is exact, so the smallest difference counts as a move. A NaN coordinate never
  // equals itself and therefore notifies on each call.
  if (X == FPosX && Y == FPosY) return;
  FPosX = X;
  FPosY = Y;
  Changed();
}

// ===================================================================== TCustomTextLabel

void TCustomTextLabel::Changed() {
  if (OnChange) OnChange(this);
}

void TCustomTextLabel::AssignTo(rtl::TPersistent* Dest) const {
  if (auto* d = dynamic_cast<TCustomTextLabel*>(Dest))
    d->Assign(this);
  else
    rtl::TPersistent::AssignTo(Dest);
}

// The fields are copied as they stand, without the range check of SetLayer or the character filter
// of SetCaption, and no event is raised.
void TCustomTextLabel::Assign(const rtl::TPersistent* Source) {
  const auto* s = dynamic_cast<const TCustomTextLabel*>(Source);
  if (s == nullptr) return rtl::TPersistent::Assign(Source);
  FPosX = s->FPosX;
  FPosY = s->FPosY;
  FLayer = s->FLayer;
  FShadowDx = s->FShadowDx;
  FShadowDy = s->FShadowDy;
  FColorShadow = s->FColorShadow;
  FAlignment = s->FAlignment;
  FVertAlignment = s->FVertAlignment;
  FAttachMode = s->FAttachMode;
  FColorBkg = s->FColorBkg;
  FColorBrd = s->FColorBrd;
  FTransparent = s->FTransparent;
  FFont = s->FFont;
  FCaption = s->FCaption;
  FMode = s->FMode;
  OnChange = s->OnChange;
  FVisible = s->FVisible;
}

void TCustomTextLabel::SetPosX(double Value) {
  FPosX = Value;
  Changed();
}

void TCustomTextLabel::SetPosY(double Value) {
  FPosY = Value;
  Changed();
}

void TCustomTextLabel::SetLayer(int32_t Value) {
  // An invalid layer is ignored rather than clamped as in TCrossHair: 0 or 17 leaves the old layer
  // in place and raises no event.
  if (Value < 1 || Value > 16) return;
  FLayer = Value;
  Changed();
}

void TCustomTextLabel::SetShadowDx(int32_t Value) {
  FShadowDx = Value;
  Changed();
}

void TCustomTextLabel::SetShadowDy(int32_t Value) {
  FShadowDy = Value;
  Changed();
}

void TCustomTextLabel::SetColorShadow(rtl::TColor Value) {
  FColorShadow = Value;
  Changed();
}

void TCustomTextLabel::SetAlignment(rtl::TAlignment Value) {
  FAlignment = Value;
  Changed();
}

void TCustomTextLabel::SetVertAlignment(TVerticalAlignment Value) {
  FVertAlignment = Value;
  Changed();
}

void TCustomTextLabel::SetAttachMode(TTxtLblAttachMode Value) {
  FAttachMode = Value;
  Changed();
}

void TCustomTextLabel::SetColorBkg(rtl::TColor Value) {
  FColorBkg = Value;
  Changed();
}

void TCustomTextLabel::SetColorBrd(rtl::TColor Value) {
  FColorBrd = Value;
  Changed();
}

void TCustomTextLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  Changed();
}

void TCustomTextLabel::SetFont(const rtl::TFont& Value) {
  FFont = Value;
  Changed();
}

void TCustomTextLabel::SetCaption(std::string_view Value) {
  // The view is read-only, so the replacement is done on a copy.
  std::string text(Value);
  // Control characters other than the line feed become blanks: a tab turns into one blank and CR
  // LF into a blank and a line feed. The cast is needed because accented bytes such as 0xE9 are
  // negative where char is signed and would otherwise be blanked too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 && c != '\n') c = ' ';
  FCaption = std::move(text);
  Changed();
}

void TCustomTextLabel::SetMode(TTxtLblMode Value) {
  FMode = Value;
  Changed();
}

void TCustomTextLabel::SetVisible(bool Value) {
  FVisible = Value;
  Changed();
}

// ===================================================================== the text-label record

namespace {

// The elements of the record; the last entry stands for every other name.
enum TLabelElem : uint8_t {
  // The values index kLabelElemNames, so both lists must be kept in the same order.
  lePosXY,
  leColors,
  leShadowOfs,
  leLayer,
  leTransparent,
  leVisible,
  leAlignment,
  leAttachMode,
  leFont,
  leStyle,
  leCaption,
  // The closing tag is treated as an element whose name starts with a slash, so the read loop
  // needs no separate test for it.
  leEndOfRecord,
  // Must stay last: its value is also the number of real names, which ReadLabelElement uses to
  // limit its search.
  leDummy
};
// The names are in lower case because ReadLabelElement lower-cases a tag name before looking it
// up.
constexpr std::string_view kLabelElemNames[] = {
    "posxy",      "colors", "shadowofs", "layer",   "transparent",  "visible", "alignment",
    "attachmode", "font",   "style",     "caption", "/custtextlbl", "dummy"};
// Catches a name added on one side only; two names in swapped order would still pass.
static_assert(std::size(kLabelElemNames) == leDummy + 1);

// The display name of an ordinal, empty for a value outside the table.
std::string_view NameOf(std::span<const std::string_view> table, unsigned ordinal) {
  // A negative ordinal turns into a very large unsigned number and so gives the empty text as
  // well.
  return ordinal < table.size() ? table[ordinal] : std::string_view{};
}

// The ordinal of Name in the table (exact comparison), -1 when absent.
int32_t IndexOfName(std::span<const std::string_view> table, std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// The next character of the file; false at its end.
bool NextChar(rtl::TextFile& F, char& c) {
  // The end is tested before the read, so Read is not called on an exhausted file.
  if (rtl::Eof(F)) return false;
  rtl::Read(F, c);
  return true;
}

struct TLabelElement {
  TLabelElem Kind = leDummy;
  std::string Attributes;
  std::string Content;
};

// Reads the next element of a record: "<name attributes/>", or
// "<name attributes>" followed by a content that runs to the next ">" and is
// cut before a "</" in it. False when the file ends before a tag is complete.
// A content cut off by the end of the file is all that was read of it.
bool ReadLabelElement(rtl::TextFile& F, TLabelElement& E) {
  char c = 0;
  // Whatever stands between two elements, such as line breaks and indentation, is skipped here.
  do {
    if (!NextChar(F, c)) return false;
  } while (c != '<');
  std::string tag;  // up to and including the ">"
  do {
    if (!NextChar(F, c)) return false;
    tag += c;
  } while (c != '>');

  // The size test keeps tag.size() - 2 from wrapping round when the tag consists of the ">" alone.
  const bool selfClosing = tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0;
  const std::string_view body = std::string_view(tag).substr(0, tag.size() - (selfClosing ? 2 : 1));
  // The first blank ends the name: "layer val=3 />" gives the name "layer" and the attributes
  // "val=3". Without a blank, substr(0, npos) takes the whole body as the name and the attributes
  // are empty.
  const std::size_t blank = body.find(' ');
  const std::string_view name = body.substr(0, blank);
  E.Attributes = blank == std::string_view::npos ? std::string() : StripLTBlanks(body.substr(blank + 1));
  // The caller reuses one element for the whole record, so the content of the element before must
  // not survive into a self-closing one.
  E.Content.clear();
  if (!selfClosing) {
    bool closed = false;
    while (NextChar(F, c)) {
      E.Content += c;
      if (c == '>') {
        closed = true;
        break;
      }
    }
    // For "<caption>Hi</caption>" the loop has collected "Hi</caption>", and the cut leaves "Hi"
    // with the closing tag already consumed. Without "</" only the final ">" is dropped, and only
    // if one was read.
    const std::size_t end = E.Content.find("</");
    if (end != std::string::npos)
      E.Content.resize(end);
    else if (closed)
      E.Content.pop_back();
  }
  // The search leaves out the last entry, so an unknown name gives -1 and becomes leDummy.
  const int32_t ix = IndexOfName(std::span(kLabelElemNames).first(leDummy), rtl::LowerCase(name));
  E.Kind = ix < 0 ? leDummy : static_cast<TLabelElem>(ix);
  return true;
}

// The id attribute of a lower-cased header line: the text behind id= and its
// opening double quote up to the next double quote, stripped of blanks.
std::string HeaderId(const std::string& line) {
  const std::size_t at = line.find("id=");
  if (at == std::string::npos) return {};
  // Skips the three characters of id= and then the quote, if there is one: id="lab1" gives lab1.
  std::size_t from = at + 3;
  if (from < line.size() && line[from] == '"') ++from;
  const std::size_t to = line.find('"', from);
  return StripLTBlanks(
      std::string_view(line).substr(from, to == std::string::npos ? std::string::npos : to - from));
}

// Reads lines up to and including the header line of the wanted record.
// Lines may end in CR, LF or CR LF; the file's own setting is restored after.
bool FindRecordHeader(rtl::TextFile& F, const std::string& id) {
  // The destructor restores the line-end setting on each way out, including an exception thrown
  // while reading.
  struct LineEndScope {
    rtl::TextFile& file;
    rtl::TTextLineEnd saved;
    ~LineEndScope() { file.SetLineEnd(saved); }
  } scope{F, F.LineEnd()};
  F.SetLineEnd(rtl::tleAny);

  std::string line;
  while (!rtl::Eof(F)) {
    rtl::ReadLn(F, line);
    // The caller has lower-cased the wanted id as well, so tag, signature and id are matched
    // without regard to case.
    line = rtl::LowerCase(line);
    // The tag name and the signature must stand on the same line. The closing tag cannot match, as
    // it has a slash after the angle bracket.
    if (line.find("<custtextlbl") == std::string::npos || line.find("orvocsuite") == std::string::npos)
      continue;
    // An empty id accepts the first record found. The header line has been consumed by then, so
    // ReadLabelElement starts on the line after it.
    if (id.empty() || HeaderId(line) == id) return true;
  }
  return false;
}

double ScanFloatValue(const std::string& text) {
  int32_t pos = 1;
  return ScanFloatAt(text, true, dsBoth, pos);
}
int32_t ScanIntValue(const std::string& text) {
  int32_t pos = 1;
  return ScanIntAt(text, pos);
}
rtl::TColor ScanColorValue(const std::string& text) {
  int32_t pos = 1;
  return static_cast<rtl::TColor>(ScanHexAt(text, pos));
}

// Gives the digits only; the "$" in front is written by the caller.
std::string ColorText(rtl::TColor color) { return Hex(static_cast<int32_t>(color), 6); }

}  // namespace

// ReadFromOpenXMLFile relies on this layout: the header with tag, signature and id is one line,
// and the tag and attribute names must match those looked up there.
void TCustomTextLabel::WriteToOpenXMLFile(rtl::TextFile& OutFile, bool CreateHeader, std::string_view ID,
                                          int32_t Indent) const {
  // Clamped before the cast because a negative count would become a huge size. An indent of 0
  // gives one blank and 300 gives 255.
  const std::string I(static_cast<std::size_t>(std::clamp<int32_t>(Indent, 1, 255)), ' ');
  const auto line = [&](std::string_view text) {
    std::string s = I;
    s += text;
    rtl::WriteLn(OutFile, s);
  };
  const auto dq = [](std::string_view v) {
    std::string s(1, '"');
    s += v;
    s += '"';
    return s;
  };

  if (CreateHeader) line("<?xml version=\"1.0\"?>");
  rtl::WriteLn(OutFile);
  line("<!-- TCustomTextLabel / Orvo Component Suite -->");
  line("<custtextlbl sig=\"OrvoCSuite\" vers=\"1.0\" id=" + dq(ID) + ">");
  line("  <posxy x=" + strff(FPosX, 12, -1) + " y=" + strff(FPosY, 12, -1) + " />");
  line("  <caption>" + FCaption + "</caption>");
  line("  <colors brd=$" + ColorText(FColorBrd) + " bg=$" + ColorText(FColorBkg) + " shdw=$" +
       ColorText(FColorShadow) + " />");
  line("  <shadowofs dx=" + rtl::IntToStr(FShadowDx) + " dy=" + rtl::IntToStr(FShadowDy) + " />");
  line("  <layer val=" + rtl::IntToStr(FLayer) + " />");
  // The std::string makes the plus signs join text; two plain character pointers cannot be added.
  // The reader takes 1 as true and any other number as false.
  line(std::string("  <transparent val=") + (FTransparent ? "1" : "0") + " />");
  line(std::string("  <visible val=") + (FVisible ? "1" : "0") + " />");
  line("  <alignment horiz=" + std::string(NameOf(xmlAlignment, FAlignment)) +
       " vert=" + std::string(NameOf(xmlVerticalAlignment, FVertAlignment)) + " />");
  line("  <attachmode val=" + std::string(NameOf(xmlTxtLblAttachMode, FAttachMode)) + " />");
  std::string styles;
  // Tests the styles in the order of their ordinals and puts one blank between names. A font
  // without any gives style="", and the quotes keep several names together as one value.
  for (uint8_t s = rtl::fsBold; s <= rtl::fsStrikeOut; ++s) {
    if (!FFont.Style().Contains(static_cast<rtl::TFontStyle>(s))) continue;
    if (!styles.empty()) styles += ' ';
    styles += xmlFontStyle[s];
  }
  line("  <font name=" + dq(FFont.Name()) + " size=" + rtl::IntToStr(FFont.Size()) + " color=$" +
       ColorText(FFont.Color()) + " style=" + dq(styles) + " />");
  line("  <style val=" + std::string(NameOf(xmlTxtLblMode, FMode)) + " />");
  line("</custtextlbl>");
}

bool TCustomTextLabel::ReadFromOpenXMLFile(rtl::TextFile& InFile, std::string_view ID) {
  // When no header matches, the label is left untouched and no event is raised.
  if (!FindRecordHeader(InFile, rtl::LowerCase(ID))) return false;

  bool complete = false;
  TLabelElement e;
  // complete is tested first, so no further element is read once the closing tag has been seen.
  while (!complete && ReadLabelElement(InFile, e)) {
    // Elements may come in any order. One that is missing leaves its field as it was, and of two
    // with the same name the later one wins. The fields are set directly, not through the setters,
    // which would raise an event for each value.
    switch (e.Kind) {
      case lePosXY:
        FPosX = ScanFloatValue(ScanForXMLAttrib(e.Attributes, "x"));
        FPosY = ScanFloatValue(ScanForXMLAttrib(e.Attributes, "y"));
        break;
      case leColors:
        FColorBrd = ScanColorValue(ScanForXMLAttrib(e.Attributes, "brd"));
        FColorBkg = ScanColorValue(ScanForXMLAttrib(e.Attributes, "bg"));
        FColorShadow = ScanColorValue(ScanForXMLAttrib(e.Attributes, "shdw"));
        break;
      case leShadowOfs:
        FShadowDx = ScanIntValue(ScanForXMLAttrib(e.Attributes, "dx"));
        FShadowDy = ScanIntValue(ScanForXMLAttrib(e.Attributes, "dy"));
        break;
      case leLayer:
        FLayer = ScanIntValue(ScanForXMLAttrib(e.Attributes, "val"));
        break;
      case leTransparent:
        FTransparent = ScanIntValue(ScanForXMLAttrib(e.Attributes, "val")) == 1;
        break;
      case leVisible:
        FVisible = ScanIntValue(ScanForXMLAttrib(e.Attributes, "val")) == 1;
        break;
      case leAlignment: {
        // The value is compared exactly, so unlike the tag name its case matters. An unknown name
        // gives -1 and keeps the current alignment.
        const int32_t h = IndexOfName(xmlAlignment, ScanForXMLAttrib(e.Attributes, "horiz"));
        if (h >= 0) FAlignment = static_cast<rtl::TAlignment>(h);
        const int32_t v = IndexOfName(xmlVerticalAlignment, ScanForXMLAttrib(e.Attributes, "vert"));
        if (v >= 0) FVertAlignment = static_cast<TVerticalAlignment>(v);
        break;
      }
      case leCaption:
        FCaption = e.Content;
        break;
      case leEndOfRecord:
        complete = true;
        break;
      case leAttachMode:  // recognised and passed over: the label keeps its own settings
      case leFont:
      case leStyle:
      case leDummy:
        break;
    }
  }
  // One event covers the whole record. It is raised even when the file ended early, since some
  // fields may already have changed.
  Changed();
  // False here means that the closing tag was not reached; the values read up to that point stay
  // in the label.
  return complete;
}

}  // namespace orvo
