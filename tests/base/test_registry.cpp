#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Orvo_filesys.h"
#include "platform/rtl_registry.h"
#include "temp_dir_support.h"

namespace {

using namespace orvo;
using rtl::HKEY_CLASSES_ROOT;
using rtl::HKEY_CURRENT_USER;
using rtl::HKEY_LOCAL_MACHINE;

// Every test gets a registry store of its own in a temporary directory.
class Registry : public orvo_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    rtl::SetRegistryLocation(Path("registry"));
  }
  void TearDown() override {
    rtl::SetRegistryLocation("");
    TempDirTest::TearDown();
  }
  // Writes a value of a given type through the platform registry.
  static void Put(uint32_t root, const std::string& key, const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data) {
    rtl::TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteData(name, type, data);
  }
  static void PutInt(uint32_t root, const std::string& key, const std::string& name, int32_t value) {
    rtl::TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteInteger(name, value);
  }
  static std::vector<std::string> Names(const rtl::TStringList& list) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < list.Count(); ++i) v.push_back(list.Strings(i));
    return v;
  }
};

TEST_F(Registry, ValuesReadAsTextNumbersAndTruth) {
  const std::string key = "Software\\Orvo\\Test";
  SetRegValue(HKEY_CURRENT_USER, key, "items", "42 items");
  SetRegValue(HKEY_CURRENT_USER, key, "comma", "2,5");
  SetRegValue(HKEY_CURRENT_USER, key, "exp", " -1.5e3x");
  SetRegValue(HKEY_CURRENT_USER, key, "TRUE", "TRUE");
  SetRegValue(HKEY_CURRENT_USER, key, "one", "1");
  SetRegValue(HKEY_CURRENT_USER, key, "word", "abc");
  PutInt(HKEY_CURRENT_USER, key, "seven", 7);
  PutInt(HKEY_CURRENT_USER, key, "negative", -12);

  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, key, "items"), "42 items");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, key, "seven"), "7");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, key, "negative"), "-12");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, key, "missing"), "");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "Software\\Missing", "items"), "");

  EXPECT_EQ(GetRegValueAsInt(HKEY_CURRENT_USER, key, "items"), 42);
  EXPECT_EQ(GetRegValueAsInt(HKEY_CURRENT_USER, key, "seven"), 7);
  EXPECT_EQ(GetRegValueAsInt(HKEY_CURRENT_USER, key, "negative"), -12);
  EXPECT_EQ(GetRegValueAsInt(HKEY_CURRENT_USER, key, "missing"), 0);
  EXPECT_EQ(GetRegValueAsInt(HKEY_CURRENT_USER, key, "word"), 0);

  EXPECT_DOUBLE_EQ(GetRegValueAsDouble(HKEY_CURRENT_USER, key, "comma"), 2.5);
  EXPECT_DOUBLE_EQ(GetRegValueAsDouble(HKEY_CURRENT_USER, key, "exp"), -1500.0);
  EXPECT_DOUBLE_EQ(GetRegValueAsDouble(HKEY_CURRENT_USER, key, "seven"), 7.0);
  EXPECT_DOUBLE_EQ(GetRegValueAsDouble(HKEY_CURRENT_USER, key, "missing"), 0.0);

  EXPECT_TRUE(GetRegValueAsBoolean(HKEY_CURRENT_USER, key, "TRUE"));
  EXPECT_FALSE(GetRegValueAsBoolean(HKEY_CURRENT_USER, key, "one"));
  EXPECT_FALSE(GetRegValueAsBoolean(HKEY_CURRENT_USER, key, "missing"));
}

TEST_F(Registry, OtherTypesReadAsError) {
  Put(HKEY_CURRENT_USER, "k", "bin", rtl::REG_BINARY, {1, 2, 3});
  Put(HKEY_CURRENT_USER, "k", "multi", rtl::REG_MULTI_SZ, {'a', 0, 0});
  Put(HKEY_CURRENT_USER, "k", "qword", rtl::REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
  for (const char* name : {"bin", "multi", "qword"}) {
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "k", name), "ERROR (unknown type)") << name;
    EXPECT_EQ(GetRegValueAsInt(HKEY_CURRENT_USER, "k", name), 0) << name;
  }
  // An expandable string comes back as stored, not expanded.
  {
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("k", false));
    reg.WriteExpandString("path", "%HOME%\\bin");
  }
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "k", "path"), "%HOME%\\bin");
}

TEST_F(Registry, DefaultValueAndRootKeys) {
  SetRegValue(0, "Software\\App", "", "default text");
  SetRegValue(0, "Software\\App", "where", "user");
  SetRegValue(HKEY_LOCAL_MACHINE, "Software\\App", "where", "machine");
  // Root key 0 is HKEY_CURRENT_USER, for reading and for writing.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "Software\\App", ""), "default text");
  EXPECT_EQ(GetRegValue(0, "Software\\App", "where"), "user");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "Software\\App", "where"), "machine");
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "Software\\App"));
}

TEST_F(Registry, KeysAndValueNamesIgnoreCase) {
  SetRegValue(HKEY_CURRENT_USER, "Software\\Orvo", "Colour", "blue");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "SOFTWARE\\orvo", "COLOUR"), "blue");
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "software\\ORVO"));
  SetRegValue(HKEY_CURRENT_USER, "software\\ORVO", "colour", "red");  // the same value
  rtl::TStringList names;
  EXPECT_EQ(GetAllRegValueNames(HKEY_CURRENT_USER, "Software\\Orvo", names), 1);
  EXPECT_EQ(names.Strings(0), "Colour");  // spelled as first written
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "Software\\Orvo", "Colour"), "red");
}

TEST_F(Registry, ExistenceTests) {
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "A"));
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, "A\\B", "v"));
  SetRegValue(HKEY_CURRENT_USER, "A\\B", "v", "");
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "A"));  // created with every level
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "A\\B\\"));
  EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, "A\\B", "v"));  // an empty string is a value
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, "A\\B", "w"));
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, "A", "v"));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, ""));  // the root key itself
}

TEST_F(Registry, ListsOfSubkeysAndValues) {
  SetRegValue(HKEY_CURRENT_USER, "Top\\zeta", "", "");
  SetRegValue(HKEY_CURRENT_USER, "Top\\Alpha\\Deep", "", "");
  SetRegValue(HKEY_CURRENT_USER, "Top\\beta", "", "");
  SetRegValue(HKEY_CURRENT_USER, "Top", "second", "2");
  SetRegValue(HKEY_CURRENT_USER, "Top", "first", "1");
  SetRegValue(HKEY_CURRENT_USER, "Topper", "x", "");  // a name with the same beginning

  rtl::TStringList list;
  list.Add("stale");
  EXPECT_EQ(GetAllRegSubkeys(HKEY_CURRENT_USER, "Top", list), 3);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  EXPECT_EQ(GetAllRegValueNames(HKEY_CURRENT_USER, "Top", list), 2);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"second", "first"}));  // order of writing
  EXPECT_EQ(GetAllRegSubkeys(HKEY_CURRENT_USER, "", list), 2);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Top", "Topper"}));

  list.Add("stale");
  EXPECT_EQ(GetAllRegSubkeys(HKEY_CURRENT_USER, "Missing", list), 0);
  EXPECT_EQ(list.Count(), 0);
  list.Add("stale");
  EXPECT_EQ(GetAllRegValueNames(HKEY_CURRENT_USER, "Missing", list), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(Registry, DeletingKeysAndValues) {
  SetRegValue(HKEY_CURRENT_USER, "Top\\Sub\\Leaf", "v", "1");
  SetRegValue(HKEY_CURRENT_USER, "Top\\Sub", "w", "2");
  SetRegValue(HKEY_CURRENT_USER, "TopSibling", "u", "3");

  EXPECT_TRUE(DeleteRegValue(HKEY_CURRENT_USER, "Top\\Sub", "w"));
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, "Top\\Sub", "w"));
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, "Top\\Sub", "w"));
  // Deleting a value of a missing key never creates the key.
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, "Nowhere", "w"));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Nowhere"));

  EXPECT_TRUE(DeleteRegKey(HKEY_CURRENT_USER, "top\\SUB"));  // with its subkeys and values
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Top\\Sub\\Leaf"));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Top\\Sub"));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "Top"));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "TopSibling", "u"), "3");
  EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, "Top\\Sub"));
  EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, ""));  // a root key stays
  EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, "\\"));
}

TEST_F(Registry, ValuesPersistInTheStore) {
  SetRegValue(HKEY_CURRENT_USER, "Persist", "v", "kept");
  EXPECT_TRUE(orvo_test::TempDirTest::ReadBytes(Path("registry/HKEY_CURRENT_USER.reg")).size() > 0);
  // Another location is another store; going back finds the value again.
  rtl::SetRegistryLocation(Path("other"));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "Persist", "v"), "");
  rtl::SetRegistryLocation(Path("registry"));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "Persist", "v"), "kept");
}

TEST_F(Registry, WriteFailuresRaiseAndChangeNothing) {
  // A key path with an empty name, or an unknown root key, can be neither
  // opened nor created; the value must not land on the root key instead.
  EXPECT_THROW(SetRegValue(HKEY_CURRENT_USER, "a\\\\b", "v", "x"), rtl::ERegistryException);
  EXPECT_THROW(SetRegValue(0x12345u, "a", "v", "x"), rtl::ERegistryException);
  rtl::TStringList list;
  EXPECT_EQ(GetAllRegValueNames(HKEY_CURRENT_USER, "", list), 0);
  EXPECT_EQ(GetAllRegSubkeys(HKEY_CURRENT_USER, "", list), 0);
  EXPECT_EQ(GetRegValue(0x12345u, "a", "v"), "");
  EXPECT_FALSE(RegKeyExists(0x12345u, ""));

  // A store that cannot be written: a file where its directory should be.
  WriteBytes(Path("blocked"), "not a directory");
  rtl::SetRegistryLocation(Path("blocked"));
  EXPECT_THROW(SetRegValue(HKEY_CURRENT_USER, "a", "v", "x"), rtl::ERegistryException);
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "a", "v"), "");
  EXPECT_EQ(ReadBytes(Path("blocked")), "not a directory");
}

TEST_F(Registry, ProgramAssociations) {
  // Direct command below the extension's key.
  SetRegValue(HKEY_CLASSES_ROOT, ".txt\\shell\\open\\command", "", "editor \"%1\"");
  // Through the file type named by the extension's default value.
  SetRegValue(HKEY_CLASSES_ROOT, ".csv", "", "Orvo.Table");
  SetRegValue(HKEY_CLASSES_ROOT, "Orvo.Table\\shell\\open\\command", "", "tableview %1");
  // A file type without an open command.
  SetRegValue(HKEY_CLASSES_ROOT, ".dat", "", "Orvo.Data");
  SetRegValue(HKEY_CLASSES_ROOT, "Orvo.Data\\shell\\print\\command", "", "printer %1");
  // A file type name that is empty.
  SetRegValue(HKEY_CLASSES_ROOT, ".nul", "", "");
  // Associations are read below HKEY_CLASSES_ROOT only.
  SetRegValue(HKEY_CURRENT_USER, ".usr\\shell\\open\\command", "", "wrong");

  EXPECT_EQ(GetProgAssoc("txt"), "editor \"%1\"");
  EXPECT_EQ(GetProgAssoc("TXT"), "editor \"%1\"");
  EXPECT_EQ(GetProgAssoc("csv"), "tableview %1");
  EXPECT_EQ(GetProgAssoc("dat"), "");
  EXPECT_EQ(GetProgAssoc("nul"), "");
  EXPECT_EQ(GetProgAssoc("usr"), "");
  EXPECT_EQ(GetProgAssoc("none"), "");
  EXPECT_EQ(GetProgAssoc(".txt"), "");  // given without its point
  EXPECT_EQ(GetProgAssoc(""), "");
  // An extension holding the key separator would reach other keys' commands.
  SetRegValue(HKEY_CLASSES_ROOT, ".x\\y\\shell\\open\\command", "", "not an association");
  EXPECT_EQ(GetProgAssoc("x\\y"), "");
}

}  // namespace
