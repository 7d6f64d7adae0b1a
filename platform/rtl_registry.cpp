// The registry store: one text file per root key.
//
// File layout (lines end in LF; a CR before the LF is tolerated):
//   ORVO-REGISTRY 1
//   [<key path>]                 a key, "[]" the root key itself
//   <value name>=<type>:<hex>    a value of the key above it
// Key names, joined by "\", and value names are written with every byte
// outside "!".."~", and each of % [ ] = : \ in names, as "%" and two
// hexadecimal digits; a value's data are its bytes in hexadecimal, its type
// the decimal type code. Keys are written sorted, each after its parent.
#include "platform/rtl_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

#include "platform/rtl_files.h"

namespace rtl {

RTL_IMPLEMENT_CLASS(TRegistry, TObject)

namespace {

constexpr std::string_view kSignature = "ORVO-REGISTRY 1";
constexpr size_t kMaxKeyNameLength = 255;
// The one access bit tested before writing values: KEY_WRITE (0x20006) and KEY_ALL_ACCESS contain
// it, KEY_READ (0x20019) does not.
constexpr uint32_t kKeySetValue = 0x0002u;

std::string& LocationOverride() {
  static std::string dir;
  return dir;
}

// The data stay raw bytes whatever the type code, so a type that DataTypeOf does not know survives
// a load and save unchanged.
struct Value {
  std::string name;
  uint32_t type = REG_NONE;
  std::vector<uint8_t> data;
};

struct Key {
  std::string path;  // as spelled when created; "" for the root key
  std::vector<Value> values;
};

// Keys by their lower-cased path.
using Hive = std::map<std::string, Key>;

// Doubles as the test for a predefined root: an empty result makes Load return nullopt and
// StoreFile an empty path. The names are also the stems of the store files, so changing one
// detaches the data already saved under it.
std::string_view RootName(uint32_t Root) {
  switch (Root) {
    case HKEY_CLASSES_ROOT:
      return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
      return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
      return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
      return "HKEY_USERS";
    case HKEY_PERFORMANCE_DATA:
      return "HKEY_PERFORMANCE_DATA";
    case HKEY_CURRENT_CONFIG:
      return "HKEY_CURRENT_CONFIG";
    case HKEY_DYN_DATA:
      return "HKEY_DYN_DATA";
    default:
      return {};
  }
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendHexByte(std::string& out, uint8_t b) {
  out += kHexDigits[b >> 4];
  out += kHexDigits[b & 15u];
}

// Works on the unsigned byte so that bytes from 0x80 up count as outside the printable range; "My
// Key" becomes "My%20Key". Because the delimiters are escaped too, Parse can split a line at them
// without looking into names.
std::string Escape(std::string_view Name) {
  std::string out;
  for (const char c : Name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E || c == '%' || c == '[' || c == ']' || c == '=' || c == ':' || c == '\\') {
      out += '%';
      AppendHexByte(out, u);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '%') {
      out += Text[i];
      continue;
    }
    // Two characters must follow the percent sign: "%41" gives "A", while "%4" ends too early and
    // fails.
    if (i + 2 >= Text.size()) return std::nullopt;
    const int hi = HexValue(Text[i + 1]);
    const int lo = HexValue(Text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(static_cast<unsigned char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// Splits a path at "\"; nullopt when a name is empty or longer than MaxLength.
// "" gives no names.
std::optional<std::vector<std::string>> SplitPath(std::string_view Path,
                                                  size_t MaxLength = kMaxKeyNameLength) {
  std::vector<std::string> names;
  if (Path.empty()) return names;
  size_t start = 0;
  for (;;) {
    const size_t sep = Path.find('\\', start);
    // Without a further separator sep is npos, and substr runs to the end. A leading, doubled or
    // trailing separator yields an empty name and fails the whole path, so Resolve strips the ones
    // it allows.
    const std::string_view name = Path.substr(start, sep == std::string_view::npos ? sep : sep - start);
    if (name.empty() || name.size() > MaxLength) return std::nullopt;
    names.emplace_back(name);
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return names;
}

std::string Join(const std::string& Base, const std::string& Name) {
  return Base.empty() ? Name : Base + "\\" + Name;
}

std::string StoreFile(uint32_t Root) {
  const std::string dir = RegistryLocation();
  const std::string_view name = RootName(Root);
  if (dir.empty() || name.empty()) return {};
  return (std::filesystem::path(dir) / (std::string(name) + ".reg")).string();
}

[[noreturn]] void Damaged(const std::string& File, size_t Line) {
  throw ERegistryException("Registry store \"" + File + "\" is damaged (line " +
                           IntToStr(static_cast<int64_t>(Line)) + ")");
}

// Adds the key and every missing level above it; returns the stored key.
Key& EnsureKey(Hive& H, const std::vector<std::string>& Names) {
  Key* key = &H[""];
  std::string lower;
  for (const std::string& name : Names) {
    const std::string parentPath = key->path;
    lower = Join(lower, LowerCase(name));
    auto [it, inserted] = H.try_emplace(lower);
    // Only a new level takes its spelling from Names. With "Software" stored, adding
    // "SOFTWARE\Foo" gives the path "Software\Foo" under the map key "software\foo".
    if (inserted) it->second.path = Join(parentPath, name);
    key = &it->second;
  }
  return *key;
}

// Reads the text line by line, with current as the key that receives the value lines. Any line not
// in the expected form throws through Damaged, so a caller never gets a half-read hive that it
// could save over the file.
Hive Parse(const std::string& File, const std::string& Text) {
  Hive h;
  h[""];
  // Points into the map; std::map does not move its nodes on insertion, so the pointer stays valid
  // while EnsureKey adds other keys.
  Key* current = nullptr;
  std::set<std::string> headers;
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos < Text.size()) {
    size_t end = Text.find('\n', pos);
    if (end == std::string::npos) end = Text.size();
    std::string_view line(Text.data() + pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line != kSignature) Damaged(File, lineNo);
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') Damaged(File, lineNo);
      const std::string_view body = line.substr(1, line.size() - 2);
      // An escaped name can be three times as long as the plain one, so the split uses the body's
      // own length as its limit and the real limit is applied after decoding.
      const auto names = SplitPath(body, body.size());
      if (!names) Damaged(File, lineNo);
      std::vector<std::string> plain;
      for (const std::string& n : *names) {
        auto u = Unescape(n);
        // An escaped backslash would decode to a separator inside one name, and the joined path
        // would then read as two levels.
        if (!u || u->empty() || u->size() > kMaxKeyNameLength || u->find('\\') != std::string::npos)
          Damaged(File, lineNo);
        plain.push_back(std::move(*u));
      }
      current = &EnsureKey(h, plain);
      // The hive alone cannot show a repeat, because EnsureKey also adds missing parents: after
      // "[a\b]" the key "a" exists, yet a later "[a]" line is valid. The set records only keys
      // that had a line of their own.
      if (!headers.insert(LowerCase(current->path)).second) Damaged(File, lineNo);  // the same key twice
      continue;
    }
    if (current == nullptr) Damaged(File, lineNo);
    const size_t eq = line.find('=');
    const size_t colon = line.find(':');
    // Neither delimiter occurs raw in an escaped name, so the first of each is the right one:
    // "Size=4:0A000000" has type 4 and four data bytes.
    if (eq == std::string_view::npos || colon == std::string_view::npos || colon < eq) Damaged(File, lineNo);
    auto name = Unescape(line.substr(0, eq));
    if (!name) Damaged(File, lineNo);
    const std::string_view typeText = line.substr(eq + 1, colon - eq - 1);
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit type, so the 32-bit
    // range can wait until after the loop.
    if (typeText.empty() || typeText.size() > 10) Damaged(File, lineNo);
    uint64_t type = 0;
    for (const char c : typeText) {
      if (c < '0' || c > '9') Damaged(File, lineNo);
      type = type * 10 + static_cast<uint64_t>(c - '0');
    }
    if (type > 0xFFFFFFFFull) Damaged(File, lineNo);
    const std::string_view hex = line.substr(colon + 1);
    if (hex.size() % 2 != 0) Damaged(File, lineNo);
    Value v;
    v.name = std::move(*name);
    v.type = static_cast<uint32_t>(type);
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexValue(hex[i]);
      const int lo = HexValue(hex[i + 1]);
      if (hi < 0 || lo < 0) Damaged(File, lineNo);
      v.data.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    // FindValue returns the first match ignoring case, so a second value of the same name could
    // never be reached.
    for (const Value& other : current->values)
      if (SameText(other.name, v.name)) Damaged(File, lineNo);
    current->values.push_back(std::move(v));
  }
  // An empty file never enters the loop where the signature is tested, so it is refused here
  // instead of passing for an empty hive.
  if (lineNo == 0) Damaged(File, 1);
  return h;
}

// The hive of a root key; nullopt for a root key that is not predefined. A
// missing or unavailable store gives a hive with the root key alone.
std::optional<Hive> Load(uint32_t Root) {
  if (RootName(Root).empty()) return std::nullopt;
  const std::string file = StoreFile(Root);
  Hive empty;
  empty[""];
  if (file.empty()) return empty;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) {
    // Only a missing file or directory counts as an empty store. Other errors, such as a lack of
    // permission, must throw, because a caller could save the empty hive over existing data.
    if (errno == ENOENT || errno == ENOTDIR) return empty;  // nothing stored yet
    throw ERegistryException("Cannot read registry store \"" + file + "\"");
  }
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // fread returns 0 at the end of the file and on an error alike, so the error flag is read before
  // the stream is closed. A text cut off at a line end could otherwise parse as a valid, shorter
  // store.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw ERegistryException("Cannot read registry store \"" + file + "\"");
  return Parse(file, text);
}

// Produces the text that Parse reads back. Map order puts a parent before its children, because
// its path is a prefix of theirs, and a key without values still gets its line, which is what
// preserves it.
std::string Serialise(const Hive& H) {
  std::string out(kSignature);
  out += '\n';
  for (const auto& [lower, key] : H) {
    out += '[';
    const auto names = SplitPath(key.path);
    bool first = true;
    for (const std::string& n : names ? *names : std::vector<std::string>{}) {
      if (!first) out += '\\';
      out += Escape(n);
      first = false;
    }
    out += "]\n";
    for (const Value& v : key.values) {
      out += Escape(v.name);
      out += '=';
      out += IntToStr(v.type);
      out += ':';
      for (const uint8_t b : v.data) AppendHexByte(out, b);
      out += '\n';
    }
  }
  return out;
}

// Writes the hive through a temporary file that then replaces the store file;
// False when that fails (the old store file is then untouched).
bool Save(uint32_t Root, const Hive& H) {
  const std::string file = StoreFile(Root);
  if (file.empty()) return false;
  if (!ForceDirectories(RegistryLocation())) return false;
  // The process id keeps two processes from writing the same temporary file. It lies beside the
  // store file because rename cannot move a file across file systems.
  const std::string tmp = file + ".tmp" + IntToStr(static_cast<int64_t>(::getpid()));
  const std::string text = Serialise(H);
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The call stands before "&& ok" here and in the next two lines, so it runs even after an
  // earlier failure and the stream is always closed. fsync precedes the rename, so the store's
  // name is not given to data that has yet to reach the disk.
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), file.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

// The empty path finds the root key. The pointer belongs to H and must not outlive the caller's
// loaded hive.
Key* FindKey(Hive& H, std::string_view Path) {
  auto it = H.find(LowerCase(Path));
  return it == H.end() ? nullptr : &it->second;
}

Value* FindValue(Key& K, std::string_view Name) {
  for (Value& v : K.values)
    if (SameText(v.name, Name)) return &v;
  return nullptr;
}

TRegDataType DataTypeOf(uint32_t Type) {
  switch (Type) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

[[noreturn]] void SetDataFailed(std::string_view Name) {
  throw ERegistryException("Failed to set data for '" + std::string(Name) + "'");
}
[[noreturn]] void InvalidType(std::string_view Name) {
  throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
}

}  // namespace

// Worked out anew on each call, so a changed override or environment takes effect at the next load
// or save. Relative XDG_CONFIG_HOME and HOME values are passed over, while the override and the
// store's own variable are taken as given.
std::string RegistryLocation() {
  if (!LocationOverride().empty()) return LocationOverride();
  if (const char* env = std::getenv(std::string(RegistryLocationVariable).c_str());
      env != nullptr && env[0] != 0)
    return env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    return (std::filesystem::path(xdg) / "orvo" / "registry").string();
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return (std::filesystem::path(home) / ".config" / "orvo" / "registry").string();
  return {};
}

void SetRegistryLocation(std::string_view Dir) { LocationOverride().assign(Dir); }

TRegistry::TRegistry() = default;

TRegistry::TRegistry(uint32_t AAccess) : FAccess(AAccess) {}

// The current path belongs to the old root, so the key is closed first. The new root is not
// checked here; an unknown one shows only when Load returns nullopt.
void TRegistry::SetRootKey(uint32_t Value) {
  CloseKey();
  FRootKey = Value;
}

void TRegistry::CloseKey() noexcept {
  FKeyOpen = false;
  FReadOnlyKey = false;
  FCurrentPath.clear();
}

namespace {

// The key names of a path relative to the open key (or absolute with a
// leading "\"), each name kept as given; nullopt when it names no key.
std::optional<std::vector<std::string>> Resolve(std::string_view Path, bool KeyOpen,
                                                const std::string& Current) {
  // With "Software\Foo" open, "Bar" resolves to Software, Foo, Bar, and "\Bar" to Bar alone. An
  // empty path means the open key itself; a lone separator gives an empty list, the root key.
  std::vector<std::string> names;
  bool absolute = false;
  if (!Path.empty() && Path.front() == '\\') {
    Path.remove_prefix(1);
    absolute = true;
  }
  if (!Path.empty() && Path.back() == '\\') Path.remove_suffix(1);
  if (!absolute && KeyOpen) {
    auto base = SplitPath(Current);
    if (!base) return std::nullopt;
    names = std::move(*base);
  }
  auto rest = SplitPath(Path);
  if (!rest) return std::nullopt;
  for (std::string& n : *rest) names.push_back(std::move(n));
  return names;
}

std::string JoinNames(const std::vector<std::string>& Names) {
  std::string p;
  for (const std::string& n : Names) p = Join(p, n);
  return p;
}

}  // namespace

// Remembers only the key's path: the hive is dropped on return and later calls load it again. The
// members change only once everything has succeeded, so a failed call leaves the previously open
// key in place.
bool TRegistry::OpenKey(std::string_view KeyPath, bool CanCreate) {
  const auto names = Resolve(KeyPath, FKeyOpen, FCurrentPath);
  if (!names) return false;
  auto hive = Load(FRootKey);
  if (!hive) return false;
  Key* key = FindKey(*hive, JoinNames(*names));
  if (key == nullptr) {
    if (!CanCreate) return false;
    key = &EnsureKey(*hive, *names);
    const std::string path = key->path;
    if (!Save(FRootKey, *hive)) return false;
    FCurrentPath = path;
  } else {
    FCurrentPath = key->path;
  }
  FKeyOpen = true;
  FReadOnlyKey = (FAccess & kKeySetValue) == 0;
  return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view KeyPath) {
  const auto names = Resolve(KeyPath, FKeyOpen, FCurrentPath);
  if (!names) return false;
  auto hive = Load(FRootKey);
  if (!hive) return false;
  const Key* key = FindKey(*hive, JoinNames(*names));
  if (key == nullptr) return false;
  FCurrentPath = key->path;
  FKeyOpen = true;
  FReadOnlyKey = true;
  return true;
}

bool TRegistry::CreateKey(std::string_view KeyPath) {
  const auto names = Resolve(KeyPath, FKeyOpen, FCurrentPath);
  if (!names) return false;
  auto hive = Load(FRootKey);
  if (!hive) return false;
  if (FindKey(*hive, JoinNames(*names)) != nullptr) return true;
  EnsureKey(*hive, *names);
  return Save(FRootKey, *hive);
}

bool TRegistry::KeyExists(std::string_view KeyPath) {
  const auto names = Resolve(KeyPath, FKeyOpen, FCurrentPath);
  if (!names) return false;
  auto hive = Load(FRootKey);
  return hive && FindKey(*hive, JoinNames(*names)) != nullptr;
}

bool TRegistry::DeleteKey(std::string_view KeyPath) {
  const auto names = Resolve(KeyPath, FKeyOpen, FCurrentPath);
  // An empty list means the root key, which cannot be deleted.
  if (!names || names->empty()) return false;
  auto hive = Load(FRootKey);
  if (!hive) return false;
  const std::string lower = LowerCase(JoinNames(*names));
  auto it = hive->find(lower);
  if (it == hive->end()) return false;
  const std::string prefix = lower + "\\";
  it = hive->erase(it);
  while (it != hive->end() && it->first.compare(0, prefix.size(), prefix) == 0) it = hive->erase(it);
  return Save(FRootKey, *hive);
}

bool TRegistry::HasSubKeys() {
  TStringList list;
  GetKeyNames(list);
  return list.Count() > 0;
}

void TRegistry::GetKeyNames(TStringList& List) {
  List.Clear();
  auto hive = Load(FRootKey);
  if (!hive) return;
  const std::string lower = LowerCase(FCurrentPath);
  if (hive->find(lower) == hive->end()) return;
  const std::string prefix = lower.empty() ? std::string() : lower + "\\";
  // Paths sharing a prefix lie together in the sorted map, so the scan starts at the first and
  // stops at the first mismatch. For key "a" the prefix "a\" matches "a\b" but not "ab".
  for (auto it = hive->lower_bound(prefix); it != hive->end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    if (it->first.size() == prefix.size()) continue;  // the key itself (the root)
    // A further separator marks a deeper level, such as "a\b\c" below "a". It is skipped and does
    // not end the scan, because the next direct subkey may follow it.
    if (it->first.find('\\', prefix.size()) != std::string::npos) continue;
    const std::string& path = it->second.path;
    const size_t sep = path.rfind('\\');
    List.Add(sep == std::string::npos ? path : path.substr(sep + 1));
  }
}

void TRegistry::GetValueNames(TStringList& List) {
  List.Clear();
  auto hive = Load(FRootKey);
  if (!hive) return;
  if (Key* key = FindKey(*hive, FCurrentPath))
    for (const Value& v : key->values) List.Add(v.name);
}

// The single-value queries and readers all go through here. An unknown root, a missing key and a
// missing value give the same result, with found false to tell them from a value with empty data;
// a damaged store still throws. The data can be moved out because the hive is local.
TRegistry::Raw TRegistry::ReadRaw(std::string_view Name) {
  Raw r;
  auto hive = Load(FRootKey);
  if (!hive) return r;
  Key* key = FindKey(*hive, FCurrentPath);
  if (key == nullptr) return r;
  if (Value* v = FindValue(*key, Name)) {
    r.found = true;
    r.type = v->type;
    r.data = std::move(v->data);
  }
  return r;
}

bool TRegistry::ValueExists(std::string_view Name) { return ReadRaw(Name).found; }

bool TRegistry::DeleteValue(std::string_view Name) {
  if (!Writable()) return false;
  auto hive = Load(FRootKey);
  if (!hive) return false;
  Key* key = FindKey(*hive, FCurrentPath);
  if (key == nullptr) return false;
  for (auto it = key->values.begin(); it != key->values.end(); ++it) {
    if (SameText(it->name, Name)) {
      key->values.erase(it);
      return Save(FRootKey, *hive);
    }
  }
  return false;
}

TRegDataType TRegistry::GetDataType(std::string_view Name) {
  const Raw r = ReadRaw(Name);
  return r.found ? DataTypeOf(r.type) : rdUnknown;
}

bool TRegistry::GetDataInfo(std::string_view Name, TRegDataInfo& Info) {
  const Raw r = ReadRaw(Name);
  // Reset before the test, so a missing value leaves rdUnknown and 0 in place of the caller's old
  // contents.
  Info = TRegDataInfo{};
  if (!r.found) return false;
  Info.RegData = DataTypeOf(r.type);
  Info.DataSize = static_cast<int32_t>(r.data.size());
  return true;
}

int32_t TRegistry::GetDataSize(std::string_view Name) {
  const Raw r = ReadRaw(Name);
  return r.found ? static_cast<int32_t>(r.data.size()) : -1;
}

std::string TRegistry::ReadString(std::string_view Name) {
  const Raw r = ReadRaw(Name);
  if (!r.found) return {};
  if (r.type != REG_SZ && r.type != REG_EXPAND_SZ) InvalidType(Name);
  return std::string(r.data.begin(), r.data.end());
}

int32_t TRegistry::ReadInteger(std::string_view Name) {
  const Raw r = ReadRaw(Name);
  // The size is tested as well, since WriteData can store a REG_DWORD of any length and the reads
  // below need four bytes.
  if (!r.found || r.type != REG_DWORD || r.data.size() != 4) InvalidType(Name);
  // Lowest byte first whatever the machine's byte order, matching WriteInteger: 0A 01 00 00 gives
  // 10 + 256 = 266.
  const uint32_t u = static_cast<uint32_t>(r.data[0]) | static_cast<uint32_t>(r.data[1]) << 8 |
                     static_cast<uint32_t>(r.data[2]) << 16 | static_cast<uint32_t>(r.data[3]) << 24;
  return static_cast<int32_t>(u);
}

std::vector<uint8_t> TRegistry::ReadBinaryData(std::string_view Name) {
  Raw r = ReadRaw(Name);
  if (!r.found) return {};
  const TRegDataType t = DataTypeOf(r.type);
  if (t != rdBinary && t != rdUnknown) InvalidType(Name);
  return std::move(r.data);
}

// An open key keeps the right it was opened with; with none open, writes go to the root key and
// FAccess decides directly.
bool TRegistry::Writable() const noexcept { return FKeyOpen ? !FReadOnlyKey : (FAccess & kKeySetValue) != 0; }

// The typed writers all end here. The hive is loaded, changed in memory and saved, so each write
// rewrites the root's whole file. A missing key is not created: one deleted since it was opened
// raises.
void TRegistry::WriteData(std::string_view Name, uint32_t RegType, std::span<const uint8_t> Data) {
  if (!Writable()) SetDataFailed(Name);
  auto hive = Load(FRootKey);
  if (!hive) SetDataFailed(Name);
  Key* key = FindKey(*hive, FCurrentPath);
  if (key == nullptr) SetDataFailed(Name);
  Value* v = FindValue(*key, Name);
  if (v == nullptr) {
    key->values.push_back(Value{std::string(Name), REG_NONE, {}});
    // Taken after push_back, which may move the vector's storage. A value that already exists
    // keeps its place and the spelling of its name.
    v = &key->values.back();
  }
  v->type = RegType;
  v->data.assign(Data.begin(), Data.end());
  if (!Save(FRootKey, *hive)) SetDataFailed(Name);
}

void TRegistry::WriteString(std::string_view Name, std::string_view Value) {
  // Stores exactly the text's bytes without a terminating NUL, and ReadString returns them as they
  // are.
  WriteData(Name, REG_SZ,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Value.data()), Value.size()));
}

void TRegistry::WriteExpandString(std::string_view Name, std::string_view Value) {
  WriteData(Name, REG_EXPAND_SZ,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Value.data()), Value.size()));
}

void TRegistry::WriteInteger(std::string_view Name, int32_t Value) {
  // The unsigned form gives the shifts a plain bit pattern: -2 is stored as FE FF FF FF.
  const auto u = static_cast<uint32_t>(Value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                            static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  WriteData(Name, REG_DWORD, bytes);
}

void TRegistry::WriteBinaryData(std::string_view Name, std::span<const uint8_t> Data) {
  WriteData(Name, REG_BINARY, Data);
}

}  // namespace rtl
