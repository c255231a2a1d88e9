// Options of the calls not made on a message object: gets, storage-queue
// retrieves and stores, exception messages and error reports. Option
// objects are values (a copy has its own implementation); their message ids
// are shared with the ids given to them, as any VelaMsgId copy is.
// An option object only records settings; the call checks them.
#pragma once

#include "pylo/vela_frame.h"

class VelaImplAccess;
class VelaImplGetOptions;
class VelaImplRetrieveOptions;
class VelaImplStoreOptions;
class VelaImplExceptionOptions;
class VelaImplReportOptions;
class VelaClientRequest;
class VelaMsgId;
class VelaTheme;
class VelaSecurityDef;
class VelaILSData;
class VelaSyncpointDef;

// The setters get and retrieve options share.
#define PYLO_COMMON_GET_OPTION_SETTERS                     \
  void setOperation(Vela::Operation operation);            \
  void setSelector(Vela::GetSelector selector);            \
  void setMsgId(const VelaMsgId& id);                      \
  void setCorrelId(const VelaMsgId& id);                   \
  void setTheme(const VelaTheme& theme);                   \
  void setUseTheme(bool use);                              \
  void setAnyTheme(bool any);                              \
  void setCloseTheme(bool close);                          \
  void setRetainTheme(bool retain);                        \
  void setWaitInterval(int wait);                          \
  /* -1 (true) or 0 (false). */                            \
  void setWaitIndefinite(bool indefinite);                 \
  void setNoEms(bool on);                                  \
  void setNoNotification(bool on);                         \
  void setSyncpointDef(const VelaSyncpointDef& syncpoint); \
  /* At most 132 characters; null empties the name. */     \
  void setApiProfileName(const char* name);                \
  void setErrorProfileName(const char* name);

// The setters store and exception options share.
#define PYLO_COMMON_PUT_OPTION_SETTERS                     \
  void setSelector(Vela::PutSelector selector);            \
  void setNewTheme(bool on);                               \
  void setUseTheme(bool on);                               \
  void setCloseTheme(bool close);                          \
  void setRetainTheme(bool retain);                        \
  void setNoSyncAllowed(bool on);                          \
  void setSyncpointDef(const VelaSyncpointDef& syncpoint); \
  void setApiProfileName(const char* name);

// Options of a client's or business element's get. A get hands the status,
// subject style and the theme it got back into them, so reusing one object
// for the next get of a conversation keeps its theme.
class PYLO_EXPORT VelaGetOptions : public VelaTraceable {
 public:
  // Library-allocated buffers, any theme, wait as the profile says.
  VelaGetOptions();
  // For the response to request: its ids and theme, on that theme. The ids
  // are copied in, so the request may go first.
  explicit VelaGetOptions(const VelaClientRequest& request);
  VelaGetOptions(const VelaGetOptions& other);
  VelaGetOptions& operator=(const VelaGetOptions& other);
  virtual ~VelaGetOptions();

  PYLO_COMMON_GET_OPTION_SETTERS
  void setTermSupported(bool on);
  void setSuppressErrorProfile(bool on);
  void allowNative(bool on);
  void setSignal(unsigned long value);
  void unsetSignal();
  // Keeps a frozen copy of the definition's record.
  void setSecurityDef(const VelaSecurityDef& definition);
  void setILSData(const VelaILSData& data);
  void setSubjectStyle(Vela::Style style);

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplGetOptions* m_impl;
};

// Options of a storage queue's retrieve.
class PYLO_EXPORT VelaRetrieveOptions : public VelaTraceable {
 public:
  VelaRetrieveOptions();
  VelaRetrieveOptions(const VelaRetrieveOptions& other);
  VelaRetrieveOptions& operator=(const VelaRetrieveOptions& other);
  virtual ~VelaRetrieveOptions();

  PYLO_COMMON_GET_OPTION_SETTERS

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplRetrieveOptions* m_impl;
};

// Options of a storage queue's store.
class PYLO_EXPORT VelaStoreOptions : public VelaTraceable {
 public:
  VelaStoreOptions();
  VelaStoreOptions(const VelaStoreOptions& other);
  VelaStoreOptions& operator=(const VelaStoreOptions& other);
  virtual ~VelaStoreOptions();

  PYLO_COMMON_PUT_OPTION_SETTERS

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplStoreOptions* m_impl;
};

// Options of a session's putException.
class PYLO_EXPORT VelaExceptionOptions : public VelaTraceable {
 public:
  VelaExceptionOptions();
  VelaExceptionOptions(const VelaExceptionOptions& other);
  VelaExceptionOptions& operator=(const VelaExceptionOptions& other);
  virtual ~VelaExceptionOptions();

  PYLO_COMMON_PUT_OPTION_SETTERS
  // Empty: the configuration names the exception service.
  void setServiceName(const char* name);
  void setTheme(const VelaTheme& theme);
  void setErrorProfileName(const char* name);
  void setNoEms(bool on);
  void setNoNotification(bool on);
  void setNoTransformation(bool on);
  void setTermSupported(bool on);
  void setSuppressErrorProfile(bool on);
  void setIncrementRetryCount(bool on);

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplExceptionOptions* m_impl;
};

// Options of a session's reportError.
class PYLO_EXPORT VelaReportOptions : public VelaTraceable {
 public:
  VelaReportOptions();
  VelaReportOptions(const VelaReportOptions& other);
  VelaReportOptions& operator=(const VelaReportOptions& other);
  virtual ~VelaReportOptions();

  void setErrorProfileName(const char* name);
  // Report-action bits (notify 1, exception message 2, alert 4, log 8, ...);
  // 0: the error profile decides.
  void setDefaultActions(unsigned long actions);
  void setNoEms(bool on);
  void setNoNotification(bool on);
  void setNoTransformation(bool on);
  void setNoAlert(bool on);
  void setSyncpointDef(const VelaSyncpointDef& syncpoint);
  void setTheme(const VelaTheme& theme);

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplReportOptions* m_impl;
};
