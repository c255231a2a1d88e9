// The dispatcher's components. A server receives requests for the connector
// and answers them (importer, reporter); a client sends the plug-in's work
// and collects the answers (exporter, responder). A component routes the
// dispatcher's events to one of its two role threads and tells the
// dispatcher once both have ended.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "yixfw320/yix_events.h"
#include "yixfw320/yix_triggerable.h"
#include "yixfw320_export.h"
#include "yixshr/yix_config_elements.h"

class yixStorageDescriptor;

// Events name components by a 32-bit identity: the identity of the name
// string of the component's configuration element. Identities are handed
// out once per string address and never reused; 0 stands for none.
YIXFW320_EXPORT uint32_t yixIdentityOf(const KString* name);
// The name string of an identity, null for 0 or an identity never given.
YIXFW320_EXPORT const KString* yixNameOfIdentity(uint32_t identity);

enum class yixRole { Importer, Reporter, Exporter, Responder };

// Builds one role thread of a component over the dispatcher's work queue.
// The operation mode matters to the receiving roles (importer, responder).
using yixRoleFactory = std::function<std::unique_ptr<yixTriggerable>(
    yixRole role, int opMode, yixStorageDescriptor* descriptor)>;

// Event kinds a component posts to the dispatcher when both its threads
// have ended.
enum : int32_t { YIX_SERVER_ENDED = 41, YIX_CLIENT_ENDED = 42 };

class YIXFW320_EXPORT yixComponent {
 public:
  // The dispatcher is not owned; a null one is reported.
  explicit yixComponent(yixTriggerable* dispatcher, const char* whose = "client");
  virtual ~yixComponent();
  yixComponent(const yixComponent&) = delete;
  yixComponent& operator=(const yixComponent&) = delete;

  virtual const KString* getName() = 0;
  // Adds the counts to the configuration and leaves both at 0.
  virtual void updateMessageCounters(int* flowed, int* suppressed) = 0;
  // Queues the event at the dispatcher; -1 without one (the event stays the
  // caller's whenever the result is not 0).
  virtual int notifyDispatcher(yixTriggerEvent* event) = 0;

  const KString& elementName() const { return elementName_; }
  // Adds the counts to an element's counters and leaves both at 0.
  static void addCounters(yixUserIFStats& config, int* flowed, int* suppressed);
  // The 32-bit identity events carry for this component.
  uint32_t identity() { return yixIdentityOf(getName()); }
  yixTriggerable* dispatcher() const { return dispatcher_; }

 protected:
  KString elementName_;
  yixTriggerable* dispatcher_;
};

class YIXFW320_EXPORT yixVelaComponent : public yixComponent {
 public:
  const KString* getName() override;
  void updateMessageCounters(int* flowed, int* suppressed) override;
  int notifyDispatcher(yixTriggerEvent* event) override;
  // Routes a dispatcher event to one of the two threads; -3 for a kind the
  // component does not handle. On 0 the thread owns the event.
  virtual int event(yixTriggerEvent* event) = 0;
  // Each role thread calls this once when it ends: the first marks the
  // component stopped, the second posts the ended event.
  virtual int deregister() = 0;
  // Orderly asks both threads to stop; forced ends them. -1 when either
  // gave -1, -5 when either gave another non-zero result, else 0.
  int shutdown(bool orderly);
  // Both role threads run.
  bool running() const { return running_; }
  // The configuration: the role threads' status element and counters.
  yixUserIFStats* config() const { return config_; }

 protected:
  yixVelaComponent(yixUserIFStats* config, yixTriggerable* dispatcher, const char* whose);
  int deregisterWith(int32_t kind);
  // Starts first then second with the component as argument; the state
  // becomes Run when both started.
  void startRoles(yixTriggerable& first, yixTriggerable& second);
  // The pause and continue kinds: a plain copy to first, the event itself
  // to second, and the state for it.
  int routeToBoth(yixTriggerEvent* event, yixTriggerable& first, yixTriggerable& second,
                  yixState state);
  // Ends the threads and waits for them before the parts they use go.
  void joinRoles(std::unique_ptr<yixTriggerable>& a, std::unique_ptr<yixTriggerable>& b);
  virtual yixTriggerable* roleA() = 0;
  virtual yixTriggerable* roleB() = 0;

  yixUserIFStats* config_;

 private:
  std::mutex mutex_;
  int deregistered_ = 0;
  bool running_ = false;
  // A shutdown ends both threads itself.
  bool shuttingDown_ = false;
};

class YIXFW320_EXPORT yixServer : public yixVelaComponent {
 public:
  yixServer(yixServerConfig* config, int opMode, yixTriggerable* dispatcher,
            yixStorageDescriptor* descriptor, const yixRoleFactory& roles);
  ~yixServer() override;
  int event(yixTriggerEvent* event) override;
  int deregister() override { return deregisterWith(YIX_SERVER_ENDED); }

 protected:
  yixTriggerable* roleA() override { return importer_.get(); }
  yixTriggerable* roleB() override { return reporter_.get(); }

 private:
  std::unique_ptr<yixTriggerable> reporter_;
  std::unique_ptr<yixTriggerable> importer_;
};

class YIXFW320_EXPORT yixClient : public yixVelaComponent {
 public:
  yixClient(yixClientConfig* config, int opMode, yixTriggerable* dispatcher,
            yixStorageDescriptor* descriptor, const yixRoleFactory& roles);
  ~yixClient() override;
  int event(yixTriggerEvent* event) override;
  int deregister() override { return deregisterWith(YIX_CLIENT_ENDED); }

 protected:
  yixTriggerable* roleA() override { return exporter_.get(); }
  yixTriggerable* roleB() override { return responder_.get(); }

 private:
  std::unique_ptr<yixTriggerable> responder_;
  std::unique_ptr<yixTriggerable> exporter_;
};
