// What the server and the client share of their routing.
#pragma once

#include "yixfw320/yix_events.h"
#include "yixfw320/yix_triggerable.h"

namespace yixfwk {

constexpr int kNotHandled = -3;

// The message-kind word of a transaction event; 0 for other events.
inline int32_t messageKind(const yixTriggerEvent& event) {
  auto* transaction = dynamic_cast<const yixTransactionEvent*>(&event);
  return transaction ? transaction->code : 0;
}

inline int handOver(yixTriggerable* target, yixTriggerEvent* event) {
  return target ? target->event(event, false) : kNotHandled;
}

// Reports that the element has no messaging element name of its own.
void reportNoElement(const char* whose, const KString& name);

}  // namespace yixfwk
