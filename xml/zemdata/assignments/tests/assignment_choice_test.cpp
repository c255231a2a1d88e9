/*
 * Checks which assignment is chosen for a pair of target and source definitions, and the codes and
 * texts of refused pairs. FieldTypes supplies a complex type per field kind, and def wraps it as a
 * definition for ZemDcAssignment::get or ZemDcArrayAssignment::create. Shared assignments are
 * recognised by their address, those made per choice by a dynamic_cast. No value is assigned here;
 * only the choice is looked at.
 */
#include <gtest/gtest.h>

#include "assignments/general_assignments.h"
#include "assignments/tests/assign_fakes.h"
#include "zemdata/xml_assignment.h"
#include "zemutil/return_codes.h"

namespace {

using R = ZemDcRepeatingType;

// Plain pointers are enough for the comparisons, since the objects belong to the process-wide set
// and not to a handle.
ZemDcAssignment* settable() { return &ZemDcStatelessAssignments::get().settable; }
ZemDcAssignment* arrayCopy() { return &ZemDcStatelessAssignments::get().arrayCopy; }

TEST(ZemDcRepeatingType, KindsOfDefinitions) {
  FieldTypes types;
  EXPECT_EQ(R(types.single).getKind(), R::SCALAR);
  EXPECT_EQ(R(types.stringValue).getKind(), R::SCALAR);
  EXPECT_EQ(R(types.unknown).getKind(), R::UNKNOWN);
  EXPECT_EQ(R(types.repeating).getKind(), R::REPEATING);
  EXPECT_EQ(R(types.list).getKind(), R::LIST);
  // An array as the value type outweighs the unknown element class: with ZEMDC_STRING in its
  // place, as in types.unknown, the kind is UNKNOWN.
  ZemDcComplexTypeImpl unknownList(ZEMDC_XMLELEMUNKNOWN, ZEMDC_OBJECTARRAY, nullptr);
  EXPECT_EQ(R(unknownList).getKind(), R::LIST);
  // A union value counts as an array when it can be one.
  ZemDcTypeIdList arrays;
  arrays.add(ZEMDC_XMLLIST);
  ZemDcComplexTypeImpl unionList(ZEMDC_XMLELEMSCALAR, ZEMDC_XMLUNION, nullptr);
  unionList.setSupportedTypes(arrays);
  EXPECT_EQ(R(unionList).getKind(), R::LIST);
  // Without supported types that include a list, the same pair of ids counts as a scalar.
  ZemDcComplexTypeImpl unionScalar(ZEMDC_XMLELEMSCALAR, ZEMDC_XMLUNION, nullptr);
  EXPECT_EQ(R(unionScalar).getKind(), R::SCALAR);
}

TEST(ZemDcRepeatingType, KindsOfObjects) {
  EXPECT_EQ(R(*text("x")).getKind(), R::SCALAR);
  ZemDcRef<ViewArray> array = zemDcCreate<ViewArray>(VobFastHeapRef());
  // The fake reports ZEMDC_ARRAY as its own class, which makes the object repeating; in types.list
  // the same id is only the value type of a scalar element, and the kind is LIST.
  EXPECT_EQ(R(*array).getKind(), R::REPEATING);
}

// One refused pair. The message names the source before the target, the reverse of the order of
// the fields here.
struct Refusal {
  const ZemDcComplexType* target;
  const ZemDcComplexType* source;
  const char* message;
};

TEST(ZemDcAssignment, RefusedChoices) {
  FieldTypes types;
  ZemDcComplexTypeImpl group(ZEMDC_GROUP, ZEMDC_NONE, nullptr);
  const Refusal cases[] = {
      {&types.single, &types.repeating,
       "Cannot set XmlElement(repeating,String) to XmlElement(String). Assignment between array "
       "and scalar is not allowed."},
      {&types.repeating, &types.single,
       "Cannot set XmlElement(String) to XmlElement(repeating,String). Assignment between array "
       "and scalar is not allowed."},
      {&types.stringValue, &group, "Cannot set Group to String. Conversion impossible."},
  };
  // Each pair is asked for twice, once with a VobRc that keeps the message and once with a
  // VobNullRc, where only the code is compared. Both must give the same code and no assignment.
  for (const Refusal& c : cases) {
    VobRc rc;
    ZemRef<ZemDcAssignment> chosen =
        ZemDcAssignment::get(rc, FieldTypes::def(*c.target), FieldTypes::def(*c.source), 0);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(rc.getRc(), 20202);
    EXPECT_STREQ(rc.getMsg(), c.message);
    VobNullRc quiet;
    EXPECT_FALSE(
        ZemDcAssignment::get(quiet, FieldTypes::def(*c.target), FieldTypes::def(*c.source), 0));
    EXPECT_EQ(quiet.getRc(), 20202);
  }
}

// Covers the pairs that end in a shared assignment, so that one address comparison per case is
// enough. A target or source of any type, or a source of nothing, gives the settable assignment
// even when the other side is repeating, where a plain scalar would be refused.
TEST(ZemDcAssignment, GeneralChoices) {
  FieldTypes types;
  ZemRef<ZemDcDefinition> any = ZemDcDefinition::getAny();
  ZemRef<ZemDcDefinition> nothing = ZemDcDefinition::get(ZEMDC_NOTHING);
  const ZemRef<ZemDcDefinition> stringValue = FieldTypes::def(types.stringValue);
  struct Case {
    ZemRef<ZemDcDefinition> target;
    ZemRef<ZemDcDefinition> source;
    ZemDcAssignment* expected;
  };
  const Case cases[] = {
      {any, FieldTypes::def(types.repeating), settable()},
      {FieldTypes::def(types.repeating), any, settable()},
      {FieldTypes::def(types.repeating), nothing, settable()},
      // A list gets the items of a repeating source.
      {FieldTypes::def(types.list), FieldTypes::def(types.repeating), arrayCopy()},
      // The unknown element is no array, so its elements are nothing settable.
      {FieldTypes::def(types.unknown), FieldTypes::def(types.repeating), arrayCopy()},
      {FieldTypes::def(types.single), FieldTypes::def(types.list),
       ZemDcXmlFromXmlContentAssignment::get().get()},
      {FieldTypes::def(types.single), ZemDcDefinition::get(ZEMDC_INT32), settable()},
      {stringValue, ZemDcDefinition::get(ZEMDC_INT32), settable()},
  };
  for (const Case& c : cases) {
    VobRc rc;
    ZemRef<ZemDcAssignment> chosen = ZemDcAssignment::get(rc, c.target, c.source, 0);
    EXPECT_TRUE(rc.isOk()) << rc.getMsg();
    // The names of both definitions are printed on a mismatch, because the loop gives no other
    // hint of which case failed.
    EXPECT_EQ(chosen.get(), c.expected)
        << c.target->getDiagnosticName() << " from " << c.source->getDiagnosticName();
  }
  EXPECT_EQ(ZemDcAssignment::getAnyAssignment().get(), settable());
}

TEST(ZemDcAssignment, ElementwiseChoiceNestsTheElementChoice) {
  FieldTypes types;
  VobRc rc;
  ZemRef<ZemDcAssignment> chosen = ZemDcAssignment::get(rc, FieldTypes::def(types.settableArray),
                                                        FieldTypes::def(types.repeating), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  // This assignment holds state, so it is no member of the shared set and has to be recognised by
  // its type.
  auto* elementwise = dynamic_cast<ZemDcArrayElementwiseAssignment*>(chosen.get());
  ASSERT_NE(elementwise, nullptr);
  // Both arrays have types.single as their element type, so the nested choice is the one for an
  // XML element set from an XML element.
  EXPECT_EQ(elementwise->getElementAssignment().get(),
            ZemDcXmlFromXmlContentAssignment::get().get());
  // The handle in chosen must be the only one; a higher count would mean that a reference was left
  // behind while the assignment was made, and the object would never be freed.
  EXPECT_EQ(chosen->getRefCount(), 1);
}

TEST(ZemDcAssignment, RecordTargetsNeedTheRecordSupport) {
  FieldTypes types;
  VobRc rc;
  // This refusal arrives as an exception, unlike the pairs in RefusedChoices, which report 20202
  // through the return code.
  EXPECT_ANY_THROW(ZemDcAssignment::get(rc, FieldTypes::def(types.record),
                                        FieldTypes::def(types.stringValue), 0));
  // The record library, bound from the project's library folder, gives an
  // XML element its assignment from a record group.
  ZemRef<ZemDcAssignment> fromRecord = ZemDcAssignment::get(rc, FieldTypes::def(types.single),
                                                            FieldTypes::def(types.recordGroup), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_TRUE(fromRecord);
}

// Targets whose elements are open to any value get the shared set-at assignment, typed settable
// elements get an item assignment with a nested choice, and a target that is no array is refused.
TEST(ZemDcArrayAssignment, ElementChoices) {
  FieldTypes types;
  ZemDcArrayAssignment* setAt = &ZemDcStatelessAssignments::get().setAt;
  VobRc rc;
  EXPECT_EQ(
      ZemDcArrayAssignment::create(rc, ZemDcDefinition::getAny(), FieldTypes::def(types.single), 0)
          .get(),
      setAt);
  EXPECT_EQ(ZemDcArrayAssignment::create(rc, ZemDcDefinition::get(ZEMDC_OBJECTARRAY),
                                         FieldTypes::def(types.single), 0)
                .get(),
            setAt);
  ZemRef<ZemDcArrayAssignment> item = ZemDcArrayAssignment::create(
      rc, FieldTypes::def(types.settableArray), ZemDcDefinition::get(ZEMDC_STRING), 0);
  // The cast is asserted before rc is looked at, since a null item would leave nothing to check
  // further.
  ASSERT_NE(dynamic_cast<ZemDcArrayItemAssignment*>(item.get()), nullptr);
  EXPECT_TRUE(rc.isOk());

  // The target is a single element, so the refusal concerns the target alone, even though a string
  // could be assigned to that element as a whole.
  EXPECT_FALSE(ZemDcArrayAssignment::create(rc, FieldTypes::def(types.single),
                                            ZemDcDefinition::get(ZEMDC_STRING), 0));
  EXPECT_EQ(rc.getRc(), 20202);
  EXPECT_STREQ(rc.getMsg(), "Cannot set String to XmlElement(String). Target is not an array.");
}

// The shared assignments are members of one larger object, so a handle that freed one on release
// would free memory that was never allocated on its own. Two handles in a row are taken and
// dropped to show that the address stays in use afterwards.
TEST(ZemDcAssignment, StatelessAssignmentsSurviveTheirReferences) {
  ZemDcAssignment* shared = settable();
  { ZemRef<ZemDcAssignment> held(shared); }
  { ZemRef<ZemDcAssignment> again(shared); }
  EXPECT_EQ(ZemDcAssignment::getAnyAssignment().get(), shared);
}

}  // namespace
