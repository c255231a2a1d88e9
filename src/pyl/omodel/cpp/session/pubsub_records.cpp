#include "session/pubsub_records.h"

#include "messages/impl_outgoing.h"
#include "session/impl_context.h"
#include "values/impl_small_values.h"

namespace {
constexpr uint32_t kEmptyListSize = offsetof(PYLPSLIST, Subjects);
}

bool preparePubSub(PubSubRecords& records, const VelaImplSubject* subject, uint32_t operation,
                   uint32_t flags) {
  if (operation < PYLPS_PUBLISH || operation > PYLPS_UNSUBSCRIBE_ALL || (flags & 0x1)) return false;
  records.options = newPutOptions();
  records.list = PYLPSLIST{};
  records.list.Signature = PYLPSLIST_SIGNATURE;
  records.list.Version = 1;
  if (subject) {
    PYLSUBJECT& entry = records.list.Subjects[0];
    entry.Signature = PYLSUBJECT_SIGNATURE;
    entry.Version = 1;
    subject->populate(entry);
    records.list.Count = 1;
  }
  records.options.PSOptions = operation | flags;
  records.options.PSListLength = subject ? PYLPSLIST_ONE_SUBJECT_SIZE : kEmptyListSize;
  records.options.pSubjects = &records.list;
  return true;
}

uint32_t publishFlags(const VelaImplPublication& publication) {
  return publication.retain() ? PYLPS_RETAIN_PUBLICATION : 0u;
}

uint32_t subscribeFlags(const VelaImplSubscription& subscription) {
  return subscription.subscribeFlags();
}
