// Setting objects: defaults, setters and their events, Assign, and the text
// label's XML-like record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Orvo_orvobase.h"
#include "base/Orvo_univconst.h"
#include "platform/rtl_textfile.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;

// Counts OnChange calls and checks that the object itself is the sender.
template <class T>
struct ChangeCounter {
  // Installs itself as the object's OnChange and replaces a handler that was there before. The
  // handler captures this, so the counter must outlive every event of the object, and a copy of
  // the counter would stay at its old count while the original goes on counting.
  explicit ChangeCounter(T& obj) : obj_(obj) {
    obj.OnChange = [this](rtl::TObject* sender) {
      EXPECT_EQ(sender, &obj_);
      ++count;
    };
  }
  // Only a reference, used for comparing addresses with the sender; the object belongs to the
  // test.
  T& obj_;
  int count = 0;
};

// ===================================================================== TDTLabel

TEST(DTLabel, DefaultsAfterCreation) {
  // WhichSettersFireOnAnUnchangedValue writes these same values as its unchanged ones, so a new
  // default has to be changed in both places.
  TDTLabel l;
  EXPECT_EQ(l.TimeFormat(), tfHHMMSS);
  EXPECT_EQ(l.DateSeparator(), '.');
  EXPECT_EQ(l.TimeSeparator(), ':');
  EXPECT_EQ(l.YearLength(), ylYYYY);
  EXPECT_FALSE(l.MonthName());
  EXPECT_EQ(l.DateOrder(), doYYMMDD);
  EXPECT_EQ(l.DateForTime(), dtOnePerChart);
  EXPECT_FALSE(l.OnChange);
  EXPECT_EQ(l.ClassName(), "TDTLabel");
}

// Writing the current value again fires only for DateOrder and TimeFormat;
// a new value fires once for every property.
TEST(DTLabel, WhichSettersFireOnAnUnchangedValue) {
  // Each row holds one call that writes the default and one that writes something else.
  // firesOnSame records the difference between properties that compare first and those that report
  // every write.
  struct Case {
    const char* name;
    std::function<void(TDTLabel&)> same;
    std::function<void(TDTLabel&)> changed;
    bool firesOnSame;
  };
  const Case cases[] = {
      {"TimeFormat", [](TDTLabel& l) { l.SetTimeFormat(tfHHMMSS); },
       [](TDTLabel& l) { l.SetTimeFormat(tfAMPM); }, true},
      {"DateOrder", [](TDTLabel& l) { l.SetDateOrder(doYYMMDD); },
       [](TDTLabel& l) { l.SetDateOrder(doDDMMYY); }, true},
      {"DateSeparator", [](TDTLabel& l) { l.SetDateSeparator('.'); },
       [](TDTLabel& l) { l.SetDateSeparator('/'); }, false},
      {"TimeSeparator", [](TDTLabel& l) { l.SetTimeSeparator(':'); },
       [](TDTLabel& l) { l.SetTimeSeparator('-'); }, false},
      {"YearLength", [](TDTLabel& l) { l.SetYearLength(ylYYYY); }, [](TDTLabel& l) { l.SetYearLength(ylYY); },
       false},
      {"MonthName", [](TDTLabel& l) { l.SetMonthName(false); }, [](TDTLabel& l) { l.SetMonthName(true); },
       false},
      {"DateForTime", [](TDTLabel& l) { l.SetDateForTime(dtOnePerChart); },
       [](TDTLabel& l) { l.SetDateForTime(dtAllTicks); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new label for each row, so that the property still has its default when the first call
    // runs.
    TDTLabel l;
    ChangeCounter counter(l);
    c.same(l);
    EXPECT_EQ(counter.count, c.firesOnSame ? 1 : 0);
    // Reset here so that the next check counts the second call alone, also in the rows where the
    // first one fired.
    counter.count = 0;
    c.changed(l);
    EXPECT_EQ(counter.count, 1);
  }
}

// Each value differs from its default, so a setter that stored nothing would be noticed. All are
// set before the first is read, which also shows that no setter disturbs the value of another.
TEST(DTLabel, SettersStoreTheValue) {
  TDTLabel l;
  l.SetTimeFormat(tfHHhMM);
  l.SetDateSeparator('/');
  l.SetTimeSeparator('h');
  l.SetYearLength(ylNone);
  l.SetMonthName(true);
  l.SetDateOrder(doMMDDYY);
  l.SetDateForTime(dtOnePerDay);
  EXPECT_EQ(l.TimeFormat(), tfHHhMM);
  EXPECT_EQ(l.DateSeparator(), '/');
  EXPECT_EQ(l.TimeSeparator(), 'h');
  EXPECT_EQ(l.YearLength(), ylNone);
  EXPECT_TRUE(l.MonthName());
  EXPECT_EQ(l.DateOrder(), doMMDDYY);
  EXPECT_EQ(l.DateForTime(), dtOnePerDay);
}

TEST(DTLabel, AssignCopiesEverythingAndFiresNothing) {
  TDTLabel src;
  int srcEvents = 0;
  src.SetTimeFormat(tfAMPM);
  src.SetDateSeparator('-');
  src.SetTimeSeparator('.');
  src.SetYearLength(ylYY);
  src.SetMonthName(true);
  src.SetDateOrder(doDDMMYY);
  src.SetDateForTime(dtNone);
  // Installed after the setters above, so srcEvents counts only what Assign and later changes
  // cause.
  src.OnChange = [&](rtl::TObject*) { ++srcEvents; };

  TDTLabel dst;
  int dstEvents = 0;
  // Assign replaces this handler with the one of src, which is why dstEvents stays 0 even when dst
  // changes afterwards.
  dst.OnChange = [&](rtl::TObject*) { ++dstEvents; };
  dst.Assign(&src);
  EXPECT_EQ(dstEvents, 0);
  EXPECT_EQ(srcEvents, 0);
  EXPECT_EQ(dst.TimeFormat(), tfAMPM);
  EXPECT_EQ(dst.DateSeparator(), '-');
  EXPECT_EQ(dst.TimeSeparator(), '.');
  EXPECT_EQ(dst.YearLength(), ylYY);
  EXPECT_TRUE(dst.MonthName());
  EXPECT_EQ(dst.DateOrder(), doDDMMYY);
  EXPECT_EQ(dst.DateForTime(), dtNone);
  // The handler came along: a change of dst now reaches src's handler.
  dst.SetDateOrder(doYYMMDD);
  EXPECT_EQ(srcEvents, 1);
  EXPECT_EQ(dstEvents, 0);
}

// ===================================================================== TCrossHair

TEST(CrossHair, StartsAtZero) {
  // The layer starts at 0, a value that SetLayer cannot bring back because it stores only 1 or 2.
  TCrossHair c;
  EXPECT_EQ(c.PosX(), 0.0);
  EXPECT_EQ(c.PosY(), 0.0);
  EXPECT_EQ(c.Color(), 0u);
  EXPECT_EQ(c.Mode(), chOff);
  EXPECT_EQ(c.LineType(), rtl::psSolid);
  EXPECT_EQ(c.LineWid(), 0);
  EXPECT_EQ(c.Layer(), 0);
  EXPECT_FALSE(c.OnChange);
}

// Unlike the label's separators, these setters do not compare first. The first six calls repeat
// the starting values and give six events; the next six bring new values and raise the same
// counter to twelve.
TEST(CrossHair, EverySetterFiresEvenOnTheSameValue) {
  TCrossHair c;
  ChangeCounter counter(c);
  c.SetPosX(0.0);
  c.SetPosY(0.0);
  c.SetColor(0);
  c.SetMode(chOff);
  c.SetLineType(rtl::psSolid);
  c.SetLineWid(0);
  EXPECT_EQ(counter.count, 6);
  c.SetPosX(1.5);
  c.SetPosY(-2.5);
  c.SetColor(0x00FF00);
  c.SetMode(chCrossBox);
  c.SetLineType(rtl::psDot);
  c.SetLineWid(3);
  EXPECT_EQ(counter.count, 12);
  EXPECT_EQ(c.PosX(), 1.5);
  EXPECT_EQ(c.PosY(), -2.5);
  EXPECT_EQ(c.Color(), 0x00FF00u);
  EXPECT_EQ(c.Mode(), chCrossBox);
  EXPECT_EQ(c.LineType(), rtl::psDot);
  EXPECT_EQ(c.LineWid(), 3);
}

// A value outside the range is moved to the nearer end instead of being refused: 17 becomes 2, -5
// becomes 1. The two int32_t extremes check that the clamping itself does not overflow.
// TCustomTextLabel treats its layer differently and ignores values outside its range.
TEST(CrossHair, LayerIsClampedToOneOrTwo) {
  struct Case {
    int32_t in, stored;
  };
  for (const Case c : {Case{17, 2}, Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{2, 2}, Case{INT32_MIN, 1},
                       Case{INT32_MAX, 2}}) {
    SCOPED_TRACE(c.in);
    TCrossHair h;
    ChangeCounter counter(h);
    h.SetLayer(c.in);
    EXPECT_EQ(h.Layer(), c.stored);
    EXPECT_EQ(counter.count, 1);
  }
}

// SetPos compares the pair first and reports both coordinates with a single event. Writing (0, 0)
// to a new cross hair is therefore silent, although SetPosX(0.0) alone would fire. The two later
// calls change only x and then only y, so either one is enough to fire.
TEST(CrossHair, SetPosFiresOnceOnlyWhenSomethingChanges) {
  TCrossHair c;
  ChangeCounter counter(c);
  c.SetPos(0.0, 0.0);
  EXPECT_EQ(counter.count, 0);
  c.SetPos(3.0, 0.0);
  EXPECT_EQ(counter.count, 1);
  c.SetPos(3.0, 4.0);
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ(c.PosX(), 3.0);
  EXPECT_EQ(c.PosY(), 4.0);
}

TEST(CrossHair, AssignCopiesEverything) {
  TCrossHair src;
  src.SetPos(7.0, 8.0);
  src.SetColor(0x123456);
  src.SetMode(chBox);
  src.SetLineType(rtl::psDashDot);
  src.SetLineWid(4);
  src.SetLayer(2);
  int srcEvents = 0;
  // Set last on src, so the setters above are not counted. As Assign hands this handler to dst, a
  // count of 0 afterwards shows that neither object reported the copying.
  src.OnChange = [&](rtl::TObject*) { ++srcEvents; };
  TCrossHair dst;
  dst.Assign(&src);
  EXPECT_EQ(srcEvents, 0);
  EXPECT_EQ(dst.PosX(), 7.0);
  EXPECT_EQ(dst.PosY(), 8.0);
  EXPECT_EQ(dst.Color(), 0x123456u);
  EXPECT_EQ(dst.Mode(), chBox);
  EXPECT_EQ(dst.LineType(), rtl::psDashDot);
  EXPECT_EQ(dst.LineWid(), 4);
  EXPECT_EQ(dst.Layer(), 2);
  ASSERT_TRUE(dst.OnChange);
}

// Assign accepts only a source it knows how to copy and otherwise throws EConvertError. The
// message names the source class first and the target second.
TEST(SettingObjects, AssignBetweenDifferentClassesIsRefused) {
  TDTLabel dt;
  TCrossHair ch;
  TCustomTextLabel tl;
  try {
    dt.Assign(&ch);
    // FAIL returns from the test, so the lines below run only when Assign has thrown.
    FAIL() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TCrossHair to a TDTLabel");
  }
  EXPECT_THROW(ch.Assign(&tl), rtl::EConvertError);
  EXPECT_THROW(tl.Assign(&dt), rtl::EConvertError);
  // A null source is refused with the same exception and is not treated as an empty label.
  EXPECT_THROW(tl.Assign(nullptr), rtl::EConvertError);
}

// ===================================================================== TCustomTextLabel

TEST(TextLabel, DefaultsAfterCreation) {
  // Several record tests rely on these values: FreshRecord spells them out as text, and the
  // reading tests use them to recognise properties that were not read.
  TCustomTextLabel l;
  EXPECT_EQ(l.PosX(), 100.0);
  EXPECT_EQ(l.PosY(), 10.0);
  EXPECT_EQ(l.Layer(), 1);
  EXPECT_EQ(l.ShadowDx(), 0);
  EXPECT_EQ(l.ShadowDy(), 0);
  EXPECT_EQ(l.ColorShadow(), 0x808080u);
  EXPECT_EQ(l.Alignment(), rtl::taCenter);
  EXPECT_EQ(l.VertAlignment(), vaBottom);
  EXPECT_EQ(l.AttachMode(), tlamNone);
  EXPECT_EQ(l.ColorBkg(), 0xC0C0C0u);
  EXPECT_EQ(l.ColorBrd(), 0u);
  EXPECT_FALSE(l.Transparent());
  // Compared with a new TFont and not with a literal, so this test follows the font's own
  // defaults. The literal name and size are pinned in FreshRecord.
  EXPECT_EQ(l.Font().Name(), rtl::TFont().Name());
  EXPECT_EQ(l.Font().Size(), rtl::TFont().Size());
  EXPECT_EQ(l.Caption(), "");
  EXPECT_EQ(l.Mode(), tlsimple);
  EXPECT_TRUE(l.Visible());
  EXPECT_FALSE(l.OnChange);
}

// A layer outside 1 to 16 is dropped without an event and the old one stays, in contrast to the
// clamping in TCrossHair.
TEST(TextLabel, LayerAcceptsOnlyOneToSixteen) {
  struct Case {
    int32_t in;
    bool accepted;
  };
  for (const Case c :
       {Case{1, true}, Case{16, true}, Case{7, true}, Case{17, false}, Case{0, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.in);
    TCustomTextLabel l;
    // 5 is neither the default nor one of the values tried, so a refused value can be told from a
    // reset to 1 or a clamp to 16. It is set before the counter exists and is not counted.
    l.SetLayer(5);
    ChangeCounter counter(l);
    l.SetLayer(c.in);
    EXPECT_EQ(l.Layer(), c.accepted ? c.in : 5);
    EXPECT_EQ(counter.count, c.accepted ? 1 : 0);
  }
}

// Each control character is replaced by one blank, so the length stays the same and CR LF becomes
// a blank and a line feed. Bytes from 0x80 up must stay, which a comparison with signed char would
// get wrong, because 0xE4 is negative there and would look smaller than a blank.
TEST(TextLabel, CaptionBlanksControlCharactersButLineFeed) {
  struct Case {
    std::string in, stored;
  };
  // The explicit lengths matter for the string with a zero byte: built from the plain literal it
  // would end after the first z.
  const Case cases[] = {
      {"a\tb", "a b"},
      {"a\nb", "a\nb"},
      {"a\r\nb", "a \nb"},
      {std::string("\x01x\x1f", 3), " x "},
      {std::string("z\0z", 3), "z z"},
      {"\xe4\xf6\xff\x80", "\xe4\xf6\xff\x80"},  // 8-bit characters stay
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TCustomTextLabel l;
    ChangeCounter counter(l);
    l.SetCaption(c.in);
    EXPECT_EQ(l.Caption(), c.stored);
    // The last row writes an empty caption over an empty one and still expects an event, so the
    // setter reports every write.
    EXPECT_EQ(counter.count, 1);
  }
}

// Layer and caption have rules of their own and are tested separately above.
TEST(TextLabel, EverySetterStoresAndFires) {
  TCustomTextLabel l;
  ChangeCounter counter(l);
  rtl::TFont f;
  // Changes to this loose font reach no label, so they add nothing to the count.
  f.SetName("Arial");
  f.SetSize(12);
  l.SetPosX(1.0);
  l.SetPosY(2.0);
  l.SetShadowDx(3);
  l.SetShadowDy(-4);
  l.SetColorShadow(0x010203);
  l.SetAlignment(rtl::taLeftJustify);
  l.SetVertAlignment(vaTop);
  l.SetAttachMode(tlamBoth);
  l.SetColorBkg(0x040506);
  l.SetColorBrd(0x070809);
  l.SetTransparent(true);
  l.SetFont(f);
  l.SetMode(tlShadow);
  l.SetVisible(false);
  l.SetVisible(false);  // unchanged values fire too
  // Fourteen different setters and the repeated SetVisible make 15.
  EXPECT_EQ(counter.count, 15);
  EXPECT_EQ(l.PosX(), 1.0);
  EXPECT_EQ(l.PosY(), 2.0);
  EXPECT_EQ(l.ShadowDx(), 3);
  EXPECT_EQ(l.ShadowDy(), -4);
  EXPECT_EQ(l.ColorShadow(), 0x010203u);
  EXPECT_EQ(l.Alignment(), rtl::taLeftJustify);
  EXPECT_EQ(l.VertAlignment(), vaTop);
  EXPECT_EQ(l.AttachMode(), tlamBoth);
  EXPECT_EQ(l.ColorBkg(), 0x040506u);
  EXPECT_EQ(l.ColorBrd(), 0x070809u);
  EXPECT_TRUE(l.Transparent());
  EXPECT_EQ(l.Font().Name(), "Arial");
  EXPECT_EQ(l.Font().Size(), 12);
  EXPECT_EQ(l.Mode(), tlShadow);
  EXPECT_FALSE(l.Visible());
  // The label keeps its own font: the one handed in is only copied.
  f.SetName("Courier");
  EXPECT_EQ(l.Font().Name(), "Arial");
}

TEST(TextLabel, AssignCopiesEveryPropertyAndTheFontSettings) {
  TCustomTextLabel src;
  src.SetPosX(-3.25);
  src.SetPosY(99.0);
  src.SetLayer(12);
  src.SetShadowDx(2);
  src.SetShadowDy(5);
  src.SetColorShadow(0x111111);
  src.SetAlignment(rtl::taRightJustify);
  src.SetVertAlignment(vaCenter);
  src.SetAttachMode(tlamXOnly);
  src.SetColorBkg(0x222222);
  src.SetColorBrd(0x333333);
  src.SetTransparent(true);
  // Font gives access to the label's own font, so it can be changed in place without SetFont.
  src.Font().SetName("Times");
  src.Font().SetStyle({rtl::fsItalic});
  src.SetCaption("hello");
  src.SetMode(tlBox);
  src.SetVisible(false);
  int srcEvents = 0;
  src.OnChange = [&](rtl::TObject*) { ++srcEvents; };

  // dst has no handler of its own and receives the one of src, so srcEvents would also show an
  // event fired by dst at the end of Assign.
  TCustomTextLabel dst;
  dst.Assign(&src);
  EXPECT_EQ(srcEvents, 0);
  EXPECT_EQ(dst.PosX(), -3.25);
  EXPECT_EQ(dst.PosY(), 99.0);
  EXPECT_EQ(dst.Layer(), 12);
  EXPECT_EQ(dst.ShadowDx(), 2);
  EXPECT_EQ(dst.ShadowDy(), 5);
  EXPECT_EQ(dst.ColorShadow(), 0x111111u);
  EXPECT_EQ(dst.Alignment(), rtl::taRightJustify);
  EXPECT_EQ(dst.VertAlignment(), vaCenter);
  EXPECT_EQ(dst.AttachMode(), tlamXOnly);
  EXPECT_EQ(dst.ColorBkg(), 0x222222u);
  EXPECT_EQ(dst.ColorBrd(), 0x333333u);
  EXPECT_TRUE(dst.Transparent());
  EXPECT_EQ(dst.Font().Name(), "Times");
  EXPECT_EQ(dst.Font().Style(), rtl::TFontStyles({rtl::fsItalic}));
  EXPECT_EQ(dst.Caption(), "hello");
  EXPECT_EQ(dst.Mode(), tlBox);
  EXPECT_FALSE(dst.Visible());
  ASSERT_TRUE(dst.OnChange);
  // Copies of the settings, not a shared font.
  src.Font().SetName("Other");
  EXPECT_EQ(dst.Font().Name(), "Times");
}

// ===================================================================== the record

class TextLabelRecord : public orvo_test::TempDirTest {
 protected:
  // Runs Fill with a text file open for writing, then returns the file's bytes.
  std::string Written(const std::function<void(rtl::TextFile&)>& Fill) {
    // The same file name serves every call. Rewrite starts the file empty, so a test may call this
    // several times and each result holds only the bytes of its own Fill.
    const std::string path = Path("labels.xml");
    rtl::TextFile f;
    rtl::AssignFile(f, path);
    rtl::Rewrite(f);
    Fill(f);
    // Must come before ReadBytes, because text still held in the buffer would be missing from the
    // result.
    rtl::CloseFile(f);
    return ReadBytes(path);
  }
  // Opens a file holding Bytes for reading.
  void OpenWith(const std::string& bytes) {
    // Uses another name than Written, so a test can pass the result of one straight to the other.
    // in_ stays open at the start of the text after the return; a further call assigns it anew and
    // starts at the top of the new bytes.
    const std::string path = Path("input.xml");
    WriteBytes(path, bytes);
    rtl::AssignFile(in_, path);
    rtl::Reset(in_);
  }
  // Keeps its reading position between calls, which lets a test read several records one after the
  // other.
  rtl::TextFile in_;
};

// The record of a fresh label, built line by line from the documented layout.
std::string FreshRecord(const std::string& indent, const std::string& id, bool header) {
  // Lines end in CR LF, and elements inside the record stand two blanks deeper than its tags. The
  // blank line in front is written with or without the XML header. The id goes in unchanged, even
  // when it is empty.
  const std::string I = indent;
  std::string r;
  if (header) r += I + "<?xml version=\"1.0\"?>\r\n";
  r += "\r\n";
  r += I + "<!-- TCustomTextLabel / Orvo Component Suite -->\r\n";
  r += I + "<custtextlbl sig=\"OrvoCSuite\" vers=\"1.0\" id=\"" + id + "\">\r\n";
  // Positions have a place for the sign, four significant digits and a four-digit exponent: 100.0
  // becomes a blank and then 1.000E+0002. A negative number puts its minus in that place.
  r += I + "  <posxy x= 1.000E+0002 y= 1.000E+0001 />\r\n";
  r += I + "  <caption></caption>\r\n";
  // Colours are a dollar sign and six hexadecimal digits, with leading zeros kept.
  r += I + "  <colors brd=$000000 bg=$C0C0C0 shdw=$808080 />\r\n";
  r += I + "  <shadowofs dx=0 dy=0 />\r\n";
  r += I + "  <layer val=1 />\r\n";
  r += I + "  <transparent val=0 />\r\n";
  r += I + "  <visible val=1 />\r\n";
  r += I + "  <alignment horiz=taCenter vert=vaBottom />\r\n";
  r += I + "  <attachmode val=tlamNone />\r\n";
  // The platform's default font: "MS Sans Serif", 8 points, black, no style.
  r += I + "  <font name=\"MS Sans Serif\" size=8 color=$000000 style=\"\" />\r\n";
  r += I + "  <style val=tlsimple />\r\n";
  r += I + "</custtextlbl>\r\n";
  return r;
}

// The last argument is the number of blanks in front of each line, limited to 1 to 255: 0 and -7
// both give one blank, 3 gives three and 1000 gives 255. The flag before the id decides whether
// the XML header is written.
TEST_F(TextLabelRecord, FreshLabelIsWrittenLineByLine) {
  const TCustomTextLabel l;
  EXPECT_EQ(Written([&](rtl::TextFile& f) { l.WriteToOpenXMLFile(f, true, "L1", 0); }),
            FreshRecord(" ", "L1", true));
  EXPECT_EQ(Written([&](rtl::TextFile& f) { l.WriteToOpenXMLFile(f, false, "x y", 3); }),
            FreshRecord("   ", "x y", false));
  EXPECT_EQ(Written([&](rtl::TextFile& f) { l.WriteToOpenXMLFile(f, false, "", -7); }),
            FreshRecord(" ", "", false));
  EXPECT_EQ(Written([&](rtl::TextFile& f) { l.WriteToOpenXMLFile(f, false, "w", 1000); }),
            FreshRecord(std::string(255, ' '), "w", false));
}

TEST_F(TextLabelRecord, ValuesAreWrittenInTheirRecordForms) {
  TCustomTextLabel l;
  // Only four digits survive: -1234.5 is written as -1.235E+0003, so reading it back would give
  // -1235. The small value below it fits and becomes 1.230E-0004.
  l.SetPosX(-1234.5);
  l.SetPosY(0.000123);
  l.SetCaption("Peak A");
  l.SetColorBrd(0x12ABCDEF);  // only the low 24 bits are written
  l.SetColorBkg(0x000001);
  l.SetColorShadow(0xFFFFFF);
  l.SetShadowDx(-3);
  l.SetShadowDy(12);
  l.SetLayer(16);
  l.SetTransparent(true);
  l.SetVisible(false);
  l.SetAlignment(rtl::taLeftJustify);
  l.SetVertAlignment(vaTop);
  l.SetAttachMode(tlamYOnly);
  l.Font().SetName("Arial");
  l.Font().SetSize(10);
  l.Font().SetColor(0x0000FF);
  // Given out of order on purpose: the record lists the styles in a fixed order, bold, underline,
  // strikeout, whatever order the set was built in.
  l.Font().SetStyle({rtl::fsStrikeOut, rtl::fsBold, rtl::fsUnderline});
  l.SetMode(tlUnderline);
  // Matches the indent of 2 passed to the writer below; it has to change together with that
  // argument.
  const std::string I = "  ";
  const std::string expected =
      "\r\n" + I + "<!-- TCustomTextLabel / Orvo Component Suite -->\r\n" + I +
      "<custtextlbl sig=\"OrvoCSuite\" vers=\"1.0\" id=\"k\">\r\n" + I +
      "  <posxy x=-1.235E+0003 y= 1.230E-0004 />\r\n" + I + "  <caption>Peak A</caption>\r\n" + I +
      "  <colors brd=$ABCDEF bg=$000001 shdw=$FFFFFF />\r\n" + I + "  <shadowofs dx=-3 dy=12 />\r\n" + I +
      "  <layer val=16 />\r\n" + I + "  <transparent val=1 />\r\n" + I + "  <visible val=0 />\r\n" + I +
      "  <alignment horiz=taLeftJustify vert=vaTop />\r\n" + I + "  <attachmode val=tlamYOnly />\r\n" + I +
      "  <font name=\"Arial\" size=10 color=$0000FF style=\"fsBold fsUnderline fsStrikeOut\" />\r\n" + I +
      "  <style val=tlUnderline />\r\n" + I + "</custtextlbl>\r\n";
  EXPECT_EQ(Written([&](rtl::TextFile& f) { l.WriteToOpenXMLFile(f, false, "k", 2); }), expected);
}

// A label whose every property differs from the defaults, with values that
// the four-digit record form holds exactly.
void FillNonDefault(TCustomTextLabel& l) {
  // Written as -1.500E-0003, and the next one as 2.500E+0007. Nothing is rounded away, so the
  // reading tests can compare for equality.
  l.SetPosX(-0.0015);
  l.SetPosY(25000000.0);
  l.SetLayer(9);
  l.SetShadowDx(-2);
  l.SetShadowDy(7);
  l.SetColorShadow(0x0A0B0C);
  l.SetAlignment(rtl::taRightJustify);
  l.SetVertAlignment(vaCenter);
  l.SetAttachMode(tlamBoth);
  l.SetColorBkg(0xFEDCBA);
  l.SetColorBrd(0x00FF00);
  l.SetTransparent(true);
  l.Font().SetName("Arial");
  l.Font().SetStyle({rtl::fsBold});
  // The line feed and the ampersand check that a caption comes back unchanged even with characters
  // that could disturb the layout or the markup.
  l.SetCaption("two\nlines & more");
  l.SetMode(tlBox);
  l.SetVisible(false);
}

TEST_F(TextLabelRecord, ReadingBackRestoresAllButAttachModeFontAndStyle) {
  TCustomTextLabel src;
  FillNonDefault(src);
  // Written has closed its file and returned the bytes before OpenWith creates the input file, so
  // the two never overlap.
  OpenWith(Written([&](rtl::TextFile& f) { src.WriteToOpenXMLFile(f, true, "L1", 0); }));

  TCustomTextLabel dst;
  ChangeCounter counter(dst);
  // The record was written with the id "L1", so this also shows that ids are compared without
  // regard to case.
  ASSERT_TRUE(dst.ReadFromOpenXMLFile(in_, "l1"));
  // Reading a whole record gives one event, not one for each property as the setters would.
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(dst.PosX(), -0.0015);
  EXPECT_EQ(dst.PosY(), 25000000.0);
  EXPECT_EQ(dst.Layer(), 9);
  EXPECT_EQ(dst.ShadowDx(), -2);
  EXPECT_EQ(dst.ShadowDy(), 7);
  EXPECT_EQ(dst.ColorShadow(), 0x0A0B0Cu);
  EXPECT_EQ(dst.Alignment(), rtl::taRightJustify);
  EXPECT_EQ(dst.VertAlignment(), vaCenter);
  EXPECT_EQ(dst.ColorBkg(), 0xFEDCBAu);
  EXPECT_EQ(dst.ColorBrd(), 0x00FF00u);
  EXPECT_TRUE(dst.Transparent());
  EXPECT_FALSE(dst.Visible());
  EXPECT_EQ(dst.Caption(), "two\nlines & more");
  // Written, but not read back.
  EXPECT_EQ(dst.AttachMode(), tlamNone);
  EXPECT_EQ(dst.Font().Name(), rtl::TFont().Name());
  EXPECT_TRUE(dst.Font().Style().Empty());
  EXPECT_EQ(dst.Mode(), tlsimple);
}

// An id picks the first matching record at or after the current position, and records before it
// are skipped. An empty id matches whichever record comes next.
TEST_F(TextLabelRecord, RecordsArePickedByIdFromTheCurrentPosition) {
  TCustomTextLabel a, b;
  a.SetCaption("first");
  a.SetLayer(3);
  b.SetCaption("second");
  b.SetLayer(4);
  // Only the first record has the XML header, as in a file that holds several labels.
  const std::string bytes = Written([&](rtl::TextFile& f) {
    a.WriteToOpenXMLFile(f, true, "a", 1);
    b.WriteToOpenXMLFile(f, false, "b", 1);
  });

  struct Case {
    const char* id;
    const char* caption;
  };
  for (const Case c : {Case{"b", "second"}, Case{"B", "second"}, Case{"", "first"}, Case{"a", "first"}}) {
    SCOPED_TRACE(c.id);
    // Opened again for each row, because the previous read has moved the position and record "a"
    // could no longer be found.
    OpenWith(bytes);
    TCustomTextLabel l;
    ASSERT_TRUE(l.ReadFromOpenXMLFile(in_, c.id));
    EXPECT_EQ(l.Caption(), c.caption);
  }

  // One after the other: the end of the first record leaves the second's
  // header line to be found.
  OpenWith(bytes);
  TCustomTextLabel l;
  ASSERT_TRUE(l.ReadFromOpenXMLFile(in_, ""));
  EXPECT_EQ(l.Layer(), 3);
  ASSERT_TRUE(l.ReadFromOpenXMLFile(in_, ""));
  EXPECT_EQ(l.Layer(), 4);
  EXPECT_EQ(l.Caption(), "second");
  // Nothing further: False, and the label keeps what it has without an event.
  ChangeCounter counter(l);
  EXPECT_FALSE(l.ReadFromOpenXMLFile(in_, ""));
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(l.Caption(), "second");
}

// When no record matches, the result is False, the label keeps its values and no event fires.
TEST_F(TextLabelRecord, MissingRecordLeavesTheLabelUnchanged) {
  const TCustomTextLabel src;
  const std::string bytes = Written([&](rtl::TextFile& f) { src.WriteToOpenXMLFile(f, true, "one", 0); });
  // The third input has the right id but no sig attribute, so the id alone is not enough. Its
  // layer of 5 must not reach the label either, which the check for layer 1 below confirms.
  const std::string inputs[] = {
      bytes,                                             // another id
      "",                                                // empty file
      "<custtextlbl id=\"zz\">\r\n<layer val=5 />\r\n",  // no signature
      "no tags at all\r\n",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    OpenWith(input);
    TCustomTextLabel l;
    // Set before the counter is attached, so the event of this setter does not count.
    l.SetCaption("kept");
    ChangeCounter counter(l);
    EXPECT_FALSE(l.ReadFromOpenXMLFile(in_, "zz"));
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(l.Caption(), "kept");
    EXPECT_EQ(l.Layer(), 1);
  }
}

// A record that starts but has no end tag returns False like a missing one, yet the values read so
// far stay in the label and one event reports them. A caller cannot conclude from False that the
// label is unchanged.
TEST_F(TextLabelRecord, CutOffRecordKeepsWhatWasRead) {
  TCustomTextLabel src;
  FillNonDefault(src);
  std::string bytes = Written([&](rtl::TextFile& f) { src.WriteToOpenXMLFile(f, false, "c", 0); });
  bytes.resize(bytes.find("<layer"));  // ends after the shadow offsets

  // The label is new, so properties behind the cut still show their defaults: layer 1 and visible,
  // where src has 9 and hidden.
  OpenWith(bytes);
  TCustomTextLabel l;
  ChangeCounter counter(l);
  EXPECT_FALSE(l.ReadFromOpenXMLFile(in_, "c"));
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(l.PosY(), 25000000.0);
  EXPECT_EQ(l.ColorBkg(), 0xFEDCBAu);
  EXPECT_EQ(l.ShadowDy(), 7);
  EXPECT_EQ(l.Layer(), 1);  // not reached
  EXPECT_TRUE(l.Visible());

  // A file that ends inside the caption: the caption is what was there.
  OpenWith("<custtextlbl sig=\"OrvoCSuite\">\r\n<caption>part of it");
  EXPECT_FALSE(l.ReadFromOpenXMLFile(in_, ""));
  EXPECT_EQ(l.Caption(), "part of it");

  // The end tag at the very end of the file, without anything behind it.
  bytes = Written([&](rtl::TextFile& f) { src.WriteToOpenXMLFile(f, false, "c", 0); });
  while (bytes.back() != '>') bytes.pop_back();
  OpenWith(bytes);
  // The loop above has removed the final line break, so the closing bracket is the last byte; the
  // end tag must be recognised without a character after it.
  EXPECT_TRUE(l.ReadFromOpenXMLFile(in_, "c"));
}

// Hand-written records: names in any case, unknown and malformed elements.
TEST_F(TextLabelRecord, HandWrittenRecordsAreReadLeniently) {
  // The record is found although the case of tag, signature and id differs and the id has blanks
  // around it. Lines end in a plain line feed here. A comma serves as decimal sign, so 2,5 reads
  // as 2.5, and 3.75e1 gives 37.5. Colours are hexadecimal with or without the dollar sign, so ff
  // is 255. Unknown elements are passed over with their content.
  OpenWith(
      "<CustTextLbl SIG=\"orvocsuite\" ID=\" Mixed \">\n"
      "<PosXY X=2,5 y=3.75e1/>\n"
      "<unknown a=1 />\n"
      "<extra>ignored content</extra>\n"
      "<COLORS brd=ff bg=$1 />\n"
      "<shadowofs dx=+4 />\n"
      "<layer val=99 />\n"
      "<transparent val=2 />\n"
      "<visible val=1/>\n"
      "<alignment horiz=TACENTER vert=vaTop />\n"
      "<caption>keep\ttab</caption>\n"
      "</CUSTTEXTLBL>\n");
  TCustomTextLabel l;
  // Differs from the default taCenter on purpose: otherwise the check below could not tell whether
  // TACENTER had been accepted or ignored. An unknown name leaves the property as it was.
  l.SetAlignment(rtl::taLeftJustify);
  // The record gives only dx, and the missing dy is stored as 0 instead of keeping this 9. The
  // same goes for the shadow colour set next, so a record element overwrites all of its
  // properties.
  l.SetShadowDy(9);
  l.SetColorShadow(0x445566);
  ASSERT_TRUE(l.ReadFromOpenXMLFile(in_, "MIXED"));
  EXPECT_EQ(l.PosX(), 2.5);
  EXPECT_EQ(l.PosY(), 37.5);
  EXPECT_EQ(l.ColorBrd(), 0xFFu);
  EXPECT_EQ(l.ColorBkg(), 1u);
  EXPECT_EQ(l.ColorShadow(), 0u);  // absent: reads as 0
  EXPECT_EQ(l.ShadowDx(), 4);
  EXPECT_EQ(l.ShadowDy(), 0);
  EXPECT_EQ(l.Layer(), 99);  // no range check when read
  // The file has val=2 here: a number other than 0 is not enough to make this property true.
  EXPECT_FALSE(l.Transparent());
  EXPECT_TRUE(l.Visible());
  EXPECT_EQ(l.Alignment(), rtl::taLeftJustify);  // names are case-sensitive
  EXPECT_EQ(l.VertAlignment(), vaTop);
  // SetCaption would have turned the tab into a blank, so reading does not go through that
  // setter's replacement.
  EXPECT_EQ(l.Caption(), "keep\ttab");  // stored as read
}

TEST_F(TextLabelRecord, MalformedInputNeverGoesWrong) {
  // Signature and id are valid, so the reader finds the record and has to work through the broken
  // body.
  const std::string header = "<custtextlbl sig=\"OrvoCSuite\" id=\"m\">\r\n";
  // None of these bodies has an end tag, so each must give False; the point is that reading comes
  // to an end without a crash or an endless loop. They cover text that stops inside a tag or
  // value, numbers too large for their type, empty values and stray brackets. The explicit length
  // of 8 keeps the zero bytes in the string.
  const std::string bodies[] = {
      "",
      "<",
      "<posxy x=",
      "<caption>never closed",
      "<posxy x==1 y=\"2 />",
      "<>>></>",
      "<layer val=99999999999999999999 /><shadowofs dx=- dy=\"\" />",
      "<posxy x=1E99999 y=-1e99999 /><colors brd=$FFFFFFFFFF />",
      std::string("\0\x01\xff<\xff\0>\x1a", 8),
      "<alignment horiz= vert= />",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    OpenWith(header + body);
    TCustomTextLabel l;
    EXPECT_FALSE(l.ReadFromOpenXMLFile(in_, "m"));
  }

  // The clamped extremes of the number scanner.
  OpenWith(header + "<posxy x=1E99999 y=-1e99999 /></custtextlbl>");
  TCustomTextLabel l;
  EXPECT_TRUE(l.ReadFromOpenXMLFile(in_, "m"));
  // The cast brings the constant to double, the type that PosX is compared in.
  EXPECT_EQ(l.PosX(), static_cast<double>(uc_MaxDouble));
  EXPECT_EQ(l.PosY(), -static_cast<double>(uc_MaxDouble));
}

}  // namespace
