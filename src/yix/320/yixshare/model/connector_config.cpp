/*
 * Implements the connector at the top of the element tree: it reads its own settings without
 * inheritance and holds the dispatchers, the external system and the security settings. The last
 * two are owned, so a replacement deletes the one before.
 */
#include "model/owned_slot.h"
#include "yixshr/yix_config_elements.h"

urdConnectorConfig::~urdConnectorConfig() {
  dispatchers_.RemoveAll();
  delete extSys_;
  delete security_;
}

bool urdConnectorConfig::getLogName(KString* out) const {
  out->Empty();
  return getValueForName("LogQueueName", false, out);
}

// Auto is written before the lookup, so a missing or unknown word such as "Later" gives false and
// still leaves Auto.
bool urdConnectorConfig::getStop(URDSTOPOP* out) const {
  *out = Auto;
  KString text;
  if (!getValueForName("Stop", false, &text)) return false;
  if (text == const_cast<char*>("Man")) {
    *out = Man;
    return true;
  }
  return text == const_cast<char*>("Auto");
}

bool urdConnectorConfig::getExtSysConfig(yixExtSysConfig** out) const {
  if (!extSys_) return false;
  if (out) *out = extSys_;
  return true;
}

bool urdConnectorConfig::getSecConfig(urdSecConfig** out) const {
  if (!security_) return false;
  if (out) *out = security_;
  return true;
}

void urdConnectorConfig::addDispatcherConfig(yixDispatcherConfig* dispatcher) {
  if (dispatcher) dispatchers_.Append(dispatcher);
}

// Null keeps the present one; unlike setSecConfig, a replacement leaves no trace line.
void urdConnectorConfig::setExtSysConfig(yixExtSysConfig* extSys) {
  if (!extSys) return;
  delete extSys_;
  extSys_ = extSys;
}

void urdConnectorConfig::setSecConfig(urdSecConfig* security) {
  replaceOwned(security_, security, "### Error SecConfig Existing '%s' being overwriten with '%s'");
}
