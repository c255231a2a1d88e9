// The loader of the location layout: connectors grouped by type below
// "dc=ConnectorType", each element an entry of its own below its parent,
// recognised by its object class. Values are the entry's attributes and
// the name=value texts of its multi-valued `entry` attribute. Names taken
// from the directory are escaped before they stand in a DN.
#pragma once

#include <string>
#include <vector>

#include "yixshr/configuration_data.h"

class LSConfigurationData : public ExtConfigurationData {
 public:
  bool Load(bool valuesOnly) override;
  bool UnLoad() override;

  // One entry of a search result, copied: later searches replace results.
  struct Entry {
    std::string dn;
    std::vector<std::pair<std::string, std::vector<std::string>>> attributes;
    // The values of the attribute (name compared case-insensitively), or
    // null when the entry has no such attribute.
    const std::vector<std::string>* values(const char* name) const;
  };

 private:
  friend class ConfigurationData;

  int LoadandGetNumConnectorConfigs(bool skipFixConnector);
  // The entries directly below base matching filter; count < 0 on error.
  std::vector<Entry> search(const std::string& base, const char* filter, int* count);
  // The first value of the entry's naming attribute; a missing attribute
  // or an empty value sets the message (format with the DN) and gives null.
  const std::string* namingValue(const Entry& entry, const char* attribute, const char* missing,
                                 const char* empty);
  bool LoadAndSetConnectorValues(const Entry& connectorEntry, bool valuesOnly);
  bool loadDispatcher(yixDispatcherConfig& dispatcher);
  bool loadSynchronizer(yixSynchronizerConfig& synchronizer, const std::string& base);
  bool LoadAndSetNameValues(const yixConfigElementBase& element, const Entry* entry);
  bool LoadDecodeAndSetNameValues(const yixConfigElementBase& element, const Entry* entry);

  KString searchBase_;
  std::string connectorDn_;
};
