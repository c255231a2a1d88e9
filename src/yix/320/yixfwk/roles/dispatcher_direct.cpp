// The hand-overs that need no routing of the dispatcher thread go on the
// caller's thread: a component's reply to the synchronizer that waits for
// it, and in the Synchronous mode a synchronizer's user data and commit to
// the server whose importer holds the request, or to the client whose
// responder holds the response it announced; and in that mode a request or
// response a component announces, to the first synchronizer free to take
// it. Through the queue each cost
// two more thread switches, one of them the dispatcher's wake-up, on every
// message. What cannot be handed over goes the queue's way, as before, and
// so does everything while the queue holds or the thread routes an event:
// a poster's events keep their order.
#include "component_routing.h"
#include "dispatcher_lookup.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_transaction.h"

bool yixDispatcher::idle() const { return accepting_ && queue_.empty() && !routing_; }

bool yixDispatcher::replyDirectly(yixTriggerEvent* event) {
  if (event->type != 22 && event->type != 23) return false;
  auto* reply = dynamic_cast<yixTransactionEvent*>(event);
  if (!reply) return false;
  std::lock_guard<std::mutex> alive(lifeMutex_);
  yixSynchronizerConfig* config =
      yixfwk::synchronizerConfig(*config_, yixNameOfIdentity(reply->target));
  yixSynchronizer* sync = config ? config->getSynchronizer() : nullptr;
  if (!sync) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle() || !sync->evalEvent(event)) return false;
  }
  return sync->event(event, false) == 0;
}

bool yixDispatcher::forwardDirectly(yixTriggerEvent* event) {
  if (event->type != YIX_USER_DATA && event->type != 20) return false;
  auto* work = dynamic_cast<yixTransactionEvent*>(event);
  if (!work) return false;
  std::lock_guard<std::mutex> alive(lifeMutex_);
  // Only a synchronizer's: its target is the server that handed it the
  // request, the transaction's owner.
  const KString* origin = yixNameOfIdentity(work->origin);
  yixSynchronizerConfig* from = yixfwk::synchronizerConfig(*config_, origin);
  if (!from || !from->getSynchronizer()) return false;
  yixVelaComponent* owner = holderNamed(*work);
  if (!owner) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle() || !routesDirectly_ || dispatchState_ != kRunning) return false;
  }
  return owner->event(event) == 0;
}

bool yixDispatcher::offerDirectly(yixTriggerEvent* event) {
  if (event->type != 1 && event->type != 2 && event->type != YIX_CLIENT_RESPONSE) return false;
  auto* work = dynamic_cast<yixTransactionEvent*>(event);
  if (!work) return false;
  std::lock_guard<std::mutex> alive(lifeMutex_);
  yixSynchronizer* taker = nullptr;
  {
    // None free: the queue's routing defers it under mutex_, where a
    // synchronizer coming free looks for it. Before the start has placed
    // every synchronizer, the queue's routing waits for it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle() || !settled_ || !routesDirectly_ || dispatchState_ != kRunning) return false;
    yixfwk::forEachSynchronizer(*config_, [&](yixSynchronizerConfig&, yixSynchronizer& sync) {
      if (!taker && sync.evalEvent(event)) taker = &sync;
    });
  }
  if (!taker) return false;
  work->target = yixIdentityOf(taker->getName());
  return taker->event(event, false) == 0;
}

yixVelaComponent* yixDispatcher::holderNamed(const yixTransactionEvent& work) {
  const KString* target = yixNameOfIdentity(work.target);
  if (yixServerConfig* server = yixfwk::serverConfig(*config_, target)) return server->getServer();
  // A response's unit only: the client that announced it checked that the
  // transaction is its own, and its responder holds it until this commit.
  if (yixfwk::messageKind(work) != yixXactResponse) return nullptr;
  yixClientConfig* client = yixfwk::clientConfig(*config_, target);
  return client ? client->getClient() : nullptr;
}

void yixDispatcher::placeSynchronizer(yixSynchronizerConfig& config,
                                      yixSynchronizer* synchronizer) {
  std::lock_guard<std::mutex> alive(lifeMutex_);
  config.setSynchronizer(synchronizer);
}

void yixDispatcher::placeServer(yixServerConfig& config, yixServer* server) {
  std::lock_guard<std::mutex> alive(lifeMutex_);
  config.setServer(server);
}

void yixDispatcher::placeClient(yixClientConfig& config, yixClient* client) {
  std::lock_guard<std::mutex> alive(lifeMutex_);
  config.setClient(client);
}
