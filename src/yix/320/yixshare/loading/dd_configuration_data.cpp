#include "loading/dd_configuration_data.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/yix_trace.h"
#include "loading/directory_error_text.h"
#include "model/yix_config_builder.h"
#include "pylldc/pyl_dictionary.h"
#include "pylldc/pyl_dir_interface.h"

namespace {

constexpr const char* kConnectorList = "YixVelaConnectors";
constexpr const char* kConnectorPrefix = "Connector";
constexpr const char* kNamePrefix = "YixCon";
constexpr const char* kNotConnected =
    "Unable to get Connector Config Names as Connect to LDAP failed";

bool beginsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* c(const KString& text) { return text; }

}  // namespace

// The pairs of the entry read last, copied: reading further entries
// replaces the dictionary's own arrays.
struct DDConfigurationData::Pairs {
  std::vector<std::pair<KString, KString>> items;
};

DDConfigurationData::DDConfigurationData() : dictionary_(std::make_unique<pylDictionary>()) {}
DDConfigurationData::~DDConfigurationData() = default;

bool DDConfigurationData::Read(const char* name) {
  if (!Connect()) {
    errorText_.Printf("Unable to Read() Connector Config '%s' as not Connected", name);
    return false;
  }
  *dictionary_ = pylDictionary();
  return directory()->get(control(), name, pylETDictionary, dictionary_.get(), nullptr);
}

DDConfigurationData::Pairs DDConfigurationData::pairs() const {
  Pairs pairs;
  char** names = nullptr;
  char** values = nullptr;
  const int count = dictionary_->getAllEntries(&names, &values);
  for (int i = 0; i < count && names && values; ++i)
    pairs.items.emplace_back(KString(names[i]), KString(values[i]));
  return pairs;
}

int DDConfigurationData::LoadandGetNumConnectorConfigs() {
  names_.RemoveAll();
  errorText_.Empty();
  unread_ = !Connect();
  if (unread_) {
    errorText_ = kNotConnected;
    return 0;
  }
  const unsigned errorsBefore = yixDirectoryErrorCount();
  if (!Read(kConnectorList)) {
    // An entry the directory failed to give is not one it lacks.
    unread_ = yixDirectoryErrorCount() != errorsBefore && !yixLastDirectoryErrorIsAbsence();
    if (unread_)
      errorText_.Printf("Vela Connectors Dictionary Entry '%s' could not be read", kConnectorList);
    else
      errorText_.Printf("Vela Connectors Dictionary Entry '%s' is missing", kConnectorList);
    return 0;
  }
  for (const auto& [name, value] : pairs().items) {
    if (name.IsEmpty()) {
      errorText_ = "Invalid Entry Name within expected range on Vela Connectors list.";
    } else if (value.IsEmpty()) {
      errorText_ = "Invalid Entry Value within expected range on Vela Connectors list.";
    } else if (!beginsWith(name, kConnectorPrefix)) {
      errorText_.Printf("Entry is not valid, expected '%s<n | UserName>:%s<UserName>",
                        kConnectorPrefix, kNamePrefix);
    } else if (!beginsWith(value, kNamePrefix)) {
      errorText_.Printf("Entry is not valid, expected '%s<n | UserName>:%s<UserName>",
                        kConnectorPrefix, kNamePrefix);
      std::printf(
          "Warning: Invalid Vela Connectors Config entry [%s=%s]\n         Expected "
          "'%s<n | Name>=%s<Name>\n",
          c(name), c(value), kConnectorPrefix, kNamePrefix);
    } else {
      names_.Append(value);
    }
  }
  return names_.GetSize();
}

bool DDConfigurationData::Load(bool valuesOnly) {
  errorText_.Empty();
  if (name_.IsEmpty()) {
    errorText_ = "Required Config Name missing";
    return false;
  }
  if (!Connect()) {
    errorText_ = kNotConnected;
    return false;
  }
  if (!Read(name_)) {
    errorText_.Printf("Can not read Dictionary Entry '%s'", c(name_));
    return false;
  }
  setLoaded(
      yixConfigBuilder::make<urdConnectorConfig>(name_, yixConfigBuilder::newValues(nullptr)));
  return LoadAndSetConnectorValues(valuesOnly);
}

bool DDConfigurationData::LoadAndSetConnectorValues(bool valuesOnly) {
  urdConnectorConfig* connector = nullptr;
  GetConnectorData(&connector);
  yixConfigData* values = yixConfigBuilder::valuesOf(*connector);
  bool result = true;
  for (const auto& [name, value] : pairs().items) {
    if (name.IsEmpty()) {
      errorText_ = "Invalid Entry Name within expected range on Connectors list.";
      result = false;
    } else if (value.IsEmpty()) {
      errorText_ = "Invalid Entry Value within expected range on Connectors list.";
      result = false;
    }
    const bool dispatcher = beginsWith(name, "Dispatcher");
    const bool errorOptions = name == "ErrorOptions";
    const bool security = name == "SecurityOptions";
    const bool extSys = name == "ExternalSystem";
    if (!(dispatcher || errorOptions || security || extSys)) {
      yixConfigBuilder::setPair(values, name, value);
    } else if (valuesOnly) {
      continue;
    } else if (dispatcher) {
      yixConfigBuilder::addDispatcher(*connector, yixConfigBuilder::make<yixDispatcherConfig>(
                                                      value, yixConfigBuilder::newValues(values)));
    } else if (errorOptions) {
      yixConfigBuilder::setErrConfig(*connector,
                                     yixConfigBuilder::make<yixErrConfig>(value, values));
    } else if (security) {
      yixConfigBuilder::setSecurity(*connector,
                                    yixConfigBuilder::make<urdSecConfig>(value, values));
    } else {
      yixConfigBuilder::setExtSys(*connector,
                                  yixConfigBuilder::make<yixExtSysConfig>(value, values));
    }
  }
  if (valuesOnly) return loadErrorOptions(*connector) && result;

  urdSecConfig* security = nullptr;
  if (connector->getSecConfig(&security)) {
    if (Read(security->getName())) {
      LoadAndSetNameValues(*security);
    } else {
      errorText_.Printf("Could not read & load  SecCon '%s'in '%s'", c(security->getName()),
                        c(connector->getName()));
      result = false;
    }
  }
  yixExtSysConfig* extSys = nullptr;
  if (connector->getExtSysConfig(&extSys)) {
    if (Read(extSys->getName())) {
      result = LoadAndSetExtSysValues(*extSys) && result;
    } else {
      errorText_.Printf("Could not read & load  ExtSys '%s' from '%s'.", c(extSys->getName()),
                        c(connector->getName()));
      result = false;
    }
  }
  for (int i = 0; i < connector->getNumDispatchers(); ++i) {
    yixDispatcherConfig* dispatcher = nullptr;
    if (!connector->getDispatcherConfig(i, &dispatcher)) {
      errorText_.Printf("Could not retrieve Dispatcher[%d] in '%s'.", i, c(connector->getName()));
      result = false;
    } else if (!Read(dispatcher->getName())) {
      errorText_.Printf("Could not Read & Load Dispatcher '%s' in '%s'.", c(dispatcher->getName()),
                        c(connector->getName()));
      result = false;
    } else {
      result = LoadAndSetDispatcherValues(*dispatcher) && result;
    }
  }
  return loadErrorOptions(*connector) && result;
}

bool DDConfigurationData::loadErrorOptions(yixConfigElementBase& element) {
  yixErrConfig* options = nullptr;
  if (!element.getErrOptConfig(&options)) {
    yixConfigBuilder::setDefaultErrConfig(element);
    return true;
  }
  if (!Read(options->getName())) {
    errorText_.Printf("Could not read & load  ErrOpt '%s' in '%s'.", c(options->getName()),
                      c(element.getName()));
    return false;
  }
  LoadAndSetNameValues(*options);
  return true;
}

void DDConfigurationData::LoadAndSetNameValues(const yixConfigElementBase& element) {
  for (const auto& [name, value] : pairs().items) yixConfigBuilder::setPair(element, name, value);
}

bool DDConfigurationData::LoadAndSetDispatcherValues(yixDispatcherConfig& dispatcher) {
  yixConfigData* values = yixConfigBuilder::valuesOf(dispatcher);
  bool result = true;
  for (const auto& [name, value] : pairs().items) {
    if (name.IsEmpty()) {
      errorText_.Printf("Invalid Entry Name within expected range on '%s'.",
                        c(dispatcher.getName()));
      result = false;
    } else if (value.IsEmpty()) {
      errorText_.Printf("Invalid Entry Value within expected range on '%s'.",
                        c(dispatcher.getName()));
      result = false;
    }
    if (beginsWith(name, "Server")) {
      yixConfigBuilder::addServer(dispatcher, yixConfigBuilder::make<yixServerConfig>(
                                                  value, yixConfigBuilder::newValues(values)));
    } else if (beginsWith(name, "Client")) {
      yixConfigBuilder::addClient(dispatcher, yixConfigBuilder::make<yixClientConfig>(
                                                  value, yixConfigBuilder::newValues(values)));
    } else if (beginsWith(name, "ExternalSystem")) {
      yixConfigBuilder::addSynchronizer(dispatcher,
                                        yixConfigBuilder::make<yixSynchronizerConfig>(
                                            value, yixConfigBuilder::newValues(values)));
    } else if (name == "ErrorOptions") {
      yixConfigBuilder::setErrConfig(dispatcher,
                                     yixConfigBuilder::make<yixErrConfig>(value, values));
    } else {
      yixConfigBuilder::setPair(values, name, value);
    }
  }
  result = loadMembers(dispatcher, &yixDispatcherConfig::getNumServers,
                       &yixDispatcherConfig::getServerConfig,
                       &DDConfigurationData::LoadAndSetServerValues,
                       "Could not retrieve Server[%d] in '%s'.",
                       "Could not Read & Load Server '%s' in '%s'.") &&
           result;
  result = loadMembers(dispatcher, &yixDispatcherConfig::getNumClients,
                       &yixDispatcherConfig::getClientConfig,
                       &DDConfigurationData::LoadAndSetClientValues,
                       "Could not retreive Client[%d] in '%s'.",
                       "Could not Read & Load Client '%s' in '%s'.") &&
           result;
  result = loadMembers(dispatcher, &yixDispatcherConfig::getNumSynchronizers,
                       &yixDispatcherConfig::getSynchronizerConfig,
                       &DDConfigurationData::LoadAndSetExtSysValues,
                       "Could not retreive ExtSys[%d] in '%s'.",
                       "Could not read & load  ExtSys '%s' in '%s'.") &&
           result;
  return loadErrorOptions(dispatcher) && result;
}

template <class Element, class Base>
bool DDConfigurationData::loadMembers(yixDispatcherConfig& dispatcher,
                                      int (yixDispatcherConfig::*count)() const,
                                      bool (yixDispatcherConfig::*get)(int, Element**) const,
                                      bool (DDConfigurationData::*loadValues)(Base&),
                                      const char* cannotRetrieve, const char* cannotRead) {
  bool result = true;
  for (int i = 0; i < (dispatcher.*count)(); ++i) {
    Element* element = nullptr;
    if (!(dispatcher.*get)(i, &element)) {
      errorText_.Printf(cannotRetrieve, i, c(dispatcher.getName()));
      result = false;
    } else if (!Read(element->getName())) {
      errorText_.Printf(cannotRead, c(element->getName()), c(dispatcher.getName()));
      result = false;
    } else {
      result = (this->*loadValues)(*element) && result;
    }
  }
  return result;
}

bool DDConfigurationData::LoadAndSetServerValues(yixConfigElementBase& element) {
  yixConfigData* values = yixConfigBuilder::valuesOf(element);
  for (const auto& [name, value] : pairs().items) {
    if (name == "ErrorOptions")
      yixConfigBuilder::setErrConfig(element, yixConfigBuilder::make<yixErrConfig>(value, values));
    else
      yixConfigBuilder::setPair(values, name, value);
  }
  return loadErrorOptions(element);
}

bool DDConfigurationData::LoadAndSetExtSysValues(yixExtSysConfig& element) {
  yixConfigData* values = yixConfigBuilder::valuesOf(element);
  for (const auto& [name, value] : pairs().items) {
    if (name == "ErrorOptions")
      yixConfigBuilder::setErrConfig(element, yixConfigBuilder::make<yixErrConfig>(value, values));
    else if (name == "SignOn")
      yixConfigBuilder::setSignOn(element, yixConfigBuilder::make<yixSignOnConfig>(value, values));
    else
      yixConfigBuilder::setPair(values, name, value);
  }
  bool result = loadErrorOptions(element);
  yixSignOnConfig* signOn = nullptr;
  if (!element.getSignOnConfig(&signOn)) return result;
  if (!Read(signOn->getName())) {
    errorText_.Printf("Could not read & load  SignOn '%s' in '%s'.", c(signOn->getName()),
                      c(element.getName()));
    return false;
  }
  return LoadDecodeAndSetNameValues(*signOn);
}

bool DDConfigurationData::LoadDecodeAndSetNameValues(const yixConfigElementBase& element) {
  const Pairs entry = pairs();
  if (entry.items.empty()) return true;
  bool result = prepareDecryption(element);
  for (const auto& [name, value] : entry.items) {
    if (name.IsEmpty()) {
      errorText_.Printf("Invalid Entry Name within expected range on '%s'.", c(element.getName()));
      result = false;
      continue;
    }
    if (value.IsEmpty()) {
      errorText_.Printf("Invalid Entry Value within expected range on '%s'.", c(element.getName()));
      result = false;
      continue;
    }
    // The dictionary layout compares the user name's key case-sensitively.
    result = storeSignOnValue(element, name, value, !(name == "UserName")) && result;
  }
  return result;
}
