/*
 * Checks what definitions answer about their type, array elements, children and diagnostic names.
 * Definitions come either straight from type ids or from the schema that AssignSchema supplies,
 * where child fields are reached by names such as "item" or "@a". The lookup tests pin the outputs
 * as well as the result: return code, message, index and identifier, on failure and on success.
 * The last tests fix the exact diagnostic texts, so a change in how those names are composed shows
 * up here.
 */
#include "zemdata/definition.h"

#include <gtest/gtest.h>

#include "assignments/tests/assign_schema.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_name.h"
#include "zemutil/return_codes.h"

namespace {

// A definition made by the copy constructor, which leaves the complex type
// to the class that copies.
class CopiedDefinition : public ZemDcDefinition {
 public:
  explicit CopiedDefinition(const ZemDcDefinition& other) : ZemDcDefinition(other) {}
};

// One row: the id asked for, the type and array answer expected, and the diagnostic name, which
// also labels a failed expectation.
struct TypeIdCase {
  ZemDcTypeId id;
  ZemDcTypeId type;
  bool array;
  const char* diagnostic;
};

TEST(ZemDcDefinition, FromTypeIds) {
  const TypeIdCase cases[] = {
      {ZEMDC_STRING, ZEMDC_STRING, false, "String"},
      {ZEMDC_INT32, ZEMDC_INT32, false, "Int32"},
      {ZEMDC_ARRAY, ZEMDC_ARRAY, true, "Array"},
      {ZEMDC_OBJECTARRAY, ZEMDC_OBJECTARRAY, true, "ObjectArray"},
      {ZEMDC_XMLPISINGLE, ZEMDC_XMLPISINGLE, false, "XmlProcessInstruction"},
      {ZEMDC_NOTHING, ZEMDC_NOTHING, false, "Nothing"},
      {ZEMDC_ANY, ZEMDC_ANY, false, "ANY"},
  };
  for (const TypeIdCase& c : cases) {
    ZemRef<ZemDcDefinition> def = ZemDcDefinition::get(c.id);
    EXPECT_EQ(def->getType(), c.type) << c.diagnostic;
    EXPECT_EQ(def->isArray(), c.array) << c.diagnostic;
    EXPECT_EQ(def->getDiagnosticName(), c.diagnostic);
    EXPECT_EQ(def->getSchDecl(), nullptr);
  }
  EXPECT_TRUE(ZemDcDefinition::getNone()->isNone());
  EXPECT_TRUE(ZemDcDefinition::getAny()->isAny());
  // A processing instruction keeps its own type, yet its value counts as a string and can be set
  // from one.
  ZemRef<ZemDcDefinition> pi = ZemDcDefinition::get(ZEMDC_XMLPISINGLE);
  EXPECT_EQ(pi->getValueType(), ZEMDC_STRING);
  EXPECT_TRUE(pi->canSet(ZEMDC_STRING));
}

TEST(ZemDcDefinition, DocumentDefinitionIsAlwaysXmlDocument) {
  // The namespace mode must reach both the definition and the document behind it, while the
  // diagnostic name stays the same in either mode.
  for (bool namespaces : {false, true}) {
    ZemRef<ZemDcDefinition> doc = ZemDcDefinition::getXmlDocDef(namespaces);
    EXPECT_TRUE(doc->isXmlDoc());
    EXPECT_EQ(doc->isXmlNsEnabled(), namespaces);
    EXPECT_EQ(doc->getDiagnosticName(), "XmlDocument");
    EXPECT_EQ(doc->getXmlDoc()->isXmlNsEnabled(), namespaces);
  }
}

TEST(ZemDcDefinition, ObjectsGiveTheirDefinitions) {
  ZemDcObjectRef text = zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString("x"));
  EXPECT_EQ(ZemDcDefinition::get(text)->getType(), ZEMDC_STRING);
  // Two different answers for an empty reference: looking up its definition gives NONE, asking the
  // reference itself gives NOTHING.
  EXPECT_EQ(ZemDcDefinition::get(ZemDcObjectRef())->getType(), ZEMDC_NONE);
  EXPECT_EQ(ZemDcObjectRef().getDef()->getType(), ZEMDC_NOTHING);
}

TEST(ZemDcDefinition, ArrayElementsAndArraysOfDefinitions) {
  ZemRef<ZemDcDefinition> scalar = ZemDcDefinition::get(ZEMDC_STRING);
  // A scalar has no elements and answers NONE with no settable types, whereas ANY answers ANY for
  // its elements.
  EXPECT_TRUE(scalar->getArrayElementDef()->isNone());
  EXPECT_TRUE(scalar->getArrayElementCanSetTypes().isEmpty());
  EXPECT_TRUE(ZemDcDefinition::getAny()->getArrayElementDef()->isAny());

  ZemRef<ZemDcDefinition> array = scalar->createArrayDef();
  EXPECT_EQ(array->getType(), ZEMDC_OBJECTARRAY);
  EXPECT_EQ(array->getArrayElementType(), scalar->getComplexType());
  // Compares pointers: the array hands back the very definition it was created from, not an equal
  // copy.
  EXPECT_EQ(array->getArrayElementDef().get(), scalar.get());
  EXPECT_EQ(array->getArrayElementDef()->getType(), ZEMDC_STRING);

  // Without an element definition the element is a clone typed by the
  // array's element type.
  ZemRef<ZemDcDefinition> plain = ZemDcDefinition::get(ZEMDC_ARRAY);
  ZemRef<ZemDcDefinition> element = plain->getArrayElementDef();
  EXPECT_NE(element.get(), plain.get());
  EXPECT_EQ(element->getType(), ZEMDC_ANY);
}

TEST(ZemDcDefinition, CopyAnswersOnlyOnceItHasAType) {
  ZemRef<ZemDcDefinition> source = ZemDcDefinition::getXmlDocDef(true);
  ZemRef<ZemDcDefinition> copy(new CopiedDefinition(*source));
  // The namespace flag comes over with the copy but the complex type does not, so getType throws
  // until setComplexType has been called.
  EXPECT_TRUE(copy->isXmlNsEnabled());
  EXPECT_ANY_THROW(copy->getType());
  // The flag is false because this type belongs to the helper. The calls below pass true with a
  // fresh object, which hands it over to the definition.
  copy->setComplexType(&ZemDcComplexTypeHelper::getValue(ZEMDC_BOOLEAN), false);
  EXPECT_EQ(copy->getType(), ZEMDC_BOOLEAN);
  // An owned type goes with the definition or with the next type.
  copy->setComplexType(new ZemDcComplexTypeImpl(ZEMDC_GROUP, ZEMDC_NONE, nullptr), true);
  EXPECT_EQ(copy->getType(), ZEMDC_GROUP);
  copy->setComplexType(new ZemDcComplexTypeImpl(ZEMDC_FIELD, ZEMDC_NONE, nullptr), true);
  EXPECT_EQ(copy->getType(), ZEMDC_FIELD);
}

TEST(ZemDcDefinition, BaseDefinitionsCreateNoFieldsAndHaveNoRoot) {
  ZemRef<ZemDcDefinition> def = ZemDcDefinition::get(ZEMDC_STRING);
  VobRc rc;
  // The base class refuses to create a field by throwing; the other questions get empty answers
  // instead.
  EXPECT_ANY_THROW(def->createField(rc, VobFastHeapRef(), 0));
  EXPECT_FALSE(def->getRootXmlElement());
  // Even compared with itself, a base definition is not the same field.
  EXPECT_FALSE(def->sameField(*def));
  EXPECT_EQ(def->getXmlSchema(), nullptr);
  EXPECT_TRUE(def->getFieldName().empty());
}

TEST(ZemDcDefinition, ChildLookupFailures) {
  AssignSchema schema;
  ZemRef<ZemDcDefinition> root = schema.global(u"root");
  ZemRef<ZemDcDefinition> text = ZemDcDefinition::get(ZEMDC_STRING);
  struct Case {
    ZemRef<ZemDcDefinition> def;
    const char* name;
    int32_t code;
    const char* message;
    bool none;  // NONE, else a null reference
  };
  // The failures come in two forms. An empty name, or a parent that can have no children, gives
  // 20303 and the NONE definition; a name not found in a proper parent gives 20205 and a null
  // reference. The attribute "@a" stands for a schema field without children.
  const Case cases[] = {
      {root, "", 20303, "Empty field name.", true},
      {text, "a", 20303, "Field is not a group or union.", true},
      {AssignSchema::child(root, "@a"), "x", 20303, "Field is not a group or union.", true},
      {root, "x", 20205, "Unknown field x.", false},
      {root, "@x", 20205, "Unknown field @x.", false},
  };
  for (const Case& c : cases) {
    VobRc rc;
    // An arbitrary start value: finding 7 again afterwards shows that a failed lookup leaves the
    // index alone.
    uint32_t index = 7;
    zemauto_ptr<ZemDcXmlId> id;
    ZemRef<ZemDcDefinition> found = c.def->getFieldDef(rc, VobUniString(c.name), index, id, 0);
    EXPECT_EQ(rc.getRc(), c.code) << c.name;
    EXPECT_STREQ(rc.getMsg(), c.message);
    EXPECT_EQ(index, 7u);
    EXPECT_FALSE(id.get());
    if (c.none) {
      ASSERT_TRUE(found);
      EXPECT_TRUE(found->isNone());
    } else {
      EXPECT_FALSE(found);
    }
  }
}

TEST(ZemDcDefinition, ChildLookupGivesDefinitionAndIdentifier) {
  AssignSchema schema;
  ZemRef<ZemDcDefinition> root = schema.global(u"root");
  VobRc rc;
  uint32_t index = 0;
  // Starts with an identifier of another kind, so the checks below prove that the lookup replaces
  // what the caller passed in.
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_PI));
  ZemRef<ZemDcDefinition> attr = root->getFieldDef(rc, VobUniString("@a"), index, id, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_TRUE(attr);
  EXPECT_TRUE(attr->isSupportedType(ZEMDC_XMLATTR));
  EXPECT_EQ(attr->getFieldName().toString(), "a");
  ASSERT_TRUE(id.get());
  EXPECT_EQ(id->getType(), ZemDcXmlId::ID_ATTR);
  // The "@" only selects the attribute kind; the stored name is plain "a".
  EXPECT_EQ(id->getName().getName().toString(), "a");
  EXPECT_EQ(id->getIndex(), -1);
  // This lookup passed 0 as its last argument and the definition has namespaces off; the next one
  // passes 1 and gets them on.
  EXPECT_FALSE(attr->isXmlNsEnabled());

  // Reuses index and identifier from the attribute lookup, so the identifier has to change from
  // ID_ATTR to ID_ELEM.
  ZemRef<ZemDcDefinition> item = root->getFieldDef(rc, VobUniString("item"), index, id, 1);
  ASSERT_TRUE(item);
  EXPECT_EQ(id->getType(), ZemDcXmlId::ID_ELEM);
  EXPECT_TRUE(item->isXmlNsEnabled());
  EXPECT_TRUE(item->isArray());
  EXPECT_EQ(item->getSchDeclUse()->getCardinality().getMax(), ZemUtRange::kUnbounded);
}

TEST(ZemDcDefinition, DiagnosticNamesOfXmlFields) {
  AssignSchema schema;
  ZemRef<ZemDcDefinition> root = schema.global(u"root");
  const std::pair<const char*, const char*> cases[] = {
      {"name", "XmlElement(String)"},
      {"item", "XmlElement(repeating,element_only)"},
      {"@a", "XmlAttribute(String)"},
      {"note", "XmlElement(mixed)"},
  };
  // The four children cover a simple value, a repeating element, an attribute and mixed content.
  // Only "item" repeats, so only its name has the "repeating," part.
  for (const auto& [name, diagnostic] : cases)
    EXPECT_EQ(AssignSchema::child(root, name)->getDiagnosticName(), diagnostic) << name;
  EXPECT_EQ(root->getDiagnosticName(), "XmlElement(element_only)");
  EXPECT_FALSE(AssignSchema::child(root, "name")->isXmlList());
  // The same element as above, asked for with true as the third argument: it now reads as
  // repeating though its content is unchanged.
  EXPECT_EQ(ZemDcDefinition::get(schema.element(u"root"), false, true)->getDiagnosticName(),
            "XmlElement(repeating,element_only)");
}

TEST(ZemDcDefinition, ListDefinitions) {
  AssignSchema schema;
  ZemRef<ZemDcDefinition> root = schema.global(u"root");
  // A list is no repetition: the attribute occurs once, and "list," stands before the type of its
  // items, Int32.
  EXPECT_EQ(AssignSchema::child(root, "@ints")->getDiagnosticName(), "XmlAttribute(list,Int32)");
  EXPECT_TRUE(AssignSchema::child(root, "numbers")->isXmlList());
  // The repeating type built from the definition has to agree with isXmlList on the same field.
  EXPECT_EQ(ZemDcRepeatingType(*AssignSchema::child(root, "numbers")).getKind(),
            ZemDcRepeatingType::LIST);
}

TEST(ZemDcDefinition, RecordFieldDiagnosticNames) {
  ZemRef<ZemDcDefinition> group = ZemDcDefinition::getNone();
  // One definition is retyped three times; each name must follow the type set last, so nothing of
  // an earlier name may be kept. The types belong to the helper, hence false.
  group->setComplexType(&ZemDcComplexTypeHelper::getRawGroup(), false);
  EXPECT_EQ(group->getDiagnosticName(), "RawField(group)");
  group->setComplexType(&ZemDcComplexTypeHelper::getRawArray(ZEMDC_RAWGROUP), false);
  // The group named here is the array's element; the array itself shows only as "repeating,".
  EXPECT_EQ(group->getDiagnosticName(), "RawField(repeating,group)");
  group->setComplexType(&ZemDcComplexTypeHelper::getRawPrimitive(ZEMDC_INT32), false);
  EXPECT_EQ(group->getDiagnosticName(), "RawField(Int32)");
}

}  // namespace
