// The settings of one file-transfer plug-in from its connector
// configuration element; several can be overridden by the WUB_ environment
// (the process's global parameters).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wub_base.h"
#include "wub_records.h"

class yixConfigElementBase;

// Run modes of PluginMode.
enum WUB_RunMode : uint16_t {
  WUB_RUN_TRANSFER = 1,
  WUB_RUN_CANCEL = 2,
  WUB_RUN_MESSAGE_TO_FILE = 3,
  WUB_RUN_MESSAGE_FORWARD = 4,
  WUB_RUN_USER_INTERFACE = 5,
};

inline constexpr uint32_t WUB_LDAP_PERSIST = 0x80000000;
inline constexpr uint32_t WUB_LDAP_LOAD_BALANCING = 0x40000000;
inline constexpr uint32_t WUB_LDAP_RELATIVE_PATHS = 0x20000000;
inline constexpr uint32_t WUB_LDAP_CREATE_RELATIVE_PATHS = 0x10000000;
inline constexpr uint32_t WUB_LDAP_OVERWRITE = 0x08000000;
inline constexpr uint32_t WUB_LDAP_TRANSACTIONAL = 0x04000000;
inline constexpr uint32_t WUB_LDAP_ACCEPT_XML_PATHS = 0x02000000;
inline constexpr uint32_t WUB_LDAP_RECOVERY = 0x01000000;
inline constexpr uint32_t WUB_LDAP_ADD_NEWLINE = 0x00800000;

class WUB_LDAPParameters : public WUB_Base {
 public:
  // The element must outlive the object.
  explicit WUB_LDAPParameters(const yixConfigElementBase* element);

  // Loads every parameter in order; stops at the first failure (151 for an
  // overlong MVS text, 58 for a bad flag, 93 for an unknown run mode).
  WUB_Status loadParameters();

  // The override when given, else a configuration value that is not blank,
  // else the default (nullopt when none).
  std::optional<std::string> getLDAPString(const char* name, const char* dflt,
                                           const char* override = nullptr) const;
  // The value into buffer when shorter than width; 151 when longer.
  WUB_Status getLDAPBuffer(const char* name, const char* dflt, char* buffer, size_t width,
                           const char* override = nullptr) const;
  int32_t getLDAPInteger(const char* name, int32_t dflt, int32_t override = 0) const;
  // 29 yes, 30 no, 31 absent, 58 anything else.
  WUB_Status getLDAPFlag(const char* name) const;
  WUB_Status setLDAPFlag(const char* name, uint32_t bit, const char* message);

  uint32_t flags() const { return flags_; }
  uint16_t runMode() const { return runMode_; }
  uint32_t checkpointInterval() const { return checkpointInterval_; }
  uint32_t maxDataMessageSize() const { return maxDataMessageSize_; }
  uint32_t minCompressFileSize() const { return minCompressFileSize_; }
  uint32_t expirySeconds() const { return expirySeconds_; }
  int32_t pluginKey() const { return pluginKey_; }
  int32_t endOfFileCount() const { return endOfFileCount_; }
  const WUB_OS390AllocParms& os390Parms() const { return os390Parms_; }
  // A text parameter by its configuration name, or null.
  const char* text(const char* name) const;

 private:
  WUB_Status loadTexts();
  WUB_Status loadAllocation();
  WUB_Status loadNumbers();
  WUB_Status loadFlags();

  const yixConfigElementBase* element_;
  uint32_t flags_ = 0;
  uint16_t runMode_ = 0;
  uint32_t checkpointInterval_ = 1;
  uint32_t maxDataMessageSize_ = 1024000;
  uint32_t minCompressFileSize_ = 1000;
  uint32_t expirySeconds_ = 10800;
  int32_t pluginKey_ = 0;
  int32_t endOfFileCount_ = 0;
  WUB_OS390AllocParms os390Parms_{};
  struct Text {
    const char* name;
    std::optional<std::string> value;
  };
  Text texts_[16];
};
