// The design-time plug-ins, opened the way the IDE opens them: each Register
// puts its classes on its palette page in order, every class can be created
// through its reference, and every class has its palette bitmap.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_designtime.h"
#include "platform/rtl_sysutils.h"

namespace {

struct TPluginCase {
  const char* Path;
  const char* Page;
  std::vector<std::string> Classes;  // registered, in palette order
  std::vector<std::string> Bitmaps;  // the palette bitmaps the plug-in carries
};

// The order matters, because the palette is compared with this list element by element.
const std::vector<std::string> kBaseClasses = {
    "TD2DArrayStack", "TAssocArray",   "TBitFld",     "TByteMatrix",    "TColorArray",
    "TFifo",          "TGrep",         "THtmlProducer", "TRLEncoder",   "TStringAccu",
    "TStringArray",   "TStringStack",  "TUnivSaveDialog",
};

const std::vector<std::string> kMathClasses = {
    "TCFEvaluator", "TCrossValidator", "TCurveFit", "TDataTable",       "TFastFourier", "TIntMatrix",
    "TIntVector",   "TKohonen",        "TMat3D",    "TMat4D",           "TMatrix",      "TMemBasedLearner",
    "TRandGen",     "TSLine",          "TVector",   "TWavelet1D",
};

const TPluginCase kPlugins[] = {
    {FUNDORA_DSGN_PATH, "Orvo-Base", kBaseClasses, kBaseClasses},
    {CALCORA_DSGN_PATH, "Orvo-Math", kMathClasses, kMathClasses},
};

// Copies the names into strings, so the result does not point into the plug-in that holds the
// classes.
std::vector<std::string> Names(const std::vector<rtl::TComponentClass>& classes) {
  std::vector<std::string> names;
  for (rtl::TComponentClass c : classes) names.emplace_back(c->Name);
  return names;
}

// An opened plug-in, closed again at the end of the test.
struct TOpened {
  // RTLD_NOW resolves the symbols while opening, so a missing one shows up as a null handle and
  // not in a later call. RTLD_LOCAL keeps the plug-in's symbols out of the global scope, which
  // matters because both plug-ins export the same names.
  explicit TOpened(const char* path) : Handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~TOpened() {
    if (Handle) dlclose(Handle);
  }
  // The handle has a single owner; a copy would close it a second time.
  TOpened(const TOpened&) = delete;
  TOpened& operator=(const TOpened&) = delete;
  void* Handle;
};

// Each test starts and ends with an empty palette.
class Registration : public ::testing::Test {
 protected:
  void SetUp() override { ClearPalette(); }
  void TearDown() override { ClearPalette(); }
  static void ClearPalette() {
    for (const std::string& page : rtl::PalettePages()) rtl::UnregisterComponents(rtl::PaletteClasses(page));
  }
};

TEST_F(Registration, RegisterPutsTheClassesOnThePageInOrder) {
  for (const TPluginCase& plugin : kPlugins) {
    SCOPED_TRACE(plugin.Page);
    ClearPalette();
    TOpened opened(plugin.Path);
    // dlerror describes the latest failure, and the streamed text is built only when the assertion
    // fails.
    ASSERT_NE(opened.Handle, nullptr) << dlerror();
    // dlsym returns an untyped address, so the cast has to match the exported function's real
    // signature; the compiler cannot check it.
    auto* reg = reinterpret_cast<void (*)()>(dlsym(opened.Handle, "Register"));
    ASSERT_NE(reg, nullptr);
    reg();

    // A single page is expected because the palette was cleared at the head of this pass;
    // otherwise the first plug-in's page would still count in the second pass.
    EXPECT_EQ(rtl::PalettePages(), std::vector<std::string>{plugin.Page});
    const std::vector<rtl::TComponentClass> classes = rtl::PaletteClasses(plugin.Page);
    EXPECT_EQ(Names(classes), plugin.Classes);

    // Every class reference creates its own component, owned by the owner given.
    auto owner = std::make_unique<rtl::TComponent>(nullptr);
    for (size_t i = 0; i < classes.size(); ++i) {
      SCOPED_TRACE(std::string(classes[i]->Name));
      // Asserted before the creation, so that CreateComponent is not tried on a class that is no
      // component.
      ASSERT_TRUE(classes[i]->InheritsFrom(rtl::TComponent::StaticClass()));
      rtl::TComponent* c = rtl::CreateComponent(*classes[i], owner.get());
      ASSERT_NE(c, nullptr);
      // Compares addresses: the new object must report the very class reference it was made from,
      // not an ancestor.
      EXPECT_EQ(&c->ClassType(), classes[i]);
      EXPECT_EQ(c->Owner(), owner.get());
      // The owner lists its components in order of creation, so the loop index is also the
      // position there.
      EXPECT_EQ(owner->Components(static_cast<int32_t>(i)), c);
    }
    EXPECT_EQ(owner->ComponentCount(), static_cast<int32_t>(classes.size()));
    // The components' code lives in the plug-in, so they must be gone before it is closed at the
    // end of this pass.
    owner.reset();  // frees every created component
  }
}

TEST_F(Registration, BothPluginsMakeTwoPages) {
  // Both stay open together; looking up "Register" through its own handle gives each plug-in's
  // function although the names are equal.
  TOpened base(FUNDORA_DSGN_PATH), math(CALCORA_DSGN_PATH);
  ASSERT_NE(base.Handle, nullptr);
  ASSERT_NE(math.Handle, nullptr);
  reinterpret_cast<void (*)()>(dlsym(base.Handle, "Register"))();
  reinterpret_cast<void (*)()>(dlsym(math.Handle, "Register"))();
  EXPECT_EQ(rtl::PalettePages(), (std::vector<std::string>{"Orvo-Base", "Orvo-Math"}));
  EXPECT_EQ(Names(rtl::PaletteClasses("Orvo-Base")), kBaseClasses);
  EXPECT_EQ(Names(rtl::PaletteClasses("Orvo-Math")), kMathClasses);
}

// Palette bitmaps: 24 x 24 with 4, 8 or 24 bits, except TVECTOR and TINTVECTOR
// (32 x 32, 8 bits) and TSTRINGARRAY (22 x 22, 4 bits).
TEST_F(Registration, EveryClassHasItsPaletteBitmap) {
  for (const TPluginCase& plugin : kPlugins) {
    SCOPED_TRACE(plugin.Page);
    TOpened opened(plugin.Path);
    ASSERT_NE(opened.Handle, nullptr);
    auto* resources = reinterpret_cast<const rtl::TResourceTable* (*)()>(dlsym(opened.Handle, "PackageResources"));
    ASSERT_NE(resources, nullptr);
    const rtl::TResourceTable& table = *resources();

    // Gathers the upper-case names during the loop, for the comparison with the table's whole set
    // of bitmaps further down.
    std::set<std::string> expected;
    for (const std::string& cls : plugin.Bitmaps) {
      const std::string name = rtl::UpperCase(cls);
      SCOPED_TRACE(name);
      expected.insert(name);
      const rtl::TResource* r = rtl::FindResource(table, "BITMAP", name);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->Name, name);  // stored under the upper-case name itself

      // Where FindResource gave the stored entry, this gives the decoded picture, or no value,
      // which the assertion rules out before bmp is dereferenced.
      const std::optional<rtl::TPaletteBitmap> bmp = rtl::FindPaletteBitmap(table, name);
      ASSERT_TRUE(bmp.has_value());
      if (name == "TVECTOR" || name == "TINTVECTOR") {
        EXPECT_EQ(bmp->Width, 32);
        EXPECT_EQ(bmp->Height, 32);
        EXPECT_EQ(bmp->BitsPerPixel, 8);
      } else if (name == "TSTRINGARRAY") {
        EXPECT_EQ(bmp->Width, 22);
        EXPECT_EQ(bmp->Height, 22);
        EXPECT_EQ(bmp->BitsPerPixel, 4);
      } else {
        EXPECT_EQ(bmp->Width, 24);
        EXPECT_EQ(bmp->Height, 24);
        EXPECT_TRUE(bmp->BitsPerPixel == 4 || bmp->BitsPerPixel == 8 || bmp->BitsPerPixel == 24)
            << bmp->BitsPerPixel;
      }
      // Pixels holds one entry per pixel whatever the colour depth, so a 24 x 24 bitmap has 576.
      ASSERT_EQ(bmp->Pixels.size(), static_cast<size_t>(bmp->Width * bmp->Height));
      // A picture, not a blank tile: more than one colour.
      EXPECT_GT(std::set<uint32_t>(bmp->Pixels.begin(), bmp->Pixels.end()).size(), 1u);
    }

    // Nothing but those bitmaps and the description.
    std::set<std::string> bitmaps;
    // Walks the table itself instead of looking names up, since a lookup could not reveal a bitmap
    // that nobody expects.
    for (size_t i = 0; i < table.Count; ++i)
      if (table.Items[i].Type == "BITMAP") bitmaps.emplace(table.Items[i].Name);
    EXPECT_EQ(bitmaps, expected);
    EXPECT_FALSE(rtl::PackageDescription(table).empty());
  }
}

TEST_F(Registration, UnloadingThePackageRemovesItsComponents) {
  auto base = rtl::TDesignPackage::Load(FUNDORA_DSGN_PATH);
  {
    // The package lives as long as this block; leaving it destroys the object, which has to take
    // its page and classes off the palette.
    auto math = rtl::TDesignPackage::Load(CALCORA_DSGN_PATH);
    EXPECT_EQ(Names(math->Classes()), kMathClasses);
    EXPECT_EQ(rtl::PalettePages(), (std::vector<std::string>{"Orvo-Base", "Orvo-Math"}));
    ASSERT_TRUE(math->FindPaletteBitmap("TVector").has_value());  // resource names ignore case
    EXPECT_EQ(math->FindPaletteBitmap("TVector")->Width, 32);
    // A class without a bitmap gives no value and raises nothing.
    EXPECT_FALSE(math->FindPaletteBitmap("TFeatureMatrix").has_value());
    EXPECT_NE(math->Description(), base->Description());
  }
  // The first package must be untouched by the unloading of the second, in its own class list as
  // well as on the palette.
  EXPECT_EQ(rtl::PalettePages(), std::vector<std::string>{"Orvo-Base"});
  EXPECT_EQ(Names(base->Classes()), kBaseClasses);
  EXPECT_EQ(Names(rtl::PaletteClasses("Orvo-Base")), kBaseClasses);
  // Unloads explicitly, so the empty palette is the package's own work and not that of TearDown.
  base.reset();
  EXPECT_TRUE(rtl::PalettePages().empty());
}

TEST_F(Registration, LoadingAPackageTwiceIsRefused) {
  auto base = rtl::TDesignPackage::Load(FUNDORA_DSGN_PATH);
  try {
    rtl::TDesignPackage::Load(FUNDORA_DSGN_PATH);
    // ADD_FAILURE records the error and goes on, so the checks after the catch still run.
    ADD_FAILURE() << "loaded twice";
  } catch (const rtl::EConvertError& e) {
    // The message names the first class in the registration order, so the second load stops at its
    // first clash.
    EXPECT_EQ(e.Message, "A component class named TD2DArrayStack already exists");
  }
  // The refused load must not take away the classes that the first load had registered.
  EXPECT_EQ(Names(rtl::PaletteClasses("Orvo-Base")), kBaseClasses);
  base.reset();
  EXPECT_TRUE(rtl::PalettePages().empty());
}

TEST_F(Registration, LoadingSomethingElseFails) {
  // A library that exists but exports no such function raises the same exception type as a path
  // that does not exist.
  EXPECT_THROW(rtl::TDesignPackage::Load(ORVO_RTL_PATH), rtl::EPackageError);  // no Register
  EXPECT_THROW(rtl::TDesignPackage::Load("/nonexistent/fundora_dsgn.so"), rtl::EPackageError);
  // Neither failed load may leave a page behind.
  EXPECT_TRUE(rtl::PalettePages().empty());
}

}  // namespace
