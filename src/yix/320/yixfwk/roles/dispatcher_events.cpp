// What the dispatcher thread does with each event: work goes to the
// component or synchronizer that owns its transaction, inbound work that
// no synchronizer takes waits in the deferred list, and the control events
// start, stop, pause and continue the components.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dispatcher_lookup.h"
#include "dispatcher_reports.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

using yixfwk::reportInserts;
using yixfwk::text;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = -1;
constexpr int kAbort = -3;
constexpr int kSkip = -5;
constexpr int kNothing = 257;
constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr int32_t kNotDeliverable = 25;

bool carriesMessage(const yixTriggerEvent& event) {
  auto* message = dynamic_cast<const yixMessageEvent*>(&event);
  return message && message->message;
}

// The sends a synchronizer waits on until the owner replies.
bool awaitsReply(int32_t type) { return type >= 15 && type <= 21 && type != YIX_DELIVER_MESSAGES; }

bool sameName(const char* a, const KString& b) {
  return a && *a && std::strcmp(a, static_cast<const char*>(b)) == 0;
}

}  // namespace

// The routing, with the dispatcher's parts at hand.
class yixDispatcher::Routing {
 public:
  explicit Routing(yixDispatcher& d) : d_(d), config_(*d.config_) {}

  int route(yixTriggerEvent& event) {
    auto* t = dynamic_cast<yixTransactionEvent*>(&event);
    auto* c = dynamic_cast<yixComponentEvent*>(&event);
    switch (event.type) {
      case 1:
      case 2:
      case 3:
      case 25:
        return inbound(event);
      case 4:
      case 5:
        return t ? toClient(*t) : kAbort;
      case 6:
        return t ? toServer(*t) : kAbort;
      case 12:
        return t ? responseStored(*t) : kAbort;
      case 15:
      case 16:
      case 17:
      case 18:
      case YIX_TRANSACTION_MOVED:
      case 20:
      case 21:
      case 26:
        return t ? toOwner(*t) : kAbort;
      case 22:
      case 23:
        return t ? toSynchronizer(*t) : kAbort;
      case 41:
      case 42:
        return c ? componentEnded(*c) : kAbort;
      case 43:
        return c ? synchronizerEnded(*c) : kAbort;
      case 45:
      case 46:
      case 47:
        return startNamed(event.type, nameOf(event));
      case 48:
        return d_.endOnThread(true);
      case 49:
      case 50:
      case 51:
        return stopNamed(event.type, nameOf(event));
      case 52:
      case 56:
        return pauseOrContinueAll(event.type == 52);
      case 53:
      case 54:
      case 55:
      case 57:
      case 58:
      case 59:
        return pauseOrContinueNamed(event.type, nameOf(event));
      case 61: {
        auto* time = dynamic_cast<yixMiscellEvent*>(&event);
        return time ? purge(*time) : kAbort;
      }
      case 62:
        return jettisonRecord();
      default:
        return kAbort;
    }
  }

  int rollbackDeferred() {
    std::deque<std::unique_ptr<yixTriggerEvent>> waiting;
    {
      std::lock_guard<std::mutex> lock(d_.mutex_);
      waiting.swap(d_.deferred_);
    }
    for (auto& event : waiting)
      if (rollbackToOrigin(*event) == kAbort) return kAbort;
    return kDone;
  }

 private:
  static const KString* nameOf(const yixTriggerEvent& event) {
    auto* named = dynamic_cast<const yixNameEvent*>(&event);
    return named ? &named->name : nullptr;
  }
  const KString* self() const { return &config_.getName(); }
  const char* selfText() const { return text(config_.getName()); }

  // Hands the event on; on refusal it stays here and the result is -1.
  static int handTo(yixTriggerable& target, std::unique_ptr<yixTriggerEvent> event) {
    if (target.event(event.get(), false) != 0) return kFailed;
    event.release();
    return kDone;
  }
  static int handTo(yixVelaComponent& target, std::unique_ptr<yixTriggerEvent> event) {
    int rc = target.event(event.get());
    if (rc == 0) event.release();
    return rc;
  }

  // 1, 2, 3, 25: the first synchronizer that accepts, else the deferred
  // list (or, while stopping, a rollback to the origin). The walk and the
  // deferral are one step under the mutex: a synchronizer that comes free
  // looks at the deferred list under it, so it is either offered the event
  // or finds it there. Unlocked between them, it could look in between,
  // find nothing and wait while the event is deferred behind it.
  int inbound(yixTriggerEvent& event) {
    std::vector<yixSynchronizer*> refused;
    for (;;) {
      yixSynchronizer* taker = nullptr;
      {
        std::lock_guard<std::mutex> lock(d_.mutex_);
        yixfwk::forEachSynchronizer(config_, [&](yixSynchronizerConfig&, yixSynchronizer& sync) {
          if (!taker && !wasRefusedBy(refused, &sync) && sync.evalEvent(&event)) taker = &sync;
        });
        if (!taker && (event.type == 25 || d_.dispatchState_ != kStopping)) {
          d_.deferred_.push_back(yixfwk::takeCopy(event));
          return kDone;
        }
      }
      if (!taker) return rollbackToOrigin(event);
      auto copy = yixfwk::takeCopy(event);
      static_cast<yixTransactionEvent&>(*copy).target = yixIdentityOf(taker->getName());
      if (handTo(*taker, std::move(copy)) == kDone) return kDone;
      // An ending synchronizer that accepted and then refused is not asked
      // again; the others are, as one may have come free meanwhile.
      refused.push_back(taker);
    }
  }
  static bool wasRefusedBy(const std::vector<yixSynchronizer*>& refused, yixSynchronizer* sync) {
    return std::find(refused.begin(), refused.end(), sync) != refused.end();
  }

  // A deferred or late inbound event goes back to the component it came
  // from; one from nowhere (the restart scan) is dropped.
  int rollbackToOrigin(yixTriggerEvent& event) {
    auto* t = dynamic_cast<yixTransactionEvent*>(&event);
    const KString* from = t ? yixNameOfIdentity(t->origin) : nullptr;
    if (!from || event.type == 25) return kDone;
    const bool outbound = event.type == 3;
    if (!carriesMessage(event) && !originExists(outbound, from)) return kDone;
    auto rollback = std::make_unique<yixRollbackEvent>();
    rollback->origin = yixIdentityOf(self());
    rollback->target = t->origin;
    std::memcpy(rollback->tid, t->tid, sizeof rollback->tid);
    rollback->code = outbound ? 3 : 1;
    rollback->reason = kNotDeliverable;
    yixVelaComponent* origin = component(outbound, from);
    if (!origin) return kAbort;
    handTo(*origin, std::move(rollback));
    return kDone;
  }
  bool originExists(bool outbound, const KString* name) { return component(outbound, name); }
  yixVelaComponent* component(bool outbound, const KString* name) {
    if (outbound) {
      yixClientConfig* client = yixfwk::clientConfig(config_, name);
      return client ? client->getClient() : nullptr;
    }
    yixServerConfig* server = yixfwk::serverConfig(config_, name);
    return server ? server->getServer() : nullptr;
  }

  // 4, 5 to a client; 6 to a server. Work nobody takes is answered to the
  // synchronizer as not deliverable.
  int toClient(yixTransactionEvent& event) {
    const KString* target = yixNameOfIdentity(event.target);
    yixClientConfig* client =
        target ? yixfwk::clientConfig(config_, target) : yixfwk::firstClient(config_);
    if (!client) reportInserts(0x80000042, {selfText(), "client"});
    return forwardWork(event, client ? client->getClient() : nullptr,
                       client ? &client->getName() : nullptr);
  }
  int toServer(yixTransactionEvent& event) {
    yixServerConfig* server = yixfwk::serverConfig(config_, yixNameOfIdentity(event.target));
    if (!server) reportInserts(0x80000042, {selfText(), "server"});
    return forwardWork(event, server ? server->getServer() : nullptr,
                       server ? &server->getName() : nullptr);
  }
  int forwardWork(yixTransactionEvent& event, yixVelaComponent* to, const KString* name) {
    if (to) {
      auto copy = yixfwk::takeCopy(event);
      static_cast<yixTransactionEvent&>(*copy).target = yixIdentityOf(name);
      if (handTo(*to, std::move(copy)) == kDone) return kDone;
    }
    return answerNotDeliverable(event);
  }
  int answerNotDeliverable(const yixTransactionEvent& event) {
    const KString* from = yixNameOfIdentity(event.origin);
    yixSynchronizerConfig* config = yixfwk::synchronizerConfig(config_, from);
    yixSynchronizer* sync = config ? config->getSynchronizer() : nullptr;
    if (sync && handTo(*sync, yixfwk::reply(23, self(), from, event.tid, kNotDeliverable)) == kDone)
      return kDone;
    reportInserts(0x80000013, {"Dispatcher", "Synchronizer"});
    return kAbort;
  }

  // 12: the responder found a response; the transaction records it when it
  // belongs to that client and is not complete.
  int responseStored(yixTransactionEvent& event) {
    yixClientConfig* config = yixfwk::clientConfig(config_, yixNameOfIdentity(event.origin));
    yixClient* client = config ? config->getClient() : nullptr;
    if (!client) {
      reportInserts(0x8000003E, {selfText()});
      return kAbort;
    }
    int result = kDone;
    int answer = updateResponse(event, config->getName(), &result);
    if (answer != kDone) d_.storage_->rollback(d_.hpyl_, &d_.sync_);
    handTo(*client, yixfwk::reply(13, self(), &config->getName(), event.tid, answer));
    return result;
  }
  int updateResponse(const yixTransactionEvent& event, const KString& client, int* result) {
    yixTransaction stored(event.tid);
    int rc = d_.storage_->read(true, d_.hpyl_, &stored, kBoth, &d_.sync_);
    if (rc == kNothing) return kNothing;
    if (rc != kDone) {
      *result = kFailed;
      return rc;
    }
    if (!sameName(stored.getAgent(), client) || stored.getStatus() == 8) return kSkip;
    const uint32_t status = stored.getStatus();
    stored.setStatus(status == 1 || status == 4 ? 4 : 3);
    // The responder holds the response in its unit until the commit that
    // takes it, a durable commit on this work queue or one a later durable
    // commit carries: the status waits for that flush. A response whose
    // status a machine stop lost comes again.
    const yixFlush flush =
        d_.mode_ == yixDispatcherConfig::Synchronous ? yixFlush::Later : yixFlush::Wait;
    if (d_.storage_->write(d_.hpyl_, &stored, &d_.sync_, flush) != kDone ||
        d_.storage_->commit(d_.hpyl_, &d_.sync_) != kDone) {
      *result = kAbort;
      return kAbort;
    }
    return kDone;
  }

  // 15, 16, 17, 18, 19, 20, 21, 26: to the component that owns the
  // transaction.
  int toOwner(yixTransactionEvent& event) {
    yixTransaction stored(event.tid);
    const int found = d_.storage_->peek_first(d_.hpyl_, &stored, kBoth);
    // A record gone is this transaction's fault alone: the synchronizer
    // that waits is answered as the holder's own road answers it, and the
    // dispatcher's other work goes on.
    if (found == kNothing && awaitsReply(event.type)) return toHolder(event);
    // A completion asks the owner to remove the record: one already gone
    // (a purge on this thread took it first) leaves nothing to do.
    if (found == kNothing && event.type == YIX_TRANSACTION_COMPLETE) return kDone;
    if (found != kDone) return kAbort;
    const bool inbound = stored.getDirection() == yixInbound;
    if (yixSynchronizer* receiver = inbound ? receivingSynchronizer(stored) : nullptr) {
      auto copy = yixfwk::takeCopy(event);
      static_cast<yixTransactionEvent&>(*copy).target = yixIdentityOf(receiver->getName());
      return handTo(*receiver, std::move(copy));
    }
    if (event.type == 18 && !inbound && !stored.getAgent() && !recordFirstClient(stored))
      return kAbort;
    const KString* ownerName = nullptr;
    yixVelaComponent* owner = ownerOf(stored, inbound, &ownerName);
    if (!owner) return ownerMissing(event, inbound, ownerName, stored);
    auto copy = yixfwk::takeCopy(event);
    static_cast<yixTransactionEvent&>(*copy).target = yixIdentityOf(ownerName);
    int rc = handTo(*owner, std::move(copy));
    // The synchronizer waits for the owner's reply to these: a refusal is
    // answered in the owner's place.
    if (rc != kDone && awaitsReply(event.type)) return answerNotDeliverable(event);
    return rc;
  }
  // Work on a message whose transaction left the work queue while the
  // message was on its way: to the component that delivered it, the
  // target, which still holds it in its unit.
  int toHolder(yixTransactionEvent& event) {
    const KString* name = yixNameOfIdentity(event.target);
    yixVelaComponent* holder = name ? component(true, name) : nullptr;
    if (!holder && name) holder = component(false, name);
    if (holder) {
      auto copy = yixfwk::takeCopy(event);
      if (handTo(*holder, std::move(copy)) == kDone) return kDone;
    }
    return answerNotDeliverable(event);
  }
  // In the Coupled and Interlocked modes a synchronizer receives its
  // requests itself: an inbound transaction whose agent names no server
  // but a synchronizer is that synchronizer's.
  yixSynchronizer* receivingSynchronizer(const yixTransaction& stored) {
    KString agent(stored.getAgent() ? stored.getAgent() : "");
    if (yixfwk::serverConfig(config_, &agent)) return nullptr;
    yixSynchronizerConfig* sync = yixfwk::synchronizerConfig(config_, &agent);
    return sync ? sync->getSynchronizer() : nullptr;
  }
  yixVelaComponent* ownerOf(yixTransaction& stored, bool inbound, const KString** name) {
    KString agent(stored.getAgent() ? stored.getAgent() : "");
    if (inbound) {
      yixServerConfig* server = yixfwk::serverConfig(config_, &agent);
      if (!server) return nullptr;
      *name = &server->getName();
      return server->getServer();
    }
    yixClientConfig* client =
        stored.getAgent() ? yixfwk::clientConfig(config_, &agent) : yixfwk::firstClient(config_);
    if (!client) return nullptr;
    *name = &client->getName();
    return client->getClient();
  }
  bool recordFirstClient(yixTransaction& stored) {
    yixClientConfig* first = yixfwk::firstClient(config_);
    if (!first) return true;  // reported as a missing client below
    yixTransaction locked(stored.getTID());
    if (d_.storage_->read(true, d_.hpyl_, &locked, kBoth, &d_.sync_) == kDone &&
        locked.setAgent(text(first->getName())) == 0 &&
        d_.storage_->write(d_.hpyl_, &locked, &d_.sync_) == kDone &&
        d_.storage_->commit(d_.hpyl_, &d_.sync_) == kDone) {
      stored.setAgent(text(first->getName()));
      return true;
    }
    d_.storage_->rollback(d_.hpyl_, &d_.sync_);
    return false;
  }
  int ownerMissing(yixTransactionEvent& event, bool inbound, const KString* ownerName,
                   yixTransaction& stored) {
    const char* whose = inbound ? "server" : "client";
    switch (event.type) {
      case 15:
      case YIX_TRANSACTION_MOVED:
        return answerNotDeliverable(event);
      case 16:
      case 17:
        reportInserts(0x80000042, {selfText(), whose});
        return answerNotDeliverable(event);
      case 18:
        if (inbound) {
          reportInserts(0x8000003F, {selfText(), "server"});
          return kAbort;
        }
        if (!ownerName) reportInserts(0x80000042, {selfText(), "client"});
        return kFailed;
      case 26:
        reportInserts(0x80000041, {selfText(), whose, stored.getAgent()});
        return kFailed;
      default:
        reportInserts(0x8000003F, {selfText(), whose});
        return kAbort;
    }
  }

  // 22, 23: a component's reply to the synchronizer named as target.
  int toSynchronizer(yixTransactionEvent& event) {
    yixSynchronizerConfig* config =
        yixfwk::synchronizerConfig(config_, yixNameOfIdentity(event.target));
    yixSynchronizer* sync = config ? config->getSynchronizer() : nullptr;
    bool accepted = false;
    if (sync) {
      std::lock_guard<std::mutex> lock(d_.mutex_);
      accepted = sync->evalEvent(&event);
    }
    if (accepted && handTo(*sync, yixfwk::takeCopy(event)) == kDone) return kDone;
    if (d_.runState() == kStopping) return kDone;
    reportInserts(0x8000003F, {selfText(), "synchronizer"});
    return kAbort;
  }

  int componentEnded(yixComponentEvent& event) {
    const bool server = event.type == 41;
    yixUserIFStats* config = nullptr;
    if (server) {
      yixfwk::forEachServer(config_, [&](yixServerConfig& c, yixServer& s) {
        if (&s == event.component) config = &c;
      });
      if (!config) return kFailed;
      auto* gone = static_cast<yixServerConfig*>(config)->getServer();
      d_.placeServer(*static_cast<yixServerConfig*>(config), nullptr);
      delete gone;
    } else {
      yixfwk::forEachClient(config_, [&](yixClientConfig& c, yixClient& s) {
        if (&s == event.component) config = &c;
      });
      if (!config) return kFailed;
      auto* gone = static_cast<yixClientConfig*>(config)->getClient();
      d_.placeClient(*static_cast<yixClientConfig*>(config), nullptr);
      delete gone;
    }
    reportEnded(server ? "Server" : "Client", 0x46, *config);
    return startIfAsked(server ? 0 : 1, config->getName());
  }
  static void reportEnded(const char* kind, uint32_t counters, const yixUserIFStats& config) {
    reportInserts(0x19, {kind, text(config.getName())});
    const std::string flowed = std::to_string(config.GetMsgsFlowed());
    const std::string suppressed = std::to_string(config.GetMsgsSuppressed());
    reportInserts(counters, {text(config.getName()), flowed.c_str(), suppressed.c_str()});
  }

  int synchronizerEnded(yixComponentEvent& event) {
    yixSynchronizerConfig* config = nullptr;
    yixfwk::forEachSynchronizer(config_, [&](yixSynchronizerConfig& c, yixSynchronizer& s) {
      if (static_cast<yixComponent*>(&s) == event.component) config = &c;
    });
    if (!config) return kFailed;
    yixSynchronizer* gone = config->getSynchronizer();
    d_.placeSynchronizer(*config, nullptr);
    delete gone;
    reportEnded("Shell/PlugIn", 0x4E, *config);
    // A start that fails leaves none, as if none had been asked.
    startIfAsked(2, config->getName());
    bool anyLeft = false;
    yixfwk::forEachSynchronizer(config_,
                                [&](yixSynchronizerConfig&, yixSynchronizer&) { anyLeft = true; });
    if (anyLeft || d_.runState() == kStopping) return kDone;
    d_.setRunState(kSynchronizersEnded);
    return d_.endOnThread(true);
  }

  // A component stopped by name has ended: a start asked for it while it
  // was stopping is carried out now.
  int startIfAsked(int which, const KString& name) {
    const yixDispatcher::NamedComponent key{which, text(name)};
    d_.stoppingByName_.erase(key);
    if (d_.startsAfterEnd_.erase(key) == 0) return kDone;
    return startNamed(45 + which, &name);
  }

  // A start the stop under way would take with it, told done to the tool
  // before this stop began: the manager starts the whole dispatcher again
  // once it has ended (a stop the manager asks for destroys it first).
  int startAfterEnd() {
    std::lock_guard<std::mutex> lock(d_.mutex_);
    d_.startAskedDuringEnd_ = true;
    return kDone;
  }

  int startNamed(int32_t kind, const KString* name) {
    static const char* const labels[] = {"DispStrtServ", "DispStrtClnt", "DispStrtSync"};
    static const char* const words[] = {"server", "client", "synchronizer"};
    const int which = kind - 45;
    // The dispatcher's stop would take a new one with it at once, or force
    // it when its budget is spent, as one it never asked to stop.
    if (yixDispatcher::stopsIn(d_.runState())) {
      const bool configured = which == 0   ? yixfwk::serverConfig(config_, name) != nullptr
                              : which == 1 ? yixfwk::clientConfig(config_, name) != nullptr
                                           : yixfwk::synchronizerConfig(config_, name) != nullptr;
      if (!configured) return invalid(0x8000003C, words[which], name, labels[which]);
      return startAfterEnd();
    }
    // Still stopping: a start now would find it there and be refused.
    const yixDispatcher::NamedComponent key{which, text(name)};
    if (d_.stoppingByName_.count(key)) {
      d_.startsAfterEnd_.insert(key);
      return kDone;
    }
    if (which == 0) {
      yixServerConfig* c = yixfwk::serverConfig(config_, name);
      if (!c || c->getServer()) return invalid(0x8000003C, words[which], name, labels[which]);
      d_.placeServer(*c, new yixServer(c, d_.mode_, &d_, d_.descriptor_.get(), d_.parts_.roles));
      sendStart(*c->getServer());
    } else if (which == 1) {
      yixClientConfig* c = yixfwk::clientConfig(config_, name);
      if (!c || c->getClient()) return invalid(0x8000003C, words[which], name, labels[which]);
      d_.placeClient(*c, new yixClient(c, d_.mode_, &d_, d_.descriptor_.get(), d_.parts_.roles));
      sendStart(*c->getClient());
    } else {
      yixSynchronizerConfig* c = yixfwk::synchronizerConfig(config_, name);
      if (!c || c->getSynchronizer()) return invalid(0x8000003C, words[which], name, labels[which]);
      std::unique_ptr<yixSynchronizer> made;
      if (d_.parts_.synchronizers)
        made = d_.parts_.synchronizers(c, d_.controlElement_, d_.mode_, &d_, d_.library_);
      if (!made || made->start(nullptr) != 0) return kFailed;
      yixSynchronizer* sync = made.release();
      c->setSynchronizer(sync);
      std::unique_ptr<yixTriggerEvent> start(d_.createStartEvent());
      {
        std::lock_guard<std::mutex> lock(d_.mutex_);
        sync->evalEvent(start.get());
      }
      handTo(*sync, std::move(start));
    }
    static const char* const kinds[] = {"Server", "Client", "Shell/PlugIn"};
    reportInserts(0x63, {kinds[which], text(name)});
    return kDone;
  }
  void sendStart(yixVelaComponent& component) {
    std::unique_ptr<yixTriggerEvent> start(d_.createStartEvent());
    handTo(component, std::move(start));
  }
  int invalid(uint32_t code, const char* word, const KString* name, const char*) {
    reportInserts(code, {selfText(), word, text(name)});
    return kFailed;
  }

  int stopNamed(int32_t kind, const KString* name) {
    if (kind == 49) {
      yixServerConfig* c = yixfwk::serverConfig(config_, name);
      if (!c || !c->getServer()) return invalid(0x8000003D, "server", name, "DispStopServ");
      c->getServer()->shutdown(true);
    } else if (kind == 50) {
      yixClientConfig* c = yixfwk::clientConfig(config_, name);
      if (!c || !c->getClient()) return invalid(0x8000003D, "client", name, "DispStopClnt");
      c->getClient()->shutdown(true);
    } else {
      yixSynchronizerConfig* c = yixfwk::synchronizerConfig(config_, name);
      if (!c || !c->getSynchronizer())
        return invalid(0x8000003D, "synchronizer", name, "DispStopSync");
      // As in the dispatcher's own stop: the plug-in still takes the
      // replies to what it handed over, so no owner is left holding a
      // transaction whose commit never comes.
      c->getSynchronizer()->stopInOrder();
    }
    d_.stoppingByName_.insert({kind - 49, text(name)});
    return kDone;
  }

  // A plain event of the kind to a component, with the report of the
  // change when the component is in the state it leaves.
  static void pauseOrContinue(yixVelaComponent& component, yixUserIFData& config, int32_t kind,
                              bool pause, const char* word) {
    if (pause && config.GetState() == yixStateRun)
      reportInserts(0x17, {word, text(config.getName())});
    if (!pause && config.GetState() == yixStateSuspend)
      reportInserts(0x18, {word, text(config.getName())});
    auto plain = std::make_unique<yixTriggerEvent>();
    plain->type = kind;
    handTo(component, std::move(plain));
  }
  void pauseOrContinueSync(yixSynchronizer& sync, int32_t kind) {
    auto plain = std::make_unique<yixTriggerEvent>();
    plain->type = kind;
    {
      std::lock_guard<std::mutex> lock(d_.mutex_);
      sync.evalEvent(plain.get());
    }
    handTo(sync, std::move(plain));
  }

  // One stopped by name is on its way out: a pause or continue, of it or
  // of the whole dispatcher, neither suspends nor resumes it, nor says so.
  bool stoppingByName(int which, const KString& name) const {
    return d_.stoppingByName_.count({which, text(name)}) != 0;
  }

  int pauseOrContinueNamed(int32_t kind, const KString* name) {
    const bool pause = kind < 57;
    switch (pause ? kind : kind - 4) {
      case 53: {
        yixServerConfig* c = yixfwk::serverConfig(config_, name);
        if (!c || !c->getServer()) return invalid(0x8000003D, "server", name, nullptr);
        if (!stoppingByName(0, c->getName()))
          pauseOrContinue(*c->getServer(), *c, kind, pause, "Server");
        return kDone;
      }
      case 54: {
        yixClientConfig* c = yixfwk::clientConfig(config_, name);
        if (!c || !c->getClient()) return invalid(0x8000003D, "client", name, nullptr);
        if (!stoppingByName(1, c->getName()))
          pauseOrContinue(*c->getClient(), *c, kind, pause, "Client");
        return kDone;
      }
      default: {
        yixSynchronizerConfig* c = yixfwk::synchronizerConfig(config_, name);
        if (!c || !c->getSynchronizer()) return invalid(0x8000003D, "synchronizer", name, nullptr);
        if (!stoppingByName(2, c->getName())) pauseOrContinueSync(*c->getSynchronizer(), kind);
        return kDone;
      }
    }
  }

  int pauseOrContinueAll(bool pause) {
    // A stop under way keeps its state, and with it the budget that forces
    // what does not end.
    if (yixDispatcher::stopsIn(d_.runState())) return kDone;
    const int32_t offset = pause ? 0 : 4;
    yixfwk::forEachServer(config_, [&](yixServerConfig& c, yixServer& s) {
      if (!stoppingByName(0, c.getName())) pauseOrContinue(s, c, 53 + offset, pause, "Server");
    });
    yixfwk::forEachClient(config_, [&](yixClientConfig& c, yixClient& s) {
      if (!stoppingByName(1, c.getName())) pauseOrContinue(s, c, 54 + offset, pause, "Client");
    });
    std::vector<yixSynchronizer*> syncs;
    yixfwk::forEachSynchronizer(config_, [&](yixSynchronizerConfig& c, yixSynchronizer& s) {
      if (!stoppingByName(2, c.getName())) syncs.push_back(&s);
    });
    for (yixSynchronizer* sync : syncs) pauseOrContinueSync(*sync, 55 + offset);
    if (pause) {
      d_.setRunState(kPaused);
      config_.SetState(yixStateSuspend);
      return kDone;
    }
    if (config_.getNumSynchronizers() > 0) {
      d_.setRunState(kRunning);
      config_.SetState(yixStateRun);
      return kDone;
    }
    d_.setRunState(kSynchronizersEnded);
    return d_.endOnThread(true);
  }

  int purge(yixMiscellEvent& event) {
    KString ems;
    config_.GetEMSName(&ems);
    yixWorkQueueRecovery recovery(d_.descriptor_.get(), d_.storage_, d_.hpyl_, &d_.sync_,
                                  selfText());
    return recovery.purgeStorage(PYLTIMESTAMP{event.value, event.millisecs}, text(ems));
  }

  // 62: the responder jettisoned a response; a synchronizer records it.
  int jettisonRecord() {
    auto plain = std::make_unique<yixTriggerEvent>();
    plain->type = 62;
    yixSynchronizer* taker = nullptr;
    {
      std::lock_guard<std::mutex> lock(d_.mutex_);
      yixfwk::forEachSynchronizer(config_, [&](yixSynchronizerConfig&, yixSynchronizer& sync) {
        if (!taker && sync.evalEvent(plain.get())) taker = &sync;
      });
    }
    if (taker && handTo(*taker, std::move(plain)) == kDone) return kDone;
    reportInserts(0x40000040, {selfText()});
    return kFailed;
  }

  yixDispatcher& d_;
  yixDispatcherConfig& config_;
};

int yixDispatcher::process_event(yixTriggerEvent* event, yixComponent*) {
  if (!event) return kFailed;
  return Routing(*this).route(*event);
}

int yixDispatcher::rollbackDeferred() { return Routing(*this).rollbackDeferred(); }

int yixDispatcher::deregisterSynchronizer(yixSynchronizer* synchronizer) {
  if (!synchronizer) {
    reportInserts(0x80000043, {"synchronizer"});
    return kFailed;
  }
  auto* ended = new yixComponentEvent;
  ended->type = 43;
  ended->component = synchronizer;
  // Accepted until the thread has finished, which waits for every
  // synchronizer first.
  if (event(ended, false) == 0) return kDone;
  delete ended;
  return kFailed;
}

yixTriggerEvent* yixDispatcher::getSynchronizerEvent(yixSynchronizer* synchronizer) {
  if (!synchronizer) return nullptr;
  synchronizer->deferredWalked = false;
  std::unique_ptr<yixTriggerEvent> found;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = deferred_.begin(); it != deferred_.end(); ++it) {
      if (!synchronizer->evalEvent(it->get())) continue;
      found = std::move(*it);
      deferred_.erase(it);
      break;
    }
  }
  synchronizer->deferredWalked = true;
  if (auto* t = dynamic_cast<yixTransactionEvent*>(found.get()))
    t->target = yixIdentityOf(synchronizer->getName());
  return found.release();
}

const KString* yixDispatcher::getVelaComponentName(int kind, const char* name) const {
  KString wanted(name ? name : "");
  if (kind == 1) {
    yixServerConfig* server = yixfwk::serverConfig(*config_, &wanted);
    return server ? &server->getName() : nullptr;
  }
  if (kind == 2) {
    yixClientConfig* client = yixfwk::clientConfig(*config_, &wanted);
    return client ? &client->getName() : nullptr;
  }
  return nullptr;
}
