// The front end of connector configuration loading. ConfigurationData
// lists the connectors of both directory layouts (location style first)
// and hands out, on SetUp, the loader that knows the chosen one; that
// ExtConfigurationData loads the connector's tree with Load and owns it.
// Loaders report a failure as the text of GetErrorText and return false.
// The directory is the default one of the process (PYLDIR, else the
// suite's settings file).
#pragma once

#include <memory>

#include "pyl/pyl_exit.h"
#include "yixshr/kstring.h"
#include "yixshr/yix_config_elements.h"
#include "yixshr_export.h"

class pylDirInterface;
class yixSecurityLibrary;
class yixConfigElementBase;
class ConfigurationData;
class DDConfigurationData;
class LSConfigurationData;

class YIXSHR_EXPORT BaseConfigurationData {
 public:
  virtual ~BaseConfigurationData();
  BaseConfigurationData(const BaseConfigurationData&) = delete;
  BaseConfigurationData& operator=(const BaseConfigurationData&) = delete;

  void GetConnectorConfigName(KString* out) const { *out = name_; }
  void GetConnectorConfigType(KString* out) const { *out = type_; }
  // The last failure; never null.
  const char* GetErrorText() const { return errorText_; }

 protected:
  friend class ConfigurationData;
  BaseConfigurationData() = default;

  KString name_;
  KString type_;
  KString errorText_;
  KStringArray names_;
  KStringArray types_;
  // The last listing could not read the directory (not open, a search
  // failed), as against a directory that holds no connectors.
  bool unread_ = false;
};

class YIXSHR_EXPORT ExtConfigurationData : public BaseConfigurationData {
 public:
  ~ExtConfigurationData() override;
  // Loads the connector named by SetUp; valuesOnly reads the connector's
  // own values and default error options only.
  virtual bool Load(bool valuesOnly) = 0;
  // Deletes the loaded tree and clears the names.
  virtual bool UnLoad();
  bool GetConnectorData(urdConnectorConfig** out) const;

 protected:
  ExtConfigurationData();
  // Opens the directory interface on first use.
  bool Connect();
  pylDirInterface* directory() const { return directory_; }
  PYLXCTL* control() { return &control_; }
  void setLoaded(urdConnectorConfig* connector);

  // Deciphering of sign-on values, for both layouts. prepareDecryption
  // runs before the first value of an entry: it makes the security library
  // on the first sign-on entry. storeSignOnValue stores one value,
  // deciphered when decode is true and a security library exists.
  bool prepareDecryption(const yixConfigElementBase& signOn);
  bool storeSignOnValue(const yixConfigElementBase& signOn, const char* name, const char* value,
                        bool decode);

 private:
  void deleteLoaded();

  pylDirInterface* directory_ = nullptr;
  PYLXCTL control_{};
  std::unique_ptr<yixSecurityLibrary> security_;
  urdConnectorConfig* connector_ = nullptr;
};

class YIXSHR_EXPORT ConfigurationData : public BaseConfigurationData {
 public:
  ConfigurationData();
  ~ConfigurationData() override;

  // Lists both layouts' connectors again; skipFixConnector leaves out the
  // location type "fixconnector". Earlier error texts stay in front.
  int LoadandGetNumConnectorConfigs(bool skipFixConnector);
  using BaseConfigurationData::GetConnectorConfigName;
  using BaseConfigurationData::GetConnectorConfigType;
  bool GetConnectorConfigName(int index, KString* out) const;
  bool GetConnectorConfigType(int index, KString* out) const;
  // The loader of the named connector (case ignored), ready for Load and
  // owned by the caller, or null. Each loader is handed out once.
  ExtConfigurationData* SetUp(const char* name);

 private:
  std::unique_ptr<DDConfigurationData> dictionaryLoader_;
  std::unique_ptr<LSConfigurationData> locationLoader_;
  KString currentType_;
  // The last listing's own texts, for a SetUp that then finds nothing.
  KString listingText_;
};
