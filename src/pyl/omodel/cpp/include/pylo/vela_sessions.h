// Sessions: a VelaClient puts requests, gets responses, publishes and
// subscribes; a VelaBusinessElement gets requests and puts responses.
//
// A session belongs to the thread that connected it (the messaging layer
// binds connections, themes and buffers to their thread); it and the
// objects made from it are used there, though they may be handed to another
// thread between uses. Every operation records its outcome: a success clears
// the session's error, a failure fills it (anyError, error, resetError). A
// disconnect of a session that is not connected does nothing at all, and
// leaves the error as it was.
// Nothing is thrown. Destroying a connected session ends its connection,
// once the messages and inline-service data it handed out (which hold it,
// to hand their buffers back through it) are gone too.
#pragma once

#include "pylo/vela_error.h"
#include "pylo/vela_frame.h"
#include "pylo/vela_message_info.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_options.h"
#include "pylo/vela_pubsub.h"
#include "pylo/vela_storable.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_themes.h"
#include "pylo/vela_values.h"

class VelaImplAccess;
class VelaImplClient;
class VelaImplElement;

// Return codes of the object API's own failures (operation type 50).
enum : int {
  PYLORC_MARSHAL_REQUEST = 10000,
  PYLORC_MARSHAL_RESPONSE = 10001,
  PYLORC_MARSHAL_STORABLE = 10002,
  PYLORC_CREATE_REQUEST = 10003,
  PYLORC_CREATE_RESPONSE = 10004,
  PYLORC_CREATE_STORABLE = 10005,
  PYLORC_BUFFER_ERROR = 10006,
  PYLORC_NOT_CONNECTED = 10007,
  PYLORC_ALREADY_CONNECTED = 10008,
  PYLORC_NOT_OPEN = 10009,
  PYLORC_ALREADY_OPEN = 10010
};
// The operation types of errors (VELA_ERROR_OP_PYL_OM, 50, for those
// failures); the COM type library's enumeration of the same name.
#ifndef VELAERROROPERATIONTYPE_DEFINED
#define VELAERROROPERATIONTYPE_DEFINED
enum VELAERROROPERATIONTYPE : int32_t {
  VELA_ERROR_OP_PYL = 0,
  VELA_ERROR_OP_MQSERIES = 1,
  VELA_ERROR_OP_MSMQ = 2,
  VELA_ERROR_OP_RPC = 3,
  VELA_ERROR_OP_OS = 4,
  VELA_ERROR_OP_LIB = 5,
  VELA_ERROR_OP_LDAP = 6,
  VELA_ERROR_OP_LDIF = 7,
  VELA_ERROR_OP_CICS = 8,
  VELA_ERROR_OP_TIB = 9,
  VELA_ERROR_OP_CTLIB = 10,
  VELA_ERROR_OP_MQSI = 11,
  VELA_ERROR_OP_BMQ = 12,
  VELA_ERROR_OP_PYL_OM = 50,
  VELA_ERROR_OP_USER = 100,
};
#endif

// What both sessions offer, declared once.
#define PYLO_SESSION_OPERATIONS                                                             \
  bool disconnect();                                                                        \
  bool isConnected() const;                                                                 \
  /* The connection handle; 0 when not connected. */                                        \
  operator unsigned long() const;                                                           \
  unsigned long operator*() const;                                                          \
  bool commitLocal();                                                                       \
  bool rollbackLocal();                                                                     \
  bool closeTheme(const VelaTheme& theme);                                                  \
  bool deleteStorageQueue(const char* queueName);                                           \
  bool putException(VelaExceptionMessage& message, const VelaExceptionOptions& options);    \
  /* actions receives the actions the report took. */                                       \
  bool reportError(VelaExceptionMessage& message, unsigned long& actions,                   \
                   const VelaReportOptions& options);                                       \
  bool sendAlert(const VelaLogInformation& info);                                           \
  /* No connection test: any failure is the messaging layer's own. */                       \
  bool writeLog(const VelaLogInformation& info);                                            \
  bool writeSysLog(const VelaLogInformation& info);                                         \
  /* The element's inline-service data, a new object the caller deletes; null when none. */ \
  VelaILSData* getILSData() const;                                                          \
  /* What the theme holds, as this session sees it. */                                      \
  bool queryTheme(VelaThemeInfo& info, const VelaTheme& theme);                             \
  /* A new theme from theme (closed by the call when close is set) with the parts of  */    \
  /* info that options (VELA_THEMEPART_...) select.                                    */   \
  bool buildTheme(VelaTheme& newTheme, const VelaTheme& theme, const VelaThemeInfo& info,   \
                  unsigned int options, bool close = false);                                \
  bool copyTheme(VelaTheme& newTheme, const VelaTheme& theme);                              \
  bool mergeEteInfo(VelaTheme& newTheme, const VelaTheme& theme, const VelaEteInfo& info,   \
                    bool close = false);                                                    \
  /* The service goes into the workflow, or replaces the services still ahead. */           \
  bool insertWorkflow(VelaTheme& newTheme, const VelaTheme& theme,                          \
                      const VelaBusinessService& service, bool close = false);              \
  bool replaceWorkflow(VelaTheme& newTheme, const VelaTheme& theme,                         \
                       const VelaBusinessService& service, bool close = false);             \
  bool setBusinessFlow(const VelaBusinessFlow& flow);                                       \
  bool anyError() const;                                                                    \
  /* The session's error; an empty one when there is none. Valid until the next        */   \
  /* operation or resetError; a copy stays valid longer.                                */  \
  VelaError& error();                                                                       \
  void resetError();

// Construction, the type scheme and connect of a session class.
#define PYLO_SESSION_FRAME(Class)                                                              \
  static const char* classTypeId();                                                            \
  Class();                                                                                     \
  /* Default construction and connect; the outcome shows in isConnected and anyError. */       \
  Class(const char* name, unsigned long options = 0,                                           \
        const VelaSecurityDef& secDef = VelaSecurityDef(), const char* model = nullptr,        \
        const VelaILSData& ilsData = VelaILSData(),                                            \
        const VelaDirectoryAccess& auth = VelaDirectoryAccess());                              \
  Class(const Class&) = delete;                                                                \
  Class& operator=(const Class&) = delete;                                                     \
  ~Class() override;                                                                           \
  const char* typeId() const override;                                                         \
  void* castTo(const char* typeId) override;                                                   \
  void trace(VelaTraceStream& stream) const override;                                          \
  bool connect(const char* name, unsigned long options = 0,                                    \
               const VelaSecurityDef& secDef = VelaSecurityDef(), const char* model = nullptr, \
               const VelaILSData& ilsData = VelaILSData(),                                     \
               const VelaDirectoryAccess& auth = VelaDirectoryAccess());

class PYLO_EXPORT VelaClient : public VelaTypeBase, public VelaTraceable {
 public:
  PYLO_SESSION_FRAME(VelaClient)
  PYLO_SESSION_OPERATIONS

  bool put(VelaClientRequest& request);
  // The response's trailers read into info: its workflow, theme, exception
  // and a copy of the message. options: VELA_INTMSG_THEME builds the theme.
  bool interpretMessage(VelaMessageInfo& info, const VelaClientResponse& message,
                        unsigned int options = 0) const;
  bool publish(VelaClientRequest& request, const VelaSubject& subject);
  bool publish(VelaPublication& publication);
  bool subscribe(VelaClientRequest& request, const VelaSubject& subject);
  bool subscribe(VelaSubscription& subscription);
  bool requestUpdates(VelaSubscription& subscription);
  bool deletePublication(VelaPublication& publication);
  bool unsubscribe(VelaClientRequest& request, const VelaSubject& subject);
  bool unsubscribe(VelaSubscription& subscription);
  bool unsubscribeAll(VelaSubscription& subscription);
  // A new response the caller deletes, or null (also when none is waiting).
  VelaClientResponse* get();
  VelaClientResponse* get(VelaGetOptions& options);
  // Into the caller's buffers; on a null result the lengths say what the
  // message needs.
  VelaClientResponse* get(VelaGetOptions& options, void* msgBuffer, int& msgLength, void* tagBuffer,
                          int& tagLength);

 protected:
  // Builds the response handed to the caller; a subclass may return its own
  // class. True when *response was set.
  virtual bool createResponse(const VelaClientResponse& prototype, VelaClientResponse*& response);

 private:
  friend class VelaImplAccess;
  VelaImplClient* m_impl;
};

class PYLO_EXPORT VelaBusinessElement : public VelaTypeBase, public VelaTraceable {
 public:
  PYLO_SESSION_FRAME(VelaBusinessElement)
  PYLO_SESSION_OPERATIONS

  bool put(VelaBeResponse& response);
  // The request's trailers read into info, as VelaClient::interpretMessage.
  bool interpretMessage(VelaMessageInfo& info, const VelaBeRequest& message,
                        unsigned int options = 0) const;
  // A new request the caller deletes, or null. A get that finds nothing
  // leaves no error.
  VelaBeRequest* get();
  VelaBeRequest* get(VelaGetOptions& options);
  VelaBeRequest* get(VelaGetOptions& options, void* msgBuffer, int& msgLength, void* tagBuffer,
                     int& tagLength);
  // Bit 0 of the status the last successful get or put returned.
  bool isTermIndicator() const;

 protected:
  virtual bool createRequest(const VelaBeRequest& prototype, VelaBeRequest*& request);

 private:
  friend class VelaImplAccess;
  VelaImplElement* m_impl;
};
