/*
 * Pins down how path steps and paths are compared, printed and copied, and how the lookup and
 * assignment helpers report through a return code. Steps come from the two builders named() and
 * filtered(), then go through ZemDcPath or ZemDcPathItem, and the outcome is read back as text,
 * size or pointer identity. The later tests use small fakes to check reference counting and the
 * pointers that cast() hands out for union and field objects.
 */
#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/field_path.h"

namespace {

// Builds a field step without a filter; the default index of -1 stands for no index, which is why
// named("a") below counts as scalar under any options.
ZemDcPathItem named(const char* name, int32_t index = -1) {
  return ZemDcPathItem(ZemDcPathItem::TYPE_FIELD, VobUniString(name), index, VobUniString(),
                       ZemDcRef<ZemDcValue>());
}

TEST(ZemDcPath, KeepsNoTwoWildcardsInARow) {
  ZemDcPath path;
  path.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_WILDCARD));
  path.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_WILDCARD));
  // The second wildcard is dropped instead of stored, so the size stays 1. Once "a" stands between
  // them a new wildcard is accepted, giving *, a, * and a size of 3.
  EXPECT_EQ(path.size(), 1);
  path.push_back(named("a"));
  path.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_WILDCARD));
  EXPECT_EQ(path.size(), 3);
  EXPECT_TRUE(path.hasWildcard());
  path.push_front(named("root"));
  EXPECT_EQ(path.begin()->getField().toString(), "root");
  // Called without arguments, erase() empties the whole path, and the wildcard state has to go
  // with the steps.
  path.erase();
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(path.hasWildcard());
}

ZemDcPathItem filtered(const char* name, const char* filterName, const char* value, int32_t index) {
  return ZemDcPathItem(ZemDcPathItem::TYPE_FIELD, VobUniString(name), index,
                       VobUniString(filterName), ZemDcRef<ZemDcValue>(ZemDcObjectRef(str(value))));
}

TEST(ZemDcPathItem, TextForms) {
  ZemDcPath path;
  path.push_back(named("a"));
  path.push_back(named("b", 3));
  path.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_WILDCARD));
  path.push_back(named("c"));
  EXPECT_EQ(ZemDcPath::toString(path.begin(), path.end()).toString(), "a.b[3].*.c");
  // With options 0 a name holding a dot is quoted, so that it can't be read as two steps; option 1
  // leaves the quotes out and option 2 leaves the index out. A filter is written only together
  // with an index: "item" filtered by @type prints its filter at index 2 but is plain "item" at
  // -1. A document step has no text.
  const struct {
    ZemDcPathItem step;
    uint32_t options;
    const char* text;
  } cases[] = {
      {named("a.b"), 0, "'a.b'"},
      {named("a.b"), 1, "a.b"},
      {named("b", 3), 2, "b"},
      {filtered("item", "@type", "x.y", 2), 0, "item[@type=\"x.y\"][2]"},
      {filtered("item", "@type", "x", -1), 0, "item"},
      {ZemDcPathItem(ZemDcPathItem::TYPE_PI), 0, "pi()"},
      {ZemDcPathItem(ZemDcPathItem::TYPE_PI, VobUniString("t"), -1, VobUniString(),
                     ZemDcRef<ZemDcValue>()),
       0, "pi(\"t\")"},
      {ZemDcPathItem(ZemDcPathItem::TYPE_DOC), 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.step.toString(c.options).toString(), c.text);
  // A default-constructed step has no type that can be printed, so toString() raises 21020 instead
  // of returning text.
  EXPECT_EQ(raised([] { (void)ZemDcPathItem().toString(0); }).getReturnCode(), 21020u);
}

TEST(ZemDcPathItem, MarkedStepsCloneTheirFilterValue) {
  ZemDcPathItem source = filtered("a", "@k", "v", -1);
  ZemDcPathItem shared(source);
  // Copying an unmarked step shares the filter value, so both point at one object; after
  // setCopyOnShare() a copy gets a clone.
  EXPECT_EQ(shared.getFilterValue().get(), source.getFilterValue().get());
  source.setCopyOnShare();
  ZemDcPathItem cloned(source);
  EXPECT_NE(cloned.getFilterValue().get(), source.getFilterValue().get());
  ZemDcPathItem marked;
  marked.setCopyOnShare();
  // Here the source is unmarked, since it was copied before its origin was marked. The mark on the
  // assignment's target is enough to force the clone.
  marked = shared;
  EXPECT_NE(marked.getFilterValue().get(), shared.getFilterValue().get());
  EXPECT_EQ(textOf(ZemDcObjectRef(marked.getFilterValue())), "v");
  // set() replaces the filter as well. The index 1 makes this visible, because a filter left over
  // from the assignment would be printed next to it.
  marked.set(ZemDcPathItem::TYPE_FIELD, VobUniString("b"), 1, VobUniString(),
             ZemDcRef<ZemDcValue>());
  EXPECT_EQ(marked.toString(0).toString(), "b[1]");
}

TEST(ZemDcPathItem, AttributesAndIndexes) {
  EXPECT_TRUE(named("@id").isAttribute());
  EXPECT_FALSE(named("").isAttribute());
  EXPECT_FALSE(named("id").isAttribute());
  // Index 0 is an array position unless the option bit 0x400000 lets it pass as scalar; a step
  // without an index needs no such option.
  EXPECT_FALSE(named("a", 0).isScalarIndex(0));
  EXPECT_TRUE(named("a", 0).isScalarIndex(0x400000));
  EXPECT_TRUE(named("a").isScalarIndex(0));
  EXPECT_TRUE(named("a", 2).hasIndex());
}

TEST(ZemDcQueriable, SecondMatchIsAmbiguous) {
  ZemDcRef<ZemDcField> result;
  ZemDcRef<FakeField> first = field({});
  ZemDcRef<FakeField> second = field({});
  VobRc rc;
  // An empty result takes the match and leaves the code at 0. When a match is already held, the
  // call reports 20209 and keeps the first one, so the caller can still see what was found.
  ZemDcQueriable::checkAmbiguousAndSet(rc, result, ZemDcRef<ZemDcField>(first));
  EXPECT_EQ(rc.getRc(), 0);
  ZemDcQueriable::checkAmbiguousAndSet(rc, result, ZemDcRef<ZemDcField>(second));
  EXPECT_EQ(rc.getRc(), 20209);
  EXPECT_STREQ(rc.getMsg(), "Specified path is ambiguous.");
  EXPECT_EQ(result.get(), static_cast<ZemDcField*>(first.get()));
}

TEST(ZemDcQueriable, ClearsOnlyWrongFieldCodes) {
  // The three codes that only say a path did not fit are reset together with their message; 20209,
  // the ambiguous path, has to survive so that it reaches the caller.
  const struct {
    int32_t code;
    int32_t after;
  } cases[] = {{20205, 0}, {20203, 0}, {20207, 0}, {20209, 20209}};
  for (const auto& c : cases) {
    VobRc rc;
    rc.setRc(c.code, VobStaticString{"m"});
    ZemDcQueriable::clearWrongFieldErrors(rc);
    EXPECT_EQ(rc.getRc(), c.after);
    if (c.after == 0) {
      EXPECT_STREQ(rc.getMsg(), "");
    }
  }
}

TEST(ZemDcAssignment, NothingCopied) {
  VobRc rc;
  ZemDcAssignment::checkCopied(rc, true);
  EXPECT_EQ(rc.getRc(), 0);
  ZemDcAssignment::checkCopied(rc, false);
  EXPECT_EQ(rc.getRc(), 20018);
  EXPECT_STREQ(rc.getMsg(), "No matching fields found.");
  // 4000000000 is above the largest signed 32-bit number, so the text comes out right only if the
  // argument is formatted as unsigned.
  EXPECT_EQ(zemFormatText1("Invalid count: %s.", 4000000000u), "Invalid count: 4000000000.");
}

// Reports its own destruction through a counter owned by the test, which must outlive the object;
// hence the counter is declared outside the inner block below. Its assign() runs the
// nothing-copied check, so a call through the base type is visible as code 20018.
class CountingAssignment : public ZemDcAssignment {
 public:
  explicit CountingAssignment(int& deleted) : deleted_(deleted) {}
  ~CountingAssignment() override { ++deleted_; }
  void assign(VobRc& rc, const ZemDcObjectRef&, const ZemDcObjectRef&, uint32_t) const override {
    checkCopied(rc, false);
  }

 private:
  int& deleted_;
};

TEST(ZemDcAssignment, CountedAndDeletedByTheLastReference) {
  int deleted = 0;
  {
    ZemRef<ZemDcAssignment> first(new CountingAssignment(deleted));
    ZemRef<ZemDcAssignment> second = first;
    EXPECT_EQ(first->getRefCount(), 2);
    VobNullRc rc;
    second->assign(rc, ZemDcObjectRef(), ZemDcObjectRef(), 0);
    EXPECT_EQ(rc.getRc(), 20018);
  }
  // Read after both references have left the block: 1 means the last one deleted the object, and
  // that it happened once.
  EXPECT_EQ(deleted, 1);
}

// Overrides just enough to be instantiated; the return values are placeholders, as the test only
// asks which interfaces the union base answers to.
class FakeUnion : public ZemDcUnion {
 public:
  ZemDcTypeId getClassId() const override { return ZEMDC_UNION; }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcComplexTypeHelper::getNone();
  }
  bool hasActualValue() const override { return false; }
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  uint32_t getNumOfFields(uint32_t) const override { return 0; }
  ZemDcRef<ZemDcField> getFieldAt(VobRc&, uint32_t, uint32_t) override {
    return ZemDcRef<ZemDcField>();
  }
  ZemDcRef<ZemDcField> getField(VobRc&, const ZemDcPathItem&, uint32_t) override {
    return ZemDcRef<ZemDcField>();
  }
};

TEST(ZemDcUnion, AnswersGroupAndQueriable) {
  ZemDcRef<FakeUnion> u = zemDcCreate<FakeUnion>(VobFastHeapRef());
  // The casts go through the root pointer, and the results are compared with static_cast
  // addresses. With several bases a subobject may lie at another address than the root, so a cast
  // returning the unadjusted pointer would be caught.
  ZemDcObject* root = u.get();
  EXPECT_EQ(root->cast(ZEMDC_UNION), static_cast<void*>(static_cast<ZemDcUnion*>(u.get())));
  EXPECT_EQ(root->cast(ZEMDC_GROUP), static_cast<void*>(static_cast<ZemDcGroup*>(u.get())));
  EXPECT_EQ(root->cast(ZEMDC_QUERIABLE), static_cast<void*>(static_cast<ZemDcQueriable*>(u.get())));
  EXPECT_EQ(root->cast(ZEMDC_SETTABLE), nullptr);
  EXPECT_TRUE(root->canCast(ZEMDC_QUERIABLE));
}

TEST(ZemDcField, IdentityAndCasts) {
  ZemDcRef<FakeField> f = field({});
  ZemDcObject* root = f.get();
  EXPECT_EQ(root->cast(ZEMDC_FIELD), static_cast<void*>(static_cast<ZemDcField*>(f.get())));
  EXPECT_EQ(root->cast(ZEMDC_SETTABLE), static_cast<void*>(static_cast<ZemDcSettable*>(f.get())));
  EXPECT_EQ(root->cast(ZEMDC_OBJECT), static_cast<void*>(root));
  // An interface the object lacks gives a null pointer, not an error.
  EXPECT_EQ(root->cast(ZEMDC_VALUE), nullptr);
}

}  // namespace
