/*
 * Checks generic objects, which keep their attribute values in a stanza and offer them as UTF-16
 * lists through the public peer. The helper messageObject() builds an object around a new stanza
 * of the domain that messages() registers, and peerOf() reaches its public side. A stanza has one
 * owner at a time, so detaching it or copying the object leaves the source without one.
 */
#include "vobcore/gen_object.h"

#include <gtest/gtest.h>

#include "tests/core_test_support.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::raised;

const VobGenDomain& messages() {
  // The local static registers the domain on the first call alone; later calls return the same
  // one.
  static const VobGenDomain& domain =
      core_test::registerGenDomain("Messages", "Message", "msgtext");
  return domain;
}

VobCountRef<VobGenObjectImpl> messageObject(const char* name) {
  const VobId id = messages().parseId(name);
  VobCountRef<VobGenObjectImpl> object = new VobGenObjectImpl(messages().createStanza(id, nullptr));
  object->setId(id);
  return object;
}

VobGenObject& peerOf(VobGenObjectImpl& object) {
  // The cast is unchecked and relies on a generic object making a VobGenObject as its peer.
  return static_cast<VobGenObject&>(*object.getPeer());
}

TEST(GenObject, AttributeValuesReadAndWriteAsText) {
  const auto object = messageObject("m1");
  VobGenObject& message = peerOf(*object);
  EXPECT_EQ(&message.domain(), &messages());
  EXPECT_TRUE(message.attrValueList("msgtext").empty());
  // A known attribute without values and an unknown one both read as empty. Writing tells them
  // apart: it returns true for the first and false for the second.
  EXPECT_TRUE(message.attrValueList("absent").empty());
  EXPECT_TRUE(message.setAttrValueList("msgtext", {u"Grüße", u"two"}));
  EXPECT_EQ(message.attrValueList("msgtext"), (std::vector<std::u16string>{u"Grüße", u"two"}));
  // The stanza stores UTF-8. The literal is split before the 'e', which would otherwise be read as
  // another hex digit of the escape.
  EXPECT_EQ(*message.getStanza()->getFreeForm()->getAttrValues("msgtext"),
            (VobAttrValueList{"Gr\xC3\xBC\xC3\x9F"
                              "e",
                              "two"}));
  EXPECT_FALSE(message.setAttrValueList("absent", {u"x"}));
  EXPECT_EQ(raised([&] { message.clone(); }), "21020: Internal error: 0");
}

TEST(GenObject, OnlyGenericStanzasAreTaken) {
  const VobId nsId = VobNamespaceDomain::getInstance().parseId(u":a");
  EXPECT_EQ(raised([&] { VobGenObjectImpl(std::make_unique<VobStanza>(nsId)); }),
            "21020: Internal error: m_domain.type() == VOB_DOMAIN_GENERIC");
}

TEST(GenObject, DetachedStanzasOutliveTheObject) {
  // Declared outside the block so that the stanza is read after its object is gone.
  std::unique_ptr<VobStanza> stanza;
  {
    const auto object = messageObject("m2");
    VobGenObject& message = peerOf(*object);
    message.setAttrValueList("msgtext", {u"kept"});
    stanza = message.detachStanza();
    EXPECT_EQ(message.getStanza(), nullptr);
    EXPECT_TRUE(message.attrValueList("msgtext").empty());
    // Without a stanza reading gives an empty list, but writing raises.
    EXPECT_EQ(raised([&] { message.setAttrValueList("msgtext", {u"x"}); }),
              "21020: Null pointer assignment: stanza");
  }
  EXPECT_EQ(*stanza->getFreeForm()->getAttrValues("msgtext"), VobAttrValueList{"kept"});
}

TEST(GenObject, CopiesTakeTheStanzaOver) {
  const auto object = messageObject("m3");
  const VobStanza* stanza = object->stanza();
  // This copy moves the stanza instead of duplicating it, so the source is changed by being
  // copied.
  const VobCountRef<VobGenObjectImpl> copy = new VobGenObjectImpl(*object);
  EXPECT_EQ(copy->stanza(), stanza);
  EXPECT_EQ(object->stanza(), nullptr);
  EXPECT_EQ(copy->id(), object->id());
}

}  // namespace
