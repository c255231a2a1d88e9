// Assignments between records and XML documents of stored definitions,
// through the field layer's chooser: by names without a schema, child
// elements before attributes, and the round trip of an XML message through
// a record.
#include <gtest/gtest.h>

#include <string>

#include "rawxml/tests/round_trip.h"
#include "vobdom/raw_names.h"
#include "xmldoc/tests/xml_test_formats.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

namespace {

using Opt = ZemDataCoreOptions;

// Runs ZemDcAssignment::createAndAssign on parsed documents and created records, then checks the
// return code, the message and the field contents. Objects are made by format name through the
// zem_test helpers, with the XmlFormatsTest base beneath every test. Fields are reached by index,
// so the expectations depend on the item order of the stored formats: in REC, 0 is a, 1 is b and 2
// is c. The cases cover both directions, the refusals, escaped names and copies between records.
class RawXmlAssignmentTest : public zem_test::XmlFormatsTest {
 protected:
  static ZemDcObjectRef create(const char16_t* format) { return zem_test::createByName(format); }
  static ZemDcObjectRef parseRoot(const char16_t* format, const std::string& text) {
    ZemDcObjectRef doc = zem_test::parseByName(format, text);
    // An empty document is passed on as it is, because rootOf would dereference it. The
    // ASSERT_TRUE on the root in the test then stops the test.
    return doc ? zem_test::rootOf(doc) : doc;
  }
  static ZemDcObjectRef rootOf(const ZemDcObjectRef& doc) { return zem_test::rootOf(doc); }
  static std::string written(const ZemDcObjectRef& doc) { return zem_test::writtenXml(doc); }
  // The index must be that of a primitive item, since the result of the cast is dereferenced
  // unchecked. Array items are read through ZemDcRawArray instead.
  static ZemDcRawPrimitive& item(const ZemDcObjectRef& record, uint32_t index) {
    auto* group = static_cast<ZemDcRawGroup*>(record->cast(ZEMDC_RAWGROUP));
    return *static_cast<ZemDcRawPrimitive*>(
        group->getRawFieldAt(index).get()->cast(ZEMDC_RAWPRIMITIVE));
  }
  static std::string text(const ZemDcObjectRef& record, uint32_t index) {
    ZemDcRawPrimitive& field = item(record, index);
    // The marker keeps a field without a value apart from one that holds an empty string.
    if (!field.hasValue()) return "<none>";
    VobRc rc;
    return field.getString(rc).toString();
  }
};

TEST_F(RawXmlAssignmentTest, OnlyValuedRecordFieldsBecomeChildren) {
  ZemDcObjectRef record = create(u"REC");
  VobRc rc;
  item(record, 2).setString(rc, VobUniString(u"CCCC"), 0);
  ZemDcObjectRef doc = create(u"recxml");
  ZemDcAssignment::createAndAssign(rc, rootOf(doc), record, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  // Compared as a whole, so the declaration, the indentation and the absence of a and b are all
  // held fixed.
  EXPECT_EQ(written(doc), "<?xml version=\"1.0\" ?>\n<REC>\n  <c>CCCC</c>\n</REC>\n");
}

TEST_F(RawXmlAssignmentTest, XmlToRecordByName) {
  // A child beats an attribute of the same name; the first of two
  // same-named children wins.
  ZemDcObjectRef root =
      parseRoot(u"recxml", "<REC c=\"attr\" b=\"B\"><a>x1</a><a>x2</a><c>ch</c></REC>");
  ASSERT_TRUE(root);
  ZemDcObjectRef record = create(u"REC");
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, root, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(text(record, 0), "x1");
  // No child is named b, so this value can only come from the attribute, while c has both and
  // keeps the child's text.
  EXPECT_EQ(text(record, 1), "B");
  EXPECT_EQ(text(record, 2), "ch");
}

// The element has no r children, so the array is still without a value when the attribute is
// reached. With such a child the attribute would be passed over and not refused.
TEST_F(RawXmlAssignmentTest, AnAttributeIntoAnArrayIsRefused) {
  ZemDcObjectRef root = parseRoot(u"recaxml", "<RECA r=\"1\"/>");
  ASSERT_TRUE(root);
  ZemDcObjectRef record = create(u"RECA");
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, root, 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
  EXPECT_NE(std::string(rc.getMsg()).find("Cannot set r attribute to an array."), std::string::npos)
      << rc.getMsg();
}

// A value a record field cannot take is refused naming the value and the
// field by its path, the occurrences of repeated groups among it.
TEST_F(RawXmlAssignmentTest, AValueTheFieldRefusesNamesTheFieldByItsPath) {
  // Occurrences in the path count from zero, so the second n is n[1]. In the second and fourth
  // rows the first q is a good number and the failure comes from the one after it; the path still
  // names q without an index.
  const struct {
    const char16_t* xmlFormat;
    const char16_t* recordFormat;
    std::string xml;
    const char* field;
    const char* value;
  } cases[] = {
      {u"nrecxml", u"NREC", "<NREC><a>x</a><q>12z</q></NREC>", "q", "12z"},
      {u"nrecxml", u"NREC", "<NREC><q>1</q><q>two</q></NREC>", "q", "two"},
      {u"outerxml", u"OUTER", "<OUTER><h>x</h><n><q>1z</q></n></OUTER>", "n[0].q", "1z"},
      {u"outerxml", u"OUTER", "<OUTER><n><a>y</a></n><n><q>9</q><q>x</q></n></OUTER>", "n[1].q",
       "x"},
  };
  for (const auto& c : cases) {
    ZemDcObjectRef root = parseRoot(c.xmlFormat, c.xml);
    ASSERT_TRUE(root) << c.xml;
    // A new record and a new rc for each row keep one refusal from affecting the next.
    ZemDcObjectRef record = create(c.recordFormat);
    VobRc rc;
    ZemDcAssignment::createAndAssign(rc, record, root, 0);
    ASSERT_TRUE(rc.isError()) << c.xml;
    // A null message would be undefined behaviour in the string constructor, so it becomes an
    // empty string and the search below fails normally.
    const std::string message = rc.getMsg() ? rc.getMsg() : "";
    // The full stop is part of the search, so the value has to end there: looking for 12z does not
    // accept 12zz.
    EXPECT_NE(message.find(std::string("invalid number: ") + c.value + "."), std::string::npos)
        << c.xml << "\n"
        << message;
    // The path must follow the label directly, so a row expecting q is not satisfied by n[0].q.
    EXPECT_NE(message.find(std::string("Target field: ") + c.field + " ."), std::string::npos)
        << c.xml << "\n"
        << message;
  }
}

TEST_F(RawXmlAssignmentTest, RepeatingItemsAndEscapedNames) {
  // "1st" cannot be an XML name: only its escaped name matches.
  const std::string escaped = vobRawToXmlName(VobUniString(u"1st")).toString();
  // Were the name left unchanged by the conversion, the test would pass without showing anything
  // about escaping.
  ASSERT_NE(escaped, "1st");
  ZemDcObjectRef root =
      parseRoot(u"recaxml", "<RECA><r>1</r><r>2</r><" + escaped + ">yes</" + escaped + "></RECA>");
  ASSERT_TRUE(root);
  ZemDcObjectRef record = create(u"RECA");
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, root, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  auto* group = static_cast<ZemDcRawGroup*>(record->cast(ZEMDC_RAWGROUP));
  auto* array = static_cast<ZemDcRawArray*>(group->getRawFieldAt(0).get()->cast(ZEMDC_RAWARRAY));
  ASSERT_NE(array, nullptr);
  // Both r children arrive although the array is filled on meeting the first, and the second
  // neither replaces nor repeats them.
  EXPECT_EQ(array->getElementCount(), 2u);
  EXPECT_EQ(text(record, 1), "yes");
}

// The body is shared with the test that keeps its definitions in a directory server, so both
// repositories are held to the same text.
TEST_F(RawXmlAssignmentTest, AnXmlMessageThroughARecordComesBackByteForByte) {
  zem_test::expectRoundTripThroughARecord();
}

TEST_F(RawXmlAssignmentTest, GroupsOfOtherDefinitionsPairItemsByName) {
  ZemDcObjectRef from = create(u"REC");
  VobRc rc;
  item(from, 0).setString(rc, VobUniString(u"AAAA"), 0);
  // RECA shares no item name with REC.
  ZemDcObjectRef other = create(u"RECA");
  ZemDcAssignment::createAndAssign(rc, other, from, 0);
  // With no pair to store, the failure comes from choosing the assignment, before any field is
  // touched.
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_NO_MATCHED_FIELDS));
  // The same rc is used for the second copy, and its check needs a clean start.
  rc.setOk();
  ZemDcObjectRef same = create(u"REC");
  ZemDcAssignment::createAndAssign(rc, same, from, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(text(same, 0), "AAAA");
}

}  // namespace
