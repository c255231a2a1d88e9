// The publish/subscribe words and subject lists a client's puts carry.
#include <gtest/gtest.h>

#include "frame/impl_access.h"
#include "messages/impl_outgoing.h"
#include "pylo/pylo.h"
#include "session/pubsub_records.h"

namespace {

TEST(PubSubRecords, OperationWordsAndLists) {
  VelaPublication retained("OmService", VelaSubject("prices"));
  retained.setRetain(true);
  VelaSubscription subscription("OmService", VelaSubject("prices"));
  subscription.setNewPubsOnly(true);
  subscription.setOnRequest(true);
  const VelaImplPublication& pub = *VelaImplAccess::impl(retained);
  const VelaImplSubscription& sub = *VelaImplAccess::impl(subscription);
  const VelaSubject plain("news");
  struct Case {
    const char* what;
    const VelaImplSubject* subject;
    uint32_t operation;
    uint32_t flags;
    uint32_t word;
    uint32_t count;
    uint32_t length;
  };
  const Case cases[] = {
      {"retained publication", &pub.subject(), PYLPS_PUBLISH, publishFlags(pub), 0x10001, 1,
       PYLPSLIST_ONE_SUBJECT_SIZE},
      {"publish request and subject", VelaImplAccess::impl(plain), PYLPS_PUBLISH, 0, 1, 1,
       PYLPSLIST_ONE_SUBJECT_SIZE},
      {"subscription with both flags", &sub.subject(), PYLPS_SUBSCRIBE, subscribeFlags(sub),
       0x60002, 1, PYLPSLIST_ONE_SUBJECT_SIZE},
      {"its unsubscribe", &sub.subject(), PYLPS_UNSUBSCRIBE, 0, 4, 1, PYLPSLIST_ONE_SUBJECT_SIZE},
      {"unsubscribe from all", nullptr, PYLPS_UNSUBSCRIBE_ALL, 0, 6, 0, 16}};
  for (const Case& c : cases) {
    PubSubRecords records;
    ASSERT_TRUE(preparePubSub(records, c.subject, c.operation, c.flags)) << c.what;
    EXPECT_EQ(records.options.PSOptions, c.word) << c.what;
    EXPECT_EQ(records.list.Count, c.count) << c.what;
    EXPECT_EQ(records.options.PSListLength, c.length) << c.what;
    EXPECT_EQ(records.options.pSubjects, &records.list) << c.what;
    if (c.subject) {
      EXPECT_EQ(records.list.Subjects[0].Signature, PYLSUBJECT_SIGNATURE);
      EXPECT_EQ(records.list.Subjects[0].SubjectStyle, 3u);
      EXPECT_EQ(records.list.Subjects[0].pSubject, c.subject->name());
      EXPECT_EQ(records.list.Subjects[0].SubjectLen, std::strlen(c.subject->name()));
    }
  }
  EXPECT_EQ(PYLPSLIST_ONE_SUBJECT_SIZE, 40u);
}

TEST(PubSubRecords, OperationsOutsideOneToSixAndTheLowFlagAreRefused) {
  PubSubRecords records;
  EXPECT_FALSE(preparePubSub(records, nullptr, 0, 0));
  EXPECT_FALSE(preparePubSub(records, nullptr, 7, 0));
  EXPECT_FALSE(preparePubSub(records, nullptr, 2, 0x1));
}

}  // namespace
