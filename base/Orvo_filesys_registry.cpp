// One-call registry routines and the lookup of program associations.
#include <string>

#include "base/Orvo_filesys.h"
#include "base/Orvo_stringl.h"
#include "platform/rtl_registry.h"
#include "platform/rtl_sysutils.h"

namespace orvo {

namespace {

// A registry object on the caller's root key (0 keeps the default root).
void UseRoot(rtl::TRegistry& Reg, uint32_t RootKey) {
  if (RootKey != 0) Reg.SetRootKey(RootKey);
}

// Value gets the default value of a key below HKEY_CLASSES_ROOT; False when
// the key cannot be opened.
bool ReadClassesDefault(std::string_view Key, std::string& Value) {
  rtl::TRegistry reg(rtl::KEY_READ);
  reg.SetRootKey(rtl::HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly(Key)) return false;
  Value = GetRegValue(rtl::HKEY_CLASSES_ROOT, Key, "");
  return true;
}

}  // namespace

std::string GetRegValue(uint32_t RootKey, std::string_view Key, std::string_view ValueName) {
  rtl::TRegistry reg(rtl::KEY_READ);
  UseRoot(reg, RootKey);
  if (!reg.OpenKeyReadOnly(Key) || !reg.ValueExists(ValueName)) return {};
  switch (reg.GetDataType(ValueName)) {
    case rtl::rdString:
    case rtl::rdExpandString:
      return reg.ReadString(ValueName);
    case rtl::rdInteger:
      return rtl::IntToStr(reg.ReadInteger(ValueName));
    default:
      return "ERROR (unknown type)";
  }
}

int32_t GetRegValueAsInt(uint32_t RootKey, std::string_view Key, std::string_view ValueName) {
  int32_t pos = 1;
  return ScanIntAt(GetRegValue(RootKey, Key, ValueName), pos);
}

double GetRegValueAsDouble(uint32_t RootKey, std::string_view Key, std::string_view ValueName) {
  int32_t pos = 1;
  return ScanFloatAt(GetRegValue(RootKey, Key, ValueName), true, dsBoth, pos);
}

bool GetRegValueAsBoolean(uint32_t RootKey, std::string_view Key, std::string_view ValueName) {
  return rtl::LowerCase(GetRegValue(RootKey, Key, ValueName)) == "true";
}

void SetRegValue(uint32_t RootKey, std::string_view Key, std::string_view ValueName, std::string_view Value) {
  rtl::TRegistry reg;
  UseRoot(reg, RootKey);
  // Without an open key the write would land on the root key itself.
  if (!reg.OpenKey(Key, true)) throw rtl::ERegistryException("Failed to create key " + std::string(Key));
  reg.WriteString(ValueName, Value);
}

bool RegKeyExists(uint32_t RootKey, std::string_view Key) {
  rtl::TRegistry reg(rtl::KEY_READ);
  UseRoot(reg, RootKey);
  return reg.KeyExists(Key);
}

bool RegValueExists(uint32_t RootKey, std::string_view Key, std::string_view ValueName) {
  rtl::TRegistry reg(rtl::KEY_READ);
  UseRoot(reg, RootKey);
  return reg.OpenKeyReadOnly(Key) && reg.ValueExists(ValueName);
}

int32_t GetAllRegSubkeys(uint32_t RootKey, std::string_view Key, rtl::TStringList& List) {
  List.Clear();
  rtl::TRegistry reg(rtl::KEY_READ);
  UseRoot(reg, RootKey);
  if (reg.OpenKeyReadOnly(Key)) reg.GetKeyNames(List);
  return List.Count();
}

int32_t GetAllRegValueNames(uint32_t RootKey, std::string_view Key, rtl::TStringList& List) {
  List.Clear();
  rtl::TRegistry reg(rtl::KEY_READ);
  UseRoot(reg, RootKey);
  if (reg.OpenKeyReadOnly(Key)) reg.GetValueNames(List);
  return List.Count();
}

bool DeleteRegKey(uint32_t RootKey, std::string_view Key) {
  rtl::TRegistry reg;
  UseRoot(reg, RootKey);
  return reg.DeleteKey(Key);
}

bool DeleteRegValue(uint32_t RootKey, std::string_view Key, std::string_view ValueName) {
  rtl::TRegistry reg;
  UseRoot(reg, RootKey);
  return reg.OpenKey(Key, false) && reg.DeleteValue(ValueName);
}

std::string GetProgAssoc(std::string_view Ext) {
  // An extension never holds the key separator; one that did would make the
  // lookup read some other key's command line.
  if (Ext.empty() || Ext.find('\\') != std::string_view::npos) return {};
  std::string extKey(1, '.');
  extKey.append(Ext);
  std::string command;
  if (ReadClassesDefault(extKey + "\\shell\\open\\command", command)) return command;
  const std::string fileType = GetRegValue(rtl::HKEY_CLASSES_ROOT, extKey, "");
  if (!fileType.empty() && ReadClassesDefault(fileType + "\\shell\\open\\command", command)) return command;
  return {};
}

}  // namespace orvo
