/*
 * Checks that yixCopyEventByType picks the class by type number, carries the fields that class
 * has, and leaves copies that stand on their own. The first test runs a table of sources and
 * compares dynamic types, then looks at single fields. The second destroys the original and the
 * caller's buffers before it reads the copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "yixfw320/yix_events.h"
#include "yixfw320/yix_messages.h"

namespace {

TEST(EventsTest, CopiesTakeTheClassTheirTypeIsCarriedIn) {
  yixJettisonEvent jettison;
  jettison.type = 16;
  jettison.reason = 7;
  jettison.code = 3;
  jettison.tid[0] = 'T';
  yixNameEvent name;
  name.type = 55;
  name.name = "plugin1";
  yixUserDataEvent userData;
  userData.type = YIX_USER_DATA;
  userData.data = new uint8_t[4]{1, 2, 3, 4};  // freed by the event
  userData.length = 4;
  // Its constructor sets YIX_ROLLBACK, yet the copy is expected as a plain yixTransactionEvent.
  yixRollbackEvent rollback;
  yixMiscellEvent bare;
  bare.type = 61;
  bare.value = 12;
  yixTriggerEvent unknown;
  unknown.type = 61;  // a base-class event of a typed row keeps the row's defaults
  yixMovedEvent moved;
  moved.previous[0] = 'P';

  // Sources are held by pointer to the base, as the copier sees them, next to the class expected
  // back.
  const struct {
    const yixTriggerEvent* source;
    const std::type_info& copied;
  } cases[] = {{&jettison, typeid(yixJettisonEvent)}, {&name, typeid(yixNameEvent)},
               {&userData, typeid(yixTriggerEvent)},  {&rollback, typeid(yixTransactionEvent)},
               {&bare, typeid(yixMiscellEvent)},      {&unknown, typeid(yixMiscellEvent)},
               {&moved, typeid(yixMovedEvent)}};
  for (const auto& c : cases) {
    std::unique_ptr<yixTriggerEvent> copy(yixCopyEventByType(*c.source));
    EXPECT_EQ(c.source->type, copy->type);
    // typeid on a reference to a polymorphic object gives its dynamic type; on the pointer it
    // would give the static one.
    const yixTriggerEvent& made = *copy;
    EXPECT_EQ(c.copied, typeid(made)) << c.source->type;
  }
  std::unique_ptr<yixTriggerEvent> j(yixCopyEventByType(jettison));
  auto& jc = static_cast<yixJettisonEvent&>(*j);
  EXPECT_EQ(7u, jc.reason);
  EXPECT_EQ(3, jc.code);
  EXPECT_EQ('T', jc.tid[0]);
  std::unique_ptr<yixTriggerEvent> n(yixCopyEventByType(name));
  EXPECT_TRUE(static_cast<yixNameEvent&>(*n).name == "plugin1");
  std::unique_ptr<yixTriggerEvent> m(yixCopyEventByType(unknown));
  // The source was a base event without a value, so the copy shows the default 0, not the 12 of
  // the other type 61 event.
  EXPECT_EQ(0, static_cast<yixMiscellEvent&>(*m).value);
  EXPECT_EQ(YIX_ROLLBACK, yixRollbackEvent().type);
  std::unique_ptr<yixTriggerEvent> p(yixCopyEventByType(moved));
  EXPECT_EQ('P', static_cast<yixMovedEvent&>(*p).previous[0]);
}

// The texts and the message an event keeps outlive the event they were
// given to, in every copy made of it, and the givers' own buffers.
TEST(EventsTest, KeptTextsAndMessagesLiveAsLongAsAnyCopy) {
  // Declared outside the block so that it outlives the original.
  std::unique_ptr<yixTriggerEvent> copy;
  {
    auto original = std::make_unique<yixJettisonEvent>();
    original->type = 17;
    auto given = std::make_unique<std::string>("plug-in text");
    // Covers a real text, an empty one and two nulls, as null and empty must stay distinct.
    const char* texts[4] = {given->c_str(), nullptr, "", nullptr};
    original->keepTexts(texts);
    auto message = std::make_shared<yixVelaMessage>();
    message->setVelaMsg(yixPlugInDatagram, "kept", 4, nullptr);
    // The raw pointer is taken before the move below empties the local owner.
    original->message = message.get();
    original->keeper = std::move(message);
    // Frees the caller's buffer before the copy is made, so the text can come from the event's own
    // storage alone.
    given.reset();
    copy.reset(yixCopyEventByType(*original));
  }
  auto& kept = static_cast<yixJettisonEvent&>(*copy);
  ASSERT_NE(nullptr, kept.texts[0]);
  EXPECT_STREQ("plug-in text", kept.texts[0]);
  EXPECT_EQ(nullptr, kept.texts[1]);
  EXPECT_STREQ("", kept.texts[2]);
  EXPECT_EQ(nullptr, kept.texts[3]);
  ASSERT_NE(nullptr, kept.message);
  EXPECT_EQ(kept.message, kept.keeper.get());
  // The message was set with a length of 4, so the data is read by size and not up to a
  // terminator.
  EXPECT_EQ("kept", std::string(static_cast<const char*>(kept.message->getData()),
                                kept.message->getSize()));
}

}  // namespace
