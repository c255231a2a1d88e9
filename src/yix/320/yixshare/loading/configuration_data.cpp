#include "yixshr/configuration_data.h"

#include <cstring>
#include <string>

#include "common/yix_trace.h"
#include "loading/dd_configuration_data.h"
#include "loading/directory_error_text.h"
#include "loading/ls_configuration_data.h"

namespace {

// Appends a text as a sentence of its own, so one loader's words do not
// run into the next one's.
void appendSentence(KString* to, const char* text) {
  if (!text || !*text) return;
  const int length = to->GetLength();
  if (length > 0) *to += std::strchr(".!?", static_cast<const char*>(*to)[length - 1]) ? " " : ". ";
  *to += text;
}

// What the directory itself said of the failure that stopped the listing.
std::string directoryError() {
  std::string said = yixLastDirectoryErrorText();
  while (!said.empty() && said.back() == ' ') said.pop_back();
  if (said.empty()) return said;
  const std::string where = yixLastDirectoryErrorWhere();
  return "The directory said: " + said + (where.empty() ? "" : " (" + where + ")") + ".";
}

}  // namespace

ConfigurationData::ConfigurationData()
    : dictionaryLoader_(std::make_unique<DDConfigurationData>()),
      locationLoader_(std::make_unique<LSConfigurationData>()) {}

ConfigurationData::~ConfigurationData() = default;

int ConfigurationData::LoadandGetNumConnectorConfigs(bool skipFixConnector) {
  names_.RemoveAll();
  types_.RemoveAll();
  name_.Empty();
  listingText_.Empty();
  unread_ = false;
  yixForgetDirectoryError();
  if (locationLoader_) {
    locationLoader_->LoadandGetNumConnectorConfigs(skipFixConnector);
    for (int i = 0; i < locationLoader_->names_.GetSize(); ++i) {
      names_.Append(locationLoader_->names_.GetAt(i));
      types_.Append(locationLoader_->types_.GetAt(i));
    }
    appendSentence(&listingText_, locationLoader_->errorText_);
    unread_ = unread_ || locationLoader_->unread_;
    locationLoader_->names_.RemoveAll();
    locationLoader_->types_.RemoveAll();
  }
  if (dictionaryLoader_) {
    dictionaryLoader_->LoadandGetNumConnectorConfigs();
    for (int i = 0; i < dictionaryLoader_->names_.GetSize(); ++i) {
      names_.Append(dictionaryLoader_->names_.GetAt(i));
      types_.Append(KString());
    }
    appendSentence(&listingText_, dictionaryLoader_->errorText_);
    unread_ = unread_ || dictionaryLoader_->unread_;
    dictionaryLoader_->names_.RemoveAll();
  }
  if (unread_) appendSentence(&listingText_, directoryError().c_str());
  appendSentence(&errorText_, listingText_);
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
  // A directory that could not be read is not one that lacks the entry.
  if (unread_)
    errorText_.Printf(
        "Connector configuration '%s' could not be looked up: the directory could "
        "not be read. %s",
        name, static_cast<const char*>(listingText_));
  else
    errorText_.Printf("Connector configuration '%s' missing in directory", name);
  return nullptr;
}
