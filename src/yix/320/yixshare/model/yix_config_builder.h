// The one way into the configuration tree's private parts: the loaders
// (and the model's tests) build holders and elements through it.
#pragma once

#include "yixshr/yix_config_data.h"
#include "yixshr/yix_config_elements.h"

class yixConfigBuilder {
 public:
  // A holder below parent (null for the connector's). The first element
  // built on it takes ownership through its count.
  static yixConfigData* newValues(yixConfigData* parent) { return new yixConfigData(parent); }
  static yixConfigData* valuesOf(const yixConfigElementBase& element) { return element.values_; }
  static void setPair(yixConfigData* values, const char* name, const char* value) {
    values->setNameValuePair(name, value);
  }
  static void setPair(const yixConfigElementBase& element, const char* name, const char* value) {
    setPair(element.values_, name, value);
  }

  template <class Element>
  static Element* make(const char* name, yixConfigData* values) {
    return new Element(name, values);
  }

  static void setErrConfig(yixConfigElementBase& element, yixErrConfig* options) {
    element.setErrConfig(options);
  }
  // Unnamed error options on the element's own holder.
  static void setDefaultErrConfig(yixConfigElementBase& element) {
    element.setErrConfig(make<yixErrConfig>("", element.values_));
  }
  static void addDispatcher(urdConnectorConfig& connector, yixDispatcherConfig* dispatcher) {
    connector.addDispatcherConfig(dispatcher);
  }
  // Deletes the connector's dispatchers (a status answer replaces them).
  static void clearDispatchers(urdConnectorConfig& connector) {
    while (auto* dispatcher =
               static_cast<yixDispatcherConfig*>(connector.dispatchers_.ExtractFirst()))
      delete dispatcher;
  }
  static void setExtSys(urdConnectorConfig& connector, yixExtSysConfig* extSys) {
    connector.setExtSysConfig(extSys);
  }
  static void setSecurity(urdConnectorConfig& connector, urdSecConfig* security) {
    connector.setSecConfig(security);
  }
  static void setSignOn(yixExtSysConfig& extSys, yixSignOnConfig* signOn) {
    extSys.setSignOnConfig(signOn);
  }
  static void addServer(yixDispatcherConfig& dispatcher, yixServerConfig* server) {
    if (server) dispatcher.servers_.Append(server);
  }
  static void addClient(yixDispatcherConfig& dispatcher, yixClientConfig* client) {
    if (client) dispatcher.clients_.Append(client);
  }
  static void addSynchronizer(yixDispatcherConfig& dispatcher,
                              yixSynchronizerConfig* synchronizer) {
    if (synchronizer) dispatcher.synchronizers_.Append(synchronizer);
  }
  static bool setMsgsSuppressed(yixUserIFStats& element, int32_t count) {
    return element.SetMsgsSuppressed(count);
  }
  static bool setMsgsFlowed(yixUserIFStats& element, int32_t count) {
    return element.SetMsgsFlowed(count);
  }
};
