/*
 * Runs one or two tests for each of several small helpers: casts over the class chain, lookup
 * tables, the hex dump, path handling and shared libraries. The tests share no state apart from
 * the process itself, whose current folder the path test changes and puts back. Failures are
 * checked by exception type and text, with FAIL placed after the call that has to throw.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "vobutil/error.h"
#include "vobutil/hex_dump.h"
#include "vobutil/os_path.h"
#include "vobutil/output_stream.h"
#include "vobutil/rtti.h"
#include "vobutil/shared_lib.h"
#include "vobutil/xlat.h"

namespace rtti_test {

// The three classes form a small tree, with Dog and Cat as siblings under Animal, so that a cast
// can be tried up, down and sideways.
class Animal : public VobRttiBase {
  VOB_RTTI_DECLARE(Animal);
};
class Dog : public Animal {
  VOB_RTTI_DECLARE(Dog);
};
class Cat : public Animal {
  VOB_RTTI_DECLARE(Cat);
};
// Each definition names the direct base, which is the link a cast follows from the object's real
// type upwards.
VOB_RTTI_DEFINE(Animal, VobRttiBase)
VOB_RTTI_DEFINE(Dog, Animal)
VOB_RTTI_DEFINE(Cat, Animal)

}  // namespace rtti_test

namespace {
using rtti_test::Cat;
using rtti_test::Dog;
using rtti_test::Animal;

TEST(Rtti, CastsAlongTheChain) {
  Dog dog;
  VobRttiBase& base = dog;
  EXPECT_EQ(vobPtrCast<Dog>(&base), &dog);
  EXPECT_EQ(vobPtrCast<Animal>(&base), static_cast<Animal*>(&dog));
  // A pointer cast that doesn't fit yields null, while the reference cast below has no such value
  // and throws.
  EXPECT_EQ(vobPtrCast<Cat>(&base), nullptr);
  EXPECT_EQ(vobPtrCast<Cat>(nullptr), nullptr);
  try {
    vobRefCast<Cat>(base);
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "bad reference conversion from type: 'Dog' to type: 'Cat'");
  }
  // Two named arrays have different addresses even with equal text, which two equal literals need
  // not have. The type infos must compare unequal here, so equal names are not enough.
  static const char name1[] = "X";
  static const char name2[] = "X";
  const VobTypeInfo a(name1, nullptr), b(name2, nullptr);
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(a.before(b), 0);
}

TEST(Xlat, Lookups) {
  // The value 1 appears twice on purpose: both texts lead to it, but looking up its text gives the
  // first entry, "one". The entry with a null text ends the table.
  static const VobXlatEntry table[] = {{1, "one"}, {2, "two"}, {1, "uno"}, {0, nullptr}};
  EXPECT_EQ(*table->lookupValue("two"), 2);
  EXPECT_EQ(table->lookupValue("TWO"), nullptr);
  EXPECT_EQ(table->getValue("uno", -1), 1);
  EXPECT_STREQ(table->getText(1, "?"), "one");
  EXPECT_EQ(table->print(7), "#7");
  // The null text alone marks the end, whatever the value beside it, so this table is empty and
  // even 5 is not found.
  static const VobXlatEntry empty[] = {{5, nullptr}};
  EXPECT_EQ(empty->getValue("x", 9), 9);
  EXPECT_EQ(empty->print(5), "#5");
}

TEST(HexDump, Layout) {
  std::string dump;
  vobDumpHex(dump, "AB\0", 3);
  // The header takes 133 characters and each row 68: a line break, the offset with colon and
  // blank, the hex part, and the text column.
  ASSERT_EQ(dump.size(), 133u + 68u);
  const std::string row = dump.substr(133);
  EXPECT_EQ(row.substr(0, 17), "\n00000000: 414200");
  EXPECT_EQ(row.substr(17, 34), std::string(34, ' '));
  EXPECT_EQ(row.substr(51), "AB." + std::string(14, ' '));
  unsigned char bytes[17];
  for (int i = 0; i < 17; ++i) bytes[i] = static_cast<unsigned char>(0x80 + i);
  vobDumpHex(dump, bytes, 17);
  ASSERT_EQ(dump.size(), 133u + 2 * 68u);
  // The 17th byte is 0x80 + 16 = 0x90, so the second row starts with a 9 at offset 0x10.
  EXPECT_EQ(dump.substr(133 + 68, 12), "\n00000010: 9");
  EXPECT_EQ(dump.substr(133, 47), "\n00000000: 80818283 84858687  88898A8B 8C8D8E8F");
  vobDumpHex(dump, nullptr, 0);
  EXPECT_EQ(dump.size(), 133u);
  std::ostringstream os;
  VobStdOutputStream out(os);
  out.write("xyz", 2);
  EXPECT_EQ(os.str(), "xy");
}

TEST(OsPath, SplitsAndGlobs) {
  EXPECT_EQ(VobOsPath::baseName("dir\\sub/name.ext"), "name.ext");
  // A drive prefix is not split off by baseName, though pathName returns it as the path.
  EXPECT_EQ(VobOsPath::baseName("c:name"), "c:name");
  EXPECT_EQ(VobOsPath::baseName("dir\\"), "");
  EXPECT_EQ(VobOsPath::pathName("dir\\sub/name.ext"), "dir\\sub/");
  EXPECT_EQ(VobOsPath::pathName("c:name"), "c:");
  EXPECT_EQ(VobOsPath::pathName("name"), "");
  const auto dir = std::filesystem::temp_directory_path() / ("vobpath" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "a.txt") << "x";
  std::ofstream(dir / "data" / "b.log") << "x";
  const std::string data = (dir / "data").string() + "/";
  // Matches keep the folder as it was written in the pattern.
  EXPECT_EQ(VobOsPath::glob((data + "*.txt").c_str()), VobOsPath::StringList{data + "a.txt"});
  EXPECT_TRUE(VobOsPath::glob((data + "*.none").c_str()).empty());
  // Arguments that match no file are dropped without an error.
  EXPECT_EQ(VobOsPath::globArgs({data + "missing", data + "b.log"}),
            VobOsPath::StringList{data + "b.log"});
  EXPECT_TRUE(VobOsPath::isFile(data + "a.txt"));
  EXPECT_FALSE(VobOsPath::isFile(data));
  EXPECT_FALSE(VobOsPath::isFile(data + "missing"));
  const auto cwd = std::filesystem::current_path();
  // A relative pattern is resolved against the current folder, so the test has to move there. It
  // moves back before the folder is deleted, or later tests would run in one that no longer
  // exists.
  std::filesystem::current_path(dir / "data");
  EXPECT_EQ(VobOsPath::glob("a.*"), VobOsPath::StringList{std::filesystem::current_path().string() + "/a.txt"});
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(dir);
}

TEST(SharedLib, LoadsByNameAndRaises) {
  VobSharedLib lib("oslayer_probe");
  // The type of the function is not checked on loading, so this cast must match the library's own
  // declaration.
  auto answer = reinterpret_cast<int (*)()>(lib.getFuncAddress("oslayerProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(lib.getFuncAddress(nullptr), nullptr);
  try {
    lib.getFuncAddress("noSuchFunction");
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_SHLIB_ERROR);
    EXPECT_EQ(error.getPosition(), 1u);
  }
  try {
    VobSharedLib missing("no_such_vob_library");
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_SHLIB_ERROR);
    // Just the start is compared, because the text that follows is left open here.
    EXPECT_EQ(std::string(error.what()).rfind("Can't load the dynamic library \"no_such_vob_library\". ", 0), 0u);
  }
  // A null name and a name with a path in it are both refused with an exception.
  EXPECT_THROW(VobSharedLib(nullptr), VobErrorFull);
  EXPECT_THROW(VobSharedLib("../etc/x"), VobErrorFull);
}

}  // namespace
