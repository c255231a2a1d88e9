/*
 * Checks index limits, slice positions, growth, copying and sharing of arrays, and views on single
 * elements. Small text arrays are built with array() and compared as one string through joined().
 * Object identity is compared where it matters whether elements are shared or copied.
 */
#include <gtest/gtest.h>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "zemdata/array.h"

namespace {

// A null text becomes a null element, so gaps can be written in the list.
ZemDcRef<ZemDcObjectArray> array(std::initializer_list<const char*> texts) {
  ZemDcRef<ZemDcObjectArray> made = zemDcCreate<ZemDcObjectArray>(VobFastHeap::create(0));
  VobRc rc;
  uint32_t i = 0;
  for (const char* t : texts)
    made->setAt(rc, i++, t ? ZemDcObjectRef(str(t)) : ZemDcObjectRef(), 0);
  return made;
}

// Each element is followed by a semicolon and a null shows as a dash: "a", null, "c" gives
// "a;-;c;".
std::string joined(ZemDcArray& a) {
  std::string out;
  VobRc rc;
  for (uint32_t i = 0; i < a.getLen(); ++i) {
    ZemDcObjectRef e = a.getAt(rc, i, 0);
    out += (e ? textOf(e) : std::string("-")) + ";";
  }
  return out;
}

// 100000000 is the last valid index and the next one fails. The option 0x1000 leaves the code at
// 20203 but empties the message.
TEST(ZemDcArray, CheckIndex) {
  VobRc ok;
  ZemDcArray::checkIndex(ok, 100000000, 0);
  EXPECT_EQ(ok.getRc(), 0);
  const struct {
    int32_t index;
    uint32_t options;
    const char* message;
  } cases[] = {{100000001, 0, "Invalid array index: 100000001."},
               {-1, 0, "Invalid array index: -1."},
               {-1, 0x1000, ""}};
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcArray::checkIndex(rc, c.index, c.options);
    EXPECT_EQ(rc.getRc(), 20203);
    EXPECT_STREQ(rc.getMsg(), c.message);
  }
}

// The cases cover counting from the end (-2 + 5 = 3, -1 + 5 = 4), a start that stays negative (-10
// + 5, raised to 0) and an end beyond the length (9, lowered to 5).
TEST(ZemDcSlice, CalcParams) {
  const struct {
    int32_t begin, end, length, wantBegin, wantEnd;
  } cases[] = {{-2, -1, 5, 3, 4}, {-10, 1, 5, 0, 1}, {0, 9, 5, 0, 5}};
  for (const auto& c : cases) {
    int32_t b = c.begin, e = c.end;
    ZemDcSlice::calcParams(b, e, c.length);
    EXPECT_EQ(b, c.wantBegin);
    EXPECT_EQ(e, c.wantEnd);
  }
}

TEST(ZemDcObjectArray, GrowsShrinksAndFailsOutOfBounds) {
  ZemDcRef<ZemDcObjectArray> a = array({});
  VobNullRc rc;
  EXPECT_FALSE(a->getAt(rc, 0, 0));
  EXPECT_EQ(rc.getRc(), 20312);
  EXPECT_STREQ(rc.getMsg(), "Array index out of bounds: 0.");
  // The return code still holds the error from the read above; setAt of this class ignores it and
  // grows the array all the same.
  a->setAt(rc, 5, str("x"), 0);
  EXPECT_EQ(a->getLen(), 6u);
  // A fresh return code shows that reading a null element inside the bounds is no error.
  VobRc fine;
  EXPECT_FALSE(a->getAt(fine, 2, 0));
  EXPECT_EQ(fine.getRc(), 0);
  ZemDcRef<ZemDcObjectArray> five = array({"a", "b", "c", "d", "e"});
  // Shrinking drops "c" and "d" for good; growing again brings nulls in their place.
  five->setLen(2);
  five->setLen(4);
  EXPECT_EQ(joined(*five), "a;b;-;-;");
  five->reserve(1);
  EXPECT_EQ(five->getLen(), 4u);
}

TEST(ZemDcObjectArray, ClonesDeepOrShares) {
  ZemDcRef<ZemDcObjectArray> a = array({"a", nullptr, "c"});
  // With the sharing option the very same object comes back, and no heap is needed.
  EXPECT_EQ(a->clone(VobFastHeapRef(), 0x100).get(), a.toObjectRef().get());
  ZemDcRef<ZemDcObjectArray> copy(a->clone(VobFastHeap::create(0), 0));
  ASSERT_TRUE(copy);
  VobRc rc;
  copy->setAt(rc, 0, str("z"), 0);
  EXPECT_EQ(joined(*a), "a;-;c;");
  EXPECT_EQ(joined(*copy), "z;-;c;");
  // Element 2 was not touched in either array, so different objects prove that the clone copied
  // it.
  EXPECT_NE(copy->getAt(rc, 2, 0).get(), a->getAt(rc, 2, 0).get());
}

// The slice has a list of its own over shared elements: replacing an element in the slice leaves
// the source as it was. Reversed positions and a range on an empty array both give length 0.
TEST(ZemDcArray, SliceSharesElements) {
  ZemDcRef<ZemDcObjectArray> a = array({"a", "b", "c", "d"});
  VobRc rc;
  ZemDcRef<ZemDcArray> s = a->slice(rc, 1, 3);
  EXPECT_EQ(joined(*s), "b;c;");
  EXPECT_EQ(s->getAt(rc, 0, 0).get(), a->getAt(rc, 1, 0).get());
  s->setAt(rc, 0, str("q"), 0);
  EXPECT_EQ(joined(*a), "a;b;c;d;");
  EXPECT_EQ(a->slice(rc, 3, 1)->getLen(), 0u);
  EXPECT_EQ(array({})->slice(rc, 0, 5)->getLen(), 0u);
}

TEST(ZemDcArray, AssignCopiesAndResizes) {
  ZemDcRef<ZemDcObjectArray> target = array({"x", "y", "z"});
  VobRc rc;
  target->assign(rc, *array({"a", "b"}), 0);
  EXPECT_EQ(joined(*target), "a;b;");
  target->assign(rc, *array({}), 0);
  EXPECT_EQ(target->getLen(), 0u);
}

// The view is made for index 2 of an empty array and has no value until the write, which grows the
// array to 3. Setting it to nothing empties the position but keeps that length.
TEST(ZemDcArrayElement, ViewsAndWritesThrough) {
  ZemDcRef<ZemDcObjectArray> a = array({});
  ZemDcRef<ZemDcArray> asArray(a.toObjectRef());
  VobRc rc;
  ZemDcObjectRef view = ZemDcArrayElement::getAt(rc, asArray, 2, 0);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view.hasValue());
  ZemDcSettable::set(rc, view, str("v"), 0);
  EXPECT_EQ(rc.getRc(), 0) << rc.getMsg();
  EXPECT_EQ(a->getLen(), 3u);
  EXPECT_EQ(textOf(view), "v");
  EXPECT_EQ(textOf(view->clone(VobFastHeap::create(0), 0)), "v");
  EXPECT_EQ(view->getComplexType().getType(), ZEMDC_ARRAYELEMENT);
  EXPECT_EQ(view->getComplexType().getSupportedTypes().at(0), ZEMDC_STRING);
  ZemDcSettable::setNothing(rc, view);
  EXPECT_EQ(a->getLen(), 3u);
  EXPECT_FALSE(view.hasValue());
  VobRc bad;
  EXPECT_FALSE(ZemDcArrayElement::getAt(bad, asArray, 0xFFFFFFFFu, 0));
  EXPECT_EQ(bad.getRc(), 20203);
}

TEST(ZemDcArray, DefaultSetAtNeedsSettableElements) {
  // An array element view over an array of views writes through them.
  ZemDcRef<ZemDcObjectArray> inner = array({"a"});
  VobRc rc;
  ZemDcRef<ZemDcArray> innerArray(inner.toObjectRef());
  ZemDcRef<ZemDcObjectArray> views = array({});
  views->setAt(rc, 0, ZemDcArrayElement::getAt(rc, innerArray, 0, 0), 0);
  views->setAt(rc, 1, str("plain"), 0);
  // Clears whatever the preparation left behind, since the next call stops on an error already in
  // the return code.
  rc.setOk();
  // The qualified call runs the base version and not the override that replaces elements. Element
  // 0 is a view, so "b" ends up in the inner array; element 1 is a plain string and is refused
  // below.
  views->ZemDcArray::setAt(rc, 0, str("b"), 0);
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(joined(*inner), "b;");
  views->ZemDcArray::setAt(rc, 1, str("c"), 0);
  EXPECT_EQ(rc.getRc(), 20305);
  EXPECT_STREQ(rc.getMsg(), "Array element is read only.");
}

}  // namespace
