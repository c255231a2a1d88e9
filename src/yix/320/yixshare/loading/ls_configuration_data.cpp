#include "loading/ls_configuration_data.h"

#include <cstdio>
#include <cstring>

#include "common/yix_trace.h"
#include "model/yix_config_builder.h"
#include "oslayer/ascii_text.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_dn_value.h"

namespace {

constexpr const char* kTypeRoot = "dc=ConnectorType";
constexpr const char* kNamePrefix = "YixCon";
constexpr size_t kNamePrefixLength = 6;

bool same(const std::string& a, const char* b) { return osl::asciiCaseCompare(a.c_str(), b) == 0; }

const char* c(const KString& text) { return text; }

// An attribute that is not a value of the element.
bool skipped(const std::string& name) {
  return same(name, "cn") || same(name, "description") || same(name, "version");
}

const std::string* firstValue(const LSConfigurationData::Entry& entry, const char* name) {
  const std::vector<std::string>* values = entry.values(name);
  return values && !values->empty() ? &values->front() : nullptr;
}

// The child's object class among the known ones, else its first class.
std::string objectClassOf(const LSConfigurationData::Entry& entry,
                          std::initializer_list<const char*> known) {
  const std::vector<std::string>* classes = entry.values("objectclass");
  if (!classes || classes->empty()) return {};
  for (const std::string& name : *classes)
    for (const char* k : known)
      if (same(name, k)) return k;
  for (const std::string& name : *classes)
    if (!same(name, "top")) return name;
  return classes->front();
}

}  // namespace

const std::vector<std::string>* LSConfigurationData::Entry::values(const char* name) const {
  for (const auto& [attribute, values] : attributes)
    if (same(attribute, name)) return &values;
  return nullptr;
}

bool LSConfigurationData::UnLoad() {
  types_.RemoveAll();
  return true;
}

std::vector<LSConfigurationData::Entry> LSConfigurationData::search(const std::string& base,
                                                                    const char* filter,
                                                                    int* count) {
  std::vector<Entry> entries;
  searchBase_ = base.c_str();
  *count = directory()->getEntriesFromBase(control(), base.c_str(), pylSearchOneLevel, filter);
  for (int i = 0; i < *count; ++i) {
    pylFreeForm& found = directory()->getEntry(control(), i);
    Entry entry;
    if (const char* dn = found.getDN()) entry.dn = dn;
    const int attributes = found.countAttrs();
    for (int position = 1; position <= attributes; ++position) {
      const char* name = nullptr;
      const char** values = nullptr;
      if (!found.getAttribute(position, name, values)) continue;
      std::vector<std::string> texts;
      for (const char** v = values; v && *v; ++v) texts.emplace_back(*v);
      entry.attributes.emplace_back(name ? name : "", std::move(texts));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

const std::string* LSConfigurationData::namingValue(const Entry& entry, const char* attribute,
                                                    const char* missing, const char* empty) {
  const std::vector<std::string>* values = entry.values(attribute);
  if (!values) {
    errorText_.Printf(missing, entry.dn.c_str());
    return nullptr;
  }
  if (values->empty() || values->front().empty()) {
    errorText_.Printf(empty, entry.dn.c_str());
    return nullptr;
  }
  return &values->front();
}

int LSConfigurationData::LoadandGetNumConnectorConfigs(bool skipFixConnector) {
  names_.RemoveAll();
  types_.RemoveAll();
  name_.Empty();
  errorText_.Empty();
  searchBase_ = kTypeRoot;
  unread_ = false;
  if (!Connect()) {
    errorText_ = "Failed connecting to Vela directory. Refer to previous Vela error";
    unread_ = true;
    return 0;
  }
  int count = 0;
  std::vector<Entry> typeEntries = search(kTypeRoot, "objectclass=domain", &count);
  if (count < 0) {
    errorText_ = "Failed reading Vela Connector Types in directory. Refer to previous Vela error";
    unread_ = true;
  }
  if (count == 0) errorText_ = "No Vela Connector Types in the directory";
  std::vector<std::string> types;
  for (const Entry& entry : typeEntries) {
    const std::string* dc = namingValue(entry, "dc", "No Domain name on Vela Connector Type [%s]",
                                        "Invalid Domain Name on Vela Connector Type [%s]");
    if (!dc) continue;
    const std::string& type = *dc;
    if (same(type, "objectaccess") || same(type, "hostconnect")) continue;
    if (skipFixConnector && same(type, "fixconnector")) continue;
    types.push_back(type);
  }
  for (const std::string& type : types) {
    std::vector<Entry> connectors =
        search("dc=" + pylDnValue(type) + "," + kTypeRoot, "objectclass=Connector", &count);
    if (count < 0) {
      errorText_ = "Failed reading Connectors in directory. Refer to previous Vela error";
      unread_ = true;
    }
    if (count == 0) errorText_.Printf("No Vela %s Connectors in the directory", type.c_str());
    for (const Entry& entry : connectors) {
      const std::string* cn = namingValue(entry, "cn", "No common name on Vela Connector [%s]",
                                          "Invalid Common Name on Vela Connector [%s]");
      if (!cn) continue;
      names_.Append(KString((kNamePrefix + *cn).c_str()));
      types_.Append(KString(type.c_str()));
    }
  }
  return names_.GetSize();
}

bool LSConfigurationData::Load(bool valuesOnly) {
  errorText_.Empty();
  // The cn is the name after its "YixCon"; a name without it stays whole.
  std::string cnSought = static_cast<const char*>(name_);
  if (cnSought.size() >= kNamePrefixLength &&
      osl::asciiCaseCompareN(cnSought.c_str(), kNamePrefix, kNamePrefixLength) == 0)
    cnSought.erase(0, kNamePrefixLength);
  const std::string typeDn = "dc=" + pylDnValue(static_cast<const char*>(type_)) + "," + kTypeRoot;
  searchBase_ = typeDn.c_str();
  if (!Connect()) {
    errorText_ = "Failed to Connect to directory. Refer to Vela error";
    return false;
  }
  int count = 0;
  for (const Entry& entry : search(typeDn, "objectclass=Connector", &count)) {
    const std::vector<std::string>* cn = entry.values("cn");
    if (!cn) {
      errorText_ = "Connector objectclass entry with no cn";
      continue;
    }
    if (cn->empty() || cn->front().empty()) {
      errorText_ = "Connector objectclass entry with null cn";
      continue;
    }
    if (!same(cn->front(), cnSought.c_str())) continue;
    setLoaded(
        yixConfigBuilder::make<urdConnectorConfig>(name_, yixConfigBuilder::newValues(nullptr)));
    connectorDn_ = "cn=" + pylDnValue(cn->front()) + "," + typeDn;
    searchBase_ = connectorDn_.c_str();
    return LoadAndSetConnectorValues(entry, valuesOnly);
  }
  errorText_.Printf("Failed as %s connector '%s' not found in Vela directory", c(type_),
                    cnSought.c_str());
  return false;
}

bool LSConfigurationData::LoadAndSetConnectorValues(const Entry& connectorEntry, bool valuesOnly) {
  urdConnectorConfig* connector = nullptr;
  if (!GetConnectorData(&connector)) {
    errorText_ = "Internal error lost our Vela Connector reference";
    return false;
  }
  bool result = LoadAndSetNameValues(*connector, &connectorEntry);
  yixConfigData* values = yixConfigBuilder::valuesOf(*connector);
  if (!valuesOnly) {
    int count = 0;
    for (const Entry& child : search(connectorDn_, "objectclass=*", &count)) {
      if (!result) break;
      const std::string objectClass =
          objectClassOf(child, {"ErrorOptions", "Dispatcher", "ExternalSystem", "SecurityOptions"});
      const std::string* cn = firstValue(child, "cn");
      if (objectClass.empty()) {
        errorText_ = "Invalid objectclass parsing configuration";
        result = false;
      } else if (!cn) {
        errorText_ = "Invalid object common name name parsing configuration";
        result = false;
      } else if (objectClass == "ErrorOptions") {
        auto* options = yixConfigBuilder::make<yixErrConfig>(cn->c_str(), values);
        yixConfigBuilder::setErrConfig(*connector, options);
        result = LoadAndSetNameValues(*options, &child);
      } else if (objectClass == "Dispatcher") {
        auto* dispatcher = yixConfigBuilder::make<yixDispatcherConfig>(
            cn->c_str(), yixConfigBuilder::newValues(values));
        yixConfigBuilder::addDispatcher(*connector, dispatcher);
        result = LoadAndSetNameValues(*dispatcher, &child);
      } else if (objectClass == "ExternalSystem") {
        auto* extSys = yixConfigBuilder::make<yixExtSysConfig>(cn->c_str(), values);
        yixConfigBuilder::setExtSys(*connector, extSys);
        result = LoadAndSetNameValues(*extSys, &child);
      } else if (objectClass == "SecurityOptions") {
        auto* security = yixConfigBuilder::make<urdSecConfig>(cn->c_str(), values);
        yixConfigBuilder::setSecurity(*connector, security);
        result = LoadAndSetNameValues(*security, &child);
      } else {
        errorText_.Printf("Unexpected connector child objectclass [%s], cn[%s]",
                          objectClass.c_str(), cn->c_str());
      }
    }
  }
  if (!connector->getErrOptConfig(nullptr)) yixConfigBuilder::setDefaultErrConfig(*connector);
  for (int i = 0; result && i < connector->getNumDispatchers(); ++i) {
    yixDispatcherConfig* dispatcher = nullptr;
    if (connector->getDispatcherConfig(i, &dispatcher)) result = loadDispatcher(*dispatcher);
  }
  return result;
}

bool LSConfigurationData::loadDispatcher(yixDispatcherConfig& dispatcher) {
  const std::string base = "cn=" + pylDnValue(c(dispatcher.getName())) + "," + connectorDn_;
  yixConfigData* values = yixConfigBuilder::valuesOf(dispatcher);
  bool result = true;
  int count = 0;
  for (const Entry& child : search(base, "objectclass=*", &count)) {
    if (!result) break;
    const std::string objectClass = objectClassOf(
        child, {"ErrorOptions", "ConnectorServer", "ConnectorClient", "ExternalSystem"});
    const std::string* cn = firstValue(child, "cn");
    if (objectClass.empty()) {
      errorText_ = "Invalid objectclass parsing dispatcher configuration";
      result = false;
    } else if (!cn) {
      errorText_ = "Invalid object common name parsing dispatcher configuration";
      result = false;
    } else if (objectClass == "ErrorOptions") {
      auto* options = yixConfigBuilder::make<yixErrConfig>(cn->c_str(), values);
      yixConfigBuilder::setErrConfig(dispatcher, options);
      result = LoadAndSetNameValues(*options, &child);
    } else if (objectClass == "ConnectorServer" || objectClass == "ConnectorClient") {
      yixUserIFStats* element = nullptr;
      if (objectClass == "ConnectorServer") {
        auto* server = yixConfigBuilder::make<yixServerConfig>(cn->c_str(),
                                                               yixConfigBuilder::newValues(values));
        yixConfigBuilder::addServer(dispatcher, server);
        element = server;
      } else {
        auto* client = yixConfigBuilder::make<yixClientConfig>(cn->c_str(),
                                                               yixConfigBuilder::newValues(values));
        yixConfigBuilder::addClient(dispatcher, client);
        element = client;
      }
      result = LoadAndSetNameValues(*element, &child);
      if (result && !element->getErrOptConfig(nullptr))
        yixConfigBuilder::setDefaultErrConfig(*element);
    } else if (objectClass == "ExternalSystem") {
      auto* synchronizer = yixConfigBuilder::make<yixSynchronizerConfig>(
          cn->c_str(), yixConfigBuilder::newValues(values));
      yixConfigBuilder::addSynchronizer(dispatcher, synchronizer);
      result = LoadAndSetNameValues(*synchronizer, &child) &&
               loadSynchronizer(*synchronizer, "cn=" + pylDnValue(*cn) + "," + base);
    } else {
      errorText_.Printf("Unexpected dispatcher child objectclass [%s], cn[%s]", objectClass.c_str(),
                        cn->c_str());
    }
  }
  return result;
}

bool LSConfigurationData::loadSynchronizer(yixSynchronizerConfig& synchronizer,
                                           const std::string& base) {
  yixConfigData* values = yixConfigBuilder::valuesOf(synchronizer);
  bool result = true;
  int count = 0;
  for (const Entry& child : search(base, "objectclass=*", &count)) {
    if (!result) break;
    const std::string objectClass = objectClassOf(child, {"ErrorOptions", "YXSignOn"});
    const std::string* cn = firstValue(child, "cn");
    if (objectClass.empty()) {
      errorText_ = "Invalid objectclass parsing external system configuration";
      result = false;
    } else if (!cn) {
      errorText_.Printf("Invalid %s objectclass common name parsing external system configuration",
                        objectClass.c_str());
      result = false;
    } else if (objectClass == "ErrorOptions") {
      auto* options = yixConfigBuilder::make<yixErrConfig>("", values);
      yixConfigBuilder::setErrConfig(synchronizer, options);
      result = LoadAndSetNameValues(*options, &child);
    } else if (objectClass == "YXSignOn") {
      auto* signOn =
          yixConfigBuilder::make<yixSignOnConfig>(cn->c_str(), yixConfigBuilder::newValues(values));
      yixConfigBuilder::setSignOn(synchronizer, signOn);
      result = LoadDecodeAndSetNameValues(*signOn, &child);
    } else {
      errorText_.Printf("Unexpected external system child objectclass [%s], cn[%s]",
                        objectClass.c_str(), cn->c_str());
    }
  }
  if (!synchronizer.getErrOptConfig(nullptr)) yixConfigBuilder::setDefaultErrConfig(synchronizer);
  return result;
}

bool LSConfigurationData::LoadAndSetNameValues(const yixConfigElementBase& element,
                                               const Entry* entry) {
  if (!entry) {
    errorText_.Printf("Internal error lost Vela Connector directory object '%s' reference",
                      c(element.getName()));
    return false;
  }
  for (const auto& [name, values] : entry->attributes) {
    if (name.empty()) {
      errorText_.Printf("Invalid Attribute name on Vela Connector object '%s'",
                        c(element.getName()));
      continue;
    }
    if (skipped(name) || values.empty()) continue;
    if (!same(name, "entry")) {
      yixConfigBuilder::setPair(element, name.c_str(), values.front().c_str());
      continue;
    }
    for (const std::string& text : values) {
      const size_t equals = text.find('=');
      if (equals == std::string::npos) {
        errorText_ = "Invalid Entry format on Vela Connector";
        continue;
      }
      yixConfigBuilder::setPair(element, text.substr(0, equals).c_str(), text.c_str() + equals + 1);
    }
  }
  return true;
}

bool LSConfigurationData::LoadDecodeAndSetNameValues(const yixConfigElementBase& element,
                                                     const Entry* entry) {
  if (!entry) {
    errorText_.Printf("Internal error lost Connector YXSignOn directory object '%s' reference",
                      c(element.getName()));
    return false;
  }
  bool anyValue = false;
  for (const auto& [name, values] : entry->attributes)
    if (!skipped(name) && !values.empty()) anyValue = true;
  if (!anyValue) return true;
  bool result = prepareDecryption(element);
  for (const auto& [name, values] : entry->attributes) {
    if (skipped(name) || values.empty()) continue;
    if (!same(name, "entry")) {
      // Only the name: the value may be a secret.
      yixTrace("Warning: Got an attr %s:%s on YXSignOn - did not decode", name.c_str(), "****");
      yixConfigBuilder::setPair(element, name.c_str(), values.front().c_str());
      continue;
    }
    for (const std::string& text : values) {
      const size_t equals = text.find('=');
      if (equals == std::string::npos) {
        errorText_ = "Invalid Entry format on Vela Connector YXSignOn";
        result = false;
        continue;
      }
      const std::string pairName = text.substr(0, equals);
      const char* value = text.c_str() + equals + 1;
      if (pairName.empty()) {
        errorText_.Printf("Invalid Entry Name within expected range on '%s'.",
                          c(element.getName()));
        result = false;
        continue;
      }
      if (!*value) {
        errorText_.Printf("Invalid Entry Value within expected range on '%s'.",
                          c(element.getName()));
        result = false;
        continue;
      }
      // The location layout compares the user name's key case-insensitively.
      result =
          storeSignOnValue(element, pairName.c_str(), value, !same(pairName, "UserName")) && result;
    }
  }
  return result;
}
