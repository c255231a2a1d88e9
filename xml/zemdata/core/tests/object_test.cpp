/*
 * Covers the ground rules of data-core objects: handles count references, casts go by type id, and
 * heaps decide whether a clone is shared or copied. An object created with plain new starts at a
 * count of zero and belongs to the handles from the first one on. The second half repeats the cast
 * and copy checks for a number class with a longer inheritance chain.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/tests/fakes.h"
#include "core/tests/test_support.h"
#include "vela_test/self_assign.h"
#include "zemdata/bool_value.h"
#include "zemdata/number.h"

namespace {

TEST(ZemDcObjectRef, NullHandleHasNoValue) {
  ZemDcObjectRef null;
  EXPECT_FALSE(null.hasValue());
  // Going through an empty handle, plain or typed, raises check 21020 and does not dereference
  // null.
  EXPECT_EQ(raised([&] { (void)null->getClassId(); }).getReturnCode(), 21020u);
  ZemDcRef<ZemDcString> typed;
  EXPECT_EQ(raised([&] { (void)typed->getString(); }).getReturnCode(), 21020u);
}

TEST(ZemDcObject, CountsAndCallsReferencedOnce) {
  // No handle holds the object yet, so the count is 0. Handles made from the raw pointer and from
  // another handle share the one count kept in the object.
  FakeValue* object = new FakeValue(ZEMDC_INT32, "5");
  EXPECT_EQ(object->getRefCount(), 0u);
  {
    ZemDcObjectRef first(object);
    ZemDcObjectRef second = first;
    ZemDcRef<FakeValue> typed(object);
    EXPECT_EQ(object->getRefCount(), 3u);
    // referenced() runs only when the first handle takes the object, not for the two after it.
    EXPECT_EQ(object->referencedCalls, 1);
    vela_test::assignToItself(second);  // self-assignment changes nothing
    EXPECT_EQ(object->getRefCount(), 3u);
  }
  // The last release deleted it (the sanitizer would report a leak otherwise).
}

TEST(ZemDcObject, CastsByTheTable) {
  ZemDcRef<ZemDcString> text = str("abc");
  ZemDcObject* root = text.get();
  EXPECT_EQ(root->cast(ZEMDC_OBJECT), static_cast<void*>(root));
  EXPECT_EQ(root->cast(ZEMDC_STRING), static_cast<void*>(text.get()));
  // cast returns an untyped pointer, so it must already point at the requested base part; with
  // several bases that address can differ from the root's, and the caller could not correct it.
  EXPECT_EQ(root->cast(ZEMDC_COMPARABLE),
            static_cast<void*>(static_cast<ZemDcComparable*>(text.get())));
  EXPECT_EQ(root->cast(ZEMDC_VALUE), static_cast<void*>(static_cast<ZemDcValue*>(text.get())));
  EXPECT_EQ(root->cast(ZEMDC_ARRAY), nullptr);
  EXPECT_TRUE(root->canCast(ZEMDC_VALUE));
  EXPECT_TRUE(root->canCast(ZEMDC_COMPARABLE));
  EXPECT_TRUE(root->canCast(ZEMDC_STRING));
  EXPECT_FALSE(root->canCast(ZEMDC_INT32));
}

TEST(ZemDcObject, ChoosesHeaps) {
  VobFastHeapRef own = VobFastHeap::create(0);
  VobFastHeapRef other = VobFastHeap::create(0);
  ZemDcRef<ZemDcString> text = str("abc", own);
  // A heap that is passed in wins. Without one, a clone uses the object's own heap only under
  // SHARE_ON_CLONE, while a conversion falls back to it without any option.
  EXPECT_EQ(text->getFastHeapToClone(other, 0).get(), other.get());
  EXPECT_EQ(text->getFastHeapToClone(VobFastHeapRef(), ZemDcOptions::SHARE_ON_CLONE).get(),
            own.get());
  EXPECT_TRUE(text->getFastHeapToClone(VobFastHeapRef(), 0).isNull());
  EXPECT_EQ(text->getFastHeapToConvert(VobFastHeapRef()).get(), own.get());
  ZemDcRef<FakeField> f = field({});
  ZemDcRef<ZemDcString> bare = str("x");
  EXPECT_TRUE(bare->getSelfFastHeap().isNull());
  EXPECT_FALSE(f->createDefaultHeap().isNull());
}

TEST(ZemDcObject, ClonesShareOrCopy) {
  VobFastHeapRef own = VobFastHeap::create(0);
  VobFastHeapRef other = VobFastHeap::create(0);
  ZemDcRef<ZemDcString> text = str("abc", own);
  // Asking for a clone on the heap the object already lives on gives the object itself.
  EXPECT_EQ(text->clone(own, 0).get(), text.get());
  EXPECT_EQ(text->clone(VobFastHeapRef(), ZemDcOptions::SHARE_ON_CLONE).get(), text.get());
  ZemDcObjectRef copy = text->clone(other, 0);
  expectCloneOnto(copy, ZemDcObjectRef(text), other);
  // With heaps switched off the clone is the original, which `text` holds as well, so the count of
  // 1 is only true for a real copy.
  if (VobFastHeap::enabled()) {
    EXPECT_EQ(copy->getRefCount(), 1u);
  }
}

TEST(ZemDcObject, TracesNameAndText) {
  std::ostringstream withText, bare;
  withText << *str("abc");
  // Values are traced as class name and text in brackets; a field without a value shows its name
  // alone.
  EXPECT_EQ(withText.str(), "String(abc)");
  ZemDcRef<FakeField> f = field({});
  bare << *f;
  EXPECT_EQ(bare.str(), "Field");
}

}  // namespace

namespace {

// A fixed-width integer as the number values will build it.
class FakeInt32 : public ZemDcInteger {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_INT32;
  ZemDcTypeId getClassId() const override { return ZEMDC_INT32; }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcComplexTypeHelper::getValue(ZEMDC_INT32);
  }
  // Answers for its own id and leaves the others to the base class, so Integer, Number and the
  // rest resolve up the chain.
  void* cast(ZemDcTypeId id) override { return id == ZEMDC_INT32 ? this : ZemDcInteger::cast(id); }
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  CompareResult compare(const ZemDcObjectRef&, const ZemDcCompareParams*) const override {
    return CMP_EQUAL;
  }
  bool isNegative() const override { return false; }
  ZemDcRef<ZemDcNumber> minus() const override { return ZemDcRef<ZemDcNumber>(); }
};

TEST(ZemDcNumber, CastChainSharesOneAddress) {
  ZemDcRef<FakeInt32> number = zemDcCreate<FakeInt32>(VobFastHeapRef());
  ZemDcObject* root = number.get();
  // Int32, Integer and Number lie on one line of inheritance and share an address; Value is a
  // separate base and is compared through its own static_cast.
  EXPECT_EQ(root->cast(ZEMDC_NUMBER), root->cast(ZEMDC_INT32));
  EXPECT_EQ(root->cast(ZEMDC_INTEGER), root->cast(ZEMDC_INT32));
  EXPECT_EQ(root->cast(ZEMDC_VALUE), static_cast<void*>(static_cast<ZemDcValue*>(number.get())));
  EXPECT_EQ(root->cast(ZEMDC_ARRAY), nullptr);
  ZemDcRef<ZemDcNumber> asNumber(ZemDcObjectRef(number), 0);
  EXPECT_EQ(asNumber.get(), static_cast<ZemDcNumber*>(number.get()));
  // A copy starts with no count and no heap.
  VobFastHeapRef heap = VobFastHeap::create(0);
  number->setFastHeap(heap);
  // The source has a handle and a heap at this point. If the copy took over either, it would count
  // handles that do not point to it or claim a heap it was not made on.
  FakeInt32 copy(*number);
  EXPECT_EQ(copy.getRefCount(), 0u);
  EXPECT_TRUE(copy.getFastHeap().isNull());
}

}  // namespace
