// Not-a-number values set into elements and list items as a map sets a
// record's float and double fields: the one "NaN" reads back as is
// written, any other is refused, since its text would come back as other
// bits. List items take a value as an element of their type does.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "fields/tests/schema_doc_base.h"
#include "type_fixture.h"
#include "zemdata/array.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/variable.h"
#include "zemdata/xml_typed_field.h"
#include "zemutil/return_codes.h"

namespace {

std::string schemaOf(const char* type) {
  return std::string(
             "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
             "<xs:element name='n' type='xs:") +
         type + "'/></xs:schema>";
}

std::string listSchemaOf(const char* itemType) {
  return std::string(
             "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
             "<xs:element name='n'><xs:simpleType><xs:list itemType='xs:") +
         itemType + "'/></xs:simpleType></xs:element></xs:schema>";
}

class TypedDoc : public SchemaDocBase {
 public:
  TypedDoc(VobRc& rc, const std::string& xml, const std::string& schemaText)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), nullptr,
                      0, nullptr),
        schemaText_(schemaText) {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, schemaText_.c_str());
    schema->adoptGlobals();
    adoptSchema(schema, u"n");
  }

 private:
  std::string schemaText_;
};

ZemDcRef<TypedDoc> docOf(const std::string& text, const std::string& schema) {
  VobRc rc;
  ZemDcRef<TypedDoc> doc(new TypedDoc(rc, "<n>" + text + "</n>", schema));
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  return doc;
}

ZemDcRef<TypedDoc> typedDoc(const char* type, const std::string& text) {
  return docOf(text, schemaOf(type));
}

ZemDcObjectRef floatOf(uint32_t bits) {
  return ZemDcObjectRef(zemDcCreate<ZemDcFloat>(VobFastHeapRef(), std::bit_cast<float>(bits)));
}

ZemDcObjectRef doubleOf(uint64_t bits) {
  return ZemDcObjectRef(zemDcCreate<ZemDcDouble>(VobFastHeapRef(), std::bit_cast<double>(bits)));
}

// The bits of the value the element's text reads back as, as the value's
// class.
uint64_t bitsReadBack(ZemDcXmlDoc& doc, ZemDcTypeId type) {
  VobRc rc;
  ZemDcObjectRef read = doc.getRoot()->getObjectOfType(rc, type, 0, VobFastHeapRef());
  EXPECT_TRUE(read) << (rc.getMsg() ? rc.getMsg() : "");
  if (!read) return 0;
  if (type == ZEMDC_FLOAT)
    return std::bit_cast<uint32_t>(static_cast<ZemDcFloat*>(read->cast(ZEMDC_FLOAT))->get());
  return std::bit_cast<uint64_t>(static_cast<ZemDcDouble*>(read->cast(ZEMDC_DOUBLE))->get());
}

TEST(NanField, OnlyTheNotANumberItsTextGivesBackIsWritten) {
  const struct {
    const char* type;
    ZemDcObjectRef value;
    uint64_t bits;
    const char* refusal;  // null: written, its text reading back as the bits
  } cases[] = {
      {"float", floatOf(0x7FC00000), 0x7FC00000, nullptr},
      {"double", doubleOf(0x7FF8000000000000), 0x7FF8000000000000, nullptr},
      {"string", floatOf(0x7FC00000), 0x7FC00000, nullptr},
      // HIGH-VALUES in a COMP-1 and a COMP-2 field.
      {"float", floatOf(0xFFFFFFFF), 0,
       "Float not-a-number of the bits FFFFFFFF has no XML text that reads back as them."},
      {"double", doubleOf(0xFFFFFFFFFFFFFFFF), 0,
       "Double not-a-number of the bits FFFFFFFFFFFFFFFF has no XML text that reads back as "
       "them."},
      // Negative, signalling, or with a payload.
      {"float", floatOf(0xFFC00000), 0, "Float not-a-number of the bits FFC00000"},
      {"float", floatOf(0x7F800001), 0, "Float not-a-number of the bits 7F800001"},
      {"double", doubleOf(0xFFF8000000000000), 0,
       "Double not-a-number of the bits FFF8000000000000"},
      {"double", doubleOf(0x7FF0000000000001), 0,
       "Double not-a-number of the bits 7FF0000000000001"},
      // A float into a double element is the double it widens to; as
      // text, the value's own bits.
      {"double", floatOf(0xFFFFFFFF), 0, "Double not-a-number of the bits FFFFFFFFE0000000"},
      {"string", floatOf(0xFFFFFFFF), 0, "Float not-a-number of the bits FFFFFFFF"},
      {"string", doubleOf(0x7FF8000000000001), 0,
       "Double not-a-number of the bits 7FF8000000000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + zemDcTraceForm(*c.value));
    ZemDcRef<TypedDoc> doc = typedDoc(c.type, "1");
    VobRc rc;
    doc->getRoot()->set(rc, c.value, 0);
    if (!c.refusal) {
      ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
      const std::string text = ZemDcXmlTypedField::getText(doc->getRoot()->getElement()).toString();
      EXPECT_EQ(text, "NaN");
      ZemDcRef<TypedDoc> again = typedDoc(c.type, text);
      EXPECT_EQ(bitsReadBack(*again, c.value->getClassId()), c.bits);
      continue;
    }
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
    EXPECT_NE(std::string(rc.getMsg() ? rc.getMsg() : "").find(c.refusal), std::string::npos)
        << (rc.getMsg() ? rc.getMsg() : "");
    // Nothing of the refused value is written.
    EXPECT_EQ(ZemDcXmlTypedField::getText(doc->getRoot()->getElement()).toString(), "1");
  }
}

// A value reached through an object that holds it, as a map hands a list
// the rows of a record's table.
ZemDcObjectRef heldBy(const ZemDcObjectRef& value) {
  return ZemDcObjectRef(zemDcCreate<ZemDcVariable>(VobFastHeapRef(), value));
}

// The items of a float or double list take the same check: a list
// written whole from an array, and an item written alone.
TEST(NanField, ListItemsTakeTheCheckOfTheirItemType) {
  const struct {
    const char* itemType;
    ZemDcObjectRef value;
    const char* refusal;  // null: written, the item after the first as "NaN"
  } cases[] = {
      {"float", floatOf(0x7FC00000), nullptr},
      {"double", doubleOf(0x7FF8000000000000), nullptr},
      {"float", floatOf(0xFFFFFFFF), "Float not-a-number of the bits FFFFFFFF"},
      {"float", floatOf(0x7F800001), "Float not-a-number of the bits 7F800001"},
      {"double", doubleOf(0xFFF8000000000000), "Double not-a-number of the bits FFF8000000000000"},
      // A float into a double item is the double it widens to, as in an
      // element.
      {"double", floatOf(0xFFFFFFFF), "Double not-a-number of the bits FFFFFFFFE0000000"},
      {"string", floatOf(0xFFC00000), "Float not-a-number of the bits FFC00000"},
      {"float", heldBy(floatOf(0x7FC00000)), nullptr},
      {"float", heldBy(floatOf(0xFFFFFFFF)), "Float not-a-number of the bits FFFFFFFF"},
      {"double", heldBy(doubleOf(0x7FF0000000000001)),
       "Double not-a-number of the bits 7FF0000000000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.itemType) + " list " + zemDcTraceForm(*c.value));
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "the list from an array" : "the item alone");
      ZemDcRef<TypedDoc> doc = docOf("1 2", listSchemaOf(c.itemType));
      VobRc rc;
      if (whole) {
        ZemDcRef<ZemDcObjectArray> source = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
        source->setAt(rc, 0, ZemDcObjectRef(zemDcCreate<ZemDcString>(VobFastHeapRef(), u"1")), 0);
        source->setAt(rc, 1, c.value, 0);
        ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
        doc->getRoot()->set(rc, source, 0);
      } else {
        ZemDcObjectRef list = doc->getRoot()->getObjectOfType(rc, ZEMDC_ARRAY, 0, VobFastHeapRef());
        ASSERT_TRUE(list) << rc.getMsg();
        static_cast<ZemDcArray*>(list->cast(ZEMDC_ARRAY))->setAt(rc, 1, c.value, 0);
      }
      const std::string text = ZemDcXmlTypedField::getText(doc->getRoot()->getElement()).toString();
      if (!c.refusal) {
        ASSERT_EQ(rc.getRc(), 0) << rc.getMsg();
        // A text set into a number item is the number it reads as.
        EXPECT_EQ(text, whole && std::string(c.itemType) != "string" ? "1.0E0 NaN" : "1 NaN");
        continue;
      }
      EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
      EXPECT_NE(std::string(rc.getMsg() ? rc.getMsg() : "").find(c.refusal), std::string::npos)
          << (rc.getMsg() ? rc.getMsg() : "");
      EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
    }
  }
}

// A value an item of the list's type cannot take is refused, the list
// left as it was; one it takes is written as the item type takes it (a
// fraction rounded for an integer item), as in an element.
TEST(ListItemValues, OnlyWhatTheItemTypeTakesIsWritten) {
  const struct {
    const char* itemType;
    ZemDcObjectRef value;
    const char* text;     // the list's text after the value went in
    const char* refusal;  // null: written
  } cases[] = {
      {"float", doubleOf(std::bit_cast<uint64_t>(1.0e39)), "1 2", "does not fit float"},
      {"float", doubleOf(std::bit_cast<uint64_t>(-1.0e39)), "1 2", "does not fit float"},
      {"float", doubleOf(std::bit_cast<uint64_t>(0.5)), "1 5.0E-1", nullptr},
      {"int", ZemDcObjectRef(zemDcCreate<ZemDcString>(VobFastHeapRef(), u"abc")), "1 2",
       "String contains an invalid number: abc."},
      {"int", ZemDcObjectRef(zemDcCreate<ZemDcString>(VobFastHeapRef(), u"7")), "1 7", nullptr},
      {"int", doubleOf(std::bit_cast<uint64_t>(1.5)), "1 2", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.itemType) + " list " + zemDcTraceForm(*c.value));
    ZemDcRef<TypedDoc> doc = docOf("1 2", listSchemaOf(c.itemType));
    VobRc rc;
    ZemDcObjectRef list = doc->getRoot()->getObjectOfType(rc, ZEMDC_ARRAY, 0, VobFastHeapRef());
    ASSERT_TRUE(list) << rc.getMsg();
    auto* array = static_cast<ZemDcArray*>(list->cast(ZEMDC_ARRAY));
    array->setAt(rc, 1, c.value, 0);
    if (c.refusal) {
      EXPECT_NE(rc.getRc(), 0);
      EXPECT_NE(std::string(rc.getMsg() ? rc.getMsg() : "").find(c.refusal), std::string::npos)
          << (rc.getMsg() ? rc.getMsg() : "");
    } else {
      EXPECT_EQ(rc.getRc(), 0) << rc.getMsg();
    }
    EXPECT_EQ(ZemDcXmlTypedField::getText(doc->getRoot()->getElement()).toString(), c.text);
    // Nor does a refused value add an item at the end.
    array->setAt(rc, 2, c.value, 0);
    EXPECT_EQ(array->getLen(), c.refusal ? 2u : 3u);
  }
}

}  // namespace
