// The elements of a connector's configuration tree: the connector owns its
// external system, its security settings and its dispatchers; a dispatcher
// owns its synchronizers, servers and clients; any element may own error
// options. Elements are built only by the loaders (through
// yixConfigBuilder) and never copied. State, counters and status text are
// changed under the element's own mutex; everything else only read once
// loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "yixshr/klist.h"
#include "yixshr/kstring.h"
#include "yixshr/yix_config_data.h"
#include "yixshr_export.h"

class yixConfigBuilder;
class yixErrConfig;
class yixClient;
class yixServer;
class yixSynchronizer;
class yixDispatcher;

enum yixState : int32_t {
  yixStateUnknown = 0,
  yixStateStart = 1,
  yixStateRun = 2,
  yixStateSuspend = 3,
  yixStateStop = 4,
  yixStateFailed = 5,
  yixStateRestart = 6,
  yixStateFatal = 7
};

// The control protocol's word of a state ("Unknown" for any other value).
YIXSHR_EXPORT const char* yixStateWord(int32_t state);
// The state of a word, compared case-sensitively; 0 for an unlisted word.
YIXSHR_EXPORT int32_t yixStateValue(const char* word);

class YIXSHR_EXPORT yixConfigElementBase {
 public:
  virtual ~yixConfigElementBase();
  yixConfigElementBase(const yixConfigElementBase&) = delete;
  yixConfigElementBase& operator=(const yixConfigElementBase&) = delete;

  const KString& getName() const { return name_; }
  // The element's own error options (no inheritance).
  bool getErrOptConfig(yixErrConfig** out) const;

  bool getValueForName(const char* name, bool acceptInherited, KString* out) const {
    return values_->getValueForName(name, acceptInherited, out);
  }
  bool getNumericForName(const char* name, bool acceptInherited, int* out) const {
    return values_->getNumericForName(name, acceptInherited, out);
  }

 protected:
  yixConfigElementBase(const char* name, yixConfigData* values);
  yixConfigData& values() const { return *values_; }

 private:
  friend class yixConfigBuilder;
  // Replaces error options held already (with a trace line); null changes
  // nothing.
  void setErrConfig(yixErrConfig* options);

  KString name_;
  yixConfigData* values_;
  yixErrConfig* errConfig_ = nullptr;
};

class YIXSHR_EXPORT yixErrConfig : public yixConfigElementBase {
 public:
  ~yixErrConfig() override = default;
  static constexpr int kDefaultRetrySeconds = 10;
  // The wait before retry number attempt: RetryRate1 seconds, RetryRate2
  // once attempt passes RetryCount, 10 without rates; never negative. A
  // value that does not start with a number counts as missing.
  int retryDelaySeconds(int attempt) const;
  // Sleeps that wait (through BSS1_Sleep, in parts past its 32-bit
  // milliseconds).
  void prepareForRetry(int attempt);

 private:
  friend class yixConfigBuilder;
  using yixConfigElementBase::yixConfigElementBase;
  bool readRetryValue(const char* name, int* out) const;
  bool GetRetry1Rate(int* out) const { return getNumericForName("RetryRate1", true, out); }
  bool GetRetry2Rate(int* out) const { return getNumericForName("RetryRate2", true, out); }
  bool GetRetryCount(int* out) const { return getNumericForName("RetryCount", true, out); }
};

class YIXSHR_EXPORT yixSignOnConfig : public yixConfigElementBase {
 public:
  ~yixSignOnConfig() override = default;

 private:
  friend class yixConfigBuilder;
  using yixConfigElementBase::yixConfigElementBase;
};

class YIXSHR_EXPORT urdSecConfig : public yixConfigElementBase {
 public:
  ~urdSecConfig() override = default;
  bool GetPromptExePath(KString* out) const { return getValueForName("KeyPrompt", false, out); }
  bool GetDcrpLibPath(KString* out) const { return getValueForName("LibraryPath", false, out); }

 private:
  friend class yixConfigBuilder;
  using yixConfigElementBase::yixConfigElementBase;
};

class YIXSHR_EXPORT yixUserIFData : public yixConfigElementBase {
 public:
  ~yixUserIFData() override;
  void SetState(yixState state);
  // Read under the element's mutex: the framework's threads set it.
  yixState GetState() const;
  // False for null.
  bool SetStatusText(const char* text);
  // A copy taken under the mutex: another thread may set the text meanwhile.
  KString GetStatusText() const;

 protected:
  yixUserIFData(const char* name, yixConfigData* values);
  std::mutex& mutex() const { return *mutex_; }
  // Puts text in front of the status text (under the mutex).
  void prependStatusText(const char* text);

 private:
  std::unique_ptr<std::mutex> mutex_;
  KString statusText_;
  yixState state_ = yixStateUnknown;
};

class YIXSHR_EXPORT yixUserIFStats : public yixUserIFData {
 public:
  ~yixUserIFStats() override = default;
  bool incMsgsSuppressed();
  // Also empties the status text.
  bool incMsgsFlowed();
  int32_t GetMsgsSuppressed() const;
  int32_t GetMsgsFlowed() const;

 protected:
  using yixUserIFData::yixUserIFData;

 private:
  friend class yixConfigBuilder;
  // False for 0, which keeps the old count.
  bool SetMsgsSuppressed(int32_t count);
  bool SetMsgsFlowed(int32_t count);

  int32_t suppressed_ = 0;
  int32_t flowed_ = 0;
};

class YIXSHR_EXPORT yixClientConfig : public yixUserIFStats {
 public:
  ~yixClientConfig() override = default;
  bool GetVelaClient(KString* out) const { return getValueForName("VelaClient", false, out); }
  void setClient(yixClient* client) { client_ = client; }
  yixClient* getClient() const { return client_; }

 private:
  friend class yixConfigBuilder;
  using yixUserIFStats::yixUserIFStats;
  yixClient* client_ = nullptr;
};

class YIXSHR_EXPORT yixServerConfig : public yixUserIFStats {
 public:
  ~yixServerConfig() override = default;
  bool GetVelaBE(KString* out) const { return getValueForName("VelaBE", false, out); }
  void setServer(yixServer* server) { server_ = server; }
  yixServer* getServer() const { return server_; }

 private:
  friend class yixConfigBuilder;
  using yixUserIFStats::yixUserIFStats;
  yixServer* server_ = nullptr;
};

class YIXSHR_EXPORT yixExtSysConfig : public yixUserIFStats {
 public:
  ~yixExtSysConfig() override;
  bool getSignOnConfig(yixSignOnConfig** out) const;
  bool SetInfo(const char* text);
  const KString& GetInfo() const { return info_; }
  void setSynchronizer(yixSynchronizer* synchronizer) { synchronizer_ = synchronizer; }
  yixSynchronizer* getSynchronizer() const { return synchronizer_; }
  bool GetSysType(KString* out) const { return getValueForName("SysType", true, out); }
  bool GetCodePath(KString* out) const { return getValueForName("CodeLibraryPath", true, out); }
  bool GetMsgPath(KString* out) const { return getValueForName("MessageLibraryPath", true, out); }

 protected:
  friend class yixConfigBuilder;
  using yixUserIFStats::yixUserIFStats;

 private:
  void setSignOnConfig(yixSignOnConfig* signOn);

  yixSignOnConfig* signOn_ = nullptr;
  KString info_;
  yixSynchronizer* synchronizer_ = nullptr;
};

class YIXSHR_EXPORT yixSynchronizerConfig : public yixExtSysConfig {
 public:
  ~yixSynchronizerConfig() override = default;
  bool GetVelaBE(KString* out) const { return getValueForName("VelaBE", false, out); }

 private:
  friend class yixConfigBuilder;
  using yixExtSysConfig::yixExtSysConfig;
};

// A KList of owned elements of one type.
template <class Element>
class yixElementKList : public KList {
 public:
  ~yixElementKList() override { RemoveAll(); }
  Element* ExtractFirst() { return static_cast<Element*>(KList::ExtractFirst()); }
  Element* ExtractLast() { return static_cast<Element*>(KList::ExtractLast()); }
  bool ExtractFirst(Element** out) { return KList::ExtractFirst(reinterpret_cast<void**>(out)); }
  bool ExtractLast(Element** out) { return KList::ExtractLast(reinterpret_cast<void**>(out)); }
  Element* GetAtIndex(int i) const { return static_cast<Element*>(KList::GetAtIndex(i)); }
  bool GetAtIndex(int i, Element** out) const {
    return KList::GetAtIndex(i, reinterpret_cast<void**>(out));
  }
  // The first element whose name equals name, case ignored.
  bool findNamed(const char* name, Element** out) const {
    for (int i = 0; i < Length(); ++i) {
      Element* element = GetAtIndex(i);
      if (element && element->getName() == const_cast<char*>(name ? name : "")) {
        if (out) *out = element;
        return true;
      }
    }
    return false;
  }
  void RemoveAll() {
    for (int i = 0; i < Length(); ++i) delete GetAtIndex(i);
    Clear();
  }
};

class YIXSHR_EXPORT yixSynchronizerConfigKList : public yixElementKList<yixSynchronizerConfig> {};
class YIXSHR_EXPORT yixServerConfigKList : public yixElementKList<yixServerConfig> {};
class YIXSHR_EXPORT yixClientConfigKList : public yixElementKList<yixClientConfig> {};

class YIXSHR_EXPORT yixDispatcherConfig : public yixUserIFData {
 public:
  enum URDOPMODE : int32_t { Coupled = 0, Interlocked = 1, Synchronous = 2, Asynchronous = 3 };
  enum URDOPSTAT : int32_t { Run = 0, Halt = 1 };
  enum URDPERSISTENCE : int32_t { Persistent = 0, NotPersistent = 1 };

  ~yixDispatcherConfig() override;

  bool getOpMode(URDOPMODE* out) const;
  bool getOpStat(URDOPSTAT* out) const;
  bool getCacheSize(unsigned long* out) const;
  bool getStorageQName(bool* isWorkQueueName, KString* out) const;
  bool getStorageQName(KString* out) const { return getStorageQName(nullptr, out); }
  bool getPersistence(bool* isWorkQueuePersist, URDPERSISTENCE* out) const;
  bool getPersistence(URDPERSISTENCE* out) const { return getPersistence(nullptr, out); }
  bool GetEMSName(KString* out) const { return getValueForName("VelaEMS", true, out); }
  // Nothing is written when there is no queue name; count is -1 without
  // an own "WorkQueueCount".
  bool getWorkQueueData(bool* isWorkQueueName, KString* name, bool* isWorkQueuePersist,
                        bool* persistenceFound, URDPERSISTENCE* persistence, int* count) const;

  int getNumSynchronizers() const { return synchronizers_.Length(); }
  int getNumServers() const { return servers_.Length(); }
  int getNumClients() const { return clients_.Length(); }
  bool getSynchronizerConfig(int i, yixSynchronizerConfig** out) const {
    return synchronizers_.GetAtIndex(i, out);
  }
  bool getSynchronizerConfig(const char* name, yixSynchronizerConfig** out) const {
    return synchronizers_.findNamed(name, out);
  }
  bool getServerConfig(int i, yixServerConfig** out) const { return servers_.GetAtIndex(i, out); }
  bool getServerConfig(const char* name, yixServerConfig** out) const {
    return servers_.findNamed(name, out);
  }
  bool getClientConfig(int i, yixClientConfig** out) const { return clients_.GetAtIndex(i, out); }
  bool getClientConfig(const char* name, yixClientConfig** out) const {
    return clients_.findNamed(name, out);
  }
  void setDispatcher(yixDispatcher* dispatcher) { dispatcher_ = dispatcher; }
  yixDispatcher* getDispatcher() const { return dispatcher_; }

 private:
  friend class yixConfigBuilder;
  using yixUserIFData::yixUserIFData;

  yixSynchronizerConfigKList synchronizers_;
  yixServerConfigKList servers_;
  yixClientConfigKList clients_;
  yixDispatcher* dispatcher_ = nullptr;
};

class YIXSHR_EXPORT yixDispatcherConfigKList : public yixElementKList<yixDispatcherConfig> {};

class YIXSHR_EXPORT urdConnectorConfig : public yixUserIFData {
 public:
  enum URDSTOPOP : int32_t { Auto = 0, Man = 1 };

  ~urdConnectorConfig() override;

  bool getLogName(KString* out) const;
  bool getStop(URDSTOPOP* out) const;
  bool GetCommBSName(KString* out) const { return getValueForName("CommBS", true, out); }
  bool GetCommBEName(KString* out) const { return getValueForName("CommBE", true, out); }
  bool GetAlertFlag(KString* out) const { return getValueForName("SendAlerts", false, out); }
  bool getILSMethods(KString* out) const { return getValueForName("Inline", false, out); }
  bool GetEMSName(KString* out) const { return getValueForName("VelaEMS", true, out); }

  int getNumDispatchers() const { return dispatchers_.Length(); }
  bool getDispatcherConfig(int i, yixDispatcherConfig** out) const {
    return dispatchers_.GetAtIndex(i, out);
  }
  bool getDispatcherConfig(const char* name, yixDispatcherConfig** out) const {
    return dispatchers_.findNamed(name, out);
  }
  bool getExtSysConfig(yixExtSysConfig** out) const;
  bool getSecConfig(urdSecConfig** out) const;

  // True when the tree is complete and unambiguous; each problem is put in
  // front of the status text.
  bool Validate();

 private:
  friend class yixConfigBuilder;
  using yixUserIFData::yixUserIFData;

  void addDispatcherConfig(yixDispatcherConfig* dispatcher);
  void setExtSysConfig(yixExtSysConfig* extSys);
  void setSecConfig(urdSecConfig* security);

  KString unused_;
  urdSecConfig* security_ = nullptr;
  yixExtSysConfig* extSys_ = nullptr;
  yixDispatcherConfigKList dispatchers_;
};
