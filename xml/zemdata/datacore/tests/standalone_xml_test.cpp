/*
 * Tests the XML-only data core reached through ZemDcStandaloneXml::get(): parsing, creating and
 * writing documents, and the requests it turns down for lack of record support. The helpers parse
 * and create wrap the two main calls and give each call a new heap, and create also checks what
 * became of the name. docOf, rootName and rootUri then look inside the returned object. Refusals
 * arrive in two ways: parse and createObject without the STANDALONE bit fill rc and return an
 * empty reference, while writeXml with a format name and the assignment getters throw VobError.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <functional>

#include "vobutil/error.h"
#include "zemdata/array.h"
#include "zemdata/data_core.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {

constexpr uint32_t kStandalone = ZemDataCoreOptions::STANDALONE;
constexpr uint32_t kNotAvailable = ZEMRC_MDR_NOT_AVAILABLE;

// getMsg may give null, and building a std::string from null is undefined, so null becomes an
// empty text here.
std::string message(const VobRc& rc) { return rc.getMsg() ? rc.getMsg() : ""; }

ZemDataBuffer bytes(std::string& text) {
  return ZemDataBuffer(text.data(), static_cast<uint32_t>(text.size()));
}

ZemDcObjectRef parse(VobRc& rc, VobUniString& name, std::string text, uint32_t options) {
  // text is a by-value parameter, so its characters live until the call has returned, whether or
  // not the buffer copies them.
  ZemDataBuffer data = bytes(text);
  return ZemDcStandaloneXml::get().parse(rc, VobFastHeap::create(0), name, data,
                                         ZemEncoding("UTF-8"), nullptr, options, nullptr);
}

// A created object; the name must be read and emptied when one was made.
ZemDcObjectRef create(VobRc& rc, const char* name, const char* uri, uint32_t options) {
  VobUniString rootName(name);
  ZemDcObjectRef made = ZemDcStandaloneXml::get().createObject(rc, VobFastHeap::create(0), rootName,
                                                               VobUniString(uri), options);
  // A made object means the name was consumed; the caller's variable must come back empty.
  if (made) {
    EXPECT_TRUE(rootName.empty());
  }
  // Without the STANDALONE bit the request is refused, and the name must come back exactly as it
  // went in.
  if (!(options & kStandalone)) {
    EXPECT_EQ(rootName.toString(), name);
  }
  return made;
}

// The document of an XML field, and its root element's name and URI.
const ZemDcXmlDoc& docOf(const ZemDcObjectRef& object) {
  // Going through cast to ZEMDC_XMLFIELD lets the same helper take a whole document, a root
  // element or an array root, which the creation test passes in turn.
  auto* field = static_cast<ZemDcXmlField*>(object->cast(ZEMDC_XMLFIELD));
  EXPECT_NE(field, nullptr);
  return *static_cast<ZemDcXmlDoc*>(field->getDoc()->cast(ZEMDC_XMLDOC));
}
std::string rootName(const ZemDcObjectRef& object) {
  return docOf(object).getRoot()->getId().getName().getName().toString();
}
std::string rootUri(const ZemDcObjectRef& object) {
  return docOf(object).getRoot()->getId().getName().getUri().get().toString();
}

// The text is cut by the stored data length, so it does not depend on a terminating zero in the
// buffer.
std::string writtenText(const ZemDataBuffer& out) {
  return std::string(out.getBuffer(), out.getDataLen());
}

TEST(ZemDcStandaloneXml, ParseWithoutStandaloneOptionIsRefusedFirst) {
  // Neither value has the STANDALONE bit. The second is cast because both entries of the braced
  // list must have the same type for the loop to deduce it.
  for (uint32_t options : {0u, uint32_t{ZemDataCoreOptions::RECORDS}}) {
    VobRc rc;
    VobUniString name("ORDER");
    EXPECT_TRUE(parse(rc, name, "<a/>", options).isNull());
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(kNotAvailable));
    EXPECT_EQ(message(rc), "MDR support is not available.");
    EXPECT_EQ(name.toString(), "ORDER") << "the check comes before the name is touched";
  }
}

TEST(ZemDcStandaloneXml, RefusalReplacesAnAttachedError) {
  VobRc rc;
  try {
    // vobRaise throws, and the caught error is what gets attached to rc, so the refusal below
    // starts from an rc that already carries an error object.
    vobRaise(VOB_RC(VOBRC_SHLIB_ERROR), 0, VobError::ERROR, {"f", 1, "file", "rev"}, "old");
  } catch (const VobError& error) {
    rc.setErrorObj(error);
  }
  // Without this precondition the later check for a null error object would pass even if nothing
  // had ever been attached.
  ASSERT_NE(rc.getErrorObj(), nullptr);
  EXPECT_TRUE(create(rc, "a", "", 0).isNull());
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(kNotAvailable));
  EXPECT_EQ(rc.getErrorObj(), nullptr);
  EXPECT_EQ(message(rc), "MDR support is not available.");
}

TEST(ZemDcStandaloneXml, ParseGivesADocumentAndEmptiesTheName) {
  VobRc rc;
  VobUniString name("ORDER");
  ZemDcObjectRef doc = parse(rc, name, "<order><item>1</item></order>", kStandalone);
  ASSERT_EQ(rc.getRc(), 0) << message(rc);
  ASSERT_FALSE(doc.isNull());
  EXPECT_EQ(doc->getClassId(), ZEMDC_XMLDOC);
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(rootName(doc), "order");
}

TEST(ZemDcStandaloneXml, ParseOfBrokenXmlRaises) {
  VobRc rc;
  VobUniString name;
  // The unclosed item element makes the text malformed. This failure is thrown, whereas an invalid
  // name in createObject is reported through rc.
  EXPECT_THROW(parse(rc, name, "<order><item></order>", kStandalone), VobError);
}

struct CreateCase {
  uint32_t options;
  ZemDcTypeId classId;
};

TEST(ZemDcStandaloneXml, CreateObjectGivesWhatTheFirstSetBitAsks) {
  // The second case sets both ARRAY_ROOT and ROOT_ELEMENT and still expects an array root, which
  // pins the precedence: ARRAY_ROOT first, then ROOT_ELEMENT, and a document when neither is set.
  const CreateCase cases[] = {
      {kStandalone | ZemDataCoreOptions::ARRAY_ROOT, ZEMDC_XMLELEMARRAYROOT},
      {kStandalone | ZemDataCoreOptions::ARRAY_ROOT | ZemDataCoreOptions::ROOT_ELEMENT,
       ZEMDC_XMLELEMARRAYROOT},
      {kStandalone | ZemDataCoreOptions::ROOT_ELEMENT, ZEMDC_XMLELEMSCALAR},
      {kStandalone, ZEMDC_XMLDOC},
  };
  for (const CreateCase& c : cases) {
    VobRc rc;
    ZemDcObjectRef made = create(rc, "ord:Order", "urn:orders", c.options);
    ASSERT_EQ(rc.getRc(), 0) << message(rc);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->getClassId(), c.classId) << std::hex << c.options;
    EXPECT_EQ(rootName(made), "ord:Order");
    EXPECT_EQ(rootUri(made), "urn:orders");
  }
}

TEST(ZemDcStandaloneXml, ArrayRootMakesItsElementsOnDemand) {
  VobRc rc;
  ZemDcObjectRef made = create(rc, "row", "", kStandalone | ZemDataCoreOptions::ARRAY_ROOT);
  ASSERT_EQ(rc.getRc(), 0) << message(rc);
  ZemDcRef<ZemDcArray> rows(made);
  ASSERT_FALSE(rows.isNull());
  // A new array root starts with no elements; setLen(2) alone brings the length to 2, without any
  // value being assigned.
  EXPECT_EQ(rows->getLen(), 0u);
  rows->setLen(2);
  EXPECT_EQ(rows->getLen(), 2u);
}

TEST(ZemDcStandaloneXml, NamespacesDisabledIgnoreTheUri) {
  VobRc rc;
  ZemDcObjectRef doc =
      create(rc, "Order", "urn:orders", kStandalone | ZemDataCoreOptions::NO_NAMESPACES);
  ASSERT_EQ(rc.getRc(), 0) << message(rc);
  EXPECT_EQ(rootName(doc), "Order");
  // The URI passed in is urn:orders, yet the root must carry none, and the call must still
  // succeed.
  EXPECT_EQ(rootUri(doc), "");
}

TEST(ZemDcStandaloneXml, CreateWithAnInvalidNameFails) {
  VobRc rc;
  EXPECT_TRUE(create(rc, "1bad", "", kStandalone).isNull());
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_FORMAT_NAME));
}

TEST(ZemDcStandaloneXml, WriteXmlWritesTheNodeOnlyWithoutAFormatName) {
  VobRc rc;
  VobUniString name;
  ZemDcObjectRef doc = parse(rc, name, "<a><b>x</b></a>", kStandalone);
  ASSERT_EQ(rc.getRc(), 0) << message(rc);
  // dom is a plain pointer taken out of doc, so doc has to stay in scope until both writes are
  // done.
  const XERCES_CPP_NAMESPACE::DOMDocument* dom = docOf(doc).getDocument();
  ZemDataBuffer out;
  ZemDcStandaloneXml::get().writeXml(dom->getDocumentElement(), VobUniString(), out,
                                     ZemEncoding("UTF-8"), 0);
  EXPECT_NE(writtenText(out).find("<b>x</b>"), std::string::npos) << writtenText(out);
  EXPECT_EQ(writtenText(out).find("<?xml"), std::string::npos) << "an element, not the document";

  // A separate buffer, so that its zero length at the end shows the refused call wrote nothing;
  // out already holds the first result.
  ZemDataBuffer refused;
  try {
    ZemDcStandaloneXml::get().writeXml(dom, VobUniString("ORDER"), refused, ZemEncoding("UTF-8"),
                                       0);
    // Reached only if writeXml returns normally; without it a missing exception would let the test
    // pass unnoticed.
    ADD_FAILURE() << "a format name needs the record support";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), kNotAvailable);
    EXPECT_EQ(error.getFailedLayer(), ZEMOP_CORE);
    EXPECT_NE(std::string(error.getErrorMessage()).find("MDR support is not available."),
              std::string::npos);
  }
  EXPECT_EQ(refused.getDataLen(), 0u);
}

TEST(ZemDcStandaloneXml, RecordAssignmentsAndUnionMembersNameTheMissingSupport) {
  ZemDcStandaloneXml& core = ZemDcStandaloneXml::get();
  ZemRef<ZemDcDefinition> any = ZemDcDefinition::getAny();
  VobRc rc;
  // Both calls are wrapped as functions so that one loop can check the same error for each. They
  // take an rc, but the refusal is expected as an exception.
  const std::function<void()> requests[] = {
      [&] { core.getRawAssignment(rc, any, any, 0); },
      [&] { core.getXmlFromRawAssignment(rc, any, any, 0); },
  };
  for (const auto& request : requests) {
    try {
      request();
      ADD_FAILURE() << "answered without record support";
    } catch (const VobError& error) {
      EXPECT_EQ(error.getReturnCode(), kNotAvailable);
      EXPECT_NE(std::string(error.getErrorMessage()).find("MDR support is not available."),
                std::string::npos);
    }
  }
}

TEST(ZemDcStandaloneXml, OneInstanceForTheProcess) {
  // Comparing addresses proves that both calls return the same object, not merely equal ones.
  EXPECT_EQ(&ZemDcStandaloneXml::get(), &ZemDcStandaloneXml::get());
}

}  // namespace
