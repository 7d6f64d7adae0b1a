// The feature matrix, its feature properties, name masks and text file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Orvo_dstruct.h"
#include "platform/rtl_datetime.h"
#include "platform/rtl_textfile.h"
#include "temp_dir_support.h"

using namespace orvo;

namespace {

// Expects an EOrvoDStructError with exactly this message.
template <class F>
void ExpectRefusal(F&& f, const std::string& message) {
  // A missing exception is recorded without ending the test, so the checks that follow still run.
  // Exceptions of other types are not caught here and fail the test through the framework.
  try {
    f();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const EOrvoDStructError& e) {
    EXPECT_EQ(e.Message, message);
  }
}

// Gives each test an empty matrix named "fm" and counts its change events. The name matters
// because it is part of the refusal messages, which are compared in full.
class FeatureMatrixTest : public ::testing::Test {
 protected:
  int changes = 0;  // outlives fm, whose destructor still fires OnChange
  TFeatureMatrix fm{nullptr};

  void SetUp() override {
    fm.SetName("fm");
    fm.OnChange = [this](rtl::TObject* sender) {
      EXPECT_EQ(sender, &fm);
      ++changes;
    };
  }
  // Features of the given kinds, NObjs objects.
  void Make(const std::vector<TFeatKind>& kinds, int32_t objects) {
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(fm.Resize(static_cast<int32_t>(kinds.size()), objects));
    // Features are numbered from 1 while the vector counts from 0, hence the added 1.
    for (size_t i = 0; i < kinds.size(); ++i) fm.GetFeatProps(static_cast<int32_t>(i) + 1)->SetFeatKind(kinds[i]);
    // Drops the events fired by the setup, so a test counts only what it does itself.
    changes = 0;
  }
  std::string Msg(const std::string& text) const { return "Component \"fm\": " + text; }
};

}  // namespace

TEST_F(FeatureMatrixTest, NewMatrixAndDefaultFeatures) {
  EXPECT_EQ(fm.NFeatures(), 0);
  EXPECT_EQ(fm.NObjects(), 0);
  // With no features there is no valid range, so name generation reports -1, while renumbering and
  // setting a kind simply do nothing.
  EXPECT_EQ(fm.GenerateFeatNames("F", 0, 0, 1, 1), -1);
  fm.RenumberFeatures(0, 0, 1, 1);
  fm.SetFeatType(0, 0, fkInteger);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "");
  fm.SetNObjs(2);
  fm.SetNFeats(3);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(fm.NFeatures(), 3);
  EXPECT_EQ(fm.NObjects(), 2);
  for (int32_t f = 1; f <= 3; ++f) {
    TFeatMatProps* p = fm.GetFeatProps(f);
    EXPECT_EQ(p->FeatKind(), fkUndefined);
    EXPECT_EQ(p->FeatName(), "undefined");
    EXPECT_EQ(p->FeatNum(), 0);
    EXPECT_EQ(p->Comment(), "");
    EXPECT_FALSE(p->Sorted());
  }
  // Inside the table an undefined kind raises on text access. The same read on the empty matrix
  // above returned "", so the range is judged before the kind.
  ExpectRefusal([&] { fm.GetFeatValStr(1, 1); }, Msg("feature 1 is undefined"));
  ExpectRefusal([&] { fm.GetFeatValInt(1, 1); }, Msg("feature is not an integer"));
  ExpectRefusal([&] { fm.SetFeatValStr(2, 1, "a"); }, Msg("feature 2 is undefined"));
  EXPECT_EQ(changes, 2);  // refusals fire nothing
  // Outside the table: neutral values, nothing stored.
  EXPECT_EQ(fm.GetFeatValInt(4, 1), 0);
  EXPECT_EQ(fm.GetFeatValDouble(1, 3), 0.0);
  EXPECT_EQ(fm.GetFeatValTriState(0, 1), tsUndefined);
  fm.SetFeatValStr(4, 1, "x");
  EXPECT_EQ(changes, 2);
  // For a number outside the table GetFeatProps creates a new object that the caller must free.
  // For a number inside, the matrix keeps ownership, and putting that pointer into a unique_ptr
  // would free it twice.
  std::unique_ptr<TFeatMatProps> spare(fm.GetFeatProps(4));  // a fresh object the caller owns
  EXPECT_EQ(spare->FeatName(), "undefined");
  EXPECT_NE(spare.get(), fm.GetFeatProps(3));
}

TEST_F(FeatureMatrixTest, IntegerFeature) {
  Make({fkInteger}, 2);
  // The cell keeps the text as typed, sign included, and the number is derived from it on reading:
  // "+12" stays "+12" but reads as 12.
  fm.SetFeatValStr(1, 1, "+12");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(fm.GetFeatValInt(1, 1), 12);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "+12");
  // The text is tested before it is stored, so after a refusal the cell still shows "+12".
  ExpectRefusal([&] { fm.SetFeatValStr(1, 1, "12a"); }, Msg("feature value \"12a\" is not a valid integer number"));
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "+12");
  // An empty text is accepted for a single cell of an integer feature and leaves it without a
  // value, whereas Fill refuses the same empty text.
  fm.SetFeatValStr(1, 1, "");
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "");
  ExpectRefusal([&] { fm.Fill(1, std::string()); }, Msg("feature value \"\" is not a valid integer number"));
  // The explicit int64_t selects the integer overload of Fill among those for text, double and
  // tri-state.
  EXPECT_TRUE(fm.Fill(1, int64_t{-7}));
  EXPECT_EQ(fm.GetFeatValInt(1, 2), -7);
  fm.SetFeatValint(1, 2, 4000000000LL);  // stored as text, but no 32-bit integer
  EXPECT_EQ(fm.GetFeatValStr(1, 2), "4000000000");
  // 4000000000 is above 2147483647, so the setter takes the 64-bit value and keeps its text, but
  // the 32-bit getter cannot convert it.
  EXPECT_THROW(fm.GetFeatValInt(1, 2), rtl::EConvertError);
  ExpectRefusal([&] { fm.SetFeatValDouble(1, 1, 1.5); }, Msg("feature is not a floating point or string type"));
  ExpectRefusal([&] { fm.SetFeatValTriState(1, 1, tsTrue); }, Msg("feature is not a tri-state or string type"));
  ExpectRefusal([&] { fm.Fill(1, 2.5); }, Msg("feature 1 is not floating point number"));
  ExpectRefusal([&] { fm.Fill(1, tsFalse); }, Msg("feature 1 is not a tri-state value"));
  // A feature number outside the table gives a false result, while a kind that does not match
  // raises. Callers have to handle both ways of failing.
  EXPECT_FALSE(fm.Fill(2, int64_t{1}));
}

TEST_F(FeatureMatrixTest, StringFeatureTakesTypedValuesButNotTypedFills) {
  Make({fkString}, 1);
  // The typed setters turn the value into text for a string feature, and the typed getters parse
  // that text again. Reading therefore works only while the text fits the requested type.
  fm.SetFeatValDouble(1, 1, 0.1);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "0.1");
  EXPECT_EQ(fm.GetFeatValDouble(1, 1), 0.1);
  fm.SetFeatValint(1, 1, -42);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "-42");
  fm.SetFeatValTriState(1, 1, tsTrue);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "true");
  EXPECT_EQ(fm.GetFeatValTriState(1, 1), tsTrue);
  EXPECT_EQ(changes, 3);
  // Once the cell holds free text, the tri-state and double getters raise, although the same calls
  // worked for the earlier contents.
  fm.SetFeatValStr(1, 1, "anything at all");
  ExpectRefusal([&] { fm.GetFeatValTriState(1, 1); }, Msg("feature is not a tri-state value"));
  ExpectRefusal([&] { fm.GetFeatValDouble(1, 1); }, Msg("feature is not a floating point number"));
  // Fill is stricter than the single-cell setters: on a string feature it takes text only, even
  // though SetFeatValint has just been accepted.
  ExpectRefusal([&] { fm.Fill(1, int64_t{1}); }, Msg("feature 1 is not an integer number"));
  ExpectRefusal([&] { fm.Fill(1, 1.0); }, Msg("feature 1 is not floating point number"));
  ExpectRefusal([&] { fm.Fill(1, tsTrue); }, Msg("feature 1 is not a tri-state value"));
  EXPECT_TRUE(fm.Fill(1, ""));
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "");
}

TEST_F(FeatureMatrixTest, DoubleFeature) {
  Make({fkDouble}, 2);
  fm.SetFeatValStr(1, 1, "12abc");  // passes the test, is no number
  EXPECT_THROW(fm.GetFeatValDouble(1, 1), rtl::EConvertError);
  ExpectRefusal([&] { fm.SetFeatValStr(1, 1, "1..2"); },
                Msg("feature value \"1..2\" is not a valid floating point number"));
  // The values cover large, small, negative and endlessly repeating fractions. The getter must
  // agree exactly with the stored text, but that text may hold fewer digits than the double, so
  // the original value is compared with a relative tolerance of 1e-14.
  for (const double v : {1e20, -2.5e-10, 123456.789012345, 1.0 / 3.0}) {
    fm.SetFeatValDouble(1, 2, v);
    EXPECT_EQ(fm.GetFeatValDouble(1, 2), std::stod(fm.GetFeatValStr(1, 2))) << v;
    EXPECT_NEAR(fm.GetFeatValDouble(1, 2), v, std::fabs(v) * 1e-14) << v;
  }
  fm.SetFeatValDouble(1, 2, 1e20);
  // The exponent is written without a plus sign or a decimal part.
  EXPECT_EQ(fm.GetFeatValStr(1, 2), "1E20");
  fm.SetFeatValint(1, 2, 3);
  EXPECT_EQ(fm.GetFeatValDouble(1, 2), 3.0);
  // The double is first turned into text and that text is then tested like typed input, which is
  // why the message quotes "NAN". Infinity is refused in the same way as "INF".
  ExpectRefusal([&] { fm.SetFeatValDouble(1, 2, std::numeric_limits<double>::quiet_NaN()); },
                Msg("feature value \"NAN\" is not a valid floating point number"));
  ExpectRefusal([&] { fm.Fill(1, std::numeric_limits<double>::infinity()); },
                Msg("feature value \"INF\" is not a valid floating point number"));
  // Neither refused call has touched the cell, which still holds the 3 set as an integer before.
  EXPECT_EQ(fm.GetFeatValStr(1, 2), "3");
  EXPECT_TRUE(fm.Fill(1, 0.25));
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "0.25");
  ExpectRefusal([&] { fm.Fill(1, ""); }, Msg("feature value \"\" is not a valid floating point number"));
}

TEST_F(FeatureMatrixTest, TriStateFeature) {
  Make({fkTriState}, 3);
  fm.SetFeatValStr(1, 1, "TRUE");
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "TRUE");  // stored as given
  // Case is ignored when the text is interpreted, though the stored text keeps its capitals.
  EXPECT_EQ(fm.GetFeatValTriState(1, 1), tsTrue);
  fm.SetFeatValTriState(1, 2, tsFalse);
  EXPECT_EQ(fm.GetFeatValStr(1, 2), "false");
  EXPECT_EQ(fm.GetFeatValTriState(1, 3), tsUndefined);  // the empty text
  ExpectRefusal([&] { fm.SetFeatValStr(1, 1, "maybe"); }, Msg("feature value \"maybe\" is not a valid tri-state value"));
  ExpectRefusal([&] { fm.SetFeatValint(1, 1, 1); }, Msg("feature is not of numeric or string type"));
  // The undefined state is represented by the empty text, so this fill empties the three cells.
  EXPECT_TRUE(fm.Fill(1, tsUndefined));
  EXPECT_EQ(fm.GetFeatValStr(1, 3), "");
  EXPECT_TRUE(fm.Fill(1, "False"));
  EXPECT_EQ(fm.GetFeatValTriState(1, 2), tsFalse);
  // Two single writes and two fills make four events: a fill counts once, however many objects it
  // covers.
  EXPECT_EQ(changes, 4);
}

TEST(FeatureMatrixTests, IntegerStrings) {
  // A sign is allowed only in front and needs a digit after it, so "+" and "1-2" fail. Leading
  // zeros pass, blanks do not.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {"7", true}, {"+", false}, {"-", false}, {"+12", true}, {"-0", true},
      {"12a", false}, {" 1", false}, {"1 ", false}, {"1-2", false}, {"0012", true},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(TFeatureMatrix::IsIntegerString(text), ok) << text;
}

TEST(FeatureMatrixTests, FloatStrings) {
  struct Case {
    const char* text;
    bool allowExp;
    int32_t mode;
    bool ok;
  };
  // Passing this test does not make a text convertible: ".", "1E" and "12abc" pass too. The mode
  // decides whether a comma may open a number, as ",5" fails in mode 1 but passes in 2 and 3. An
  // exponent of 4200 is accepted, 4201 is not, and one without a number before it, as in "e5", is
  // refused.
  const Case cases[] = {
      {"1.5e3", true, 1, true},    {" -2", true, 1, true},    {".", true, 1, true},
      {"1E", true, 1, true},       {"12abc", true, 1, true},  {"", true, 1, false},
      {"+", true, 1, false},       {"e5", true, 1, false},    {"1..2", true, 1, false},
      {"1.5E4201", true, 1, false}, {"1.5E4200", true, 1, true}, {"1E+", true, 1, true},
      {"1E+-2", true, 1, false},   {"1E.", true, 1, false},   {"1E 2", true, 1, false},
      {"1E2E", true, 1, true},     {"1E2.", true, 1, true},   {"- 1", true, 1, false},
      {"1,5", true, 1, true},      {"1,5", true, 2, true},    {"1.5", true, 2, true},
      {",5", true, 2, true},       {",5", true, 1, false},    {",5", true, 3, true},
      {".5", true, 0, true},       {"1e5", false, 1, true},   {"e5", false, 1, false},
      {"1.2.", true, 3, false},    {"1,2.", true, 3, false},  {"   ", true, 1, false},
  };
  // The message repeats all three inputs because some texts, such as "1,5" and ",5", occur with
  // several modes.
  for (const Case& c : cases)
    EXPECT_EQ(TFeatureMatrix::IsFloatString(c.text, c.allowExp, c.mode), c.ok)
        << "'" << c.text << "' " << c.allowExp << " " << c.mode;
}

TEST_F(FeatureMatrixTest, RenumberAndFindFeatures) {
  Make({fkInteger, fkDouble, fkString}, 1);
  // The bounds 0, 0 stand for all features. Starting at 10 in steps of 5, they get 10, 15 and 20.
  fm.RenumberFeatures(0, 0, 10, 5);
  for (int32_t f = 1; f <= 3; ++f) EXPECT_EQ(fm.GetFeatProps(f)->FeatNum(), 5 + 5 * f);
  // The bounds are given in reverse. Starting at 10, the third feature still receives 20, so they
  // are put in order first.
  fm.RenumberFeatures(3, 1, 10, 5);
  EXPECT_EQ(fm.GetFeatProps(3)->FeatNum(), 20);
  // Bounds beyond the table are cut to its first and last feature here, so all three are numbered
  // again from 1.
  fm.RenumberFeatures(-5, 99, 1, 1);
  for (int32_t f = 1; f <= 3; ++f) EXPECT_EQ(fm.GetFeatProps(f)->FeatNum(), f);
  fm.RenumberFeatures(2, 3, 2147483647, 1);  // wraps round in 32 bits
  EXPECT_EQ(fm.GetFeatProps(3)->FeatNum(), std::numeric_limits<int32_t>::min());
  // Renumbering changes properties, not values, and does not fire OnChange.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(fm.FindFeatNum(2147483647), 2);
  EXPECT_EQ(fm.FindFeatNum(99), -1);
  fm.GetFeatProps(2)->SetFeatName("Weight");
  fm.GetFeatProps(3)->SetFeatName("weight");
  // The search ignores case and goes upwards, so of "Weight" in 2 and "weight" in 3 the lower
  // number is returned.
  EXPECT_EQ(fm.FindFeatName("WEIGHT"), 2);
  EXPECT_EQ(fm.FindFeatName("undefined"), 1);
  EXPECT_EQ(fm.FindFeatName("height"), -1);
  // The upper bound 9 is cut to the last feature, and feature 1 below the range keeps its kind.
  fm.SetFeatType(2, 9, fkTriState);
  EXPECT_EQ(fm.GetFeatProps(1)->FeatKind(), fkInteger);
  EXPECT_EQ(fm.GetFeatProps(3)->FeatKind(), fkTriState);
  fm.SetFeatType(1, 1, static_cast<TFeatKind>(9));  // no kind: ignored
  EXPECT_EQ(fm.GetFeatProps(1)->FeatKind(), fkInteger);
}

TEST(FeatureMatrixTests, NameMasks) {
  // A fixed time is passed in, so the date mask gives the same text on every run.
  const double when = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 7, 9, 0);
  struct Case {
    std::string mask;
    int32_t number;
    int32_t result;
    std::string name;
  };
  const Case cases[] = {
      {"F<%D-3%>", 7, 0, "F007"},
      {"F<%D4%>", 7, 0, "F   7"},
      {"X<%I%>", 7, 0, "X2"},
      {"<%D1%>", 123, 0, "3"},
      {"<%H2%>", 255, 0, "FF"},
      {"<%h%>", 255, 0, "F"},
      {"<%d%>-<%i3%>", -5, 0, "-5-  2"},
      {"<%T yyyy-mm-dd hh:nn:ss%>", 0, 0, " 2024-03-05 14:07:09"},
      {"plain", 1, 0, "plain"},
      {"a<%X%>b<%D%>", 1, -1, "a###b<%D%>"},
      {"a<%D", 1, -1, "a<%D"},
      {"%>a<%D", 1, -1, "%>a<%D"},
      {"<%>", 1, -1, "###"},
      {"<%D-300%>", 1, 0, std::string(254, '0') + "1"},  // widths beyond 255 count as 255
  };
  for (const Case& c : cases) {
    // The old content shows that the output is overwritten even when the mask is refused.
    std::string name = "old";
    EXPECT_EQ(TFeatureMatrix::ExpandNameMask(c.mask, 2, c.number, name, when), c.result) << c.mask;
    EXPECT_EQ(name, c.name) << c.mask;
  }
}

TEST_F(FeatureMatrixTest, GenerateFeatNames) {
  Make({fkString, fkString, fkString}, 0);
  // A bad mask is reported as -2 and leaves the names alone, while -1 stands for a bad range.
  EXPECT_EQ(fm.GenerateFeatNames("V<%X%>", 0, 0, 1, 1), -2);
  for (int32_t f = 1; f <= 3; ++f) EXPECT_EQ(fm.GetFeatProps(f)->FeatName(), "undefined");
  EXPECT_EQ(fm.GenerateFeatNames("V<%D%>", 2, 3, 1, 1), 0);
  EXPECT_EQ(fm.GetFeatProps(1)->FeatName(), "undefined");
  EXPECT_EQ(fm.GetFeatProps(2)->FeatName(), "V1");
  EXPECT_EQ(fm.GetFeatProps(3)->FeatName(), "V2");
  // Numbering follows the ordered range, not the order of the arguments: features 1, 2 and 3 get
  // 10, 6 and 2, and the second part of the mask adds the feature index.
  EXPECT_EQ(fm.GenerateFeatNames("<%D%>/<%I%>", 3, 1, 10, -4), 0);  // bounds exchanged
  EXPECT_EQ(fm.GetFeatProps(1)->FeatName(), "10/1");
  EXPECT_EQ(fm.GetFeatProps(3)->FeatName(), "2/3");
  // Unlike RenumberFeatures, this method refuses bounds outside the table instead of cutting them.
  EXPECT_EQ(fm.GenerateFeatNames("x", 0, 4, 1, 1), -1);
  EXPECT_EQ(fm.GenerateFeatNames("x", 1, 0, 1, 1), -1);
  EXPECT_EQ(fm.GetFeatProps(1)->FeatName(), "10/1");
  EXPECT_EQ(changes, 0);
}

TEST_F(FeatureMatrixTest, SizeChangesAndTheirEvents) {
  fm.SetNFeats(2);
  fm.SetNObjs(2);
  fm.GetFeatProps(1)->SetFeatKind(fkString);
  fm.SetFeatValStr(1, 2, "keep");
  TFeatMatProps* first = fm.GetFeatProps(1);
  changes = 0;
  EXPECT_TRUE(fm.Resize(3, 4));
  // One Resize that changes both sizes fires three events, so a handler cannot take the number of
  // events for the number of calls.
  EXPECT_EQ(changes, 3);
  // Pointers to property objects of remaining features stay valid when the matrix grows.
  EXPECT_EQ(fm.GetFeatProps(1), first);  // kept, not replaced
  EXPECT_EQ(fm.GetFeatValStr(1, 2), "keep");
  EXPECT_EQ(fm.GetFeatValStr(1, 4), "");
  // A negative size is refused as a whole: the valid object count 2 is not applied either.
  // SetNObjs has no result and ignores a negative count silently.
  EXPECT_FALSE(fm.Resize(-1, 2));
  EXPECT_EQ(fm.NFeatures(), 3);
  fm.SetNObjs(-3);
  EXPECT_EQ(fm.NObjects(), 4);
  changes = 0;
  fm.Clear();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(fm.NFeatures(), 0);
  EXPECT_EQ(fm.NObjects(), 0);
}

TEST_F(FeatureMatrixTest, ObjectsAndDefaults) {
  Make({fkInteger, fkDouble, fkString, fkTriState}, 3);
  const char* texts[] = {"s1", "s2", "s3"};
  for (int32_t o = 1; o <= 3; ++o) fm.SetFeatValStr(3, o, texts[o - 1]);
  changes = 0;
  // Clearing writes the default of each kind, "0" for integer and double and the empty text for
  // string and tri-state. It fires once for the object, not once per cell.
  fm.ClearObject(2);
  EXPECT_EQ(changes, 1);
  const char* defaults[] = {"0", "0", "", ""};
  for (int32_t f = 1; f <= 4; ++f) EXPECT_EQ(fm.GetFeatValStr(f, 2), defaults[f - 1]);
  EXPECT_EQ(fm.GetFeatValStr(3, 1), "s1");
  changes = 0;
  // The objects from this position on move up by one and the new one gets the defaults. The string
  // feature goes from s1, "", s3 to "", s1, "", s3.
  fm.InsertObject(1);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(fm.NObjects(), 4);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "0");
  EXPECT_EQ(fm.GetFeatValStr(3, 1), "");
  EXPECT_EQ(fm.GetFeatValStr(3, 2), "s1");
  EXPECT_EQ(fm.GetFeatValStr(3, 4), "s3");
  fm.InsertObject(5);  // appending is not accepted
  EXPECT_EQ(fm.NObjects(), 4);
  changes = 0;
  // This takes out the object holding "s1", so the string feature is left with "", "", s3.
  fm.RemoveObject(2);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(fm.NObjects(), 3);
  EXPECT_EQ(fm.GetFeatValStr(3, 3), "s3");
  fm.CopyObject(3, 1);
  EXPECT_EQ(fm.GetFeatValStr(3, 1), "s3");
  // With three objects the target 4 lies outside, and the call must pass without raising.
  fm.CopyObject(3, 4);
  fm.ClearFeature(3);
  EXPECT_EQ(fm.GetFeatValStr(3, 3), "");
  fm.ClearFeature(2);
  EXPECT_EQ(fm.GetFeatValStr(2, 3), "0");
  changes = 0;
  fm.ResetToDefault();
  EXPECT_EQ(changes, 3);  // once per object
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "0");
}

TEST_F(FeatureMatrixTest, InsertAndRemoveFeatures) {
  Make({fkInteger, fkString}, 2);
  fm.GetFeatProps(1)->SetFeatName("one");
  fm.GetFeatProps(2)->SetFeatName("two");
  fm.SetFeatValStr(1, 1, "1");
  fm.SetFeatValStr(2, 2, "b");
  TFeatMatProps* firstProps = fm.GetFeatProps(1);
  changes = 0;
  fm.InsertFeature(1);
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(fm.NFeatures(), 3);
  // Inserting shifts the contents, not the objects: the pointer taken for "one" now describes the
  // new empty feature. A kept pointer follows the position and not the feature.
  EXPECT_EQ(fm.GetFeatProps(1), firstProps);  // the object stays, its fields are reset
  EXPECT_EQ(fm.GetFeatProps(1)->FeatName(), "undefined");
  EXPECT_EQ(fm.GetFeatProps(1)->FeatKind(), fkUndefined);
  EXPECT_EQ(fm.GetFeatProps(2)->FeatName(), "one");
  EXPECT_EQ(fm.GetFeatProps(3)->FeatName(), "two");
  EXPECT_EQ(fm.GetFeatValStr(2, 1), "1");
  EXPECT_EQ(fm.GetFeatValStr(3, 2), "b");
  // One past the last feature is accepted here, in contrast to InsertObject. Position 6 with four
  // features would leave a gap and is ignored.
  fm.InsertFeature(4);  // appends
  EXPECT_EQ(fm.NFeatures(), 4);
  EXPECT_EQ(fm.GetFeatProps(4)->FeatName(), "undefined");
  fm.InsertFeature(6);
  EXPECT_EQ(fm.NFeatures(), 4);
  // The feature named "one" goes, and its values go with it, so "two" moves to position 2 together
  // with its "b".
  fm.RemoveFeature(2);
  ASSERT_EQ(fm.NFeatures(), 3);
  EXPECT_EQ(fm.GetFeatProps(2)->FeatName(), "two");
  EXPECT_EQ(fm.GetFeatValStr(2, 2), "b");
  fm.RemoveFeature(0);
  EXPECT_EQ(fm.NFeatures(), 3);
}

TEST_F(FeatureMatrixTest, SetFeatPropsTakesOwnership) {
  Make({fkInteger, fkInteger}, 1);
  // Passing the matrix as owner does not register the object with it, as the count of 0 shows.
  // Only SetFeatProps hands it over, and from then on the test must not free it.
  auto* mine = new TFeatMatProps(&fm);  // the owner is ignored
  EXPECT_EQ(fm.ComponentCount(), 0);
  mine->SetFeatKind(fkString);
  changes = 0;
  fm.SetFeatProps(1, mine);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(fm.GetFeatProps(1), mine);
  fm.SetFeatValStr(1, 1, "text");  // the new kind applies
  // If two features shared one object, the matrix would own it twice and a change to one feature
  // would show in the other.
  fm.SetFeatProps(2, mine);        // already held by feature 1: refused
  EXPECT_NE(fm.GetFeatProps(2), mine);
  // A null pointer is ignored, so GetFeatProps still finds an object for each feature in range.
  fm.SetFeatProps(2, nullptr);
  EXPECT_NE(fm.GetFeatProps(2), nullptr);
  auto outside = std::make_unique<TFeatMatProps>(nullptr);
  fm.SetFeatProps(3, outside.get());  // outside: the caller keeps it
  // The two events are the accepted SetFeatProps and the value write. The duplicate, the null
  // pointer and the number outside fire nothing.
  EXPECT_EQ(changes, 2);
}

TEST_F(FeatureMatrixTest, AssignTakesEverythingAndTheHandlerLast) {
  Make({fkString, fkInteger}, 2);
  fm.GetFeatProps(2)->SetFeatName("n");
  fm.SetFeatValStr(1, 2, "v");
  std::vector<rtl::TObject*> senders;
  fm.OnChange = [&](rtl::TObject* sender) { senders.push_back(sender); };
  TFeatureMatrix other(nullptr);
  int otherChanges = 0;
  other.OnChange = [&](rtl::TObject*) { ++otherChanges; };
  other.Assign(&fm);
  EXPECT_EQ(otherChanges, 1);  // SetNFeats, with the handler held so far
  EXPECT_EQ(other.NFeatures(), 2);
  EXPECT_EQ(other.NObjects(), 2);
  EXPECT_EQ(other.GetFeatProps(2)->FeatName(), "n");
  EXPECT_EQ(other.GetFeatProps(2)->FeatKind(), fkInteger);
  // The properties are copied into objects of the target's own, so neither matrix can free or
  // change those of the other.
  EXPECT_NE(other.GetFeatProps(2), fm.GetFeatProps(2));
  EXPECT_EQ(other.GetFeatValStr(1, 2), "v");
  other.SetFeatValStr(1, 1, "w");  // now fires the handler taken over
  EXPECT_EQ(otherChanges, 1);
  // The taken-over handler is called with the matrix that changed, not the one it came from. The
  // single entry also shows that Assign itself did not fire the new handler.
  EXPECT_EQ(senders, (std::vector<rtl::TObject*>{&other}));
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "");
  TByteMatrix bm(nullptr);
  // Assignment between unrelated classes raises in both directions instead of copying what happens
  // to match.
  EXPECT_THROW(other.Assign(&bm), rtl::EConvertError);
  EXPECT_THROW(bm.Assign(&other), rtl::EConvertError);
  TFeatMatProps props(nullptr);
  EXPECT_THROW(bm.Assign(&props), rtl::EConvertError);
  props.Assign(other.GetFeatProps(2));
  EXPECT_EQ(props.FeatName(), "n");
  EXPECT_EQ(props.FeatKind(), fkInteger);
  // The handler refers to the local vector, but fm belongs to the fixture, outlives it and fires
  // OnChange in its destructor. The handlers must be gone before the locals are.
  other.OnChange = nullptr;
  fm.OnChange = nullptr;
}

// ---------------------------------------------------------------- the text file

namespace {

class FeatureMatrixFileTest : public orvo_test::TempDirTest {
 protected:
  TFeatureMatrix fm{nullptr};
};

// Each section opens with a # line. After #featdef come the feature count and the format version,
// then six property lines per feature. After #featvals come the feature and object counts, then
// one line per non-empty cell with feature, object and text. Empty property values keep their
// trailing blank.
const char* const kSample =
    "#featdef 2 1\r\n"
    "1 fplFeatNum 10\r\n"
    "1 fplFeatName a\r\n"
    "1 fplFeatKind fkInteger\r\n"
    "1 fplComment c1\r\n"
    "1 fplPresets \r\n"
    "1 fplSorted TRUE\r\n"
    "2 fplFeatNum 0\r\n"
    "2 fplFeatName \r\n"
    "2 fplFeatKind fkString\r\n"
    "2 fplComment \r\n"
    "2 fplPresets \r\n"
    "2 fplSorted FALSE\r\n"
    "#featvals 2 3\r\n"
    "1 2 5\r\n"
    "2 2 x y\r\n"
    "#featend\r\n";

}  // namespace

TEST_F(FeatureMatrixFileTest, SaveWritesTheFormat) {
  ASSERT_TRUE(fm.Resize(2, 3));
  TFeatMatProps* p1 = fm.GetFeatProps(1);
  p1->SetFeatNum(10);
  p1->SetFeatName("a");
  p1->SetFeatKind(fkInteger);
  p1->SetComment("c1");
  p1->SetSorted(true);
  p1->SetGUIElem(5);  // not written
  TFeatMatProps* p2 = fm.GetFeatProps(2);
  p2->SetFeatName("");
  p2->SetFeatKind(fkString);
  fm.SetFeatValStr(1, 2, "5");
  fm.SetFeatValStr(2, 2, "x y");
  fm.Save(Path("f.txt"));
  // The comparison is byte for byte, so the order of the lines, the CR LF ends and the trailing
  // blanks are part of the format.
  EXPECT_EQ(ReadBytes(Path("f.txt")), kSample);
}

TEST_F(FeatureMatrixFileTest, LoadReadsItBackWithTheDocumentedLosses) {
  WriteBytes(Path("f.txt"), kSample);
  int changes = 0;
  fm.OnChange = [&](rtl::TObject*) { ++changes; };
  EXPECT_EQ(fm.Load(Path("f.txt")), 0);
  EXPECT_EQ(changes, 2);  // Clear, then once at the end
  ASSERT_EQ(fm.NFeatures(), 2);
  ASSERT_EQ(fm.NObjects(), 3);
  const TFeatMatProps* p1 = fm.GetFeatProps(1);
  EXPECT_EQ(p1->FeatNum(), 10);
  EXPECT_EQ(p1->FeatName(), "a");
  EXPECT_EQ(p1->FeatKind(), fkInteger);
  EXPECT_EQ(p1->Comment(), "c1");
  EXPECT_EQ(p1->Presets(), "");
  EXPECT_TRUE(p1->Sorted());
  EXPECT_EQ(fm.GetFeatProps(2)->FeatName(), "undefined");  // the empty name
  EXPECT_EQ(fm.GetFeatProps(2)->FeatKind(), fkString);
  EXPECT_EQ(fm.GetFeatValInt(1, 2), 5);
  EXPECT_EQ(fm.GetFeatValStr(2, 2), "x y");
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "");
  EXPECT_EQ(fm.GetFeatValStr(2, 3), "");
  // Saving the loaded matrix gives the same file but for the name.
  fm.Save(Path("g.txt"));
  std::string expected = kSample;
  // The 16 characters replaced are the 14 of "2 fplFeatName " and the line end, so the new text
  // brings its own line end.
  expected.replace(expected.find("2 fplFeatName "), 16, "2 fplFeatName undefined\r\n");
  EXPECT_EQ(ReadBytes(Path("g.txt")), expected);
  // The handler counts in a local variable that is gone before the fixture destroys fm.
  fm.OnChange = nullptr;
}

TEST_F(FeatureMatrixFileTest, LoadResults) {
  struct Case {
    const char* name;
    const char* content;
    int32_t result;
    int32_t features, objects;
  };
  // The result is -2 when no section is found and -3 for malformed or unacceptable counts and
  // values. A second number of 2 after #featdef gives 0 but reads nothing. After an error the
  // sizes reached so far remain, as "badnum" keeps its one feature, while the huge counts are
  // refused before the matrix grows.
  const Case cases[] = {
      {"nosection", "hello\r\n#\r\n# featdef 1 1\r\n", -2, 0, 0},
      {"version2", "#featdef 1 2\r\n1 fplFeatName x\r\n", 0, 0, 0},
      {"badnum", "#featdef 1 1\r\n1 fplFeatNum x\r\n", -3, 1, 0},
      {"badindex", "#featdef 1 1\r\nz fplFeatNum 1\r\n", -3, 1, 0},
      {"badcounts", "#featvals 2\r\n", -3, 0, 0},
      {"lfonly", "#FEATDEF 1 1\n1 FPLFEATNAME b c\n1 fplFeatKind FKDOUBLE\n\n1 fplGUIElem 3\n1 fplSorted True\n"
                 "1 unknown 1\n1 fplFeatNum 4\n#featvals 1 2\n1 1  2.5 \n", 0, 1, 2},
      {"truncated", "#featdef 3 1\r\n2 fplFeatName t\r\n", 0, 3, 0},
      {"hugecount", "#featdef 2000000000 1\r\n1 fplFeatName t\r\n", -3, 0, 0},
      {"hugevals", "#featvals 2000000000 1\r\n", -3, 0, 0},
      {"negvals", "#featvals 1 -1\r\n", -3, 0, 0},
  };
  for (const Case& c : cases) {
    // One matrix serves all cases, so the expected sizes also show that each load starts from an
    // empty one.
    WriteBytes(Path(c.name), c.content);
    EXPECT_EQ(fm.Load(Path(c.name)), c.result) << c.name;
    EXPECT_EQ(fm.NFeatures(), c.features) << c.name;
    EXPECT_EQ(fm.NObjects(), c.objects) << c.name;
  }
  // The LF-only file, read with any line end.
  ASSERT_EQ(fm.Load(Path("lfonly")), 0);
  const TFeatMatProps* p = fm.GetFeatProps(1);
  EXPECT_EQ(p->FeatName(), "b c");
  EXPECT_EQ(p->FeatKind(), fkDouble);
  EXPECT_TRUE(p->Sorted());
  // The file gives this property the value 3, but the reader passes over it just as Save leaves it
  // out.
  EXPECT_EQ(p->GUIElem(), 0);
  EXPECT_EQ(p->FeatNum(), 4);
  EXPECT_EQ(fm.GetFeatValDouble(1, 1), 2.5);
  // The header promises three features and only the second is described. The load succeeds, and
  // the others keep their defaults.
  ASSERT_EQ(fm.Load(Path("truncated")), 0);
  EXPECT_EQ(fm.GetFeatProps(2)->FeatName(), "t");
  EXPECT_EQ(fm.Load(Path("missing")), -1);
  EXPECT_EQ(fm.Load(Dir()), -1);  // a directory is no file
}

TEST_F(FeatureMatrixFileTest, ReaderKeepsTheCountsConsistent) {
  // More features in the value section than defined, values outside the
  // counts, and an unknown kind name.
  WriteBytes(Path("f.txt"),
             "#featdef 1 1\r\n1 fplFeatName a\r\n1 fplFeatKind fkNothing\r\n9 fplFeatName z\r\n"
             "1 fplComment\r\n1 fplPresets p\r\n1 fplSorted no\r\n"
             "#featvals 3 2\r\n1 1 a\r\n3 2 c\r\n4 1 x\r\n1 3 y\r\n0 0 q\r\n\r\n2 2 after\r\n");
  // The value section asks for three features where one is defined, so two with default properties
  // are added. Entries for feature 4, object 3 and index 0 are dropped without failing the load.
  ASSERT_EQ(fm.Load(Path("f.txt")), 0);
  ASSERT_EQ(fm.NFeatures(), 3);
  ASSERT_EQ(fm.NObjects(), 2);
  EXPECT_EQ(fm.GetFeatProps(1)->FeatName(), "a");
  EXPECT_EQ(fm.GetFeatProps(1)->FeatKind(), fkUndefined);
  EXPECT_EQ(fm.GetFeatProps(3)->FeatName(), "undefined");
  // The kind name in the file is not known and the added features have none, so a kind must be set
  // before the texts can be read.
  fm.SetFeatType(0, 0, fkString);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "a");
  EXPECT_EQ(fm.GetFeatValStr(3, 2), "c");
  EXPECT_EQ(fm.GetFeatValStr(2, 2), "");  // the value section ended at the empty line
  // Fewer features in the value section: the extra property objects go.
  std::string defs = "#featdef 2 1\r\n2 fplFeatName b\r\n";
  // With the name line these 11 make 12 property lines, six for each of the two declared features.
  for (int k = 1; k < 12; ++k) defs += "1 fplComment c\r\n";
  WriteBytes(Path("g.txt"), defs + "#featvals 1 1\r\n1 1 v\r\n");
  ASSERT_EQ(fm.Load(Path("g.txt")), 0);
  // The later section decides the final count: feature 2 is removed although it was defined, and
  // its name can no longer be found.
  EXPECT_EQ(fm.NFeatures(), 1);
  fm.SetFeatType(1, 1, fkString);
  EXPECT_EQ(fm.GetFeatValStr(1, 1), "v");
  EXPECT_EQ(fm.FindFeatName("b"), -1);
}

TEST_F(FeatureMatrixFileTest, SaveToAnUnwritablePlaceRaises) {
  // Save reports a failure by raising, whereas Load returns a code. It does not create missing
  // directories.
  EXPECT_THROW(fm.Save(Path("no/such/dir/f.txt")), rtl::EInOutError);
}
