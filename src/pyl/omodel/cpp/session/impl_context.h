// The session behind VelaClient and VelaBusinessElement: the connection
// handle, the inline-service data the connect returned, and the session's
// error. Every operation records its outcome: success deletes the error,
// failure fills it in place (created when absent).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "frame/impl_connection_owner.h"
#include "frame/impl_shareable.h"
#include "pyl/pyl.h"
#include "pylo/vela_sessions.h"
#include "session/thread_sessions.h"
#include "values/impl_ils_data.h"
#include "values/kept_ils_data.h"

class VelaImplCommonGetOptions;
class VelaThemeInfo;
class VelaImplError;

class VelaImplMessage;

class VelaImplContext : public VelaImplConnectionOwner {
 public:
  VelaImplContext() = default;
  VelaImplContext(const VelaImplContext&) = delete;
  VelaImplContext& operator=(const VelaImplContext&) = delete;
  // Ends the connection and drops the error.
  ~VelaImplContext() override;

  uint32_t connectionHandle() const override { return m_handle; }

  // pylServerInitialize for call type 500, pylClientInitialize otherwise.
  bool connect(uint32_t callType, const char* name, unsigned long options,
               const VelaSecurityDef& secDef, const char* model, const VelaILSData& ilsData,
               const VelaDirectoryAccess& auth);
  // Ends the connection. Refused (PYLORC_BUFFER_ERROR, still connected) when
  // a received message, or the inline-service data the connect returned,
  // cannot be copied out of what the ending would free.
  bool disconnect();

  // False, with PYLORC_NOT_CONNECTED recorded and reported, when not
  // connected; checkDisconnected is the opposite (PYLORC_ALREADY_CONNECTED).
  // The error names the caller's source file and line.
  bool checkConnected(uint32_t callType, int line, const char* file = __builtin_FILE());
  bool checkDisconnected(uint32_t callType, int line, const char* file = __builtin_FILE());
  // The object API's own failure as the session's error.
  void setCppError(int returnCode, int position, int errorType, const char* data, int line,
                   const char* modulePath, const char* function);
  // Reports the session's error through pylReportError; a failing report
  // is only traced.
  void reportCppError(uint32_t callType, PYLMSG* message, uint32_t theme, PYLSYNC* sync);
  // Records a call's outcome (1 is success) and returns it as bool.
  bool record(int32_t result);
  // Records an object-API failure and reports it.
  bool fail(int returnCode, uint32_t callType, int line, const char* function,
            const char* data = nullptr, PYLMSG* message = nullptr, uint32_t theme = 0,
            PYLSYNC* sync = nullptr, const char* file = __builtin_FILE());

  bool commitLocal();
  bool rollbackLocal();
  bool closeTheme(uint32_t theme);
  bool deleteStorageQueue(const char* name);
  bool putException(VelaExceptionMessage& message, const VelaExceptionOptions& options);
  bool reportError(VelaExceptionMessage& message, unsigned long& actions,
                   const VelaReportOptions& options);
  bool sendAlert(const VelaLogInformation& info);
  bool writeLog(const VelaLogInformation& info);
  bool writeSysLog(const VelaLogInformation& info);
  VelaILSData* getILSData();

  // Storage queues: the handle of the opened queue, 0 on failure.
  uint32_t openStorageQueue(const char* name, unsigned long options, const char* model);
  bool closeStorageQueue(uint32_t queue);
  // The storable's marshal hook, then pylPutToStorageQueue.
  bool storeStorable(uint32_t queue, VelaStorable& storable, const VelaStoreOptions& options);
  // The public session goes while messages, data objects or queues still
  // hold this implementation: the end of the connecting thread would free
  // the layer's data under them, so they take copies now.
  void keepDataPastTheThread();
  // The connecting thread is exiting, and the layer ends its connections
  // next: the holders and the connect's data keep copies, and the session
  // counts as not connected from here on.
  void connectionEndsWithItsThread();
  // Whether the messaging layer still knows the connection.
  bool connectionValid() const;
  // Whether the layer still has the connection, asked from any thread: it
  // may have ended it behind the session (its thread exited, a caller ended
  // the raw handle).
  bool connectionExists() const;

  // Theme operations (impl_context_themes.cpp).
  bool queryTheme(VelaThemeInfo& info, uint32_t theme, bool client);
  bool buildTheme(VelaTheme& newTheme, uint32_t source, const VelaThemeInfo& info,
                  unsigned int options, bool close, bool client);
  bool copyTheme(VelaTheme& newTheme, uint32_t source);
  bool mergeEteInfo(VelaTheme& newTheme, uint32_t source, const VelaEteInfo& info, bool close);
  bool insertWorkflow(VelaTheme& newTheme, uint32_t source, const VelaBusinessService& service,
                      bool close, bool replace);
  bool setBusinessFlow(const VelaBusinessFlow& flow);
  // The message's trailers read into info (workflow, theme, exception and
  // a copy of the message).
  bool interpretMessage(VelaMessageInfo& info, const VelaImplMessage& message,
                        unsigned int options);

  bool anyError() const;
  VelaError& getError();
  void resetError();
  virtual void trace(VelaTraceStream& stream) const;

  // One get of the messaging layer into `message`: false when nothing came
  // (no error recorded for "no message" and for an unsynchronised
  // "suppressed" whose take was committed alone) or when the call failed
  // (its error recorded).
  using GetCall = std::function<int32_t(HPYL, PYLMSG*, PYLGETOPT*, PYLSYNC*, HTHEME*)>;
  struct Received {
    PYLMSG message{};
    PYLGETOPT options{};
    PYLSYNC sync{};
    uint32_t theme = 0;
  };
  bool getMessage(const GetCall& call, const VelaImplCommonGetOptions& options, bool allocate,
                  Received& received);

 protected:
  // Written only on the connection's own thread, read from any: a message
  // let go elsewhere, a worker asking whether the session is connected.
  std::atomic<uint32_t> m_handle{0};
  // The thread that made the connection, the only one the layer lets end it.
  std::thread::id m_connector;
  uint32_t m_ils = 0;
  // The connection keeps the handle of the data given to its connect.
  VelaSharedRef<VelaImplILSData> m_ilsGiven;
  // m_ils's data, kept when the connection ends for the data objects made
  // from it: the thread's last connection takes the layer's block.
  VelaSharedRef<VelaKeptILSData> m_ilsKept;
  VelaError* m_error = nullptr;

  // A put or take of this session may wait in the connection's unit of work
  // (cleared by its commit or rollback): only an empty unit may be committed
  // for a caller who asked for no syncpoint. Atomic: a call refused on
  // another thread still notes it.
  void noteUnitWork() { m_unitMayHold.store(true, std::memory_order_relaxed); }
  std::atomic<bool> m_unitMayHold{false};

 private:
  VelaImplError& errorImpl();
  // Listed while connected, for the end of the connecting thread.
  pylo_threads::Watch m_threadWatch;
  // Before the connection ends, on its own thread: the data its connect
  // returned are kept (false when memory ran out).
  bool keepIlsData();
};

// The records every call builds on the stack.
PYLSYNC newSyncRecord(int32_t type);
PYLPUTOPT newPutOptions();
PYLGETOPT newGetOptions();
