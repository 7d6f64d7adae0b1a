/*
 * Pins down the shared definitions of the library: delimiter and name tables, small records, the
 * bounded name string, event signatures, error messages and the progress counter. The table checks
 * compare literal expectations with lookups. The progress tests work on global variables:
 * ReportProgress adds one to ProcStat, calls MathFeedBackProc if one is set, and returns whether
 * AbortMathProc is set. The callbacks log into a list shared by these tests, and the fixture
 * empties it before a test and resets the hook and the abort flag afterwards.
 */
#include "base/Orvo_orvobase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Orvo_startup_internal.h"

namespace {

using namespace orvo;

// ---- CSV delimiters ----

TEST(ResolveCSVDelimiter, MapsEachDelimiterCharacter) {
  struct Case {
    char delim;
    TCSVDelimiters expected;
  };
  const Case cases[] = {
      {' ', csvBlank},    {';', csvSemicolon}, {',', csvComma},  {':', csvColon},
      {'\t', csvTab},     {'x', csvUnknown},   {'\0', csvUnknown}, {'\n', csvUnknown},
      {'.', csvUnknown},  {'\xA0', csvUnknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveCSVDelimiter(c.delim), c.expected) << "delimiter code " << int(c.delim);
}

TEST(ResolveCSVDelimiter, InvertsTheDelimiterTable) {
  EXPECT_EQ(CSVDELIMITERS[csvUnknown], '\0');
  EXPECT_EQ(CSVDELIMITERS[csvTab], '\x09');
  // Going from number to character and back must give the same number, so the table and the
  // enumeration have to be reordered together.
  for (int d = csvBlank; d <= csvTab; ++d)
    EXPECT_EQ(ResolveCSVDelimiter(CSVDELIMITERS[d]), d);
}

// ---- enumerations and name tables ----

TEST(Enumerations, AreOneByteAndNumberedInOrder) {
  // Adding or removing an enumerator ahead of one of those below shifts its number, and with it
  // the index into the name tables.
  EXPECT_EQ(sizeof(TMouseActMode), 1u);
  EXPECT_EQ(sizeof(TDistMode), 1u);
  EXPECT_EQ(sizeof(TCSVDelimiters), 1u);
  EXPECT_EQ(int(maZoomPanColors), 18);
  EXPECT_EQ(int(sctUndefined), 8);
  EXPECT_EQ(int(Bool), 5);
  EXPECT_EQ(int(dmUserDef), 5);
  EXPECT_EQ(int(fsEngraved), 5);
  EXPECT_EQ(int(dsBoth), 3);
  EXPECT_EQ(int(tsUndefined), 2);
}

TEST(NameTables, SpotChecks) {
  struct Case {
    std::string_view actual;
    std::string_view expected;
  };
  const Case cases[] = {
      {xmlVarKind[Bool], "bool"},
      {xmlVarKind[rnum], "rnum"},
      {xmlVarKind[strg], "strg"},
      {xmlVerticalAlignment[vaBottom], "vaBottom"},
      {xmlAlignment[rtl::taRightJustify], "taRightJustify"},
      {xmlAlignment[rtl::taCenter], "taCenter"},
      {xmlFigType[ftDateTime], "ftDateTime"},
      {xmlDateForTime[dtOnePerChart], "dtOnePerChart"},
      {xmlFrameStyle[fsEmbossed], "fsEmbossed"},
      {xmlTimeFormat[tfHHhMM], "tfHHhMM"},
      {xmlDirection[dirRightward], "dirRightward"},
      {xmlLanguage[lgSpanish], "lgSpanish"},
      {xmlMouseActMode[maNone], "maNone"},
      {xmlMouseActMode[maZoomWindPos], "maZoomWindPos"},
      {xmlMouseActMode[maDrawMTrace], "maDrawMTrace"},
      {xmlMouseActMode[maZoomPanColors], "maZoomPanColors"},
      {xmlCrossHMode[chCrossBox], "chCrossBox"},
      {xmlTxtLblMode[tlsimple], "tlsimple"},
      {xmlTxtLblAttachMode[tlamYOnly], "tlamYOnly"},
      {xmlFontStyle[rtl::fsStrikeOut], "fsStrikeOut"},
      {xmlFontStyle[rtl::fsBold], "fsBold"},
      {CSVDELIMITERIDS[csvUnknown], "undefined"},
      {CSVDELIMITERIDS[csvTab], "tab"},
      {IDS_RESCALEMODE[sctConstSquaredSum], "sctConstSquaredSum"},
      {IDS_RESCALEMODE[sctUndefined], "sctUndefined"},
      {IDS_APPLYCOLROW[apRows], "apRows"},
      {DistModeId[dmJaccard], "Jaccard coefficient"},
      {DistModeId[dmEuclidSqr], "squared Euclidean"},
      {DistModeId[dmUserDef], "user defined"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// ---- records and names ----

TEST(Records, FieldOrder) {
  // The values are given by position, so exchanging two fields of the same type would still
  // compile but fail here.
  const TPointDouble p{1.5, -2.0};
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -2.0);
  const TRectDouble r{1, 2, 3, 4};
  EXPECT_EQ(r.x1, 1);
  EXPECT_EQ(r.y1, 2);
  EXPECT_EQ(r.x2, 3);
  EXPECT_EQ(r.y2, 4);
  const TPIntArray pts{{3, -4}};
  EXPECT_EQ(pts[0].x, 3);
  EXPECT_EQ(pts[0].y, -4);
}

TEST(TNameStr, CutsLongTextsTo50Characters) {
  const std::string long60 = std::string(50, 'a') + "bcdefghijk";
  TNameStr n = long60;
  EXPECT_EQ(n.size(), 50u);
  EXPECT_EQ(n, std::string(50, 'a'));

  n = "short";
  EXPECT_EQ(n, "short");
  // Starting at offset 5 leaves 45 times "a" plus ten letters. The cut to 50 keeps "bcdef" and
  // drops "ghijk".
  n = std::string_view(long60).substr(5);  // 55 characters
  EXPECT_EQ(n.str(), long60.substr(5, 50));

  // The boundary case: a text of exactly the maximum length must not lose a character.
  const std::string exactly50(50, 'z');
  EXPECT_EQ(TNameStr(exactly50).str(), exactly50);
  EXPECT_TRUE(TNameStr().empty());
  EXPECT_EQ(TNameStr("A"), TNameStr(std::string("A")));
  // A variable rather than a temporary, so that the characters the view refers to outlive the
  // comparison.
  const TNameStr named("view");
  const std::string_view view = named;
  EXPECT_EQ(view, "view");
}

// ---- events with in-out parameters ----

TEST(Events, InOutParametersReachTheCaller) {
  TOnCheckAbortEvent onCheckAbort = [](rtl::TObject*, bool& Abort) { Abort = true; };
  bool abort = false;
  onCheckAbort(nullptr, abort);
  EXPECT_TRUE(abort);

  // The text is input as well as output: the handler appends to the "cell" it is given, and the
  // caller reads the result from its own variable.
  TExportTextEvent onExportText = [](rtl::TObject*, int32_t mode, int32_t index,
                                     std::string& OutText) {
    OutText += "/" + std::to_string(mode) + "/" + std::to_string(index);
  };
  std::string text = "cell";
  onExportText(nullptr, 2, 7, text);
  EXPECT_EQ(text, "cell/2/7");

  // An event without a handler tests false, so code can check it before calling.
  TSortExchgEvent unassigned;
  EXPECT_FALSE(unassigned);
}

// ---- messages ----

TEST(Messages, ComponentAndRoutineForms) {
  rtl::TComponent comp(nullptr);
  comp.SetName("Vector1");
  EXPECT_EQ(ComponentMessage(comp, "not enough memory on heap"),
            "Component \"Vector1\": not enough memory on heap");
  EXPECT_EQ(RoutineMessage("MovingAverageSmooth", "length of smoothing window must be odd"),
            "MovingAverageSmooth: length of smoothing window must be odd");
  try {
    RaiseRoutineError("Routine", "bad");
    // Reached only if nothing was thrown; without it the test would pass silently.
    FAIL() << "no exception";
  } catch (const EOrvoError& e) {
    EXPECT_EQ(e.Message, "Routine: bad");
    EXPECT_STREQ(e.what(), "Routine: bad");
  }
  // The template argument picks the exception type. Throwing the base class instead would fail the
  // check below, since EDerived does not match it.
  class EDerived : public EOrvoError {
    using EOrvoError::EOrvoError;
  };
  EXPECT_THROW(RaiseComponentError<EDerived>(comp, "x"), EDerived);
}

// ---- progress hooks ----

std::vector<double> seen;
void Record(double procStat) { seen.push_back(procStat); }
void RecordAndAbortAtThree(double procStat) {
  seen.push_back(procStat);
  // Raised from inside the callback, so ReportProgress has to read the flag after the call for the
  // same step to report the abort.
  if (procStat >= 3.0) AbortMathProc = true;
}

class ProgressHooks : public ::testing::Test {
 protected:
  void SetUp() override { seen.clear(); }
  // Both are global, and a leftover hook or abort flag would reach the next test in the same
  // process. ProcStat is not reset here, so tests that count set their own start value.
  void TearDown() override {
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
  }
};

TEST_F(ProgressHooks, StartUpLeavesZeroAndResetsIt) {
  // Each test runs in a fresh process, so this is the value start-up left.
  EXPECT_EQ(ProcStat, 0.0);
  EXPECT_EQ(LastProcStat, 0.0);
  EXPECT_FALSE(AbortMathProc);
  EXPECT_EQ(MathFeedBackProc, nullptr);
  ProcStat = 42.0;
  detail::OrvobaseStartup();
  EXPECT_EQ(ProcStat, 0.0);
}

TEST_F(ProgressHooks, AddsExactlyOnePerStepWithAndWithoutCallback) {
  ProcStat = 10.0;
  for (int k = 0; k < 7; ++k) EXPECT_FALSE(ReportProgress());
  EXPECT_EQ(ProcStat, 17.0);
  EXPECT_TRUE(seen.empty());

  MathFeedBackProc = Record;
  for (int k = 0; k < 5; ++k) ReportProgress();
  EXPECT_EQ(ProcStat, 22.0);
  // The callback sees the counter after the addition: from 17 the first value reported is 18.
  EXPECT_EQ(seen, (std::vector<double>{18, 19, 20, 21, 22}));
  EXPECT_EQ(LastProcStat, 0.0);
}

TEST_F(ProgressHooks, CallbackMaySetTheAbortFlag) {
  ProcStat = 0.0;
  MathFeedBackProc = RecordAndAbortAtThree;
  // The first two calls return false and are counted. The third logs 3, sets the flag and returns
  // true, so the loop ends with steps at 2 and ProcStat at 3.
  int steps = 0;
  while (!ReportProgress()) ++steps;
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(ProcStat, 3.0);
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
}

}  // namespace
