// The completeness and uniqueness check of a loaded connector tree.
#include <vector>

#include "yixshr/yix_config_elements.h"

namespace {

struct Use {
  KString use;
  KString identifier;
};

// The first pair i < j whose keys are equal (case-sensitive), in order.
template <class Item, class Key>
bool firstPair(const std::vector<Item>& items, Key key, size_t& i, size_t& j) {
  for (i = 0; i < items.size(); ++i)
    for (j = i + 1; j < items.size(); ++j)
      if (key(items[i]) == static_cast<const char*>(key(items[j]))) return true;
  return false;
}

class Validation {
 public:
  explicit Validation(urdConnectorConfig& connector,
                      void (*report)(urdConnectorConfig&, const char*))
      : connector_(connector), report_(report) {}

  void problem(const KString& text) {
    report_(connector_, text);
    failed_ = true;
  }
  bool failed() const { return failed_; }
  void identify(const KString& identifier) { identifiers_.push_back(identifier); }
  void recordUse(const KString& use, const KString& identifier) {
    uses_.push_back(Use{use, identifier});
  }

  // One duplicated use and one duplicated identifier at most, the
  // earlier element first.
  void findDuplicates() {
    size_t i = 0, j = 0;
    if (firstPair(
            uses_, [](const Use& u) -> const KString& { return u.use; }, i, j)) {
      KString text;
      text.Printf("Duplicated use of '%s' at '%s' and '%s'\n",
                  static_cast<const char*>(uses_[i].use),
                  static_cast<const char*>(uses_[i].identifier),
                  static_cast<const char*>(uses_[j].identifier));
      problem(text);
    }
    if (firstPair(
            identifiers_, [](const KString& s) -> const KString& { return s; }, i, j)) {
      KString text;
      text.Printf("Duplicated ID '%s'\n", static_cast<const char*>(identifiers_[i]));
      problem(text);
    }
  }

 private:
  urdConnectorConfig& connector_;
  void (*report_)(urdConnectorConfig&, const char*);
  bool failed_ = false;
  std::vector<KString> identifiers_;
  std::vector<Use> uses_;
};

const char* text(const KString& s) { return s; }

void checkServers(Validation& check, yixDispatcherConfig& dispatcher,
                  const KString& dispatcherName) {
  for (int i = 0; i < dispatcher.getNumServers(); ++i) {
    yixServerConfig* server = nullptr;
    KString message;
    if (!dispatcher.getServerConfig(i, &server)) {
      message.Printf("Internal Error: Cannot access Server[%d] in Dispatcher[%s]. ", i,
                     text(dispatcherName));
      check.problem(message);
      continue;
    }
    KString identifier;
    identifier.Printf("Dispatcher[%s]Server[%s]", text(dispatcherName), text(server->getName()));
    check.identify(identifier);
    KString businessElement;
    if (server->GetVelaBE(&businessElement)) {
      KString use;
      use.Printf("VelaBE[%s]", text(businessElement));
      check.recordUse(use, identifier);
    } else {
      message.Printf("Server[%s] in Dispatcher[%s] does not defined a business element.\n",
                     text(server->getName()), text(dispatcherName));
      check.problem(message);
    }
  }
}

void checkClients(Validation& check, yixDispatcherConfig& dispatcher,
                  const KString& dispatcherName) {
  for (int i = 0; i < dispatcher.getNumClients() && !check.failed(); ++i) {
    yixClientConfig* client = nullptr;
    KString message;
    if (!dispatcher.getClientConfig(i, &client)) {
      message.Printf("Internal Error: Cannot access Client[%d] in Dispatcher[%s]. ", i,
                     text(dispatcherName));
      check.problem(message);
      continue;
    }
    KString identifier;
    identifier.Printf("Dispatcher[%s]Client[%s]", text(dispatcherName), text(client->getName()));
    check.identify(identifier);
    KString velaClient;
    if (client->GetVelaClient(&velaClient)) {
      KString use;
      use.Printf("VelaClient[%s]", text(velaClient));
      check.recordUse(use, identifier);
    } else {
      message.Printf("Client[%s] in Dispatcher[%s] does not defined a Vela Client. ",
                     text(client->getName()), text(dispatcherName));
      check.problem(message);
    }
  }
}

void checkSynchronizers(Validation& check, yixDispatcherConfig& dispatcher,
                        const KString& dispatcherName) {
  for (int i = 0; i < dispatcher.getNumSynchronizers() && !check.failed(); ++i) {
    yixSynchronizerConfig* synchronizer = nullptr;
    KString message;
    if (!dispatcher.getSynchronizerConfig(i, &synchronizer)) {
      message.Printf("Internal Error: Cannot access External System[%d] in Dispatcher[%s]. ", i,
                     text(dispatcherName));
      check.problem(message);
      continue;
    }
    KString identifier;
    identifier.Printf("Dispatcher[%s]ExternalSystem[%s]", text(dispatcherName),
                      text(synchronizer->getName()));
    check.identify(identifier);
  }
}

}  // namespace

bool urdConnectorConfig::Validate() {
  Validation check(*this, [](urdConnectorConfig& connector, const char* message) {
    connector.prependStatusText(message);
  });
  for (int i = 0; i < getNumDispatchers() && !check.failed(); ++i) {
    yixDispatcherConfig* dispatcher = nullptr;
    KString message;
    if (!getDispatcherConfig(i, &dispatcher)) {
      message.Printf("Internal Error: Cannot access Dispatcher[%d] Configuraton node. ", i);
      check.problem(message);
      continue;
    }
    const KString& name = dispatcher->getName();
    KString identifier;
    identifier.Printf("Dispatcher[%s]", text(name));
    check.identify(identifier);
    KString queue;
    if (dispatcher->getStorageQName(&queue)) {
      KString use;
      use.Printf("StorageQueue[%s]", text(queue));
      check.recordUse(use, identifier);
    } else {
      message.Printf("Dispatcher[%s] does not define a storage queue.\n", text(name));
      check.problem(message);
    }
    checkServers(check, *dispatcher, name);
    checkClients(check, *dispatcher, name);
    checkSynchronizers(check, *dispatcher, name);
  }
  if (!check.failed()) check.findDuplicates();
  return !check.failed();
}
