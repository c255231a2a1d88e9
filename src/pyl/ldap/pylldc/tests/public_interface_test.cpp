// The public directory interface over an LDIF file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_dn_value.h"
#include "pylldc/pyl_location.h"

namespace {

// Exercises the directory interface end to end on an LDIF file, then the DN escaper by itself. The
// fixture writes kLdif into a fresh temporary folder before each of its tests and opens an
// interface on it, so an entry that one test adds or removes can't be seen by another. The tests
// then go through the shared dir_ pointer: searches are read back by position, while typed and
// free-form entries are added, read, checked for existence and removed. The escaper test needs
// neither file nor interface.
constexpr const char* kLdif =
    "dn: o=pub\nobjectclass: organization\no: pub\n\n"
    "dn: cn=ctx,o=pub\nobjectclass: context\ncn: ctx\ncommonroot: o=pub\n\n"
    "dn: dc=Vela,o=pub\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Client,dc=Vela,o=pub\nobjectclass: domain\ndc: Client\n\n"
    "dn: dc=Location,dc=Vela,o=pub\nobjectclass: domain\ndc: Location\n\n"
    "dn: cn=c1,dc=Client,dc=Vela,o=pub\nobjectclass: Client\ncn: c1\ndescription: first\n";

// Owns the temporary folder and the interface for one test. dir_ starts as null so that TearDown
// has a defined value to pass on when SetUp stops early at a failed assertion, since googletest
// still runs TearDown then.
class PublicInterface : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array is needed here, because mkdtemp replaces the six X characters in place with
    // the name it picked.
    char folderTemplate[] = "/tmp/pylldcXXXXXX";
    ASSERT_TRUE(mkdtemp(folderTemplate));
    folder_ = folderTemplate;
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // whole file is on disk before makeInterface is given its path.
    std::ofstream(file()) << kLdif;
    std::string settings = "file://" + file() + "/cn=ctx,o=pub";
    dir_ = pylDirInterface::makeInterface(nullptr, nullptr, settings.c_str());
    ASSERT_NE(dir_, nullptr);
  }
  void TearDown() override {
    // The interface goes first, while its file still exists. The folder goes last, because rmdir
    // removes only an empty directory. The results of the unlink calls are ignored, so it doesn't
    // matter if there is no .tmp file.
    pylDirInterface::deleteInterface(dir_);
    ::unlink(file().c_str());
    ::unlink((file() + ".tmp").c_str());
    ::rmdir(folder_.c_str());
  }
  std::string file() const { return folder_ + "/pub.ldif"; }

  std::string folder_;
  pylDirInterface* dir_ = nullptr;
};

// Settings that can't be used yield null rather than an interface: first a text with a single
// slash after the scheme, then a file that doesn't exist. The last call passes by returning at
// all, and TearDown relies on the same tolerance of null when SetUp failed early.
TEST_F(PublicInterface, BadSettingsGiveNull) {
  EXPECT_EQ(pylDirInterface::makeInterface(nullptr, nullptr, "ldap:/x"), nullptr);
  std::string missing = "file://" + folder_ + "/none.ldif";
  EXPECT_EQ(pylDirInterface::makeInterface(nullptr, nullptr, missing.c_str()), nullptr);
  pylDirInterface::deleteInterface(nullptr);
}

TEST_F(PublicInterface, ReadsSearchResultsThroughTheCurrentEntry) {
  EXPECT_EQ(dir_->getConnectionType(), 1);
  // The search leaves its result in the interface, and the calls below read it by position,
  // starting at 0. The assertion is fatal because without an entry at position 0 the later checks
  // would mean nothing.
  ASSERT_EQ(
      dir_->getEntries(nullptr, "dc=Client,dc=Vela,o=pub", pylSearchOneLevel, "objectclass=Client"),
      1);
  EXPECT_EQ(dir_->CountEntries(nullptr), 1);
  const char* dn = nullptr;
  ASSERT_EQ(dir_->getDN(nullptr, 0, dn), 1);
  EXPECT_STREQ(dn, "cn=c1,dc=Client,dc=Vela,o=pub");
  const char** values = nullptr;
  // The return value is the number of values found. It must be 1 before values[0] is read, as
  // values is still null up to this call.
  ASSERT_EQ(dir_->getValue(nullptr, 0, "description", values), 1);
  EXPECT_STREQ(values[0], "first");
  // An absent attribute counts as 0 values. The call reuses the values variable, so the check of
  // "first" has to come before it.
  EXPECT_EQ(dir_->getValue(nullptr, 0, "missing", values), 0);
  EXPECT_GT(dir_->CountAttributes(nullptr, 0), 0);
  EXPECT_EQ(dir_->getDN(nullptr, 1, dn), 0);  // beyond the result: an empty entry
}

// Follows one location through its whole life, in an order that matters: l2 must be added before
// it can be read or listed, and after the move only l3 is left to be removed. Reading into a
// second object shows that the texts come from the directory and not from the object that was
// added.
TEST_F(PublicInterface, TypedEntriesRoundTripThroughTheFile) {
  pylLocation location;
  location.setName("l2");
  location.setDescription("second");
  ASSERT_TRUE(location.setNickname("nick"));
  ASSERT_TRUE(dir_->add(nullptr, location));
  pylLocation read;
  ASSERT_TRUE(dir_->get(nullptr, "l2", pylETLocation, &read));
  EXPECT_STREQ(read.description(), "second");
  EXPECT_STREQ(read.nickname(), "nick");
  char** names = nullptr;
  // The count is 1 because the fixture starts with no locations and l2 is the only one added.
  EXPECT_EQ(dir_->list(nullptr, pylETLocation, names), 1);
  EXPECT_TRUE(dir_->move(nullptr, "l2", "l3", pylETLocation));
  EXPECT_TRUE(dir_->exists(nullptr, "l3", pylETLocation));
  EXPECT_TRUE(dir_->remove(nullptr, "l3", pylETLocation));
  EXPECT_FALSE(dir_->exists(nullptr, "l3", pylETLocation));
  // The entry type selects both the naming attribute and the container: c1 as a client becomes
  // cn=c1 under dc=Client,dc=Vela, below the o=pub that the context entry names as commonroot.
  EXPECT_STREQ(dir_->constructDn(nullptr, "c1", pylETClient), "cn=c1,dc=Client,dc=Vela,o=pub");
}

// Unlike the typed entries, a free-form entry carries its full DN and object class itself, so the
// calls take no name or type.
TEST_F(PublicInterface, FreeFormEntriesRoundTrip) {
  pylFreeForm entry("cn=c9,dc=Client,dc=Vela,o=pub", "Client", true);
  // The value list ends with a null pointer, which is how addAttr can tell its length without a
  // count.
  const char* values[] = {"ninth", nullptr};
  entry.addAttr("description", values);
  ASSERT_EQ(dir_->add(nullptr, entry), 1);
  // Built with the DN and class only, so the description checked below can only have been filled
  // in by get.
  pylFreeForm read("cn=c9,dc=Client,dc=Vela,o=pub", "Client", true);
  ASSERT_EQ(dir_->get(nullptr, read), 1);
  EXPECT_STREQ(read.getAttrValue("description")[0], "ninth");
  EXPECT_EQ(dir_->exists(nullptr, entry), 1);
  EXPECT_EQ(dir_->remove(nullptr, entry), 1);
  EXPECT_EQ(dir_->exists(nullptr, entry), 0);
}

}  // namespace

namespace {

// Programs paste names into DNs through the public escaper only.
TEST(PublicDnValue, EscapesTheSpecialCharactersOfAnRdnValue) {
  // The backslashes are doubled for the C++ literal: "a\\,b" is the four characters a\,b. The
  // space and the # are tried in first position, where the DN syntax gives them a special meaning,
  // and the last case shows two characters escaped within one value.
  const struct {
    const char* name;
    const char* escaped;
  } cases[] = {{"Sales", "Sales"},   {"a,b", "a\\,b"},   {"a+b", "a\\+b"},
               {" lead", "\\ lead"}, {"#one", "\\#one"}, {"x=y;z", "x\\=y\\;z"}};
  // The name is added to the failure message because all cases share this line, and the non-fatal
  // check lets the remaining cases run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(pylDnValue(c.name), c.escaped) << c.name;
}

}  // namespace
