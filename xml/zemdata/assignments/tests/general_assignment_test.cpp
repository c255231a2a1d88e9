/*
 * Runs the assignments on small in-memory arrays and checks the values, lengths and codes they
 * leave behind. Plain object arrays serve where elements are replaced, and ViewArray or an
 * explicit element view where a value is set into a slot. The last tests pass failures through
 * addPathErrInfo from the innermost level outwards, the order in which nested calls return, and
 * compare the growing message. Several tests keep one VobRc across steps, so a step that follows a
 * failure depends on what that VobRc still holds.
 */
#include <gtest/gtest.h>

#include "assignments/general_assignments.h"
#include "assignments/tests/assign_fakes.h"
#include "assignments/tests/assign_schema.h"
#include "fields/tests/tree_fields.h"
#include "zemutil/return_codes.h"

namespace {

// Starts from an empty array and lets setAt grow it by one with each value; an empty list gives an
// array of length 0.
ZemDcRef<ZemDcObjectArray> strings(std::initializer_list<const char*> values) {
  ZemDcRef<ZemDcObjectArray> array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  VobRc rc;
  uint32_t i = 0;
  for (const char* value : values) array->setAt(rc, i++, text(value), 0);
  return array;
}

ZemDcObjectRef elementOf(ZemDcArray& array, uint32_t index) {
  VobRc rc;
  return array.getAt(rc, index, 0);
}

TEST(ZemDcAssignment, SettableAssignmentSetsTheTarget) {
  ZemDcRef<ZemDcObjectArray> array = strings({"a"});
  VobRc rc;
  // The slot has to be a view on the array: the element itself is a plain string value, which
  // cannot be set, as the second half of the test shows.
  ZemDcObjectRef slot = ZemDcArrayElement::getAt(rc, ZemDcRef<ZemDcArray>(array.get()), 0, 0);
  ZemDcAssignment::getAnyAssignment()->assign(rc, slot, text("b"), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(stringTextOf(elementOf(*array, 0)), "b");
  // A target that cannot be set reports and keeps its value.
  ZemDcObjectRef fixed = text("c");
  ZemDcAssignment::getAnyAssignment()->assign(rc, fixed, text("d"), 0);
  EXPECT_EQ(rc.getRc(), ZEMRC_UNSUPPORTED_TYPE);
  EXPECT_EQ(stringTextOf(fixed), "c");
}

TEST(ZemDcAssignment, ArrayCopyGivesTheTargetTheSourceElements) {
  ZemDcRef<ZemDcObjectArray> source = strings({"x", "y", "z"});
  // The target is longer than the source on purpose, so that the copy has to shorten it from 5 to
  // 3.
  ZemDcRef<ZemDcObjectArray> target = strings({"1", "2", "3", "4", "5"});
  VobRc rc;
  ZemDcStatelessAssignments::get().arrayCopy.assign(rc, target, source, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_EQ(target->getLen(), 3u);
  // Handles are compared, not texts: the copy stores the source's own elements, and both arrays
  // then share them.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(elementOf(*target, i), elementOf(*source, i));

  ZemDcStatelessAssignments::get().arrayCopy.assign(rc, target, text("no array"), 0);
  EXPECT_EQ(rc.getRc(), ZEMRC_UNSUPPORTED_TYPE);
  // The source is found to be no array before the length is set, so the result of the first copy
  // survives.
  EXPECT_EQ(target->getLen(), 3u);
}

TEST(ZemDcAssignment, ElementwiseAssignsEachElement) {
  ZemDcArrayElementwiseAssignment elementwise(ZemDcAssignment::getAnyAssignment());
  // Elementwise assignment sets into the target's slots, so the target must hand out views;
  // stored() then reads past the view to prove that the value arrived.
  ZemDcRef<ViewArray> target = zemDcCreate<ViewArray>(VobFastHeapRef());
  ZemDcRef<ZemDcObjectArray> source = strings({"p", "q"});
  VobRc rc;
  elementwise.assign(rc, target, source, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_EQ(target->getLen(), 2u);
  EXPECT_EQ(stringTextOf(target->stored(0)), "p");
  EXPECT_EQ(stringTextOf(target->stored(1)), "q");
}

TEST(ZemDcAssignment, ElementwiseStopsAtTheFirstFailure) {
  ZemDcArrayElementwiseAssignment elementwise(ZemDcAssignment::getAnyAssignment());
  ZemDcRef<ZemDcObjectArray> target = strings({"old"});
  ZemDcRef<ZemDcObjectArray> source = strings({"p", "q"});
  VobRc rc;
  // Object array elements are plain handles, nothing to set into.
  elementwise.assign(rc, target, source, 0);
  EXPECT_EQ(rc.getRc(), ZEMRC_UNSUPPORTED_TYPE);
  // The length had already been raised from 1 to 2 when the first element failed, and it is not
  // put back.
  EXPECT_EQ(target->getLen(), 2u);
}

TEST(ZemDcArrayAssignment, SetAtAndItemAssignments) {
  ZemDcRef<ZemDcObjectArray> target = strings({});
  VobRc rc;
  ZemDcObjectRef value = text("v");
  // Index 2 of an empty array is allowed and grows it to 3 elements.
  ZemDcStatelessAssignments::get().setAt.assign(rc, target, 2, value, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(target->getLen(), 3u);
  EXPECT_EQ(elementOf(*target, 2), value);
  ZemDcStatelessAssignments::get().setAt.assign(rc, target, -1, value, 0);
  // A negative index has its own code, 20203, and is refused before the array is touched.
  EXPECT_EQ(rc.getRc(), 20203);
  EXPECT_EQ(target->getLen(), 3u);

  ZemDcArrayItemAssignment item(ZemDcAssignment::getAnyAssignment());
  ZemDcRef<ViewArray> views = zemDcCreate<ViewArray>(VobFastHeapRef());
  // The item assignment returns right after its index check when rc holds an error, so the failure
  // left by the call above must be cleared first.
  rc.setOk();
  // The array is still empty; asking for slot 1 makes it 2 elements long, and the text is then set
  // through the view.
  item.assign(rc, views, 1, text("w"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(stringTextOf(views->stored(1)), "w");
}

TEST(ZemDcAssignment, DoAssignWithoutValueClearsTheTarget) {
  ZemDcRef<ZemDcObjectArray> array = strings({"a", "b"});
  VobRc rc;
  ZemDcObjectRef slot = ZemDcArrayElement::getAt(rc, ZemDcRef<ZemDcArray>(array.get()), 0, 0);
  // The missing source clears the slot but does not remove it, so the same view can take a new
  // value afterwards.
  ZemDcAssignment::getAnyAssignment()->doAssign(rc, slot, ZemDcObjectRef(), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_FALSE(elementOf(*array, 0));
  ZemDcAssignment::getAnyAssignment()->doAssign(rc, slot, text("n"), 0);
  EXPECT_EQ(stringTextOf(elementOf(*array, 0)), "n");
  // No target: nothing happens.
  ZemDcAssignment::getAnyAssignment()->doAssign(rc, ZemDcObjectRef(), ZemDcObjectRef(), 0);
  EXPECT_TRUE(rc.isOk());

  ZemDcStatelessAssignments::get().setAt.doAssign(rc, array, 1, ZemDcObjectRef(), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  // Clearing by index also keeps the element count; only the value at index 1 is gone.
  EXPECT_EQ(array->getLen(), 2u);
  EXPECT_FALSE(elementOf(*array, 1));
}

TEST(ZemDcAssignment, CreateAndAssignCopiesArrays) {
  ZemDcRef<ZemDcObjectArray> source = strings({"x", "y"});
  ZemDcRef<ZemDcObjectArray> target = strings({});
  VobRc rc;
  // No assignment is named here; it is chosen from the two objects themselves, and the empty
  // target grows to 2 elements.
  ZemDcAssignment::createAndAssign(rc, target, source, 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(target->getLen(), 2u);
  EXPECT_EQ(stringTextOf(elementOf(*target, 1)), "y");
}

// a.b.c under a root, for the path texts.
struct Paths {
  // The members are built in the order in which they are declared, so a parent has to stand above
  // its children. The root has an empty name and leaves no trace in paths such as a.b.c.
  ZemDcRef<TreeField> root = zemDcCreate<TreeField>(VobFastHeapRef(), "", true);
  ZemDcRef<TreeField> a = root->add("a", true);
  ZemDcRef<TreeField> b = a->add("b", true);
  ZemDcRef<TreeField> c = b->add("c", false);
  ZemDcRef<TreeField> s = root->add("s", true);
  ZemDcRef<TreeField> t = s->add("t", true);
  ZemDcRef<TreeField> u = t->add("u", false);
};

TEST(ZemDcAssignment, FieldPathsOfANestedFailureAreMadeRelative) {
  Paths p;
  VobRc rc;
  rc.setRc(20202, std::string("Bad value."));
  const uint32_t nested = ZemDcAssignment::setOptions(0);
  // The innermost pair comes first and writes both full paths into the message.
  ZemDcAssignment::addPathErrInfo(rc, p.c, p.u, nested);
  EXPECT_STREQ(rc.getMsg(), "Bad value.  Target field: a.b.c . Source field: s.t.u .");
  // The next level out finds the target label already present and changes nothing, so the message
  // keeps the deepest fields, which say the most about the failure.
  ZemDcAssignment::addPathErrInfo(rc, p.b, p.t, nested);
  EXPECT_STREQ(rc.getMsg(), "Bad value.  Target field: a.b.c . Source field: s.t.u .");
  // Without the nested option the outermost pair cuts its own paths from the front: "a" and its
  // dot leave b.c, and "s" and its dot leave t.u.
  ZemDcAssignment::addPathErrInfo(rc, p.a, p.s, 0);
  EXPECT_STREQ(rc.getMsg(), "Bad value.  Target field: b.c . Source field: t.u .");
  EXPECT_EQ(rc.getRc(), 20202);

  // The root and non-fields leave the paths whole.
  VobRc other;
  other.setRc(20202, std::string("Bad."));
  // The source is a plain string without a path, so only the target part is added.
  ZemDcAssignment::addPathErrInfo(other, p.c, text("v"), nested);
  EXPECT_STREQ(other.getMsg(), "Bad.  Target field: a.b.c .");
  ZemDcAssignment::addPathErrInfo(other, p.root, text("v"), 0);
  EXPECT_STREQ(other.getMsg(), "Bad.  Target field: a.b.c .");

  // A good return code must stay without a message, even when both fields have paths.
  VobRc ok;
  ZemDcAssignment::addPathErrInfo(ok, p.c, p.u, nested);
  EXPECT_STREQ(ok.getMsg(), "");
}

TEST(ZemDcAssignment, FieldNamesOfNestedChoices) {
  AssignSchema schema;
  ZemRef<ZemDcDefinition> root = schema.global(u"root");
  VobRc failed;
  failed.setRc(20202, std::string("No."));
  // The first names are appended together with their labels.
  ZemDcAssignment::addPathErrInfo(failed, AssignSchema::child(root, "item"),
                                  AssignSchema::child(root, "name"), ZemDcAssignment::NESTED);
  EXPECT_STREQ(failed.getMsg(), "No.  Target field: item Source field: name");
  // The labels are there already, so the outer name goes in right behind them, followed by a dot:
  // "item" becomes "root.item".
  ZemDcAssignment::addPathErrInfo(failed, root, root, ZemDcAssignment::NESTED);
  EXPECT_STREQ(failed.getMsg(), "No.  Target field: root.item Source field: root.name");
  // The outermost choice adds nothing.
  ZemDcAssignment::addPathErrInfo(failed, root, root, 0);
  EXPECT_STREQ(failed.getMsg(), "No.  Target field: root.item Source field: root.name");

  FieldTypes types;
  // A definition made from a bare type has no field name, so not even the label is added.
  ZemRef<ZemDcDefinition> unnamed = FieldTypes::def(types.single);
  VobRc rc;
  rc.setRc(20202, std::string("No."));
  ZemDcAssignment::addPathErrInfo(rc, unnamed, unnamed, ZemDcAssignment::NESTED);
  EXPECT_STREQ(rc.getMsg(), "No.");
  ZemDcAssignment::addPathErrInfo(rc, unnamed, unnamed, 0);
  EXPECT_STREQ(rc.getMsg(), "No.");
}

}  // namespace
