// The publish/subscribe part of a client's put: the operation word and the
// subject list the put options point at. Built before the put, read by it.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"
#include "pyl/pyl_message.h"

class VelaImplSubject;
class VelaImplPublication;
class VelaImplSubscription;

struct PubSubRecords {
  PYLPUTOPT options{};
  PYLPSLIST list{};
};

// Writes operation | flags and the list (with subject, or none) into the
// records. False for an operation outside 1 to 6 or flags with bit 0x1.
bool preparePubSub(PubSubRecords& records, const VelaImplSubject* subject, uint32_t operation,
                   uint32_t flags);

// The flags a publication and a subscription add to their operation.
uint32_t publishFlags(const VelaImplPublication& publication);
uint32_t subscribeFlags(const VelaImplSubscription& subscription);
