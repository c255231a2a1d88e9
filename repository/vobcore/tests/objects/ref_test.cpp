/*
 * Checks how object references compare, pin to live objects, follow copies and let go again. The
 * usual path gives an owner references by identifier, stores it and its targets in the fixture's
 * repository, pins the owner and then looks at owner->refs. Targets have to be stored before the
 * pin, because pinning is what looks them up. The repository's fetch count shows how many lookups
 * ran, and the count of live objects shows whether objects were freed.
 */
#include <gtest/gtest.h>

#include "object_test_support.h"
#include "vobcore/impl/pin_context.h"
#include "vobcore/ref_base.h"

namespace {

using core_test::raised;
using object_test::InlineIdImpl;
using object_test::liveObjects;
using object_test::makeObject;
using object_test::RepositoryTest;
using object_test::TestObjectImpl;

VobId formatId(const char16_t* text) { return core_test::formatDomain().parseId(text); }

using RefTest = RepositoryTest;

TEST_F(RefTest, ReferencesCompareByIdentifierOnly) {
  const auto owner = makeObject(u":a:owner");
  owner->refs.emplace_back(formatId(u":a:target"));
  repository->store(makeObject(u":a:target"));
  repository->store(owner);
  owner->pin();

  const VobRefImpl unpinned(formatId(u":a:target"));
  EXPECT_TRUE(owner->refs[0].isPinned());
  EXPECT_FALSE(unpinned.isPinned());
  // One side is pinned and the other is not, so equality can't rest on the pointer; the identifier
  // is all they share.
  EXPECT_TRUE(owner->refs[0] == unpinned);
  EXPECT_TRUE(VobRefImpl(formatId(u":a:other")) != unpinned);

  const VobRefBase pinned(owner->refs[0]);
  EXPECT_TRUE(pinned == VobRefBase(unpinned));
  EXPECT_EQ(pinned.print(), "VobRefBase@");
  EXPECT_EQ(pinned.getPtr()->id().print(), ":a:target");
  EXPECT_TRUE(owner->refs[0]() == pinned);
}

TEST_F(RefTest, UnpinnedReferencesRaiseUnbound) {
  const VobRefBase byId(VobRefImpl(formatId(u":a:target")));
  EXPECT_EQ(raised([&] { byId.get(); }), "21025: :a:target");
  const auto part = makeObject(u"x");
  // The inline identifier joins the part's name to its owner's, which is why the message below
  // reads :a:owner.part.
  part->setId(InlineIdImpl::make(u"part", formatId(u":a:owner")));
  const VobRefImpl inlineRef{VobCountRef<VobObjectImpl>(part)};
  EXPECT_EQ(raised([&] { inlineRef.getPtr(); }), "21025: :a:owner.part");
  EXPECT_EQ(raised([] { VobRefImpl().inlineObj(); }), "21020: Internal error: p != NULL");
}

TEST_F(RefTest, CountedPinsFollowCopies) {
  const auto target = makeObject(u":a:target");
  const auto owner = makeObject(u":a:owner");
  owner->refs.emplace_back(formatId(u":a:target"));
  repository->store(target);
  repository->store(owner);
  // Read after both stores, so counts already held drop out: the pin must add one, the copy a
  // second, and unpin, with the copy gone, must return to this value.
  const int before = target->refCount();
  owner->pin();
  EXPECT_EQ(target->refCount(), before + 1);
  {
    const VobRefImpl copy(owner->refs[0]);
    EXPECT_TRUE(copy.isPinned());
    EXPECT_EQ(target->refCount(), before + 2);
  }
  owner->unpin();
  EXPECT_FALSE(owner->isPinned());
  EXPECT_FALSE(owner->refs[0].isPinned());
  EXPECT_EQ(target->refCount(), before);
}

TEST_F(RefTest, CyclesArePinnedOnceAndFreedTogether) {
  const int before = liveObjects();
  {
    const auto first = makeObject(u":a:first");
    const auto second = makeObject(u":a:second");
    // The relative name resolves in the scope of :a:first and so finds :a:second; the absolute
    // reference below closes the cycle.
    first->refs.emplace_back(formatId(u"second"));
    second->refs.emplace_back(formatId(u":a:first"));
    repository->store(first);
    repository->store(second);

    EXPECT_TRUE(first->pinInternal());
    EXPECT_TRUE(first->isPinned());
    EXPECT_TRUE(second->isPinned());
    EXPECT_EQ(first->refs[0].getPtr(), second->getPeer());
    EXPECT_EQ(second->refs[0].getPtr(), first->getPeer());
    // With the stored entries gone, only the two local handles are left, and they end with this
    // block.
    repository->clear();
  }
  // The back reference holds no count, so nothing keeps the pair alive.
  EXPECT_EQ(liveObjects(), before);
}

TEST_F(RefTest, OneIdentifierNamedThriceIsFetchedOnce) {
  const auto owner = makeObject(u":a:owner");
  for (int i = 0; i < 3; ++i) owner->refs.emplace_back(formatId(u":a:target"));
  repository->store(makeObject(u":a:target"));
  repository->store(owner);
  owner->pin();
  EXPECT_EQ(repository->fetches(), 1);
  EXPECT_EQ(owner->refs[0].getPtr(), owner->refs[2].getPtr());
}

TEST_F(RefTest, RelativeIdentifiersResolveInTheNearestScope) {
  repository->store(makeObject(u":target"));
  const VobRefImpl ref(formatId(u"target"));
  const VobCountRef<VobObject> found = ref.resolve(*repository, formatId(u":a.b:owner"));
  EXPECT_EQ(found->id().print(), ":target");
  EXPECT_EQ(repository->fetches(), 3);  // :a.b:target and :a:target failed first

  // Adds a nearer match: the search from :a.b still misses there, but now stops at :a and no
  // longer reaches the root.
  repository->store(makeObject(u":a:target"));
  EXPECT_EQ(ref.resolve(*repository, formatId(u":a.b:owner"))->id().print(), ":a:target");

  const VobRefImpl missing(formatId(u"missing"));
  EXPECT_EQ(raised([&] { missing.resolve(*repository, formatId(u":a:owner")); }),
            "21003: Unknown object: 'missing', search context: ':a:owner'");
  EXPECT_EQ(raised([&] { repository->get(formatId(u":a:owner"), VobId()); }),
            "21020: Internal error: !id.isNull()");
}

TEST_F(RefTest, FailedPinsLeaveTheObjectUnpinned) {
  const auto owner = makeObject(u":a:owner");
  owner->refs.emplace_back(formatId(u":a:target"));
  owner->refs.emplace_back(formatId(u":a:missing"));
  repository->store(makeObject(u":a:target"));
  repository->store(owner);
  EXPECT_EQ(raised([&] { owner->pin(); }), "21003: Unknown object: ':a:missing'");
  EXPECT_FALSE(owner->isPinned());
  // The failure at the second reference doesn't undo the first, so a reference can be pinned while
  // its owner is not.
  EXPECT_TRUE(owner->refs[0].isPinned());
  EXPECT_FALSE(owner->refs[1].isPinned());
}

TEST_F(RefTest, SetIdRefDropsThePinnedInlineObject) {
  const int before = liveObjects();
  const auto owner = makeObject(u":a:owner");
  {
    // The local handle ends with this block, leaving the reference to keep the part alive. The
    // count below is therefore before + 2, for owner and part, and falls to before + 1 once
    // setIdRef drops the part.
    const auto part = makeObject(u"x");
    part->setId(InlineIdImpl::make(u"part"));
    owner->refs.emplace_back(VobCountRef<VobObjectImpl>(part));
  }
  repository->store(owner);
  owner->pin();
  VobRefImpl& ref = owner->refs[0];
  EXPECT_TRUE(ref.isInline());
  EXPECT_TRUE(ref.isPinned());
  EXPECT_EQ(ref.getPtr(), ref.inlineObj());
  EXPECT_EQ(liveObjects(), before + 2);

  ref.setIdRef(formatId(u":a:target"));
  EXPECT_FALSE(ref.isInline());
  EXPECT_FALSE(ref.isPinned());
  EXPECT_EQ(ref.id().print(), ":a:target");
  EXPECT_EQ(liveObjects(), before + 1);

  ref.setInlineRef(makeObject(u":a:y"));
  EXPECT_TRUE(ref.isInline());
  // Null although the object was made with the identifier :a:y: an inline reference does not
  // report its object's identifier as its own.
  EXPECT_TRUE(ref.id().isNull());
}

TEST_F(RefTest, PinContextForwardsAndRemembers) {
  repository->store(makeObject(u":a:target"));
  VobPinContext context(*repository);
  const VobCountRef<VobObject> first = context.get(formatId(u":a:target"));
  const VobPinContext copy(context);
  EXPECT_EQ(context.get(formatId(u":a:target")), first);
  // Two gets through the context cost one fetch, and copying the context in between adds none.
  EXPECT_EQ(repository->fetches(), 1);
  EXPECT_TRUE(context.defaultNamespace().isRoot());
  EXPECT_EQ(context.modsCount(), 0);
  EXPECT_EQ(raised([&] { context.get(formatId(u":a:missing")); }),
            "21003: Unknown object: ':a:missing'");
}

}  // namespace
