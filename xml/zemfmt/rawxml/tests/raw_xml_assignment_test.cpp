// Assignments between records and XML documents of stored definitions,
// through the field layer's chooser: by names without a schema, child
// elements before attributes, and the round trip of an XML message through
// a record.
#include <gtest/gtest.h>

#include <string>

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

class RawXmlAssignmentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      zem_test::makeXmlFormats();
    } catch (const VobError& error) {
      FAIL() << "directory: " << error.getErrorMessage();
    }
  }

  static ZemDcObjectRef create(const char16_t* format, uint32_t options = 0) {
    VobRc rc;
    VobUniString name(format);
    ZemDcObjectRef made =
        ZemDcMdr::get().createObject(rc, VobFastHeap::create(0), name, VobUniString(), options);
    EXPECT_TRUE(made) << rc.getMsg();
    return made;
  }
  static ZemDcObjectRef parseRoot(const char16_t* format, std::string text) {
    VobRc rc;
    VobUniString name(format);
    ZemDataBuffer data(text.data(), static_cast<uint32_t>(text.size()));
    ZemDcObjectRef doc = ZemDcMdr::get().parse(rc, VobFastHeap::create(0), name, data,
                                               ZemEncoding("UTF-8"), nullptr, 0, nullptr);
    EXPECT_TRUE(doc) << rc.getMsg();
    if (!doc) return doc;
    return ZemDcObjectRef(static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC))->getRoot());
  }
  static ZemDcObjectRef rootOf(const ZemDcObjectRef& doc) {
    return ZemDcObjectRef(static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC))->getRoot());
  }
  static std::string written(const ZemDcObjectRef& doc) {
    VobRc rc;
    ZemDataBuffer out;
    static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC))->write(rc, out, ZemEncoding("UTF-8"), 0);
    EXPECT_TRUE(rc.isOk()) << rc.getMsg();
    return std::string(out.getBuffer(), out.getDataLen());
  }
  static ZemDcRawPrimitive& item(const ZemDcObjectRef& record, uint32_t index) {
    auto* group = static_cast<ZemDcRawGroup*>(record->cast(ZEMDC_RAWGROUP));
    return *static_cast<ZemDcRawPrimitive*>(
        group->getRawFieldAt(index).get()->cast(ZEMDC_RAWPRIMITIVE));
  }
  static std::string text(const ZemDcObjectRef& record, uint32_t index) {
    ZemDcRawPrimitive& field = item(record, index);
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
  EXPECT_EQ(text(record, 1), "B");
  EXPECT_EQ(text(record, 2), "ch");
}

TEST_F(RawXmlAssignmentTest, AnAttributeIntoAnArrayIsRefused) {
  ZemDcObjectRef root = parseRoot(u"recaxml", "<RECA r=\"1\"/>");
  ASSERT_TRUE(root);
  ZemDcObjectRef record = create(u"RECA");
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, root, 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
  EXPECT_NE(std::string(rc.getMsg()).find("Cannot set r attribute to an array."),
            std::string::npos)
      << rc.getMsg();
}

TEST_F(RawXmlAssignmentTest, RepeatingItemsAndEscapedNames) {
  // "1st" cannot be an XML name: only its escaped name matches.
  const std::string escaped = vobRawToXmlName(VobUniString(u"1st")).toString();
  ASSERT_NE(escaped, "1st");
  ZemDcObjectRef root = parseRoot(
      u"recaxml", "<RECA><r>1</r><r>2</r><" + escaped + ">yes</" + escaped + "></RECA>");
  ASSERT_TRUE(root);
  ZemDcObjectRef record = create(u"RECA");
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, root, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  auto* group = static_cast<ZemDcRawGroup*>(record->cast(ZEMDC_RAWGROUP));
  auto* array = static_cast<ZemDcRawArray*>(group->getRawFieldAt(0).get()->cast(ZEMDC_RAWARRAY));
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->getElementCount(), 2u);
  EXPECT_EQ(text(record, 1), "yes");
}

TEST_F(RawXmlAssignmentTest, AnXmlMessageThroughARecordComesBackByteForByte) {
  const std::string message = "<?xml version=\"1.0\" ?>\n<REC>\n  <a>AAAA</a>\n  <c>CCCC</c>\n</REC>\n";
  ZemDcObjectRef root = parseRoot(u"recxml", message);
  ASSERT_TRUE(root);
  ZemDcObjectRef record = create(u"REC");
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, root, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcObjectRef back = create(u"recxml");
  ZemDcAssignment::createAndAssign(rc, rootOf(back), record, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(written(back), message);
}

TEST_F(RawXmlAssignmentTest, GroupsOfOtherDefinitionsPairItemsByName) {
  ZemDcObjectRef from = create(u"REC");
  VobRc rc;
  item(from, 0).setString(rc, VobUniString(u"AAAA"), 0);
  // RECA shares no item name with REC.
  ZemDcObjectRef other = create(u"RECA");
  ZemDcAssignment::createAndAssign(rc, other, from, 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_NO_MATCHED_FIELDS));
  rc.setOk();
  ZemDcObjectRef same = create(u"REC");
  ZemDcAssignment::createAndAssign(rc, same, from, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(text(same, 0), "AAAA");
}

}  // namespace
