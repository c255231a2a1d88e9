#include <gtest/gtest.h>

#include "elements/tests/xml_test_docs.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemdata/variable.h"

namespace {

ZemDcRef<ZemDcVariable> variable(const ZemDcObjectRef& value = ZemDcObjectRef()) {
  return zemDcCreate<ZemDcVariable>(VobFastHeapRef(), value);
}

TEST(ZemDcVariable, EmptyVariable) {
  ZemDcRef<ZemDcVariable> v = variable();
  EXPECT_TRUE(v->getValue().isNull());
  EXPECT_FALSE(v->hasActualValue());
  EXPECT_EQ(v->getClassId(), ZEMDC_VARIABLE);
  EXPECT_EQ(v->getComplexType().getType(), ZEMDC_VARIABLE);
  EXPECT_EQ(v->getComplexType().getValueType(), ZEMDC_NONE);
  EXPECT_TRUE(v->getComplexType().canSet(ZEMDC_STRING)) << "a variable takes any object";
}

TEST(ZemDcVariable, HoldsTheObjectItself) {
  ZemDcObjectRef value = str("abc");
  ZemDcRef<ZemDcVariable> v = variable();
  VobRc rc;
  v->ZemDcSettable::set(rc, value, 0);
  ASSERT_EQ(rc.getRc(), 0);
  EXPECT_EQ(v->getValue().get(), value.get()) << "no copy, no conversion";
  EXPECT_TRUE(v->hasActualValue());
  EXPECT_EQ(v->getComplexType().getType(), ZEMDC_VARIABLE);
  EXPECT_EQ(v->getComplexType().getValueType(), value->getComplexType().getValueType());
  EXPECT_TRUE(v->getComplexType().getSupportedTypes().isMember(ZEMDC_STRING));
  // The variable answers as the type of what it holds.
  ZemDcRef<ZemDcString> asString(static_cast<ZemDcObjectRef>(v));
  ASSERT_FALSE(asString.isNull());
  EXPECT_EQ(asString.get(), static_cast<ZemDcString*>(value->cast(ZEMDC_STRING)));
  v->setNothing();
  EXPECT_TRUE(v->getValue().isNull());
}

TEST(ZemDcVariable, ArrayOperationsReplaceAScalarWithAnEmptyArray) {
  ZemDcObjectRef scalar = str("abc");
  ZemDcRef<ZemDcVariable> v = variable(scalar);
  EXPECT_EQ(v->getLen(), 0u);
  ASSERT_FALSE(v->getValue().isNull());
  EXPECT_EQ(v->getValue()->getClassId(), ZEMDC_OBJECTARRAY);
  EXPECT_EQ(scalar->getRefCount(), 1u) << "the scalar was dropped";
}

TEST(ZemDcVariable, SetLenOnAnEmptyVariableMakesAnArray) {
  ZemDcRef<ZemDcVariable> v = variable();
  v->setLen(3);
  ASSERT_FALSE(v->getValue().isNull());
  EXPECT_EQ(v->getValue()->getClassId(), ZEMDC_OBJECTARRAY);
  EXPECT_EQ(v->getLen(), 3u);
  VobRc rc;
  v->setAt(rc, 1, str("one"), 0);
  EXPECT_EQ(textOf(v->getAt(rc, 1, 0)), "one");
  v->getAt(rc, 7, 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_PARAM));
}

TEST(ZemDcVariable, HeldArrayIsUsedInPlace) {
  ZemDcRef<ZemDcObjectArray> array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  array->setLen(2);
  ZemDcRef<ZemDcVariable> v = variable(array);
  EXPECT_EQ(v->getLen(), 2u);
  v->setLen(4);
  EXPECT_EQ(array->getLen(), 4u);
  EXPECT_EQ(v->getValue().get(), static_cast<ZemDcObject*>(array.get()));
}

TEST(ZemDcVariable, CloneIsTheVariableItself) {
  ZemDcRef<ZemDcVariable> v = variable(str("x"));
  ZemDcObjectRef copy = v->clone(VobFastHeap::create(0), 0);
  EXPECT_EQ(copy.get(), static_cast<ZemDcObject*>(v.get()));
  EXPECT_TRUE(v->createDefaultHeap().isNull());
}

TEST(ZemDcVariable, Casts) {
  ZemDcRef<ZemDcVariable> v = variable(str("x"));
  ZemDcVariable* raw = v.get();
  EXPECT_EQ(raw->cast(ZEMDC_VARIABLE), raw);
  EXPECT_EQ(raw->cast(ZEMDC_SETTABLE), static_cast<ZemDcSettable*>(raw));
  EXPECT_EQ(raw->cast(ZEMDC_ARRAY), static_cast<ZemDcArray*>(raw));
  EXPECT_EQ(raw->cast(ZEMDC_OBJECT), static_cast<ZemDcObject*>(raw));
  EXPECT_EQ(raw->cast(ZEMDC_STRING), nullptr);
  EXPECT_EQ(raw->cast(ZEMDC_VALUE), nullptr);
}

TEST(ZemDcVariable, CopyHoldsTheSameObject) {
  ZemDcObjectRef value = str("x");
  ZemDcRef<ZemDcVariable> v = variable(value);
  ZemDcVariable copy(*v);
  EXPECT_EQ(copy.getValue().get(), value.get());
}

// The conversion engine's variables have the any definition, so the
// chooser gives the settable assignment both ways: a variable holds the XML
// field itself, and an XML field takes the value that a variable holds.
// (Attributes: single fields, which read a variable as a value.)
TEST(ZemDcVariable, AssignedFromAndToXmlFieldsThroughTheChooser) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r x=\"from\" y=\"old\"/>");
  ZemDcRef<ZemDcField> x = fieldAt(doc, "r.@x");
  ZemDcRef<ZemDcField> y = fieldAt(doc, "r.@y");
  ZemDcRef<ZemDcVariable> v = variable();
  VobRc rc;

  ZemRef<ZemDcAssignment> into =
      ZemDcAssignment::create(rc, ZemDcDefinition::getAny(), ZemDcObjectRef(x).getDef(), 0);
  ASSERT_FALSE(into.isNull()) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(into.get(), ZemDcAssignment::getAnyAssignment().get());
  into->doAssign(rc, v, x, 0);
  ASSERT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(v->getValue().get(), static_cast<ZemDcObject*>(x.get())) << "the field itself";

  ZemRef<ZemDcAssignment> outOf =
      ZemDcAssignment::create(rc, ZemDcObjectRef(y).getDef(), ZemDcDefinition::getAny(), 0);
  ASSERT_FALSE(outOf.isNull()) << (rc.getMsg() ? rc.getMsg() : "");
  outOf->doAssign(rc, y, v, 0);
  ASSERT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*doc), "<r x=\"from\" y=\"from\"/>");

  ZemDcRef<ZemDcVariable> holdsText = variable(str("new"));
  outOf->doAssign(rc, x, holdsText, 0);
  ASSERT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*doc), "<r x=\"new\" y=\"from\"/>");
  EXPECT_EQ(textOf(v), "new") << "the variable holds the field, which changed";

  // An empty variable empties the field.
  ZemDcRef<ZemDcVariable> empty = variable();
  outOf->doAssign(rc, y, empty, 0);
  ASSERT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*doc), "<r x=\"new\"/>");
}

// By their own definitions a variable is an array of anything: a field of
// unknown cardinality goes in element by element, a single value is
// refused as any scalar into an array is.
TEST(ZemDcVariable, OwnDefinitionIsAnArrayOfAnything) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>x</a></r>");
  ZemDcRef<ZemDcField> a = fieldAt(doc, "r.a");
  ZemDcRef<ZemDcVariable> v = variable();
  EXPECT_EQ(ZemDcRepeatingType(*v).getKind(), ZemDcRepeatingType::REPEATING);
  EXPECT_TRUE(v->getDef()->getArrayElementDef()->isAny());
  VobRc rc;
  ZemDcAssignment::createAndAssign(rc, v, a, 0);
  ASSERT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(v->getLen(), 1u);
  EXPECT_EQ(textOf(v->getAt(rc, 0, 0)), "x");

  ZemDcAssignment::createAndAssign(rc, v, str("scalar"), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
}

}  // namespace
