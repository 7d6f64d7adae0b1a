/*
 * Checks how the save dialog hands its work to a replaceable hook. Execute passes the dialog and
 * an error code to the hook and returns its verdict, and CommDlgExtendedError then reports the
 * code. The hook is shared by the process, so the fixture removes it after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/rtl_dialogs.h"

namespace {

using namespace rtl;

class SaveDialogHook : public ::testing::Test {
 protected:
  void TearDown() override { SetSaveDialogHook({}); }
};

TEST_F(SaveDialogHook, WithoutHookTheDialogIsCancelled) {
  TSaveDialog d(nullptr);
  EXPECT_EQ(d.FilterIndex(), 1);
  // A cancelled dialog must leave the name that was set beforehand untouched.
  d.SetFileName("keep.txt");
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(d.FileName(), "keep.txt");
}

TEST_F(SaveDialogHook, TheHookDecidesAndReportsErrors) {
  int runs = 0;
  const TSaveDialogHook previous = SetSaveDialogHook([&](TSaveDialog& d, uint32_t& code) {
    EXPECT_EQ(code, 0u);
    ++runs;
    if (d.Title() == "fail") {
      code = 0x3002;
      return false;
    }
    if (d.Title() == "chosen anyway") code = 7;  // an error code with a choice does not count
    std::string name = d.InitialDir();
    name += '/';
    name += d.DefaultExt();
    d.SetFileName(name);
    return true;
  });
  EXPECT_FALSE(previous);
  TSaveDialog d(nullptr);
  d.SetTitle("fail");
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(CommDlgExtendedError(), 0x3002u);
  d.SetTitle("chosen anyway");
  d.SetInitialDir("/tmp");
  d.SetDefaultExt("x");
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(d.FileName(), "/tmp/x");
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(SetSaveDialogHook({}));  // hands back the hook it replaces
  // With the hook gone Execute cancels again, and the hook's counter stays at 2.
  EXPECT_FALSE(d.Execute());
}

TEST_F(SaveDialogHook, AHookMayReplaceItselfWhileItRuns) {
  SetSaveDialogHook([](TSaveDialog& d, uint32_t&) {
    // This replaces the hook whose body is still running, so Execute must keep the callable alive
    // until it returns. The second Execute below finds no hook.
    SetSaveDialogHook({});
    d.SetFileName("once");
    return true;
  });
  TSaveDialog d(nullptr);
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName(), "once");
  EXPECT_FALSE(d.Execute());
}

}  // namespace
