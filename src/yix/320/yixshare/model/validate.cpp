// The completeness and uniqueness check of a loaded connector tree.
#include <string_view>
#include <vector>

#include "yixshr/yix_config_elements.h"

namespace {

// One use and the element it was found at. The use text carries its kind, so StorageQueue[X] and
// VelaBE[X] do not clash.
struct Use {
  KString use;
  KString identifier;
};

// The first pair i < j whose keys are equal (case-sensitive), in order.
template <class Item, class Key>
bool firstPair(const std::vector<Item>& items, Key key, size_t& i, size_t& j) {
  // The smallest i wins, not the closest pair: for A, B, B, A the result is 0 and 3, not 1 and 2.
  // The indexes mean something only when the result is true.
  for (i = 0; i < items.size(); ++i)
    for (j = i + 1; j < items.size(); ++j)
      if (key(items[i]) == static_cast<const char*>(key(items[j]))) return true;
  return false;
}

// Gathers what one walk over the tree finds: problems go out at once through report_, while
// identifiers and uses are kept for findDuplicates. It refers to the connector and must not
// outlive it.
class Validation {
 public:
  explicit Validation(urdConnectorConfig& connector,
                      void (*report)(urdConnectorConfig&, const char*))
      : connector_(connector), report_(report) {}

  void problem(const KString& text) {
    report_(connector_, text);
    // Never reset, so one problem decides the result of the whole check.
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
    // Uses are searched before identifiers, and both searches run even if the first one reports.
    // As reports are prepended, the duplicated ID stands above the duplicated use.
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

// Printf takes variable arguments, which do not convert a KString by themselves; this makes the
// conversion explicit. The string must outlive the use of the pointer.
const char* text(const KString& s) { return s; }

// An own count of 0 as the dispatcher reads it (one to four digits, all
// zero) gives an in-memory work queue, which needs no queue name. Any other
// text is read as a missing count there, which needs one.
bool hasInMemoryWorkQueue(const yixDispatcherConfig& dispatcher) {
  KString count;
  if (!dispatcher.getValueForName("WorkQueueCount", false, &count)) return false;
  const std::string_view digits = text(count);
  // The test for empty is needed because searching an empty text also yields npos. "0" and "0000"
  // pass; "00000" and "01" do not.
  return !digits.empty() && digits.size() <= 4 &&
         digits.find_first_not_of('0') == std::string_view::npos;
}

// What Validate records of one kind of dispatcher member.
template <class Element>
struct MemberCheck {
  // The tables below fill these fields by position, so their order matters. The formats are plain
  // data: their placeholders must match the arguments checkMembers passes, in the order noted
  // beside each.
  int (yixDispatcherConfig::*count)() const;
  bool (yixDispatcherConfig::*get)(int, Element**) const;
  const char* kind;                      // in the identifier
  const char* cannotAccess;              // (index, dispatcher)
  bool (Element::*use)(KString*) const;  // null: records no use
  const char* useFormat;                 // (value)
  const char* missingUse;                // (element, dispatcher)
  bool afterProblem;                     // walked also once a problem was found
};

// Walks one kind of member by index, recording an identifier for each one it can access and, where
// the kind has a use, that use or a problem.
template <class Element>
void checkMembers(Validation& check, yixDispatcherConfig& dispatcher, const KString& dispatcherName,
                  const MemberCheck<Element>& member) {
  for (int i = 0; i < (dispatcher.*member.count)(); ++i) {
    // Tested before every member, so a kind without afterProblem stops after its own first problem
    // and is skipped entirely after an earlier one.
    if (!member.afterProblem && check.failed()) return;
    Element* element = nullptr;
    KString message;
    if (!(dispatcher.*member.get)(i, &element)) {
      message.Printf(member.cannotAccess, i, text(dispatcherName));
      check.problem(message);
      continue;
    }
    KString identifier;
    identifier.Printf("Dispatcher[%s]%s[%s]", text(dispatcherName), member.kind,
                      text(element->getName()));
    // Recorded before the use is looked at, so kinds without a use still take part in the
    // duplicate ID search.
    check.identify(identifier);
    if (!member.use) continue;
    KString used;
    if ((element->*member.use)(&used)) {
      KString use;
      use.Printf(member.useFormat, text(used));
      check.recordUse(use, identifier);
    } else {
      message.Printf(member.missingUse, text(element->getName()), text(dispatcherName));
      check.problem(message);
    }
  }
}

// Servers are walked even after a problem, so a dispatcher without a queue still gets its
// incomplete servers reported, each on its own line.
const MemberCheck<yixServerConfig> kServers = {
    &yixDispatcherConfig::getNumServers,
    &yixDispatcherConfig::getServerConfig,
    "Server",
    "Internal Error: Cannot access Server[%d] in Dispatcher[%s]. ",
    &yixServerConfig::GetVelaBE,
    "VelaBE[%s]",
    "Server[%s] in Dispatcher[%s] does not defined a business element.\n",
    true};

const MemberCheck<yixClientConfig> kClients = {
    &yixDispatcherConfig::getNumClients,
    &yixDispatcherConfig::getClientConfig,
    "Client",
    "Internal Error: Cannot access Client[%d] in Dispatcher[%s]. ",
    &yixClientConfig::GetVelaClient,
    "VelaClient[%s]",
    "Client[%s] in Dispatcher[%s] does not defined a Vela Client. ",
    false};

// The null formats are never reached, since checkMembers moves on as soon as it sees that use is
// null.
const MemberCheck<yixSynchronizerConfig> kSynchronizers = {
    &yixDispatcherConfig::getNumSynchronizers,
    &yixDispatcherConfig::getSynchronizerConfig,
    "ExternalSystem",
    "Internal Error: Cannot access External System[%d] in Dispatcher[%s]. ",
    nullptr,
    nullptr,
    nullptr,
    false};

}  // namespace

// Walks the dispatchers in order and stops after the first one with a problem; later dispatchers
// are then not looked at.
bool urdConnectorConfig::Validate() {
  // The lambda must capture nothing, because report_ is a plain function pointer; the connector
  // comes in as an argument instead.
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
    const bool inMemory = hasInMemoryWorkQueue(*dispatcher);
    // A queue name is recorded even when the work queue is in memory, so two such dispatchers
    // naming the same queue still count as a duplicated use.
    if (dispatcher->getStorageQName(&queue)) {
      KString use;
      use.Printf("StorageQueue[%s]", text(queue));
      check.recordUse(use, identifier);
    } else if (!inMemory) {
      message.Printf("Dispatcher[%s] does not define a storage queue.\n", text(name));
      check.problem(message);
    }
    // After a queue problem only the servers are still checked; the other two kinds return at
    // once.
    checkMembers(check, *dispatcher, name, kServers);
    checkMembers(check, *dispatcher, name, kClients);
    checkMembers(check, *dispatcher, name, kSynchronizers);
  }
  // Duplicates are sought only in a tree without other problems. The search can itself fail the
  // check, so failed() is read again for the result.
  if (!check.failed()) check.findDuplicates();
  return !check.failed();
}
