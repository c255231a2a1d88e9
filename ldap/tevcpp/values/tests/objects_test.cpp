/*
 * Checks the value classes that a DConnection makes: attributes, entries, modifications, search
 * results, comparators, results and exceptions. Tests create objects through the fixture's
 * connection and give them back with deleteObject; an object accepted by a container is released
 * with that container instead. TevcppTestPeer sets up states and calls comparisons that the tests
 * do not reach directly, and text turns the strings returned by ToString into std::string while
 * freeing them.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_peer.h"
#include "tevcpp/dconnection.h"
#include "values/tagged_memory.h"

namespace {

std::string text(DConnection& connection, char* owned) {
  // Copied before the release below. Null becomes "(null)", since a std::string must not be built
  // from a null pointer.
  std::string copy = owned ? owned : "(null)";
  connection.freeString(owned);
  return copy;
}

class ObjectsTest : public ::testing::Test {
 protected:
  // A null name gives an entry without attributes, which the comparator test uses as the case of a
  // missing sort key.
  DEntry* entryWith(const char* dn, const char* name, const char* value) {
    DEntry* entry = connection.newDEntry(dn);
    if (name != nullptr) entry->addAttribute(connection.newAttribute(name, value));
    return entry;
  }
  DConnection connection;
};

TEST_F(ObjectsTest, AttributeSetRefusesADuplicateName) {
  AttributeSet* set = connection.newAttributeSet();
  EXPECT_TRUE(set->add(connection.newAttribute("cn", "a")));
  Attribute* duplicate = connection.newAttribute("CN", "b");
  // "CN" and "cn" count as one name. The refused attribute still belongs to the test, which is why
  // it is deleted apart from the set.
  EXPECT_FALSE(set->add(duplicate));
  EXPECT_EQ(set->size(), 1);
  // The lookup ignores case too, and the stored name keeps the spelling it was first added with.
  EXPECT_STREQ(set->getAttribute("Cn")->getName(), "cn");
  connection.deleteObject(duplicate);
  connection.deleteObject(set);
}

TEST_F(ObjectsTest, EntryDumpWithoutAttributes) {
  DEntry* entry = connection.newDEntry("cn=a");
  EXPECT_EQ(entry->getAttribute("cn"), nullptr);
  // With no attributes the dump has just the dn line, with no empty section for them.
  EXPECT_EQ(text(connection, entry->ToString()), "DEntry {\n  dn: cn=a\n}\n");
  connection.deleteObject(entry);
}

TEST_F(ObjectsTest, RemoveValueIgnoresCaseForTextsOnly) {
  Attribute* attribute = connection.newAttribute("cn", "abc");
  Dbinary bytes{3, const_cast<char*>("abc")};
  // The same three bytes given as a Dbinary do not match the value stored as text. This has to run
  // first, while the value is still there.
  EXPECT_FALSE(attribute->removeValue(&bytes));
  EXPECT_TRUE(attribute->removeValue("ABC"));
  EXPECT_EQ(attribute->size(), 0);
  connection.deleteObject(attribute);
}

TEST_F(ObjectsTest, StringValuesLeaveOutValuesWithZeroBytes) {
  Attribute* attribute = connection.newAttribute("v");
  // A C string would end at the embedded zero and show just "a", so the value is left out of the
  // texts instead of being cut.
  Dbinary withZero{3, const_cast<char*>("a\0b")};
  Dbinary plain{2, const_cast<char*>("ok")};
  attribute->addValue(&withZero);
  attribute->addValue(&plain);
  DList* texts = attribute->getStringValues();
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->size(), 1);
  EXPECT_STREQ(static_cast<char*>(texts->getFirst()), "ok");
  connection.deleteObject(texts);
  connection.deleteObject(attribute);
}

// One attrcmp call on two attributes of the same name. When text is set, other is not used; when
// it is null, asLong applies to both numbers.
struct CompareCase {
  int32_t number;  // first value of a, an int or long
  bool asLong;
  const char* text;  // first value of b: a text, or null for an int or long
  int32_t other;
  bool ascending;
  int32_t expected;
};

TEST_F(ObjectsTest, AttrcmpByValueTypes) {
  // A number against a text is compared as text: 10 against "9" gives -1 because '1' sorts before
  // '9', where numbers would give 1. Two numbers compare by value, so 7 against 8 gives -1, and
  // descending order turns that into 1.
  const CompareCase cases[] = {
      {5, false, "5", 0, true, 0},     {10, false, "9", 0, true, -1},
      {7, true, nullptr, 8, true, -1}, {7, true, nullptr, 8, false, 1},
      {9, false, nullptr, 9, true, 0},
  };
  for (const CompareCase& c : cases) {
    Attribute* a = connection.newAttribute("x");
    TevcppTestPeer::addValue(a, c.number, c.asLong);
    Attribute* b = c.text ? connection.newAttribute("x", c.text) : connection.newAttribute("x");
    if (c.text == nullptr) TevcppTestPeer::addValue(b, c.other, c.asLong);
    EXPECT_EQ(TevcppTestPeer::attrcmp(a, b, c.ascending), c.expected) << c.number;
    connection.deleteObject(a);
    connection.deleteObject(b);
  }
  Attribute* empty = connection.newAttribute("x");
  Attribute* full = connection.newAttribute("x", "a");
  // An attribute without values compares as equal to one with a value.
  EXPECT_EQ(TevcppTestPeer::attrcmp(empty, full, true), 0);
  connection.deleteObject(empty);
  connection.deleteObject(full);
}

TEST_F(ObjectsTest, ModificationSetOrderAndRemoval) {
  ModificationSet* set = connection.newModificationSet();
  EXPECT_EQ(set->size(), 0);
  EXPECT_EQ(set->elementAt(0), nullptr);
  set->add(MOD_OP_REPLACE, connection.newAttribute("cn", "a"));
  set->add(MOD_OP_REPLACE, connection.newAttribute("cn", "b"));
  set->add(MOD_OP_ADD, connection.newAttribute("mail", "m"));
  const std::string dump = text(connection, set->ToString());
  EXPECT_LT(dump.find("REPLACE"), dump.find("ADD"));
  // Removes both modifications of cn, whatever the case of the name, which takes the size from 3
  // to 1.
  EXPECT_TRUE(set->remove("CN"));
  EXPECT_EQ(set->size(), 1);
  EXPECT_STREQ(set->elementAt(0)->getAttribute()->getName(), "mail");
  EXPECT_FALSE(set->remove("sn"));
  connection.deleteObject(set);
  // A modification made without arguments reports REPLACE as its option and no attribute.
  Modification* bare = connection.newModification();
  const std::string bareDump = text(connection, bare->ToString());
  EXPECT_NE(bareDump.find("option: REPLACE"), std::string::npos);
  EXPECT_NE(bareDump.find("attribute: NULL"), std::string::npos);
  connection.deleteObject(bare);
}

// The list B, E, A has to become A, E, B: the entries trade places around the exception, which
// stays second.
TEST_F(ObjectsTest, StableSortKeepsErrorsInPlace) {
  SearchResults* results = connection.newSearchResults();
  TevcppTestPeer::addEntry(results, entryWith("cn=B", "sn", "B"));
  TevcppTestPeer::addException(results, connection.newDException("E"));
  TevcppTestPeer::addEntry(results, entryWith("cn=A", "sn", "A"));
  CompareAttrNames* bySn = connection.newCompareAttrNames("sn");
  results->sort(bySn);
  EXPECT_STREQ(results->first()->getDN(), "cn=A");
  EXPECT_STREQ(results->next()->getDN(), "cn=B");
  EXPECT_EQ(results->next(), nullptr);
  EXPECT_EQ(results->firstElement()->getType(), DELEMENT_ENTRY);
  EXPECT_EQ(results->nextElement()->getType(), DELEMENT_EXCEPTION);
  // The cursor is on the exception in second place, with cn=B still behind it.
  EXPECT_TRUE(results->hasMoreElements());
  connection.deleteObject(bySn);
  connection.deleteObject(results);
}

TEST_F(ObjectsTest, ComparatorModes) {
  DEntry* smith = entryWith("cn=b, o=x", "sn", "Smith");
  DEntry* jones = entryWith("CN=A,O=X", "sn", "Jones");
  DEntry* none = entryWith("cn=c", nullptr, nullptr);
  CompareAttrNames* ascending = connection.newCompareAttrNames("sn");
  CompareAttrNames* descending = connection.newCompareAttrNames("sn", false);
  CompareAttrNames* byDn = connection.newCompareAttrNames("");
  EXPECT_TRUE(ascending->isGreater(smith, jones));
  // An entry without sn is not greater than Smith in ascending order but is in descending order,
  // as the check further down shows.
  EXPECT_FALSE(ascending->isGreater(none, smith));
  EXPECT_TRUE(ascending->isGreater(none, none));
  // The public isGreater calls two equal entries greater, while the form used for sorting does
  // not, so a sort leaves equals in their order.
  EXPECT_FALSE(TevcppTestPeer::isGreaterForSort(ascending, none, none));
  EXPECT_FALSE(descending->isGreater(smith, jones));
  EXPECT_TRUE(descending->isGreater(none, smith));
  EXPECT_TRUE(byDn->isGreater(smith, jones));
  DList* names = connection.newDList();
  names->append(const_cast<char*>("sn"), DLIST_STRING, true);
  names->append(const_cast<char*>("givenName"), DLIST_STRING, true);
  DList* orders = connection.newDList();
  // Two names against one order flag is the mismatch under test. The flag is a local variable, so
  // the list has to copy it.
  unsigned char up = 1;
  orders->append(&up, DLIST_BOOL, true);
  DException* error = nullptr;
  CompareAttrNames* mismatched = connection.newCompareAttrNames(names, orders, &error);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->getResultCode(), 612);
  // A comparator is returned even though an error is reported, and both have to be released.
  EXPECT_NE(mismatched, nullptr);
  for (CompareAttrNames* comparator : {ascending, descending, byDn, mismatched})
    connection.deleteObject(comparator);
  connection.deleteObject(error);
  for (DEntry* entry : {smith, jones, none}) connection.deleteObject(entry);
}

TEST_F(ObjectsTest, ResultsGetters) {
  Results* results = connection.newResults();
  EXPECT_NE(text(connection, results->ToString()).find("RES_UNKNOWN"), std::string::npos);
  TevcppTestPeer::setType(results, RES_SEARCH);
  DException* error = nullptr;
  // A search result asked for its add result: the error speaks of adding, the request the caller
  // had in mind.
  results->getAddResult(&error);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->getResultCode(), 601);
  EXPECT_STREQ(error->getErrorMessage(), "ERROR: can not add entry");
  connection.deleteObject(error);
  TevcppTestPeer::setType(results, RES_READ);
  DException* stored = connection.newDException("stored", 609, "x");
  TevcppTestPeer::setException(results, stored);
  EXPECT_EQ(results->getReadResult(&error), nullptr);
  // The getter hands out the stored exception itself. Deleting it here is right because results
  // then leaves it alone in its own destructor.
  EXPECT_EQ(error, stored);
  connection.deleteObject(error);
  connection.deleteObject(results);
}

TEST_F(ObjectsTest, ExceptionTexts) {
  DException* bare = connection.newDException();
  // No message was given, and the getter returns null rather than an empty text.
  EXPECT_EQ(bare->getErrorMessage(), nullptr);
  DException* secondary =
      connection.newDException("ERROR: can not add entry", 601, "ERROR: invalid DN");
  // The third argument of newDException appears in the dump as infoSMsg.
  EXPECT_NE(text(connection, secondary->ToString()).find("infoSMsg: ERROR: invalid DN"),
            std::string::npos);
  connection.deleteObject(bare);
  connection.deleteObject(secondary);
}

}  // namespace
