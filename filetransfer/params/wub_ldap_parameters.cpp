#include "wub_ldap_parameters.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "wub_global_parameters.h"
#include "wub_trace.h"
#include "yixshr/yix_config_elements.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// The text parameters in load order, with their defaults.
struct TextParameter {
  const char* name;
  const char* dflt;
};
constexpr TextParameter kTexts[] = {
    {"BusinessServiceName", nullptr},
    {"LoadBalanceServiceName", nullptr},
    {"DefaultSendPath", nullptr},
    {"DefaultReceivePath", nullptr},
    {"SendPath", nullptr},
    {"ReceivePath", nullptr},
    {"DestinationBusinessService", nullptr},
    {"Filename", nullptr},
    {"Path", nullptr},
    {"ReceiverNotifyResults", nullptr},
    {"DefaultPath", nullptr},
    {"PluginMode", "Transfer"},
    {"TransferMode", "Binary"},
    {"SourcePlatform", nullptr},
    {"EndOfFileMethod", nullptr},
    {"RequestMessageDescriptor", "wubMsg00000001"},
};

constexpr const char* kRunModes[] = {"Transfer", "Cancel", "MessageToFile", "MessageForward",
                                     "UserInterface"};

bool allBlank(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ') return false;
  }
  return true;
}

}  // namespace

WUB_LDAPParameters::WUB_LDAPParameters(const yixConfigElementBase* element) : element_(element) {
  static_assert(std::size(kTexts) == std::size(decltype(texts_){}));
  for (size_t i = 0; i < std::size(kTexts); ++i) texts_[i].name = kTexts[i].name;
}

std::optional<std::string> WUB_LDAPParameters::getLDAPString(const char* name, const char* dflt,
                                                             const char* override) const {
  RAS1_DEFINE_FUNCTION(trace);
  if (override != nullptr) return std::string(override);
  KString value;
  if (element_ != nullptr && element_->getValueForName(name, true, &value)) {
    const char* text = value;
    if (text != nullptr && *text != '\0' && !allBlank(text)) {
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
        RAS1_Printf(&trace, __LINE__, "%s = %s", name, text);
      consoleMessage("LDAP: \"%s\" set to \"%s\"\n", name, text);
      return std::string(text);
    }
  }
  if (dflt != nullptr) return std::string(dflt);
  return std::nullopt;
}

WUB_Status WUB_LDAPParameters::getLDAPBuffer(const char* name, const char* dflt, char* buffer,
                                             size_t width, const char* override) const {
  std::optional<std::string> value = getLDAPString(name, dflt, override);
  if (!value) return WUB_Success;
  if (value->size() >= width) return WUB_LDAPParameterLengthError;
  std::memcpy(buffer, value->c_str(), value->size() + 1);
  return WUB_Success;
}

int32_t WUB_LDAPParameters::getLDAPInteger(const char* name, int32_t dflt, int32_t override) const {
  if (override != 0) return override;
  std::optional<std::string> value = getLDAPString(name, nullptr);
  if (value) {
    int32_t number = std::atoi(value->c_str());
    if (number != 0) {
      consoleMessage("LDAP: \"%s\" set to %d\n", name, number);
      return number;
    }
  }
  return dflt;
}

WUB_Status WUB_LDAPParameters::getLDAPFlag(const char* name) const {
  std::optional<std::string> value = getLDAPString(name, nullptr);
  if (!value) return WUB_EnvNotSet;
  const char* text = value->c_str();
  if (osl::asciiCaseCompare(text, "Y") == 0 || osl::asciiCaseCompare(text, "YES") == 0)
    return WUB_EnvYes;
  if (osl::asciiCaseCompare(text, "N") == 0 || osl::asciiCaseCompare(text, "NO") == 0)
    return WUB_EnvNo;
  return WUB_InvalidLDAPParameterValue;
}

WUB_Status WUB_LDAPParameters::setLDAPFlag(const char* name, uint32_t bit, const char* message) {
  switch (getLDAPFlag(name)) {
    case WUB_EnvYes:
      flags_ |= bit;
      consoleMessage("LDAP: %s", message);
      return WUB_Success;
    case WUB_EnvNo:
      flags_ &= ~bit;
      return WUB_Success;
    case WUB_EnvNotSet:
      return WUB_Success;
    default:
      return setError(WUB_InvalidLDAPParameterValue, __FILE__, "setLDAPFlag", __LINE__, 0, 0, name);
  }
}

const char* WUB_LDAPParameters::text(const char* name) const {
  for (const Text& t : texts_) {
    if (std::strcmp(t.name, name) == 0) return t.value ? t.value->c_str() : nullptr;
  }
  return nullptr;
}

WUB_Status WUB_LDAPParameters::loadTexts() {
  const WUB_GlobalParameters* global = globalParms_;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    const char* override = nullptr;
    if (global != nullptr && std::strcmp(kTexts[i].name, "SendPath") == 0) {
      override = global->sendPath();
    } else if (global != nullptr && std::strcmp(kTexts[i].name, "ReceivePath") == 0) {
      override = global->receivePath();
    }
    if (override != nullptr && *override == '\0') override = nullptr;
    texts_[i].value = getLDAPString(kTexts[i].name, kTexts[i].dflt, override);
  }
  return WUB_Success;
}

WUB_Status WUB_LDAPParameters::loadAllocation() {
  WUB_OS390AllocParms& p = os390Parms_;
  struct Buffer {
    const char* name;
    char* buffer;
    size_t width;
  } buffers[] = {
      {"MVSRecfm", p.allocRecordFormat, sizeof p.allocRecordFormat},
      {"MVSUnit", p.allocDASDUnit, sizeof p.allocDASDUnit},
      {"MVSDsorg", p.allocDsOrg, sizeof p.allocDsOrg},
      {"MVSVolser", p.allocVolumeSerial, sizeof p.allocVolumeSerial},
      {"MVSAllocationUnit", p.allocSpaceUnit, sizeof p.allocSpaceUnit},
      {"MVSMgmtClass", p.allocMgmtClass, sizeof p.allocMgmtClass},
      {"MVSStorageClass", p.allocStorageClass, sizeof p.allocStorageClass},
      {"MVSDisposition", p.allocDisp, sizeof p.allocDisp},
  };
  for (const Buffer& b : buffers) {
    WUB_Status status = getLDAPBuffer(b.name, nullptr, b.buffer, b.width);
    if (status != WUB_Success) {
      return setError(status, __FILE__, "loadParameters", __LINE__, 0, 0, b.name);
    }
  }
  // They travel unsigned, block size and record length in 16 bits: a
  // negative or larger one would arrive as another size, so the connector
  // refuses it instead of starting with it.
  struct Number {
    const char* name;
    uint32_t* wide;
    uint16_t* narrow;
  } const numbers[] = {{"MVSPrimaryAllocation", &p.allocPrimary, nullptr},
                       {"MVSSecondaryAllocation", &p.allocSecondary, nullptr},
                       {"MVSDirectoryBlocks", &p.allocDirBlocks, nullptr},
                       {"MVSBlocksize", nullptr, &p.allocBlocksize},
                       {"MVSLrecl", nullptr, &p.allocLrecl}};
  for (const Number& n : numbers) {
    const int32_t value = getLDAPInteger(n.name, 0);
    if (value < 0 || (n.narrow != nullptr && value > UINT16_MAX)) {
      return setError(
          WUB_InvalidLDAPParameterValue, __FILE__, "loadParameters", __LINE__, 0, 0, n.name,
          n.narrow != nullptr ? "the value does not fit its 16 bits" : "the value is negative");
    }
    if (n.narrow != nullptr) {
      *n.narrow = static_cast<uint16_t>(value);
    } else {
      *n.wide = static_cast<uint32_t>(value);
    }
  }
  return WUB_Success;
}

WUB_Status WUB_LDAPParameters::loadNumbers() {
  const WUB_GlobalParameters* global = globalParms_;
  pluginKey_ = getLDAPInteger("PluginKey", 0);
  int32_t size = getLDAPInteger("MaxDataMessageSize", 1024000, global ? global->blockSize() : 0);
  if (size >= 500 && size <= 3500) {
    consoleMessage("MaxDataMessageSize converted to bytes\n");
    size *= 1000;
  }
  if (size < 512000) {
    consoleMessage("MaxDataMessageSize set to default\n");
    size = 1024000;
  }
  maxDataMessageSize_ = static_cast<uint32_t>(size);
  minCompressFileSize_ = static_cast<uint32_t>(getLDAPInteger("MinCompressFileSize", 1000));
  int32_t minutes = getLDAPInteger("Expiry", 180, global ? global->expiryMinutes() : 0);
  expirySeconds_ = static_cast<uint32_t>(minutes) * 60u;
  checkpointInterval_ = static_cast<uint32_t>(
      getLDAPInteger("CheckpointInterval", 1, global ? global->checkpointInterval() : 0));
  endOfFileCount_ = getLDAPInteger("EndOfFileCount", 0);
  return WUB_Success;
}

WUB_Status WUB_LDAPParameters::loadFlags() {
  flags_ |= WUB_LDAP_TRANSACTIONAL;  // on unless the configuration says no
  struct Flag {
    const char* name;
    uint32_t bit;
    const char* message;
  } flags[] = {
      {"PersistMessages", WUB_LDAP_PERSIST, "Message persistence enabled\n"},
      {"LoadBalancing", WUB_LDAP_LOAD_BALANCING, "Load balancing enabled\n"},
      {"OverwriteFiles", WUB_LDAP_OVERWRITE, "Overwrite Existing Files\n"},
      {"RelativePaths", WUB_LDAP_RELATIVE_PATHS, "Use Relative Paths\n"},
      {"CreateRelativePaths", WUB_LDAP_CREATE_RELATIVE_PATHS,
       "Nonexistent relative paths will be created\n"},
      {"Transactional", WUB_LDAP_TRANSACTIONAL, "Transactional Transfer Mode\n"},
      {"AcceptXMLPaths", WUB_LDAP_ACCEPT_XML_PATHS, "XML PATHs Accepted\n"},
      {"AddNewline", WUB_LDAP_ADD_NEWLINE, "Add Newline In Text Mode\n"},
  };
  for (const Flag& f : flags) {
    WUB_Status status = setLDAPFlag(f.name, f.bit, f.message);
    if (status != WUB_Success) return status;
  }
  if (globalParms_ != nullptr && (globalParms_->flags() & WUB_GLOBAL_RECOVERY)) {
    flags_ |= WUB_LDAP_RECOVERY;
  } else {
    consoleMessage("Recovery Disabled\n");
  }
  return WUB_Success;
}

WUB_Status WUB_LDAPParameters::loadParameters() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_Status status = loadTexts();
  if (status == WUB_Success) status = loadAllocation();
  if (status == WUB_Success) status = loadNumbers();
  if (status == WUB_Success) status = loadFlags();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  const char* mode = text("PluginMode");
  runMode_ = 0;
  for (uint16_t i = 0; i < std::size(kRunModes); ++i) {
    if (std::strcmp(mode, kRunModes[i]) == 0) runMode_ = static_cast<uint16_t>(i + 1);
  }
  if (runMode_ == 0) {
    consoleMessage("Invalid Plugin Run Mode - \"%s\"\n", mode);
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(WUB_InvalidPluginRunMode, __FILE__, "loadParameters", __LINE__, 0, 0, mode));
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
