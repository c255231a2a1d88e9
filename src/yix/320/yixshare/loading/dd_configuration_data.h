// The loader of the dictionary layout: every element is a dictionary
// entry of name/value pairs; some pair names refer to further entries
// (dispatchers, servers, clients, external systems, error options,
// security and sign-on settings). The list entry "YixVelaConnectors"
// names the connectors.
#pragma once

#include <memory>

#include "yixshr/configuration_data.h"

class pylDictionary;

class DDConfigurationData : public ExtConfigurationData {
 public:
  DDConfigurationData();
  ~DDConfigurationData() override;
  bool Load(bool valuesOnly) override;
  bool UnLoad() override { return true; }

 private:
  friend class ConfigurationData;
  struct Pairs;

  int LoadandGetNumConnectorConfigs();
  bool Read(const char* name);
  Pairs pairs() const;

  bool LoadAndSetConnectorValues(bool valuesOnly);
  bool LoadAndSetDispatcherValues(yixDispatcherConfig& dispatcher);
  bool LoadAndSetServerValues(yixConfigElementBase& element);
  bool LoadAndSetClientValues(yixConfigElementBase& element) {
    return LoadAndSetServerValues(element);
  }
  bool LoadAndSetExtSysValues(yixExtSysConfig& element);
  void LoadAndSetNameValues(const yixConfigElementBase& element);
  bool LoadDecodeAndSetNameValues(const yixConfigElementBase& element);
  // Reads and loads each server, client or synchronizer of the dispatcher;
  // the two formats take (index, dispatcher) and (element, dispatcher).
  template <class Element, class Base>
  bool loadMembers(yixDispatcherConfig& dispatcher, int (yixDispatcherConfig::*count)() const,
                   bool (yixDispatcherConfig::*get)(int, Element**) const,
                   bool (DDConfigurationData::*loadValues)(Base&), const char* cannotRetrieve,
                   const char* cannotRead);
  // Reads the element's error options entry and adds its pairs, or
  // installs unnamed ones on its holder.
  bool loadErrorOptions(yixConfigElementBase& element);

  std::unique_ptr<pylDictionary> dictionary_;
};
