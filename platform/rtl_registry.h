// Run-time library stand-in: the system registry as a small persistent
// key/value store of our own.
//
// There is no system registry on this platform. The store keeps one file per
// predefined root key ("HKEY_CURRENT_USER.reg", ...) in the registry
// directory, which is, in this order of preference:
//   1. the directory set with SetRegistryLocation;
//   2. the directory named by the environment variable ORVO_REGISTRY_DIR;
//   3. $XDG_CONFIG_HOME/orvo/registry, or $HOME/.config/orvo/registry.
// When none of these can be found the store is unavailable: keys cannot be
// opened and writes raise ERegistryException. The directory is created when
// the first value is written.
//
// Keys behave as on the library's home platform: paths of names separated by
// "\", names compared without regard to ASCII case and kept in the spelling
// they were created with; every key may hold values, the empty value name
// standing for the key's default value. Subkeys are listed sorted by name
// (ASCII case ignored), values in the order they were first written. Root
// keys other than the predefined ones cannot be opened. All root keys are
// plain files of the user's: nothing is shared between users or needs
// administrator rights, and nothing outside this store is read or written.
//
// Every operation reads the store file, and every change writes it back at
// once through a temporary file that replaces it, so changes are never half
// written and are seen by every TRegistry object (and process) at once. A
// store file that is not in the store's format raises ERegistryException
// and is never overwritten. One caller at a time: there are no locks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl_classes.h"
#include "platform/rtl_stringlist.h"
#include "platform/rtl_sysutils.h"

namespace rtl {

class ERegistryException : public Exception {
  using Exception::Exception;
};

// The predefined root keys.
inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr uint32_t HKEY_USERS = 0x80000003u;
inline constexpr uint32_t HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr uint32_t HKEY_DYN_DATA = 0x80000006u;

// Stored value types (the codes of the home platform).
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_QWORD = 11;

// Access rights of an opened key.
inline constexpr uint32_t KEY_READ = 0x20019u;
inline constexpr uint32_t KEY_WRITE = 0x20006u;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003Fu;

// Value types as TRegistry reports them; every stored type other than the
// four known ones (multi-strings, 64-bit integers, ...) is rdUnknown.
enum TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int32_t DataSize = 0;  // bytes
};

// Name of the environment variable that may name the registry directory.
inline constexpr std::string_view RegistryLocationVariable = "ORVO_REGISTRY_DIR";

// The registry directory in use now ("" when the store is unavailable).
std::string RegistryLocation();
// Sets the registry directory for this process; "" goes back to the default.
void SetRegistryLocation(std::string_view Dir);

// Access to one key at a time below one root key. Without an open key the
// operations act on the root key itself. A key path that begins with "\" is
// taken from the root, any other from the open key; one trailing "\" is
// ignored, and a path with an empty name in it ("a\\b") or a name longer
// than 255 characters names no key.
class TRegistry : public TObject {
  RTL_DECLARE_CLASS(TRegistry)
 public:
  TRegistry();  // HKEY_CURRENT_USER, KEY_ALL_ACCESS
  explicit TRegistry(uint32_t AAccess);
  ~TRegistry() override = default;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  uint32_t RootKey() const noexcept { return FRootKey; }
  // Closes the open key.
  void SetRootKey(uint32_t Value);
  uint32_t Access() const noexcept { return FAccess; }
  // Applies to keys opened afterwards.
  void SetAccess(uint32_t Value) noexcept { FAccess = Value; }
  // Path of the open key below the root, without a leading "\" ("" for none).
  const std::string& CurrentPath() const noexcept { return FCurrentPath; }
  bool HasCurrentKey() const noexcept { return FKeyOpen; }

  // Opens the key with Access; CanCreate creates it, with every missing
  // level, when it does not exist. False when it cannot be opened.
  bool OpenKey(std::string_view Key, bool CanCreate);
  // Opens an existing key for reading only.
  bool OpenKeyReadOnly(std::string_view Key);
  // Creates the key with every missing level (an existing key is fine)
  // without opening it.
  bool CreateKey(std::string_view Key);
  void CloseKey() noexcept;
  bool KeyExists(std::string_view Key);
  // Deletes the key with all its subkeys and values; False when it does not
  // exist, is a root key or cannot be written.
  bool DeleteKey(std::string_view Key);
  bool HasSubKeys();
  // Clears List and fills it with the names of the subkeys / values of the
  // open key (nothing when it no longer exists).
  void GetKeyNames(TStringList& List);
  void GetValueNames(TStringList& List);

  bool ValueExists(std::string_view Name);
  // False when there is no such value or the key is open for reading only.
  bool DeleteValue(std::string_view Name);
  TRegDataType GetDataType(std::string_view Name);
  // False when there is no such value.
  bool GetDataInfo(std::string_view Name, TRegDataInfo& Info);
  int32_t GetDataSize(std::string_view Name);  // -1 when there is no such value

  // String and expandable string values as stored (nothing is expanded);
  // "" for a missing value. Other types raise "Invalid data type for '<Name>'".
  std::string ReadString(std::string_view Name);
  // A REG_DWORD value; a missing value or another type raises
  // "Invalid data type for '<Name>'".
  int32_t ReadInteger(std::string_view Name);
  // The bytes of a binary value (rdBinary or rdUnknown); empty when missing.
  std::vector<uint8_t> ReadBinaryData(std::string_view Name);

  // Writes replace a value of any type under the same name. They raise
  // "Failed to set data for '<Name>'" when the key is open for reading only,
  // no longer exists or the store cannot be written.
  void WriteString(std::string_view Name, std::string_view Value);
  void WriteExpandString(std::string_view Name, std::string_view Value);
  void WriteInteger(std::string_view Name, int32_t Value);
  void WriteBinaryData(std::string_view Name, std::span<const uint8_t> Data);
  // A value of any stored type code with its raw bytes.
  void WriteData(std::string_view Name, uint32_t RegType, std::span<const uint8_t> Data);

 private:
  struct Raw {
    bool found = false;
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
  };
  Raw ReadRaw(std::string_view Name);
  bool Writable() const noexcept;

  uint32_t FRootKey = HKEY_CURRENT_USER;
  uint32_t FAccess = KEY_ALL_ACCESS;
  bool FKeyOpen = false;
  bool FReadOnlyKey = false;
  std::string FCurrentPath;
};

}  // namespace rtl
