// Design-time stand-in: the IDE's component palette, the resources a
// design-time plug-in carries (palette bitmaps, package description) and the
// loading and unloading of such plug-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_sysutils.h"

// Marks the entry points a design-time plug-in exports to the IDE.
#define RTL_PACKAGE_EXPORT __attribute__((visibility("default")))

namespace rtl {

// A component class as the palette holds it.
using TComponentClass = const TClass*;

// Failure to load a design-time plug-in or to find its entry points.
class EPackageError : public Exception { using Exception::Exception; };

// ---- component palette (process-wide) ----

// Appends the classes, in the order given, to the palette page `page`; the page
// is created behind the existing pages when it is new. Raises EConvertError
// (and registers nothing) when the page name is empty, an entry is null or not
// a component class, or a class is already on the palette or listed twice.
void RegisterComponents(std::string_view page, std::span<const TComponentClass> classes);
void RegisterComponents(std::string_view page, std::initializer_list<TComponentClass> classes);
// Removes the classes from the palette; pages left empty disappear. Classes
// that are not on the palette are ignored.
void UnregisterComponents(std::span<const TComponentClass> classes);

// The page names in the order the pages were created.
std::vector<std::string> PalettePages();
// The classes of a page in registration order; empty for an unknown page.
std::vector<TComponentClass> PaletteClasses(std::string_view page);
// The page a class stands on, or nullopt when it is not on the palette.
std::optional<std::string> PalettePageOf(const TClass& cls);

// ---- plug-in resources ----

// A resource of a plug-in: its type ("BITMAP", "DESCRIPTION"), its name and its bytes.
struct TResource {
  std::string_view Type;
  std::string_view Name;
  const uint8_t* Data;
  size_t Size;
};

// All resources of a plug-in, as its `PackageResources` entry returns them.
struct TResourceTable {
  const TResource* Items;
  size_t Count;
};

// The resource of that type and name (names compare case-insensitively, as
// resource names do), or null.
const TResource* FindResource(const TResourceTable& table, std::string_view type,
                              std::string_view name);

// A decoded device-independent bitmap: Pixels holds Width * Height colours
// (TColor layout 0x00BBGGRR), top row first, left to right.
struct TPaletteBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 0;
  std::vector<uint32_t> Pixels;
};

// Decodes a device-independent bitmap (information header, colour table,
// pixel rows) with 1, 4, 8, 24 or 32 bits per pixel, uncompressed. Raises
// EConvertError "Invalid bitmap" for anything else, for truncated data and for
// colour indices beyond the colour table.
TPaletteBitmap DecodeDib(std::span<const uint8_t> data);

// The palette bitmap named `name` ("TVECTOR"), decoded; nullopt when absent.
std::optional<TPaletteBitmap> FindPaletteBitmap(const TResourceTable& table, std::string_view name);
// The package description text; empty when the plug-in carries none.
std::string PackageDescription(const TResourceTable& table);

// ---- plug-in loading, as the IDE does it ----

// A loaded design-time plug-in. Loading opens the library (which brings in the
// runtime libraries it links), then calls its `Register` entry once; the
// palette entries made during that call belong to the package. Destroying the
// package removes those entries from the palette and closes the library.
class TDesignPackage {
 public:
  // Raises EPackageError when the library cannot be opened or lacks the
  // entries `Register` and `PackageResources`; errors raised by Register pass
  // to the caller after the library is closed again.
  static std::unique_ptr<TDesignPackage> Load(const std::string& path);
  ~TDesignPackage();
  TDesignPackage(const TDesignPackage&) = delete;
  TDesignPackage& operator=(const TDesignPackage&) = delete;

  const std::string& Path() const noexcept { return FPath; }
  // The classes its Register put on the palette, in order.
  const std::vector<TComponentClass>& Classes() const noexcept { return FClasses; }
  std::string Description() const { return PackageDescription(*FResources); }
  std::optional<TPaletteBitmap> FindPaletteBitmap(std::string_view name) const {
    return rtl::FindPaletteBitmap(*FResources, name);
  }
  const TResourceTable& Resources() const noexcept { return *FResources; }

 private:
  TDesignPackage() = default;
  std::string FPath;
  void* FHandle = nullptr;
  const TResourceTable* FResources = nullptr;
  std::vector<TComponentClass> FClasses;
};

}  // namespace rtl
