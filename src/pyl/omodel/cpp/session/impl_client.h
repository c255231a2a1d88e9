// The client's session: puts of requests, publications and subscriptions,
// and gets of responses.
#pragma once

#include "messages/impl_outgoing.h"
#include "session/impl_context.h"
#include "session/pubsub_records.h"

class VelaImplClient : public VelaImplContext {
 public:
  bool put(VelaClientRequest& request);
  bool publish(VelaClientRequest& request, const VelaSubject& subject);
  bool publish(VelaPublication& publication);
  bool subscribe(VelaClientRequest& request, const VelaSubject& subject);
  bool subscribe(VelaSubscription& subscription);
  bool requestUpdates(VelaSubscription& subscription);
  bool deletePublication(VelaPublication& publication);
  bool unsubscribe(VelaClientRequest& request, const VelaSubject& subject);
  bool unsubscribe(VelaSubscription& subscription);
  bool unsubscribeAll(VelaSubscription& subscription);
  VelaClientResponse* get(VelaClient& client, VelaGetOptions& options, void* msgBuffer,
                          int* msgLength, void* tagBuffer, int* tagLength);

  // The put step of every client put: the message's put records, its
  // service, pylPutRequest, and what the put returned.
  bool put(VelaImplClientRequest& message, PYLPUTOPT& options);

 private:
  // Connection test, records, the publish hook when given, and the put.
  template <class Hook>
  bool pubSub(uint32_t callType, VelaImplClientRequest* message, const VelaImplSubject* subject,
              uint32_t operation, uint32_t flags, Hook marshal, int line);
};
