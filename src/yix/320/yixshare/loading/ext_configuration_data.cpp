#include <cstring>
#include <string>

#include "common/yix_trace.h"
#include "loading/directory_error_text.h"
#include "model/yix_config_builder.h"
#include "pylldc/pyl_dir_interface.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_security_library.h"

namespace {
constexpr uint32_t kLoaderInterfaceLevel = 3;
}

BaseConfigurationData::~BaseConfigurationData() = default;

ExtConfigurationData::ExtConfigurationData() {
  control_.Version = PYLXCTL_VERSION;
  control_.InterfaceLevel = kLoaderInterfaceLevel;
  control_.CoreServices = yixLoaderCoreServices();
}

ExtConfigurationData::~ExtConfigurationData() {
  deleteLoaded();
  names_.RemoveAll();
  pylDirInterface::deleteInterface(directory_);
  directory_ = nullptr;
  security_.reset();
  errorText_.Empty();
}

bool ExtConfigurationData::UnLoad() {
  deleteLoaded();
  names_.RemoveAll();
  return true;
}

bool ExtConfigurationData::GetConnectorData(urdConnectorConfig** out) const {
  if (!connector_) return false;
  if (out) *out = connector_;
  return true;
}

bool ExtConfigurationData::Connect() {
  if (!directory_) directory_ = pylDirInterface::makeInterface(&control_, nullptr, nullptr);
  return directory_ != nullptr;
}

void ExtConfigurationData::setLoaded(urdConnectorConfig* connector) {
  deleteLoaded();
  connector_ = connector;
}

void ExtConfigurationData::deleteLoaded() {
  delete connector_;
  connector_ = nullptr;
}

bool ExtConfigurationData::prepareDecryption(const yixConfigElementBase& signOn) {
  if (security_) return true;
  urdSecConfig* settings = nullptr;
  if (!connector_ || !connector_->getSecConfig(&settings)) {
    KString connectorName = connector_ ? connector_->getName() : KString();
    yixTrace("No Security Configuration in '%s' to decrypt entries in '%s'.",
             static_cast<const char*>(connectorName), static_cast<const char*>(signOn.getName()));
    return true;
  }
  KString prompt;
  KString library;
  KString text;
  if (!settings->GetPromptExePath(&prompt)) {
    text.Printf("Unable to retrive the Key Prompt path in Security Configuration '%s'.",
                static_cast<const char*>(settings->getName()));
    errorText_ += text;
    return false;
  }
  if (!settings->GetDcrpLibPath(&library)) {
    text.Printf("Unable to retrieve LibPath in Security Configuration '%s'.",
                static_cast<const char*>(settings->getName()));
    errorText_ += text;
    return false;
  }
  security_ = std::make_unique<yixSecurityLibrary>(prompt, library);
  if (security_->failed()) {
    errorText_.Printf(
        "Unable to initialize objects in Security Configuration '%s'. KeyPrompt[%s],LibPath[%s]",
        static_cast<const char*>(settings->getName()), static_cast<const char*>(prompt),
        static_cast<const char*>(library));
    return false;
  }
  return true;
}

bool ExtConfigurationData::storeSignOnValue(const yixConfigElementBase& signOn, const char* name,
                                            const char* value, bool decode) {
  if (!security_ || !decode) {
    yixConfigBuilder::setPair(signOn, name, value);
    return true;
  }
  std::string plain(std::strlen(value) + 1, '\0');
  const bool deciphered = security_->Decrypt(value, plain.data());
  if (deciphered) yixConfigBuilder::setPair(signOn, name, plain.c_str());
  // The deciphered text lives on only in the values holder.
  explicit_bzero(plain.data(), plain.size());
  if (deciphered) return true;
  urdSecConfig* settings = nullptr;
  connector_->getSecConfig(&settings);
  errorText_.Printf("Decrypt library from '%s' failed on '%s' in '%s' ",
                    settings ? static_cast<const char*>(settings->getName()) : "", name,
                    static_cast<const char*>(signOn.getName()));
  return false;
}
