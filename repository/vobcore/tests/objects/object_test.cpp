/*
 * Checks the life of an object: creation, attaching to a repository, pinning, cloning and writing
 * to a stanza. Attaching passes the repository on to components held inline and gives their
 * identifiers the owner as scope, while references by identifier are fetched when the owner is
 * pinned. Reference counts, the live-object count and the repository's fetch count make these
 * effects visible. The last tests repeat getPeer and pin from several threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "object_test_support.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"

namespace {

using core_test::raised;
using core_test::utf8;
using object_test::InlineIdImpl;
using object_test::liveObjects;
using object_test::makeObject;
using object_test::RepositoryTest;
using object_test::TestObjectImpl;

// An object kind that cannot be cloned.
class PlainObjectImpl : public VobObjectImpl {
 public:
  const VobDomain& domain() const override { return core_test::formatDomain(); }

 private:
  // There is no makeClone here, so clone() falls to the base class, which raises.
  VobObject* makePeer() override { return new object_test::TestObject(*this); }
};

using ObjectTest = RepositoryTest;

TEST_F(ObjectTest, NewObjectsAreDetachedUnpinnedAndUncounted) {
  const int before = liveObjects();
  // The raw pointer owns nothing and the count starts at 0. The peer taken below brings it to 1,
  // and releasing that peer destroys the object, so the pointer must not be used after the block.
  auto* object = new TestObjectImpl(core_test::formatDomain().parseId(u":a:owner"));
  EXPECT_EQ(object->refCount(), 0);
  EXPECT_FALSE(object->isAttached());
  EXPECT_FALSE(object->isPinned());
  EXPECT_EQ(object->version().code(), 320);
  EXPECT_TRUE(object->description().hasDefault());
  EXPECT_STREQ(object->rttiTypeInfo().name(), "VobObjectImpl");
  EXPECT_NE(object->rttiCast(VobCountBase::rttiClassInfo(), nullptr), nullptr);
  {
    const VobCountRef<VobObject> peer = object->getPeer();
    EXPECT_EQ(object->refCount(), 1);
    EXPECT_STREQ(peer->rttiTypeInfo().name(), "VobObject");
    EXPECT_EQ(utf8(peer->name()), "owner");
    EXPECT_EQ(&peer->domain(), &core_test::formatDomain());
  }
  EXPECT_EQ(liveObjects(), before);
}

TEST_F(ObjectTest, DetachedObjectsRaise) {
  const auto object = makeObject(u":a:owner");
  const char* detached = "21015: Detached object, id: (:a:owner)";
  EXPECT_EQ(VobCoreErrorMsg::objDetached(*object), "Detached object, id: (:a:owner)");
  EXPECT_EQ(raised([&] { object->repImpl(); }), detached);
  EXPECT_EQ(raised([&] { object->getPeer()->repInterface(); }), detached);
  EXPECT_EQ(raised([&] { object->pin(); }), detached);
  EXPECT_FALSE(object->isPinned());
  EXPECT_EQ(raised([&] { object->attach(nullptr); }), "21020: Internal error: m_repImpl");

  // Refused before anything changes, also for an attached object.
  object->refs.emplace_back(core_test::formatDomain().parseId(u":a:target"));
  object->attach(repository.get());
  EXPECT_EQ(raised([&] { object->attach(nullptr); }), "21020: Internal error: m_repImpl");
  // The refused null left the earlier repository in place.
  EXPECT_EQ(&object->repImpl(), repository.get());
}

TEST_F(ObjectTest, AttachingTwiceKeepsOneRepositoryReference) {
  const auto owner = makeObject(u":a:owner");
  const auto part = makeObject(u"x");
  // The name given to makeObject is a placeholder. This inline identifier has no scope yet;
  // attaching the owner supplies it, which gives ":a:owner.part".
  part->setId(InlineIdImpl::make(u"part"));
  owner->refs.emplace_back(VobCountRef<VobObjectImpl>(part));
  EXPECT_EQ(repository->refCount(), 1);

  owner->attach(repository.get());
  // The second call reaches the part again, as its two attach calls show, but takes no further
  // repository reference.
  owner->attach(repository.get());
  EXPECT_EQ(repository->refCount(), 3);  // ours, the owner's, the part's
  EXPECT_EQ(part->attachCalls, 2);
  EXPECT_EQ(&owner->repImpl(), repository.get());
  EXPECT_EQ(&owner->repInterface(), static_cast<VobRepInterface*>(repository.get()));
  EXPECT_EQ(part->id().print(), ":a:owner.part");

  // Detaching is not passed on: the part stays attached and keeps its own reference, so the count
  // falls from 3 to 2.
  owner->detach();
  EXPECT_FALSE(owner->isAttached());
  EXPECT_EQ(repository->refCount(), 2);
  EXPECT_TRUE(part->isAttached());
}

TEST_F(ObjectTest, InlineIdentifiersAreReScopedFromTheirOutermostInlineScope) {
  const auto owner = makeObject(u":a:owner");
  const auto part = makeObject(u"x");
  const VobId oldOwner = core_test::formatDomain().parseId(u":b:old");
  // The chain is part, group, then ":b:old". Attaching keeps the inline names and replaces only
  // what lies outside the outermost one, so ":b:old" gives way to ":a:owner".
  part->setId(InlineIdImpl::make(u"part", InlineIdImpl::make(u"group", oldOwner)));
  owner->refs.emplace_back(VobCountRef<VobObjectImpl>(part));
  owner->attach(repository.get());
  EXPECT_EQ(part->id().print(), ":a:owner.group.part");
}

TEST_F(ObjectTest, ObjectsWithoutIdentifierAttachNoReferences) {
  const auto owner = makeObject(u"x");
  // Without an identifier the owner has no scope to offer its components, so attaching leaves them
  // alone.
  owner->setId(VobId());
  const auto part = makeObject(u"x");
  owner->refs.emplace_back(VobCountRef<VobObjectImpl>(part));
  owner->attach(repository.get());
  EXPECT_EQ(part->attachCalls, 0);
}

TEST_F(ObjectTest, DestroyingAnAttachedObjectReleasesTheRepository) {
  {
    const auto object = makeObject(u":a:owner");
    object->attach(repository.get());
    EXPECT_EQ(repository->refCount(), 2);
  }
  EXPECT_EQ(repository->refCount(), 1);
}

TEST_F(ObjectTest, ClonesAreDetachedCopiesWithComponentsOfTheirOwn) {
  const auto owner = makeObject(u":a:owner");
  const auto part = makeObject(u"x");
  part->setId(InlineIdImpl::make(u"part"));
  owner->refs.emplace_back(VobCountRef<VobObjectImpl>(part));
  owner->refs.emplace_back(core_test::formatDomain().parseId(u":a:target"));
  owner->setDescription(VobTypeHolder<std::u16string>(u"the owner"));
  owner->setVersion(VobVersion(300));
  // The target has to be stored before the owner is pinned, because pinning fetches what the owner
  // refers to.
  repository->store(makeObject(u":a:target"));
  repository->store(owner);
  // Pinning the original gives the check that its clone is unpinned something to prove.
  owner->pin();

  const VobCountRef<VobObject> copy = owner->getPeer()->clone();
  auto& copyImpl = static_cast<TestObjectImpl&>(copy->impl());
  EXPECT_NE(&copyImpl, owner.get());
  EXPECT_EQ(copy->id(), owner->id());
  EXPECT_EQ(utf8(copy->description().value()), "the owner");
  // The version is not copied: the original was set to 300, yet the clone reports 320 as a new
  // object does.
  EXPECT_EQ(copy->version().code(), 320);
  EXPECT_FALSE(copyImpl.isAttached());
  EXPECT_FALSE(copyImpl.isPinned());
  // A shared component would be re-scoped by whichever owner was attached last, so each owner
  // needs its own. The reference by identifier is simply copied.
  EXPECT_NE(copyImpl.refs[0].inlineObj(), owner->refs[0].inlineObj());
  EXPECT_EQ(copyImpl.refs[1].id().print(), ":a:target");

  const VobCountRef<PlainObjectImpl> plain = new PlainObjectImpl;
  EXPECT_EQ(raised([&] { plain->clone(); }), "21020: Internal error: 0");
}

TEST_F(ObjectTest, StanzaCarriesNameAndDescriptionWhenThere) {
  // The stanza takes ownership of the form, so each call needs a new one.
  const auto makeForm = [] {
    VobAttrMap attributes;
    setCommonAttributes(attributes, "MessageFormat");
    return std::make_unique<VobFreeFormAdapter>(attributes);
  };
  const auto object = makeObject(u":a:x#1");
  object->setDescription(VobTypeHolder<std::u16string>(u"Grüße"));
  const std::unique_ptr<VobStanza> stanza = object->getStanza(makeForm());
  EXPECT_EQ(stanza->id(), object->id());
  // The cn is escaped as in a DN, with a backslash before '#', whereas the description is stored
  // as it is.
  EXPECT_EQ(utf8(stanza->cn()), "x\\#1");
  EXPECT_EQ(utf8(stanza->description()), "Grüße");

  const auto anonymous = makeObject(u"x");
  anonymous->setId(VobId());
  const std::unique_ptr<VobStanza> bare = anonymous->getStanza(makeForm());
  EXPECT_FALSE(bare->hasAttrValue("cn"));
  EXPECT_FALSE(bare->hasAttrValue("description"));

  EXPECT_EQ(raised([&] { object->getStanza(nullptr); }), "21020: Null pointer assignment: fform");
}

TEST_F(ObjectTest, ThreadsAskingForThePublicObjectGetTheSameOne) {
  // The public object is made on the first request, so each object offers one chance for a race; a
  // new object in every round gives twenty.
  for (int round = 0; round < 20; ++round) {
    const auto object = makeObject(u":a:owner");
    // Each thread writes its own slot, so the vector needs no lock, and the slots are read after
    // the joins.
    std::vector<VobObject*> peers(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < peers.size(); ++t)
      threads.emplace_back([&, t] { peers[t] = object->getPeer(); });
    for (std::thread& thread : threads) thread.join();
    for (VobObject* peer : peers) EXPECT_EQ(peer, peers.front());
  }
}

TEST_F(ObjectTest, ConcurrentPinsOfOneObjectPinItOnce) {
  const auto owner = makeObject(u":a:owner");
  // Three references to the same relative name resolve to ":a:target" and together cost one fetch.
  for (int i = 0; i < 3; ++i)
    owner->refs.emplace_back(core_test::formatDomain().parseId(u"target"));
  repository->store(makeObject(u":a:target"));
  repository->store(owner);
  std::vector<std::thread> threads;
  std::atomic<int> pinned{0};
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      owner->getPeer()->pin();
      // Each thread checks right after its own pin() returns, so a thread that found the work
      // under way must also have waited for its end. The count of 6 proves that none returned
      // early.
      pinned += owner->isPinned();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(pinned, 6);
  // The first try in the owner's own scope is refused by the domain, so
  // one pin asks once; a second pin would have asked again.
  EXPECT_EQ(repository->fetches(), 1);
}

}  // namespace
