/*
 * Runs a save dialog component through its whole flow with scripted answers and no real dialog. A
 * file name comes either from the standard dialog, answered by a hook, or from the OnFileSelect
 * handler; the other event handlers then decide whether the flow accepts the name, asks again,
 * cancels or raises. Both routes share one list of answers and one call counter, so a script must
 * be loaded before Execute, and the counter set back to 0 before the same script is run again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Orvo_filesys.h"
#include "platform/rtl_dialogs.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;
using rtl::mrAbort;
using rtl::mrCancel;
using rtl::mrNo;
using rtl::mrOK;
using rtl::mrYes;

// Only EOrvoFileSysError is turned into text; an exception of another type passes through and
// fails the test. An action that raises nothing gives a text that equals none of the expected
// messages, so a missing exception shows up as a plain mismatch.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EOrvoFileSysError& e) {
    return e.Message;
  }
  return "(nothing raised)";
}

// A save dialog named "dlg", and a standard-dialog hook that is removed again
// after each test.
class SaveDialog : public orvo_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The component name is part of the error messages compared below, as in Component "dlg": ...
    dlg.SetName("dlg");
  }
  void TearDown() override {
    // The hook is set outside the fixture and its lambdas capture the fixture or a test's locals,
    // so it must not outlive them.
    rtl::SetSaveDialogHook({});
    TempDirTest::TearDown();
  }
  // Standard-dialog answers: each call takes the next file name; "" cancels.
  void AnswerWith(std::vector<std::string> names) {
    answers = std::move(names);
    calls = 0;
    rtl::SetSaveDialogHook([this](rtl::TSaveDialog& d, uint32_t&) {
      // The settings are copied before SetFileName below replaces the name. Entries add up over
      // several runs, because seen is not cleared here.
      seen.push_back({d.Filter(), d.Title(), d.InitialDir(), d.FileName(), d.FilterIndex()});
      // Running out of answers counts as cancelling, so a flow that asks more often than planned
      // ends instead of looping.
      if (calls >= answers.size() || answers[calls].empty()) {
        ++calls;
        return false;
      }
      d.SetFileName(answers[calls++]);
      return true;
    });
  }
  // OnFileSelect answers in the same way.
  void SelectWith(std::vector<std::string> names) {
    // This switch stays on the dialog: a later AnswerWith would not bring the standard dialog
    // back.
    dlg.SetUseStandardDialog(false);
    answers = std::move(names);
    calls = 0;
    proposed.clear();
    dlg.OnFileSelect = [this](rtl::TObject* sender, const std::string& params, rtl::TModalResult& reply,
                              std::string& name) {
      EXPECT_EQ(sender, &dlg);
      EXPECT_EQ(reply, mrCancel);  // preset
      seenParams = params;
      // Recorded before the answer overwrites it, so proposed shows the name each choice started
      // from.
      proposed.push_back(name);
      // With an empty or used-up answer the reply is left at its preset mrCancel, which is how
      // this route cancels.
      if (calls < answers.size() && !answers[calls].empty()) {
        name = answers[calls];
        reply = mrOK;
      }
      // Cancelled calls count too, so calls is the number of times the handler ran.
      ++calls;
    };
  }

  struct Seen {
    std::string filter, title, initialDir, fileName;
    int32_t filterIndex;
  };
  TUnivSaveDialog dlg{nullptr};
  std::vector<std::string> answers;
  size_t calls = 0;
  std::vector<Seen> seen;
  std::vector<std::string> proposed;
  std::string seenParams;
};

TEST_F(SaveDialog, Defaults) {
  TUnivSaveDialog d(nullptr);
  EXPECT_EQ(d.Parameters(), "");
  EXPECT_EQ(d.FileName(), "");
  EXPECT_EQ(d.FilterIndex(), 1);
  EXPECT_EQ(d.ForbiddenDir(), "");
  EXPECT_TRUE(d.UseStandardDialog());
  EXPECT_FALSE(d.OnFileSelect || d.OnFileCheck || d.OnOverwrite || d.OnForbiddenDir);
}

TEST_F(SaveDialog, ParametersAreReadByKey) {
  dlg.SetParameters("width=640 Height=480 scale=2,5 caption=\"Save the table\" empty=\"\"");
  EXPECT_EQ(dlg.ExtractParamAsInt("width"), 640);
  EXPECT_EQ(dlg.ExtractParamAsInt("HEIGHT"), 480);
  EXPECT_DOUBLE_EQ(dlg.ExtractParamAsDouble("scale"), 2.5);
  EXPECT_EQ(dlg.ExtractParamAsString("caption"), "Save the table");
  EXPECT_EQ(dlg.ExtractParamAsString("depth"), "");
  // The numeric readers raise both for a missing key and for one with an empty value, while the
  // string reader above returns an empty string for a missing key.
  EXPECT_EQ(MessageOf([&] { dlg.ExtractParamAsInt("depth"); }),
            "Component \"dlg\": depth is not specified in property Parameters");
  EXPECT_EQ(MessageOf([&] { dlg.ExtractParamAsDouble("empty"); }),
            "Component \"dlg\": empty is not specified in property Parameters");
}

TEST_F(SaveDialog, ForbiddenDirectoryPrefix) {
  EXPECT_FALSE(dlg.IsForbiddenDir("/any/where/"));  // nothing forbidden
  dlg.SetForbiddenDir("C:\\Windows");
  EXPECT_TRUE(dlg.IsForbiddenDir("c:\\windows\\system\\"));
  EXPECT_TRUE(dlg.IsForbiddenDir("C:\\WINDOWS"));
  // The test path must begin with the whole forbidden path; being a beginning of it, as C:\Win is
  // of C:\Windows, is not enough.
  EXPECT_FALSE(dlg.IsForbiddenDir("C:\\Win"));
  EXPECT_FALSE(dlg.IsForbiddenDir("D:\\Windows\\"));
  EXPECT_FALSE(dlg.IsForbiddenDir(""));
}

TEST_F(SaveDialog, StandardDialogGetsTheSettingsAndForcesTheExtension) {
  dlg.SetParameters("filter=\"Text|*.txt\" caption=Export initialdir=/data ext=txt");
  dlg.SetFileName("proposal.dat");
  dlg.SetFilterIndex(2);
  // The chosen result.dat becomes result.txt through ext=txt, while the proposal handed to the
  // dialog keeps its .dat.
  AnswerWith({"C:\\out\\result.dat"});
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FileName(), "C:\\out\\result.txt");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].filter, "Text|*.txt");
  EXPECT_EQ(seen[0].title, "Export");
  EXPECT_EQ(seen[0].initialDir, "/data");
  EXPECT_EQ(seen[0].fileName, "proposal.dat");
  EXPECT_EQ(seen[0].filterIndex, 2);
}

TEST_F(SaveDialog, FilterIndexComesBackFromTheDialog) {
  rtl::SetSaveDialogHook([&](rtl::TSaveDialog& d, uint32_t&) {
    d.SetFilterIndex(3);
    // The file does not exist in the temporary directory, so no overwrite question arises although
    // OnOverwrite is unassigned.
    d.SetFileName(Path("new.csv"));
    return true;
  });
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FilterIndex(), 3);
  EXPECT_EQ(dlg.FileName(), Path("new.csv"));
}

TEST_F(SaveDialog, CancelAndFailureOfTheStandardDialog) {
  EXPECT_FALSE(dlg.Execute());  // no hook: as if cancelled at once
  AnswerWith({""});
  EXPECT_FALSE(dlg.Execute());
  rtl::SetSaveDialogHook([](rtl::TSaveDialog&, uint32_t& code) {
    // A false return with a non-zero code means failure, not cancelling: Execute raises and shows
    // the code in hexadecimal.
    code = 0x3003;
    return false;
  });
  EXPECT_EQ(MessageOf([&] { dlg.Execute(); }),
            "Component \"dlg\": Error in standard dialog (errnum = $3003).");
  EXPECT_EQ(rtl::CommDlgExtendedError(), 0x3003u);
}

TEST_F(SaveDialog, StandardDialogAsksBeforeOverwriting) {
  const std::string existing = Path("old.txt");
  // The file has to exist on disk, since this route finds it without an OnFileCheck handler.
  WriteBytes(existing, "x");
  AnswerWith({existing});
  EXPECT_EQ(MessageOf([&] { dlg.Execute(); }), "Component \"dlg\": Overwrite dialog is not assigned");

  std::vector<std::string> asked;
  rtl::TModalResult answer = mrYes;
  dlg.OnOverwrite = [&](rtl::TObject*, const std::string& name, rtl::TModalResult& reply) {
    EXPECT_EQ(reply, mrNo);  // preset
    asked.push_back(name);
    reply = answer;
  };
  calls = 0;
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(asked, std::vector<std::string>{existing});
  answer = mrCancel;
  // Without this reset the hook would run out of answers and cancel by itself, and the false
  // result would say nothing about the mrCancel reply.
  calls = 0;
  EXPECT_FALSE(dlg.Execute());

  // A name that does not exist needs no question.
  asked.clear();
  answers = {Path("fresh.txt")};
  calls = 0;
  EXPECT_TRUE(dlg.Execute());
  EXPECT_TRUE(asked.empty());
}

TEST_F(SaveDialog, OverwriteNoStartsAnotherChoice) {
  SelectWith({"a.txt", "b.txt", "c.txt"});
  dlg.SetParameters("ext=txt own=1");
  dlg.OnFileCheck = [](rtl::TObject*, const std::string&, bool& exists) {
    EXPECT_FALSE(exists);  // preset
    exists = true;
  };
  // Two refusals and one consent: a.txt and b.txt are turned down, c.txt is accepted, which makes
  // three selections.
  std::vector<rtl::TModalResult> replies = {mrNo, mrNo, mrYes};
  size_t n = 0;
  dlg.OnOverwrite = [&](rtl::TObject*, const std::string&, rtl::TModalResult& reply) {
    reply = replies[n++];
  };
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(calls, 3u);
  EXPECT_EQ(dlg.FileName(), "c.txt");
  // Each new choice starts from the current name.
  EXPECT_EQ(proposed, (std::vector<std::string>{"", "a.txt", "b.txt"}));
  EXPECT_EQ(seenParams, "ext=txt own=1");
}

TEST_F(SaveDialog, OtherOverwriteRepliesRaise) {
  SelectWith({"a.txt"});
  dlg.OnFileCheck = [](rtl::TObject*, const std::string&, bool& exists) { exists = true; };
  // mrYes, mrNo and mrCancel each have a meaning in the flow; mrAbort stands for a reply outside
  // these.
  dlg.OnOverwrite = [](rtl::TObject*, const std::string&, rtl::TModalResult& reply) { reply = mrAbort; };
  EXPECT_EQ(MessageOf([&] { dlg.Execute(); }),
            "Component \"dlg\": Invalid reply argument from overwrite dialog");
}

TEST_F(SaveDialog, OwnSelectionWithoutCheckOrHandler) {
  // Set directly rather than through SelectWith, which would also assign the handler whose absence
  // is tested.
  dlg.SetUseStandardDialog(false);
  EXPECT_EQ(MessageOf([&] { dlg.Execute(); }), "Component \"dlg\": File select dialog is not assigned");
  SelectWith({"x.txt"});
  EXPECT_TRUE(dlg.Execute());  // without OnFileCheck the file counts as new
  EXPECT_EQ(dlg.FileName(), "x.txt");
  SelectWith({""});
  EXPECT_FALSE(dlg.Execute());  // the reply stayed mrCancel
}

TEST_F(SaveDialog, ForbiddenDirectoryReplies) {
  dlg.SetForbiddenDir("C:\\Windows");
  // Without a handler the preset reply mrYes lets the flow go on.
  SelectWith({"c:\\windows\\system\\x.txt"});
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FileName(), "c:\\windows\\system\\x.txt");

  std::vector<std::string> dirs;
  std::vector<rtl::TModalResult> replies = {mrNo, mrYes};
  size_t n = 0;
  dlg.OnForbiddenDir = [&](rtl::TObject*, const std::string& path, rtl::TModalResult& reply) {
    EXPECT_EQ(reply, mrYes);  // preset
    dirs.push_back(path);
    reply = replies[n++];
  };
  // mrNo: choose again; mrYes: saving there is allowed.
  SelectWith({"c:\\windows\\system\\x.txt", "C:\\WINDOWS\\y.txt"});
  EXPECT_TRUE(dlg.Execute());
  // The handler gets the directory part only, with its closing backslash and in the case it was
  // typed, not the spelling given to SetForbiddenDir.
  EXPECT_EQ(dirs, (std::vector<std::string>{"c:\\windows\\system\\", "C:\\WINDOWS\\"}));
  EXPECT_EQ(dlg.FileName(), "C:\\WINDOWS\\y.txt");

  // mrCancel ends the flow.
  replies = {mrCancel};
  // The handler still holds references to replies and n, so the new list must be read from its
  // start.
  n = 0;
  SelectWith({"C:\\Windows\\z.txt"});
  EXPECT_FALSE(dlg.Execute());

  // A name outside the forbidden directory is not questioned.
  dirs.clear();
  SelectWith({"D:\\data\\z.txt"});
  EXPECT_TRUE(dlg.Execute());
  EXPECT_TRUE(dirs.empty());
}

}  // namespace
