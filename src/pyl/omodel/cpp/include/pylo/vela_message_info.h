// What interpreting a received message gives (VelaClient::interpretMessage,
// VelaBusinessElement::interpretMessage): the message itself, the workflow
// and theme its trailers carry, and for an exception message the exception
// with its time, element and system configuration, error data and user
// data. Each class is a handle on a counted implementation: copies share
// it, and a getter that returns a part shares the part. A part that is
// absent reads as a new empty one.
#pragma once

#include "pylo/vela_error.h"
#include "pylo/vela_frame.h"
#include "pylo/vela_handle.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_themes.h"
#include "pylo/vela_values.h"

class VelaImplAccess;
class VelaImplMsgInfo;
class VelaImplExcInfo;
class VelaImplVelaConfig;
class VelaImplSysConfig;
class VelaImplExcErrorData;

// The element configuration of an exception.
class PYLO_EXPORT VelaConfig {
 public:
  PYLO_SHARED_HANDLE(VelaConfig, VelaImplVelaConfig)
  Vela::AppType getElementType() const;
  const char* getElementName() const;
  const char* getQueueName() const;
  const char* getComponentName() const;
  const char* getServiceName() const;
  const char* getNodeName() const;

 protected:
  VelaConfig();
};

// The system configuration of an exception.
class PYLO_EXPORT VelaSystemConfig {
 public:
  PYLO_SHARED_HANDLE(VelaSystemConfig, VelaImplSysConfig)
  Vela::EnvOS getEnvOS() const;
  // The operating system's family: its top byte.
  Vela::EnvType getEnvType() const;
  const char* getDomainName() const;
  const char* getUserId() const;
  const char* getProgramName() const;
  unsigned long getProcessId() const;
  unsigned long getThreadId() const;

 protected:
  VelaSystemConfig();
};

// The error data of an exception: the failed call's error, call type and
// queue.
class PYLO_EXPORT VelaExcErrorData {
 public:
  PYLO_SHARED_HANDLE(VelaExcErrorData, VelaImplExcErrorData)
  unsigned long getCallType() const;
  const char* getQueueName() const;
  // Valid as long as this object's implementation lives.
  const VelaError& getError() const;

 protected:
  VelaExcErrorData();
};

class PYLO_EXPORT VelaExceptionInfo {
 public:
  PYLO_SHARED_HANDLE(VelaExceptionInfo, VelaImplExcInfo)
  bool hasTimestamp() const;
  bool hasVelaConfig() const;
  bool hasSystemConfig() const;
  bool hasErrorData() const;
  bool hasUserData() const;
  // 0 seconds and 0 milliseconds when absent.
  VelaTimestamp getTimestamp() const;
  VelaConfig getVelaConfig() const;
  VelaSystemConfig getSystemConfig() const;
  VelaExcErrorData getErrorData() const;
  // Null and 0 when absent; valid as long as the implementation lives.
  const void* getUserData(unsigned long& length) const;

 protected:
  VelaExceptionInfo();
};

class PYLO_EXPORT VelaMessageInfo {
 public:
  // Holds nothing until interpretMessage fills it.
  VelaMessageInfo();
  PYLO_SHARED_HANDLE(VelaMessageInfo, VelaImplMsgInfo)
  bool hasMessage() const;
  bool hasWorkflow() const;
  bool hasException() const;
  bool hasTheme() const;
  VelaWorkflow getWorkflow() const;
  // A theme of the stored handle; an empty theme when there is none.
  VelaTheme getTheme() const;
  VelaExceptionInfo getException() const;
  // The message seen as a request or as a response; an empty message
  // when there is none. The message owns a copy of its data.
  VelaBeRequest getBeRequest() const;
  VelaClientResponse getClientResponse() const;
};
