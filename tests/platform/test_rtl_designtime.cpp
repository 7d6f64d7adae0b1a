/*
 * Exercises the component palette, the decoder for device-independent bitmaps and the lookup in
 * resource tables. The palette is state shared by the whole process, so its tests run in a fixture
 * that empties it before and after. The bitmap tests assemble raw bytes from a header, an optional
 * colour table and pixel rows, then compare the decoded pixels or the refusal message. The
 * resource test searches a small static table, which also feeds the bitmap decoder with data that
 * is no bitmap.
 */
#include "platform/rtl_designtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Three classes without behaviour of their own. They exist to give the palette distinct class
// references, which the tests compare by address.
class TCompA : public rtl::TComponent {
  RTL_DECLARE_CLASS(TCompA)
 public:
  using rtl::TComponent::TComponent;
};
RTL_IMPLEMENT_COMPONENT(TCompA, rtl::TComponent)

class TCompB : public rtl::TComponent {
  RTL_DECLARE_CLASS(TCompB)
 public:
  using rtl::TComponent::TComponent;
};
RTL_IMPLEMENT_COMPONENT(TCompB, rtl::TComponent)

class TCompC : public rtl::TComponent {
  RTL_DECLARE_CLASS(TCompC)
 public:
  using rtl::TComponent::TComponent;
};
RTL_IMPLEMENT_COMPONENT(TCompC, rtl::TComponent)

const rtl::TComponentClass A = &TCompA::StaticClass();
const rtl::TComponentClass B = &TCompB::StaticClass();
const rtl::TComponentClass C = &TCompC::StaticClass();

using Classes = std::vector<rtl::TComponentClass>;

class Palette : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // The palette drops a page once its last class is gone, so unregistering the classes page by
  // page leaves it empty.
  static void Clear() {
    for (const std::string& page : rtl::PalettePages()) rtl::UnregisterComponents(rtl::PaletteClasses(page));
  }
};

TEST_F(Palette, PagesAndClassesKeepTheirOrder) {
  rtl::RegisterComponents("Second", {B});
  rtl::RegisterComponents("First", {C, A});
  EXPECT_EQ(rtl::PalettePages(), (std::vector<std::string>{"Second", "First"}));
  EXPECT_EQ(rtl::PaletteClasses("First"), (Classes{C, A}));
  EXPECT_EQ(rtl::PaletteClasses("Second"), (Classes{B}));
  EXPECT_TRUE(rtl::PaletteClasses("first").empty());  // page names are exact
  EXPECT_EQ(rtl::PalettePageOf(TCompA::StaticClass()), "First");
  EXPECT_FALSE(rtl::PalettePageOf(rtl::TComponent::StaticClass()).has_value());
}

TEST_F(Palette, ALaterCallAppendsToItsPage) {
  rtl::RegisterComponents("Page", {A});
  rtl::RegisterComponents("Page", {C, B});
  EXPECT_EQ(rtl::PaletteClasses("Page"), (Classes{A, C, B}));
  EXPECT_EQ(rtl::PalettePages().size(), 1u);
}

TEST_F(Palette, UnregisteringDropsEmptiedPages) {
  rtl::RegisterComponents("One", {A, B});
  rtl::RegisterComponents("Two", {C});
  // B shares page One with A, while C is alone on Two. Removing both therefore shortens One and
  // makes Two disappear.
  const Classes gone{B, C};
  rtl::UnregisterComponents(gone);
  EXPECT_EQ(rtl::PalettePages(), std::vector<std::string>{"One"});
  EXPECT_EQ(rtl::PaletteClasses("One"), Classes{A});
  rtl::UnregisterComponents(gone);  // not on the palette any more: ignored
  EXPECT_EQ(rtl::PaletteClasses("One"), Classes{A});
}

TEST_F(Palette, RefusedCallsRegisterNothing) {
  rtl::RegisterComponents("Page", {A});
  struct Case {
    const char* what;
    const char* page;
    Classes classes;
    const char* message;
  };
  // In the cases with several classes a valid B comes before the bad entry. An implementation that
  // registered entries while still checking them would leave B behind, and the palette checks
  // after the catch would show it.
  const Case cases[] = {
      {"empty page", "", {B}, "Palette page name is empty"},
      {"nil entry", "Page", {B, nullptr}, "Component class reference is nil"},
      {"not a component", "Page", {B, &rtl::TPersistent::StaticClass()}, "Class TPersistent is not a component class"},
      {"already registered", "Other", {B, A}, "A component class named TCompA already exists"},
      {"listed twice", "Other", {B, C, B}, "A component class named TCompB already exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      rtl::RegisterComponents(c.page, c.classes);
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
    EXPECT_EQ(rtl::PalettePages(), std::vector<std::string>{"Page"});
    EXPECT_EQ(rtl::PaletteClasses("Page"), Classes{A});
  }
}

// ---- device-independent bitmaps ----

// Little-endian information header of a bitmap.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bpp, uint32_t colorsUsed = 0,
                            uint32_t compression = 0) {
  // The fields add up to 40 bytes, the size that the first of them states: three of 4 bytes, two
  // of 2 and six more of 4.
  std::vector<uint8_t> h;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    h.push_back(static_cast<uint8_t>(v));
    h.push_back(static_cast<uint8_t>(v >> 8));
  };
  u32(40);
  u32(static_cast<uint32_t>(width));
  // The cast keeps the two's complement bits, so a height of -2 is stored as FE FF FF FF, which
  // marks rows stored top-down.
  u32(static_cast<uint32_t>(height));
  u16(1);
  u16(bpp);
  u32(compression);
  u32(0);
  u32(0);
  u32(0);
  u32(colorsUsed);
  u32(0);
  return h;
}

// Takes the first part by value, so calls can be nested to append table and rows to a temporary
// header.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DecodeDib, TrueColourRowsAreBottomUpAndPadded) {
  // 2 x 2, rows of 6 bytes padded to 8; stored bottom row first, blue green red.
  const auto dib = Join(Header(2, 2, 24), {
                                              0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xEE, 0xEE,  // bottom: red, green
                                              0xFF, 0x00, 0x00, 0x10, 0x20, 0x30, 0xEE, 0xEE,  // top: blue, (0x30,0x20,0x10)
                                          });
  const rtl::TPaletteBitmap bmp = rtl::DecodeDib(dib);
  EXPECT_EQ(bmp.Width, 2);
  EXPECT_EQ(bmp.Height, 2);
  EXPECT_EQ(bmp.BitsPerPixel, 24);
  // Pixels come out top row first, with blue in bits 16-23, green in 8-15 and red in 0-7. The
  // stored bytes 10 20 30 thus become 0x102030. A reader that mishandled the padding would pick up
  // the 0xEE bytes.
  EXPECT_EQ(bmp.Pixels, (std::vector<uint32_t>{0xFF0000, 0x102030, 0x0000FF, 0x00FF00}));
}

TEST(DecodeDib, IndexedPixelsGoThroughTheColourTable) {
  // 3 x 2 with 4 bits, three table entries, top-down (negative height).
  const std::vector<uint8_t> table = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0x00, 0x80, 0xFF, 0};
  // Three 4-bit pixels take 12 bits, so a row has two data bytes and two of padding. The high
  // nibble is the left pixel: 0x12 gives the indexes 1 and 2.
  const std::vector<uint8_t> rows = {0x12, 0x00, 0, 0,  // top: 1 2 0
                                     0x01, 0x10, 0, 0}; // bottom: 0 1 1
  const rtl::TPaletteBitmap bmp = rtl::DecodeDib(Join(Join(Header(3, -2, 4, 3), table), rows));
  EXPECT_EQ(bmp.Height, 2);
  EXPECT_EQ(bmp.Pixels, (std::vector<uint32_t>{0xFFFFFF, 0x0080FF, 0, 0, 0xFFFFFF, 0xFFFFFF}));
}

TEST(DecodeDib, OneBitPixelsReadFromTheHighBit) {
  const std::vector<uint8_t> table = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};  // full table of two entries
  // 0xA0 is 1010 0000, which sets pixels 0 and 2; 0x40 is 0100 0000, which sets pixel 9. With
  // colorsUsed left at 0 the table must have its full two entries.
  const rtl::TPaletteBitmap bmp = rtl::DecodeDib(Join(Join(Header(10, 1, 1), table), {0xA0, 0x40, 0, 0}));
  EXPECT_EQ(bmp.Pixels, (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF}));
}

TEST(DecodeDib, MalformedDataIsRefused) {
  const std::vector<uint8_t> gray16(16 * 4, 0x80);
  const std::vector<uint8_t> row4 = {0x00, 0, 0, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  // The sizes are chosen so that one thing is wrong at a time. Two padded 24-bit rows need 16
  // bytes and get 15; a full 4-bit table needs 64 and gets 60. The compressed case has exactly its
  // 256 entries and one row, so the compression field alone is to blame. In the last case the high
  // nibble of 0x20 selects entry 2 where just 0 and 1 exist.
  const Case cases[] = {
      {"short header", std::vector<uint8_t>(39, 0)},
      {"no pixels", Header(1, 1, 24)},
      {"pixel rows cut short", Join(Header(2, 2, 24), std::vector<uint8_t>(15, 0))},
      {"table cut short", Join(Header(1, 1, 4), std::vector<uint8_t>(60, 0))},
      {"compressed", Join(Header(1, 1, 8, 0, 1), std::vector<uint8_t>(256 * 4 + 4, 0))},
      {"16 bits", Join(Header(1, 1, 16), row4)},
      {"zero width", Join(Join(Header(0, 1, 4), gray16), row4)},
      {"zero height", Join(Join(Header(1, 0, 4), gray16), row4)},
      {"huge width", Join(Join(Header(INT32_MAX, 1, 4), gray16), row4)},
      {"more colours than the depth allows", Join(Join(Header(1, 1, 4, 17), std::vector<uint8_t>(68, 0)), row4)},
      {"index beyond the used colours", Join(Join(Header(1, 1, 4, 2), std::vector<uint8_t>(8, 0)), {0x20, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      rtl::DecodeDib(c.data);
      ADD_FAILURE() << "decoded";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, "Invalid bitmap");
    }
  }
  // The well-formed neighbour of the last case decodes.
  EXPECT_EQ(rtl::DecodeDib(Join(Join(Header(1, 1, 4, 2), std::vector<uint8_t>(8, 0)), {0x10, 0, 0, 0})).Pixels.size(), 1u);
}

TEST(Resources, LookupIgnoresTheCaseOfNames) {
  // There is no terminating zero, so the description read below must take its length from the
  // resource's size.
  static constexpr uint8_t text[] = {'h', 'i'};
  const rtl::TResource items[] = {{"DESCRIPTION", "DESCRIPTION", text, sizeof text},
                                  {"BITMAP", "TONE", text, sizeof text}};
  const rtl::TResourceTable table{items, 2};
  // Comparing addresses shows that the lookup returns the table's own entry, not a copy.
  EXPECT_EQ(rtl::FindResource(table, "bitmap", "TOne"), &items[1]);
  EXPECT_EQ(rtl::FindResource(table, "BITMAP", "DESCRIPTION"), nullptr);
  EXPECT_EQ(rtl::PackageDescription(table), "hi");
  EXPECT_EQ(rtl::PackageDescription({items + 1, 1}), "");
  // A missing name yields an empty result, whereas a resource that is found but cannot be decoded
  // raises.
  EXPECT_FALSE(rtl::FindPaletteBitmap(table, "TTWO").has_value());
  EXPECT_THROW(rtl::FindPaletteBitmap(table, "TONE"), rtl::EConvertError);  // two bytes are no bitmap
}

}  // namespace
