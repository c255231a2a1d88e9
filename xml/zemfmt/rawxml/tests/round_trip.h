// The round trip of an XML message of the stored definition "recxml"
// through a record of the stored format "REC" and back, through the field
// layer's chooser; the same over every kind of repository.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "zemdata/field_path.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/dc_mdr.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace zem_test {

// Creates, parses and writes objects of stored formats by name, and joins these steps into one
// round trip that ends in a text comparison. Objects come from ZemDcMdr::get, so the definitions
// must be in its repository beforehand. A failed creation or parse is recorded as a test failure
// and the empty reference is still returned, so callers check it before use.
inline ZemDcObjectRef rootOf(const ZemDcObjectRef& doc) {
  return ZemDcObjectRef(static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC))->getRoot());
}

inline ZemDcObjectRef createByName(const char16_t* format) {
  VobRc rc;
  VobUniString name(format);
  ZemDcObjectRef made =
      ZemDcMdr::get().createObject(rc, VobFastHeap::create(0), name, VobUniString(), 0);
  EXPECT_TRUE(made) << rc.getMsg();
  return made;
}

inline ZemDcObjectRef parseByName(const char16_t* format, std::string text) {
  VobRc rc;
  VobUniString name(format);
  // The size is narrowed to 32 bits, so the text must be shorter than 4 GiB.
  ZemDataBuffer data(text.data(), static_cast<uint32_t>(text.size()));
  ZemDcObjectRef doc = ZemDcMdr::get().parse(rc, VobFastHeap::create(0), name, data,
                                             ZemEncoding("UTF-8"), nullptr, 0, nullptr);
  EXPECT_TRUE(doc) << rc.getMsg();
  return doc;
}

inline std::string writtenXml(const ZemDcObjectRef& doc) {
  VobRc rc;
  ZemDataBuffer out;
  static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC))->write(rc, out, ZemEncoding("UTF-8"), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // The length comes from the buffer, so no terminating null is relied on.
  return std::string(out.getBuffer(), out.getDataLen());
}

inline void expectRoundTripThroughARecord() {
  // The text has the writer's own layout because it is compared byte for byte. It leaves out b,
  // which must stay absent, and has an escaped ampersand that must be escaped again on writing.
  const std::string message =
      "<?xml version=\"1.0\" ?>\n<REC>\n  <a>AAAA</a>\n  <c>C&amp;C</c>\n</REC>\n";
  ZemDcObjectRef doc = parseByName(u"recxml", message);
  // A failed ASSERT leaves only this function, not the test that called it.
  ASSERT_TRUE(doc);
  ZemDcObjectRef record = createByName(u"REC");
  ASSERT_TRUE(record);
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, record, rootOf(doc), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDcObjectRef back = createByName(u"recxml");
  ASSERT_TRUE(back);
  ZemDcAssignment::createAndAssign(rc, rootOf(back), record, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(writtenXml(back), message);
}

}  // namespace zem_test
