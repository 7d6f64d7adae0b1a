/*
 * Tests a registry emulation that keeps its keys and values in text files, one file for each root
 * key. The fixture points the store at a temporary directory, and the tests then work through
 * TRegistry objects, reading or writing the files directly where the format matters. Objects share
 * their data through the store, so a change made by one is visible to the others. The store
 * location is a process-wide setting that takes precedence over the environment, which is why it
 * must be reset after a test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl_registry.h"
#include "temp_dir_support.h"

namespace {

using namespace rtl;

// Sets an environment variable for the lifetime of the object, then restores it.
class EnvVar {
 public:
  // A null value removes the variable. The old value is copied before the change, because the
  // pointer from getenv may not survive setenv.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Objects for the same variable nest: they are destroyed in reverse order, so the outermost
  // restores the original value last.
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Holds the caller's pointer, so the name must outlive the object, as a string literal does.
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty string.
  std::optional<std::string> old_;
};

class RegistryStore : public orvo_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    SetRegistryLocation(Path("store"));
  }
  // An empty location removes the override, so later tests do not point at the deleted directory.
  void TearDown() override {
    SetRegistryLocation("");
    TempDirTest::TearDown();
  }
  std::string StoreFile(const std::string& root = "HKEY_CURRENT_USER") {
    return Path("store/" + root + ".reg");
  }
  // Returns the text of a registry exception, or a marker that matches no expected message.
  // Exceptions of other types pass through and fail the test.
  static std::string MessageOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const ERegistryException& e) {
      return e.Message;
    }
    return "(nothing raised)";
  }
};

TEST_F(RegistryStore, LocationSetting) {
  EXPECT_EQ(RegistryLocation(), Path("store"));
  // With the override removed, the lookup falls back to the environment variables tested below.
  SetRegistryLocation("");
  {
    EnvVar env("ORVO_REGISTRY_DIR", "/some/where");
    EXPECT_EQ(RegistryLocation(), "/some/where");
    SetRegistryLocation("/set/by/call");  // the call wins over the variable
    EXPECT_EQ(RegistryLocation(), "/set/by/call");
    SetRegistryLocation("");
  }
  {
    // Unsets the variable so that the next fallback, the XDG directory, is reached.
    EnvVar env("ORVO_REGISTRY_DIR", nullptr);
    EnvVar xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(RegistryLocation(), "/cfg/orvo/registry");
    EnvVar relative("XDG_CONFIG_HOME", "relative");  // only an absolute path counts
    EnvVar home("HOME", "/home/u");
    EXPECT_EQ(RegistryLocation(), "/home/u/.config/orvo/registry");
    // XDG_CONFIG_HOME is still the relative path, so without HOME no candidate remains and the
    // location is empty.
    EnvVar noHome("HOME", nullptr);
    EXPECT_EQ(RegistryLocation(), "");
    // Without a store, keys exist only as the empty root, and writes raise.
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("a", true));
    EXPECT_TRUE(reg.OpenKey("", false));
    EXPECT_THROW(reg.WriteString("v", "x"), ERegistryException);
  }
}

TEST_F(RegistryStore, OpeningRelativeAndAbsolutePaths) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("Software\\Orvo", false));
  ASSERT_TRUE(reg.OpenKey("Software\\Orvo", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Orvo");
  ASSERT_TRUE(reg.OpenKey("Child", true));  // relative to the open key
  EXPECT_EQ(reg.CurrentPath(), "Software\\Orvo\\Child");
  // The leading backslash ignores the key that is open. Matching ignores case, yet CurrentPath
  // reports the spelling used at creation.
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE", false));  // from the root, spelled as created
  EXPECT_EQ(reg.CurrentPath(), "Software");
  // Software is open now, so the path is looked up below it.
  EXPECT_TRUE(reg.KeyExists("orvo\\child"));
  EXPECT_TRUE(reg.HasSubKeys());
  reg.CloseKey();
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(reg.KeyExists("Orvo"));  // relative to the root again

  // The doubled backslash makes an empty key name, which is refused. The next two lines fix the
  // longest name at 255 bytes.
  EXPECT_FALSE(reg.OpenKey("a\\\\b", true));
  EXPECT_FALSE(reg.OpenKey(std::string(256, 'k'), true));
  EXPECT_TRUE(reg.OpenKey(std::string(255, 'k'), true));
  EXPECT_TRUE(reg.CreateKey("\\x\\y"));
  EXPECT_TRUE(reg.KeyExists("\\X\\Y"));
  // Changing the root closes the open key, and keys created under the former root are not found
  // here.
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(reg.KeyExists("Software"));
}

TEST_F(RegistryStore, ReadOnlyAccessRefusesWrites) {
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey("K", true));
  writer.WriteString("v", "1");

  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly("K"));
  EXPECT_EQ(reader.ReadString("v"), "1");
  // A refused write raises, while a refused delete just returns false.
  EXPECT_EQ(MessageOf([&] { reader.WriteString("v", "2"); }), "Failed to set data for 'v'");
  EXPECT_FALSE(reader.DeleteValue("v"));

  // Restricting access in the constructor works like OpenKeyReadOnly, even though the key is
  // opened with OpenKey.
  TRegistry limited(KEY_READ);
  ASSERT_TRUE(limited.OpenKey("K", false));
  EXPECT_THROW(limited.WriteInteger("n", 1), ERegistryException);
  EXPECT_EQ(writer.ReadString("v"), "1");
}

TEST_F(RegistryStore, TypedReadsAndDataInfo) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("T", true));
  reg.WriteInteger("n", -2);
  reg.WriteString("s", "text");
  const std::vector<uint8_t> bytes = {0, 255, 10};
  reg.WriteBinaryData("b", bytes);

  EXPECT_EQ(reg.ReadInteger("n"), -2);
  EXPECT_EQ(reg.GetDataType("n"), rdInteger);
  EXPECT_EQ(reg.GetDataType("s"), rdString);
  EXPECT_EQ(reg.GetDataType("b"), rdBinary);
  EXPECT_EQ(reg.GetDataType("missing"), rdUnknown);
  EXPECT_EQ(reg.ReadBinaryData("b"), bytes);
  // The size counts the four characters of "text" without a terminating zero.
  EXPECT_EQ(reg.GetDataSize("s"), 4);
  EXPECT_EQ(reg.GetDataSize("missing"), -1);
  TRegDataInfo info;
  EXPECT_TRUE(reg.GetDataInfo("n", info));
  EXPECT_EQ(info.RegData, rdInteger);
  EXPECT_EQ(info.DataSize, 4);
  EXPECT_FALSE(reg.GetDataInfo("missing", info));

  // A missing value reads as an empty string, but ReadInteger has no such neutral answer and
  // raises below.
  EXPECT_EQ(reg.ReadString("missing"), "");
  EXPECT_EQ(MessageOf([&] { reg.ReadString("n"); }), "Invalid data type for 'n'");
  EXPECT_EQ(MessageOf([&] { reg.ReadInteger("s"); }), "Invalid data type for 's'");
  EXPECT_EQ(MessageOf([&] { reg.ReadInteger("missing"); }), "Invalid data type for 'missing'");
  // A write replaces a value of any type.
  reg.WriteString("n", "now text");
  EXPECT_EQ(reg.GetDataType("n"), rdString);
}

TEST_F(RegistryStore, EveryByteOfNamesAndDataSurvivesTheFile) {
  // Holds the 255 byte values other than the backslash, which separates keys in a path and cannot
  // be part of a key name.
  std::string odd;
  for (int c = 0; c < 256; ++c)
    if (c != '\\') odd += static_cast<char>(c);
  std::vector<uint8_t> all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<uint8_t>(c));
  // Both names contain characters with a meaning in the file, such as brackets, "=", "%" and line
  // ends, so they survive only if the writer escapes them.
  const std::string keyName = "k=[x]%:\x01\xE9 y";
  const std::string valueName = "v\\=:%[]\n\r" + std::string(1, '\0') + "\xFF";
  {
    TRegistry reg;
    // The key name is cut to 200 bytes, while the value below takes the full 255 bytes as its
    // name.
    ASSERT_TRUE(reg.OpenKey(keyName + "\\" + odd.substr(0, 200), true));
    reg.WriteBinaryData(valueName, all);
    reg.WriteString(odd, odd);
  }
  TRegistry reg;  // a fresh object reads it all back from the store file
  ASSERT_TRUE(reg.OpenKeyReadOnly(keyName + "\\" + odd.substr(0, 200)));
  EXPECT_EQ(reg.ReadBinaryData(valueName), all);
  EXPECT_EQ(reg.ReadString(odd), odd);
  TStringList names;
  reg.GetValueNames(names);
  ASSERT_EQ(names.Count(), 2);
  // Value names come back in the order they were written.
  EXPECT_EQ(names.Strings(0), valueName);
  reg.CloseKey();
  // With the key closed this lists the root's children. The list is refilled, not extended: its
  // count drops from 2 to 1.
  reg.GetKeyNames(names);
  ASSERT_EQ(names.Count(), 1);
  EXPECT_EQ(names.Strings(0), keyName);
}

TEST_F(RegistryStore, ReadsTheDocumentedFileLayout) {
  // Written by hand: the key "Software\A=b" with the string value "name" =
  // "hi" and the integer default value 258, and CR LF line ends.
  ASSERT_TRUE(std::filesystem::create_directories(Path("store")));
  // "%3D" is the escaped "=" of the key name. The number before the colon is the type, 1 for a
  // string and 4 for an integer, and the data follows in hexadecimal: 6869 is "hi", and 02010000
  // is little-endian, 2 + 1 * 256 = 258. The empty name is the default value.
  WriteBytes(
      StoreFile(),
      "ORVO-REGISTRY 1\r\n[]\r\n[Software]\r\n[Software\\A%3Db]\r\nname=1:6869\r\n=4:02010000\r\n\r\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("software\\a=B"));
  EXPECT_EQ(reg.CurrentPath(), "Software\\A=b");
  EXPECT_EQ(reg.ReadString("name"), "hi");
  EXPECT_EQ(reg.ReadInteger(""), 258);
}

TEST_F(RegistryStore, DamagedStoreRaisesAndIsKept) {
  const std::vector<std::string> damaged = {
      "",                                          // no signature
      "ORVO-REGISTRY 2\n[]\n",                     // another format
      "ORVO-REGISTRY 1\nv=1:00\n",                 // a value before any key
      "ORVO-REGISTRY 1\n[a]\nv=1:0\n",             // odd number of hex digits
      "ORVO-REGISTRY 1\n[a]\nv=1:zz\n",            // not hexadecimal
      "ORVO-REGISTRY 1\n[a]\nv=x:00\n",            // type not a number
      "ORVO-REGISTRY 1\n[a]\nv1:00\n",             // no "="
      "ORVO-REGISTRY 1\n[a]\nv=1:00\nV=1:00\n",    // the same value twice
      "ORVO-REGISTRY 1\n[a]\n[A]\n",               // the same key twice
      "ORVO-REGISTRY 1\n[a\\\\b]\n",               // an empty key name
      "ORVO-REGISTRY 1\n[a%4]\n",                  // a cut escape
      "ORVO-REGISTRY 1\n[a\n",                     // an unclosed key line
      "ORVO-REGISTRY 1\n[a]\nv=99999999999:00\n",  // type beyond 32 bits
  };
  ASSERT_TRUE(std::filesystem::create_directories(Path("store")));
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    WriteBytes(StoreFile(), text);
    TRegistry reg;
    EXPECT_THROW(reg.OpenKey("a", false), ERegistryException);
    // Creation has to fail as well, since saving a new key would replace the damaged file and lose
    // what could still be recovered.
    EXPECT_THROW(reg.OpenKey("new", true), ERegistryException);
    EXPECT_THROW(reg.WriteString("v", "x"), ERegistryException);
    EXPECT_EQ(ReadBytes(StoreFile()), text);  // never overwritten
  }
  // The loop leaves its last text in the file. The oversized type stands on the third line, which
  // the message names.
  EXPECT_EQ(MessageOf([&] {
              TRegistry reg;
              reg.KeyExists("a");
            }),
            "Registry store \"" + StoreFile() + "\" is damaged (line 3)");
}

TEST_F(RegistryStore, ObjectsSeeEachOthersChanges) {
  TRegistry a;
  TRegistry b;
  ASSERT_TRUE(a.OpenKey("Shared", true));
  ASSERT_TRUE(b.OpenKey("Shared", false));
  a.WriteString("v", "from a");
  // b opened the key before the value was written, so it must look at current data and not at a
  // copy taken on opening.
  EXPECT_EQ(b.ReadString("v"), "from a");
  TRegistry c;
  ASSERT_TRUE(c.DeleteKey("Shared"));
  // The open key is gone: reads find nothing, writes fail.
  EXPECT_FALSE(a.ValueExists("v"));
  // A write must not silently bring back a key that another object has deleted.
  EXPECT_THROW(a.WriteString("v", "again"), ERegistryException);
  EXPECT_FALSE(c.KeyExists("Shared"));
}

TEST_F(RegistryStore, EachRootKeyIsAFileOfItsOwn) {
  for (const uint32_t root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
    TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey("K", true));
    // Root key constants use the top bit, so they are stored as negative integers and cast back
    // for the comparison below.
    reg.WriteInteger("root", static_cast<int32_t>(root));
  }
  EXPECT_TRUE(std::filesystem::exists(StoreFile("HKEY_CLASSES_ROOT")));
  EXPECT_TRUE(std::filesystem::exists(StoreFile("HKEY_USERS")));
  // A new object starts on this root, but selecting it without writing creates no file.
  EXPECT_FALSE(std::filesystem::exists(StoreFile("HKEY_CURRENT_USER")));
  TRegistry reg;
  reg.SetRootKey(HKEY_USERS);
  ASSERT_TRUE(reg.OpenKey("K", false));
  EXPECT_EQ(static_cast<uint32_t>(reg.ReadInteger("root")), HKEY_USERS);
  // No temporary files are left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Path("store"))) ++files;
  // One file for each of the four roots written in the loop.
  EXPECT_EQ(files, 4);
}

}  // namespace
