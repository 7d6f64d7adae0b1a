/*
 * Keeps a process-wide palette of component classes grouped by page, finds and decodes resources
 * in a package's table, and loads packages as shared libraries. The palette functions share one
 * instance and take its lock. TDesignPackage::Load points the palette's Collector at the package's
 * own list while the library's Register runs, so RegisterComponents records there what the package
 * added. The destructor uses that list to take the classes off the palette before it closes the
 * library that holds them.
 */
#include "platform/rtl_designtime.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace rtl {

namespace {

// Classes keep their order of registration, and page names are compared exactly, case included.
struct TPalettePage {
  std::string Name;
  std::vector<TComponentClass> Classes;
};

// Lock guards both Pages and Collector. Class references are not owned, so whoever registers them
// must keep them alive until they are unregistered.
struct TPalette {
  std::mutex Lock;
  std::vector<TPalettePage> Pages;
  // While a package's Register runs, the classes it registers are noted here.
  std::vector<TComponentClass>* Collector = nullptr;
};

// Built on first use, so registration also works while static objects are still being constructed.
TPalette& Palette() {
  static TPalette palette;
  return palette;
}

// The caller must already hold the lock; it is not recursive, so it cannot be taken again here.
bool OnPalette(const TPalette& palette, TComponentClass cls) {
  for (const TPalettePage& page : palette.Pages)
    if (std::find(page.Classes.begin(), page.Classes.end(), cls) != page.Classes.end()) return true;
  return false;
}

}  // namespace

void RegisterComponents(std::string_view page, std::span<const TComponentClass> classes) {
  TPalette& palette = Palette();
  std::lock_guard guard(palette.Lock);
  if (page.empty()) throw EConvertError("Palette page name is empty");
  // Check everything first so that a refused call leaves the palette as it was.
  for (size_t i = 0; i < classes.size(); ++i) {
    const TComponentClass cls = classes[i];
    if (cls == nullptr) throw EConvertError("Component class reference is nil");
    // A class without a factory cannot be created from the palette, so it is refused even if it
    // descends from TComponent.
    if (cls->Create == nullptr || !cls->InheritsFrom(TComponent::StaticClass()))
      throw EConvertError("Class " + std::string(cls->Name) + " is not a component class");
    // The class is sought on all pages and among the earlier entries of this call, so {A, B, A} is
    // refused at its third entry.
    if (OnPalette(palette, cls) || std::find(classes.begin(), classes.begin() + static_cast<std::ptrdiff_t>(i),
                                             cls) != classes.begin() + static_cast<std::ptrdiff_t>(i))
      throw EConvertError("A component class named " + std::string(cls->Name) + " already exists");
  }
  auto it = std::find_if(palette.Pages.begin(), palette.Pages.end(),
                         [&](const TPalettePage& p) { return p.Name == page; });
  if (it == palette.Pages.end()) {
    // An empty list creates no page, which keeps the rule that a listed page has at least one
    // class.
    if (classes.empty()) return;
    palette.Pages.push_back({std::string(page), {}});
    it = palette.Pages.end() - 1;
  }
  it->Classes.insert(it->Classes.end(), classes.begin(), classes.end());
  // Reached after all checks have passed, so a refused call leaves nothing in the collector
  // either.
  if (palette.Collector != nullptr)
    palette.Collector->insert(palette.Collector->end(), classes.begin(), classes.end());
}

void RegisterComponents(std::string_view page, std::initializer_list<TComponentClass> classes) {
  RegisterComponents(page, std::span<const TComponentClass>(classes.begin(), classes.size()));
}

// Classes that are not on the palette are ignored, so the same list can be passed twice without
// harm.
void UnregisterComponents(std::span<const TComponentClass> classes) {
  TPalette& palette = Palette();
  std::lock_guard guard(palette.Lock);
  for (TPalettePage& page : palette.Pages)
    std::erase_if(page.Classes, [&](TComponentClass c) {
      return std::find(classes.begin(), classes.end(), c) != classes.end();
    });
  // Pages left without classes go too, so their names no longer appear in PalettePages.
  std::erase_if(palette.Pages, [](const TPalettePage& p) { return p.Classes.empty(); });
}

std::vector<std::string> PalettePages() {
  TPalette& palette = Palette();
  std::lock_guard guard(palette.Lock);
  std::vector<std::string> names;
  for (const TPalettePage& page : palette.Pages) names.push_back(page.Name);
  return names;
}

// Returns a copy taken under the lock, so later changes to the palette do not disturb the caller's
// list.
std::vector<TComponentClass> PaletteClasses(std::string_view page) {
  TPalette& palette = Palette();
  std::lock_guard guard(palette.Lock);
  for (const TPalettePage& p : palette.Pages)
    if (p.Name == page) return p.Classes;
  return {};
}

std::optional<std::string> PalettePageOf(const TClass& cls) {
  TPalette& palette = Palette();
  std::lock_guard guard(palette.Lock);
  for (const TPalettePage& p : palette.Pages)
    if (std::find(p.Classes.begin(), p.Classes.end(), &cls) != p.Classes.end()) return p.Name;
  return std::nullopt;
}

// ---- resources ----

const TResource* FindResource(const TResourceTable& table, std::string_view type,
                              std::string_view name) {
  for (size_t i = 0; i < table.Count; ++i) {
    const TResource& r = table.Items[i];
    // The first match wins. The pointer leads into the table itself, so for a package it is good
    // only while the library stays loaded.
    if (SameText(r.Type, type) && SameText(r.Name, name)) return &r;
  }
  return nullptr;
}

namespace {

[[noreturn]] void InvalidBitmap() { throw EConvertError("Invalid bitmap"); }

// Assembles a little-endian value whatever the host's byte order. Each byte is widened first,
// because a shift by 24 could overflow a plain int. The caller checks the bounds.
uint32_t ReadU32(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}
uint16_t ReadU16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}
// Colour-table and pixel bytes are blue, green, red; TColor is 0x00BBGGRR.
uint32_t ColorOf(uint8_t blue, uint8_t green, uint8_t red) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

}  // namespace

// Expects the data to start at the info header, with no file header before it, and returns the
// rows from top to bottom.
TPaletteBitmap DecodeDib(std::span<const uint8_t> data) {
  constexpr size_t kInfoHeaderSize = 40;
  if (data.size() < kInfoHeaderSize) InvalidBitmap();
  const uint32_t headerSize = ReadU32(data, 0);
  const auto width = static_cast<int32_t>(ReadU32(data, 4));
  const auto height = static_cast<int32_t>(ReadU32(data, 8));
  const uint16_t planes = ReadU16(data, 12);
  const uint16_t bpp = ReadU16(data, 14);
  const uint32_t compression = ReadU32(data, 16);
  const uint32_t colorsUsed = ReadU32(data, 32);
  if (headerSize < kInfoHeaderSize || headerSize > data.size()) InvalidBitmap();
  // A negative height is valid and marks top-down rows. INT32_MIN is refused because its absolute
  // value does not fit the 32-bit Height.
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 || compression != 0) InvalidBitmap();
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) InvalidBitmap();

  // Indexed bitmaps carry a colour table (all 2^bpp entries unless fewer are
  // said to be used); the others may carry one that the pixels do not use.
  uint64_t tableCount = colorsUsed;
  if (bpp <= 8) {
    // A used count of 0 stands for the full table, such as 16 entries at 4 bits; a larger count
    // than that is refused.
    const uint64_t full = uint64_t{1} << bpp;
    if (tableCount == 0) tableCount = full;
    if (tableCount > full) InvalidBitmap();
  }
  // Computed in 64 bits, since four times a 32-bit colour count can exceed 32 bits.
  const uint64_t tableEnd = uint64_t{headerSize} + 4 * tableCount;
  const uint64_t rows = height < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(height))
                                   : static_cast<uint64_t>(height);
  // Each row is padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, which take 16
  // bytes.
  const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
  // The table end is tested first so that the subtraction cannot wrap. This also ensures the pixel
  // data is present before the output is allocated, and the reads below rely on it.
  if (tableEnd > data.size() || stride * rows > data.size() - tableEnd) InvalidBitmap();

  std::vector<uint32_t> table;
  if (bpp <= 8)
    for (uint64_t i = 0; i < tableCount; ++i) {
      // Entries are 4 bytes wide and the fourth is ignored.
      const size_t at = static_cast<size_t>(headerSize + 4 * i);
      table.push_back(ColorOf(data[at], data[at + 1], data[at + 2]));
    }

  TPaletteBitmap bitmap;
  bitmap.Width = width;
  bitmap.Height = static_cast<int32_t>(rows);
  bitmap.BitsPerPixel = bpp;
  bitmap.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
  for (uint64_t y = 0; y < rows; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const uint64_t stored = height > 0 ? rows - 1 - y : y;
    const size_t rowAt = static_cast<size_t>(tableEnd + stored * stride);
    uint32_t* out = bitmap.Pixels.data() + y * static_cast<uint64_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      const auto ux = static_cast<size_t>(x);
      if (bpp <= 8) {
        const size_t bit = ux * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 has shift 4 and pixel 1
        // has shift 0.
        const unsigned shift = static_cast<unsigned>(8 - bpp - bit % 8);
        const size_t index = (data[rowAt + bit / 8] >> shift) & ((1u << bpp) - 1);
        // A short table makes some indexes invalid: with 3 colours at 4 bits, index 3 is refused.
        if (index >= table.size()) InvalidBitmap();
        out[x] = table[index];
      } else {
        // Pixels take 3 or 4 bytes; the fourth byte of a 32-bit pixel is not used.
        const size_t at = rowAt + ux * (bpp / 8);
        out[x] = ColorOf(data[at], data[at + 1], data[at + 2]);
      }
    }
  }
  return bitmap;
}

std::optional<TPaletteBitmap> FindPaletteBitmap(const TResourceTable& table, std::string_view name) {
  const TResource* r = FindResource(table, "BITMAP", name);
  // A missing bitmap gives an empty result, whereas a malformed one throws from DecodeDib.
  if (r == nullptr) return std::nullopt;
  return DecodeDib({r->Data, r->Size});
}

std::string PackageDescription(const TResourceTable& table) {
  const TResource* r = FindResource(table, "DESCRIPTION", "DESCRIPTION");
  if (r == nullptr) return {};
  // The length comes from Size, so the text needs no terminating zero.
  return std::string(reinterpret_cast<const char*>(r->Data), r->Size);
}

// ---- plug-in loading ----

std::unique_ptr<TDesignPackage> TDesignPackage::Load(const std::string& path) {
  // RTLD_NOW makes unresolved functions fail here instead of at a later call, and RTLD_LOCAL keeps
  // one package's symbols from serving others.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // Read once into a variable, because dlerror clears its message when called.
    const char* reason = dlerror();
    throw EPackageError("Cannot load package " + path + ": " + (reason ? reason : "unknown error"));
  }
  // Closes the library on every early exit until the handle passes to the package. The package is
  // declared later and so destroyed first, while its class references are still mapped.
  struct TCloser {
    void* Handle;
    ~TCloser() {
      if (Handle) dlclose(Handle);
    }
  } closer{handle};

  // The names are looked up as written, so a package must export both functions with C linkage.
  auto* registerProc = reinterpret_cast<void (*)()>(dlsym(handle, "Register"));
  auto* resourcesProc = reinterpret_cast<const TResourceTable* (*)()>(dlsym(handle, "PackageResources"));
  if (registerProc == nullptr || resourcesProc == nullptr)
    throw EPackageError("Package " + path + " is not a design-time package");

  std::unique_ptr<TDesignPackage> package(new TDesignPackage);
  package->FPath = path;
  package->FResources = resourcesProc();
  if (package->FResources == nullptr)
    throw EPackageError("Package " + path + " is not a design-time package");
  // Packages load one at a time, as the IDE loads them.
  TPalette& palette = Palette();
  // The lock is held just for the pointer change. Holding it while Register runs would deadlock,
  // as RegisterComponents takes the same lock.
  const auto collect = [&](std::vector<TComponentClass>* into) {
    std::lock_guard guard(palette.Lock);
    palette.Collector = into;
  };
  collect(&package->FClasses);
  try {
    registerProc();
  } catch (...) {
    // Detaches the list before it dies with the package, then removes whatever was registered
    // before the exception.
    collect(nullptr);
    UnregisterComponents(package->FClasses);
    throw;
  }
  // Later registrations would otherwise be added to this package's list, even after the package is
  // gone.
  collect(nullptr);
  package->FHandle = std::exchange(closer.Handle, nullptr);
  return package;
}

TDesignPackage::~TDesignPackage() {
  // Must come before dlclose: the class references lie in the library, and the palette would be
  // left with dangling pointers.
  UnregisterComponents(FClasses);
  if (FHandle) dlclose(FHandle);
}

}  // namespace rtl
