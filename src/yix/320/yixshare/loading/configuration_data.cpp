#include "yixshr/configuration_data.h"

#include "common/yix_trace.h"
#include "loading/dd_configuration_data.h"
#include "loading/ls_configuration_data.h"

ConfigurationData::ConfigurationData()
    : dictionaryLoader_(std::make_unique<DDConfigurationData>()),
      locationLoader_(std::make_unique<LSConfigurationData>()) {}

ConfigurationData::~ConfigurationData() = default;

int ConfigurationData::LoadandGetNumConnectorConfigs(bool skipFixConnector) {
  names_.RemoveAll();
  types_.RemoveAll();
  name_.Empty();
  if (locationLoader_) {
    locationLoader_->LoadandGetNumConnectorConfigs(skipFixConnector);
    for (int i = 0; i < locationLoader_->names_.GetSize(); ++i) {
      names_.Append(locationLoader_->names_.GetAt(i));
      types_.Append(locationLoader_->types_.GetAt(i));
    }
    errorText_ += locationLoader_->errorText_;
    locationLoader_->names_.RemoveAll();
    locationLoader_->types_.RemoveAll();
  }
  if (dictionaryLoader_) {
    dictionaryLoader_->LoadandGetNumConnectorConfigs();
    for (int i = 0; i < dictionaryLoader_->names_.GetSize(); ++i) {
      names_.Append(dictionaryLoader_->names_.GetAt(i));
      types_.Append(KString());
    }
    errorText_ += dictionaryLoader_->errorText_;
    dictionaryLoader_->names_.RemoveAll();
  }
  return names_.GetSize();
}

bool ConfigurationData::GetConnectorConfigName(int index, KString* out) const {
  if (index < 0 || index >= names_.GetSize()) return false;
  if (out) *out = names_.GetAt(index);
  return true;
}

bool ConfigurationData::GetConnectorConfigType(int index, KString* out) const {
  if (index < 0 || index >= types_.GetSize()) return false;
  if (out) *out = types_.GetAt(index);
  return true;
}

ExtConfigurationData* ConfigurationData::SetUp(const char* name) {
  errorText_.Empty();
  if (!name || !*name) {
    errorText_ = "Required Connector configuration name missing";
    return nullptr;
  }
  for (int i = 0; i < names_.GetSize(); ++i) {
    const KString listed = names_.GetAt(i);
    if (!(listed == const_cast<char*>(name))) continue;
    const KString type = types_.GetAt(i);
    if (!type.IsEmpty()) {
      if (!locationLoader_) break;
      locationLoader_->type_ = type;
      locationLoader_->name_ = listed;
      currentType_ = type;
      yixTrace("new style LS config [%s-%s]", static_cast<const char*>(type),
               static_cast<const char*>(listed));
      return locationLoader_.release();
    }
    if (!dictionaryLoader_) break;
    dictionaryLoader_->name_ = listed;
    yixTrace("old style DD config [%s]", static_cast<const char*>(listed));
    return dictionaryLoader_.release();
  }
  errorText_.Printf("Connector configuration '%s' missing in directory", name);
  return nullptr;
}
