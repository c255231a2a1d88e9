#include "session/impl_context.h"

#include <cstring>
#include <new>

#include "frame/impl_access.h"
#include "frame/impl_error.h"
#include "frame/method_trace.h"
#include "frame/text_field.h"
#include "messages/impl_exception_message.h"
#include "messages/impl_incoming.h"
#include "options/impl_options.h"
#include "pyl/pyl_connection_state.h"
#include "values/impl_dir_access.h"
#include "values/impl_log_info.h"
#include "values/impl_security.h"
#include "values/value_access.h"

PYLO_TRACE_UNIT("PYLOICXT");

namespace {

// The core takes a theme argument as one of the connection's open themes:
// without a theme the argument is left out.
HTHEME* themeArgument(HTHEME& theme) { return theme != 0 ? &theme : nullptr; }

// Whether a get takes its message (a peek leaves it on the queue).
bool takes(const PYLGETOPT& options) {
  constexpr uint32_t kPeeks = PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT | PYLGOPT_PEEKSAME;
  return (options.ReceiveOptions & kPeeks) == 0;
}

}  // namespace

PYLSYNC newSyncRecord(int32_t type) {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = type;
  return sync;
}

PYLPUTOPT newPutOptions() {
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = PYLOPT_VERSION_3;
  return options;
}

PYLGETOPT newGetOptions() {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = PYLOPT_VERSION_3;
  return options;
}

VelaImplContext::~VelaImplContext() {
  pylo_threads::forget(m_threadWatch);
  // A session that goes on another thread leaves its connection to the end
  // of the thread that made it: the layer would refuse to end it here and
  // overwrite this thread's last error. One the layer ended already has
  // nothing left to end: its thread may be gone and its id another's now.
  if (!connectionExists()) m_handle = 0;
  if (m_handle == 0 || std::this_thread::get_id() == m_connector) disconnect();
  delete m_error;
}

VelaImplError& VelaImplContext::errorImpl() {
  static VelaImplError spare;
  if (!m_error) m_error = new (std::nothrow) VelaError;
  VelaImplError* impl = m_error ? VelaImplAccess::impl(*m_error) : nullptr;
  // Without memory for an error the failure still makes the call fail;
  // the spare only keeps this function total.
  return impl ? *impl : spare;
}

bool VelaImplContext::record(int32_t result) {
  if (result == 1) {
    delete m_error;
    m_error = nullptr;
    return true;
  }
  errorImpl().capture();
  return false;
}

void VelaImplContext::setCppError(int returnCode, int position, int errorType, const char* data,
                                  int line, const char* modulePath, const char* function) {
  errorImpl().setCppError(returnCode, position, errorType, data, line, modulePath, function);
}

void VelaImplContext::reportCppError(uint32_t callType, PYLMSG* message, uint32_t theme,
                                     PYLSYNC* sync) {
  PYLO_TRACE("VelaImplContext::reportCppError");
  if (!m_error) return;
  const VelaImplError* error = VelaImplAccess::impl(*m_error);
  const VelaImplError::Result* primary = error ? error->result(Vela::Primary) : nullptr;
  if (!primary) return;
  VelaImplExceptionMessage exception;
  exception.setCallType(static_cast<int32_t>(callType));
  exception.setStatus(PYLERRSTAT_MAIN);
  PYLSUBERROR& result = exception.result(Vela::Primary);
  result.CompCode = primary->compCode;
  result.ReturnCode = primary->returnCode;
  result.OpType = primary->opType;
  result.Reason = primary->reason;
  result.Position = primary->position;
  result.ErrorType = primary->errorType;
  exception.setElements(PYLEXC_ERROR_DATA);
  PYLEXCEPTION record{};
  exception.populate(record);
  PYLEPOPT_1 options{};
  options.Signature = PYLEPOPT_SIGNATURE;
  options.Version = 1;
  HTHEME reported = theme;
  noteUnitWork();
  if (pylReportError(m_handle, &options, message, &record, sync, themeArgument(reported)) != 1) {
    PYLO_WARN("pylReportError() failed");
    PYLERROR last{};
    pylGetLastError(&last);
    char text[512];
    uint32_t size = sizeof text;
    pylFormatError(&last.Main, VELA_ERROR_ERROR_COMPACT, text, &size);
    PYLO_WARN(text);
  }
}

bool VelaImplContext::fail(int returnCode, uint32_t callType, int line, const char* function,
                           const char* data, PYLMSG* message, uint32_t theme, PYLSYNC* sync,
                           const char* file) {
  setCppError(returnCode, 0, PYLETYPE_ERROR, data, line, file, function);
  reportCppError(callType, message, theme, sync);
  return false;
}

bool VelaImplContext::checkConnected(uint32_t callType, int line, const char* file) {
  if (m_handle != 0) return true;
  return fail(PYLORC_NOT_CONNECTED, callType, line, "VelaImplContext::checkConnected", nullptr,
              nullptr, 0, nullptr, file);
}

bool VelaImplContext::checkDisconnected(uint32_t callType, int line, const char* file) {
  if (m_handle == 0) return true;
  return fail(PYLORC_ALREADY_CONNECTED, callType, line, "VelaImplContext::checkDisconnected",
              nullptr, nullptr, 0, nullptr, file);
}

bool VelaImplContext::connect(uint32_t callType, const char* name, unsigned long options,
                              const VelaSecurityDef& secDef, const char* model,
                              const VelaILSData& ilsData, const VelaDirectoryAccess& auth) {
  PYLO_TRACE("VelaImplContext::connect");
  PYLO_TRACE_ARGS(this, args << "name=" << name << "; callType=" << callType << "; ");
  if (!checkDisconnected(callType, __LINE__)) return pyloTrace.exit(false);
  const VelaImplDirAccess* access = VelaImplAccess::impl(auth);
  if (access && access->any() && !record(pylDirSetAccess(access->record())))
    return pyloTrace.exit(false);
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  copyTextField(def.Name, name);
  VelaImplSecurity* security = VelaImplAccess::impl(secDef);
  def.pSecurity = security ? static_cast<PYLSECDEF*>(*security) : nullptr;
  def.Options = static_cast<uint32_t>(options);
  copyTextField(def.ModelQ, model);
  def.hToILS = handleForCallOf(ilsData);
  HPYL handle = 0;
  const int32_t result = callType == Vela::CallBeConnect ? pylServerInitialize(&def, &handle)
                                                         : pylClientInitialize(&def, &handle);
  m_handle = result == 1 ? handle : 0;
  // A new connection starts with an empty unit of work.
  m_unitMayHold = false;
  if (result == 1) {
    m_connector = std::this_thread::get_id();
    pylo_threads::watch(m_threadWatch, *this);
  }
  m_ils = result == 1 ? def.hFromILS : 0;
  // The layer made that block for this connect alone: it is closed once
  // kept, or with the last data object made from it.
  m_ilsKept = m_ils ? VelaKeptILSData::make(m_ils) : VelaSharedRef<VelaKeptILSData>();
  if (result == 1) m_ilsGiven = VelaSharedRef<VelaImplILSData>(VelaImplAccess::impl(ilsData));
  return pyloTrace.exit(record(result));
}

bool VelaImplContext::disconnect() {
  if (m_handle == 0) {
    // Only a connection ended behind the session leaves data here: their
    // block went with it, or waits for the thread's end.
    if (m_ilsKept.get()) m_ilsKept.get()->disown();
    m_ils = 0;
    m_ilsKept = VelaSharedRef<VelaKeptILSData>();
    forgetHandedBack();
    return true;
  }
  // Ending the connection frees the data the library gave its messages: a
  // message that could not copy its own keeps the connection alive.
  if (!keepHoldersData() || !keepIlsData())
    return fail(PYLORC_BUFFER_ERROR, Vela::CallDisconnect, __LINE__, "VelaImplContext::disconnect",
                "Out of memory for copies of received message data; still connected");
  // The core clears the handle once the connection ended. One it refused
  // (a call from another thread, a call in progress) is still open, and
  // stays the session's for its own thread to commit and end; one it
  // refused because it had ended it already is let go.
  HPYL ending = m_handle;
  const int32_t result = pylTerminate(&ending);
  m_handle = ending;
  if (result != 1 && !connectionExists()) m_handle = 0;
  // The connection's own thread still reads its data while it is open.
  if (m_handle == 0) {
    m_ils = 0;
    m_ilsKept = VelaSharedRef<VelaKeptILSData>();
    forgetHandedBack();
    pylo_threads::forget(m_threadWatch);
  }
  return record(result);
}

void VelaImplContext::keepDataPastTheThread() {
  // Only the connecting thread can read the layer's data, and only while
  // the connection lasts; the connection itself stays for its holders.
  if (m_handle == 0 || std::this_thread::get_id() != m_connector || !connectionExists()) return;
  keepHoldersData();
  keepIlsData();
}

void VelaImplContext::connectionEndsWithItsThread() {
  if (m_handle == 0) return;
  // One the layer ended already is left to the disconnect, as it is on a
  // thread that lives.
  if (connectionExists()) {
    if (!keepHoldersData()) {
      // The thread's end frees what could not be copied, whatever: the
      // messages let go of it, and the session says so.
      dropHoldersData();
      setCppError(PYLORC_BUFFER_ERROR, 0, PYLETYPE_ERROR,
                  "Out of memory for copies of received message data; they went with the "
                  "connecting thread's end",
                  __LINE__, __FILE__, "VelaImplContext::connectionEndsWithItsThread");
    }
    keepIlsData();
    freeHandedBack();
    m_ils = 0;
    m_ilsKept = VelaSharedRef<VelaKeptILSData>();
  }
  m_handle = 0;
}

bool VelaImplContext::keepIlsData() {
  // The layer lists the block for the connecting thread only, and ends the
  // connection on no other.
  if (m_ils == 0 || std::this_thread::get_id() != m_connector) return true;
  // A connection ended behind the session took the block, or leaves it to
  // the thread's end: its handle may name another block by now, not to be
  // closed.
  if (!connectionExists() && m_ilsKept.get()) m_ilsKept.get()->disown();
  return VelaKeptILSData::keepInto(m_ilsKept, m_ils);
}

bool VelaImplContext::commitLocal() {
  if (!checkConnected(Vela::CallCommit, __LINE__)) return false;
  PYLSYNC sync = newSyncRecord(PYLSYNC_LOCAL);
  const bool committed = record(pylCommit(m_handle, &sync));
  if (committed) m_unitMayHold = false;
  return committed;
}

bool VelaImplContext::rollbackLocal() {
  if (!checkConnected(Vela::CallRollback, __LINE__)) return false;
  PYLSYNC sync = newSyncRecord(PYLSYNC_LOCAL);
  const bool rolledBack = record(pylRollback(m_handle, &sync));
  if (rolledBack) m_unitMayHold = false;
  return rolledBack;
}

bool VelaImplContext::closeTheme(uint32_t theme) {
  if (!checkConnected(Vela::CallCloseTheme, __LINE__)) return false;
  PYLHANDLE closed = theme;
  return record(pylCloseHandle(m_handle, &closed));
}

bool VelaImplContext::deleteStorageQueue(const char* name) {
  if (!checkConnected(Vela::CallDeleteStorageQueue, __LINE__)) return false;
  PYLSTORQUEUEDEF def{};
  def.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  def.Version = 1;
  copyTextField(def.QueueName, name);
  return record(pylDeleteStorageQueue(m_handle, name ? &def : nullptr));
}

uint32_t VelaImplContext::openStorageQueue(const char* name, unsigned long options,
                                           const char* model) {
  PYLO_TRACE("VelaImplContext::openStorageQueue");
  if (!checkConnected(Vela::CallOpenStorageQueue, __LINE__)) return 0;
  PYLSTORQUEUEDEF def{};
  def.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  def.Version = 2;
  def.Options = static_cast<uint32_t>(options);
  copyTextField(def.QueueName, name);
  copyTextField(def.ModelQueueName, model);
  HSTOREQ queue = 0;
  const int32_t result = pylOpenStorageQueue(m_handle, &def, &queue);
  return record(result) ? queue : 0;
}

bool VelaImplContext::closeStorageQueue(uint32_t queue) {
  if (!checkConnected(Vela::CallCloseStorageQueue, __LINE__)) return false;
  HSTOREQ closed = queue;
  return record(pylCloseStorageQueue(m_handle, &closed));
}

bool VelaImplContext::storeStorable(uint32_t queue, VelaStorable& storable,
                                    const VelaStoreOptions& options) {
  PYLO_TRACE("VelaImplContext::storeStorable");
  if (!VelaImplAccess::marshal(storable))
    return pyloTrace.exit(
        fail(PYLORC_MARSHAL_STORABLE, Vela::CallStore, __LINE__, "VelaImplContext::storeStorable"));
  VelaImplStorable* message = VelaImplAccess::impl(storable);
  const VelaImplStoreOptions* settings = VelaImplAccess::impl(options);
  if (!message || !settings) return pyloTrace.exit(false);
  PYLPUTOPT put = newPutOptions();
  PYLSYNC sync = newSyncRecord(PYL_FROM_PROFILE);
  uint32_t theme = 0;
  settings->populate(put, sync, theme);
  message->populate(put, theme);
  HTHEME returned = theme;
  noteUnitWork();
  const int32_t result =
      pylPutToStorageQueue(m_handle, queue, &message->record(), &put, &sync, &returned);
  if (result == 1) message->setTheme(returned);
  return pyloTrace.exit(record(result));
}

bool VelaImplContext::connectionExists() const {
  return m_handle != 0 && pylConnectionExists(m_handle) == 1;
}

bool VelaImplContext::connectionValid() const {
  if (m_handle == 0) return false;
  PYLBUFFER result{0, 0, nullptr};
  const int32_t answer = pylQueryContext(m_handle, PYLQCOPT_ELEMENTTYPE, &result);
  pylFreeBuffer(0, &result);
  return answer == 1;
}

bool VelaImplContext::putException(VelaExceptionMessage& message,
                                   const VelaExceptionOptions& options) {
  PYLO_TRACE("VelaImplContext::putException");
  if (!checkConnected(Vela::CallPutException, __LINE__)) return pyloTrace.exit(false);
  VelaImplExceptionMessage* impl = VelaImplAccess::impl(message);
  const VelaImplExceptionOptions* settings = VelaImplAccess::impl(options);
  if (!impl || !settings) return pyloTrace.exit(false);
  PYLEXCEPTION exception{};
  impl->populate(exception);
  PYLPUTOPT put = newPutOptions();
  PYLSYNC sync = newSyncRecord(PYL_FROM_PROFILE);
  uint32_t theme = 0;
  settings->populate(put, sync, theme);
  impl->populate(put);
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  const char* name = settings->getServiceName();
  copyTextField(service.ServiceName, name);
  HTHEME returned = theme;
  noteUnitWork();
  const int32_t result = pylPutException(m_handle, name ? &service : nullptr, &impl->record(),
                                         &exception, &put, &sync, &returned);
  if (result == 1) impl->setTheme(returned);
  return pyloTrace.exit(record(result));
}

bool VelaImplContext::reportError(VelaExceptionMessage& message, unsigned long& actions,
                                  const VelaReportOptions& options) {
  PYLO_TRACE("VelaImplContext::reportError");
  if (!checkConnected(Vela::CallReportError, __LINE__)) return pyloTrace.exit(false);
  VelaImplExceptionMessage* impl = VelaImplAccess::impl(message);
  const VelaImplReportOptions* settings = VelaImplAccess::impl(options);
  if (!impl || !settings) return pyloTrace.exit(false);
  PYLEXCEPTION exception{};
  impl->populate(exception);
  PYLEPOPT_1 report{};
  report.Signature = PYLEPOPT_SIGNATURE;
  report.Version = 1;
  PYLSYNC sync = newSyncRecord(PYL_FROM_PROFILE);
  uint32_t theme = 0;
  settings->populate(report, sync, theme);
  HTHEME returned = theme;
  noteUnitWork();
  const int32_t result = pylReportError(m_handle, &report, &impl->record(), &exception, &sync,
                                        themeArgument(returned));
  if (result == 1) {
    impl->setTheme(returned);
    actions = report.Actions;
  }
  return pyloTrace.exit(record(result));
}

namespace {
PYLLOGDATA* logRecord(const VelaLogInformation& info) {
  const VelaImplLogInfo* impl = VelaImplAccess::impl(info);
  return impl ? impl->record() : nullptr;
}
}  // namespace

bool VelaImplContext::sendAlert(const VelaLogInformation& info) {
  if (!checkConnected(Vela::CallSendAlert, __LINE__)) return false;
  return record(pylSendAlert(m_handle, logRecord(info)));
}

bool VelaImplContext::writeLog(const VelaLogInformation& info) {
  return record(pylWriteLog(logRecord(info)));
}

bool VelaImplContext::writeSysLog(const VelaLogInformation& info) {
  return record(pylWriteSysLog(logRecord(info)));
}

VelaILSData* VelaImplContext::getILSData() {
  if (m_ils == 0) return nullptr;
  auto* impl = new (std::nothrow) VelaImplILSData(m_ils, this, m_handle, m_ilsKept.get());
  if (!impl) return nullptr;
  VelaILSData* data = VelaImplAccess::adopt<VelaILSData>(impl);
  if (!data) impl->releaseInstance();
  return data;
}

bool VelaImplContext::anyError() const { return m_error && m_error->anyError(); }

VelaError& VelaImplContext::getError() {
  static VelaError spare;
  if (!m_error) m_error = new (std::nothrow) VelaError;
  return m_error ? *m_error : spare;
}

void VelaImplContext::resetError() {
  delete m_error;
  m_error = nullptr;
}

void VelaImplContext::trace(VelaTraceStream& stream) const {
  stream << "m_handle=" << m_handle.load() << "; m_ils=" << m_ils
         << "; m_error=" << static_cast<const void*>(m_error) << "; ";
}

bool VelaImplContext::getMessage(const GetCall& call, const VelaImplCommonGetOptions& options,
                                 bool allocate, Received& received) {
  PYLO_TRACE("VelaImplContext::getMessage");
  received.options = newGetOptions();
  received.sync = newSyncRecord(PYL_FROM_PROFILE);
  options.populate(received.options, received.sync, received.theme);
  if (std::this_thread::get_id() == m_connector) freeHandedBack();
  // A get starts with no error.
  resetError();
  if (allocate)
    received.options.ReceiveOptions |= PYLGOPT_AUTOALLOC;
  else
    received.options.ReceiveOptions &= ~PYLGOPT_AUTOALLOC;
  HTHEME theme = received.theme;
  const bool unitHeldWork = m_unitMayHold;
  const int32_t result =
      call(m_handle, &received.message, &received.options, &received.sync, &theme);
  received.theme = theme;
  const uint32_t rc = static_cast<uint32_t>(received.options.ReturnCode);
  if (result != 1 && rc == PYLRC_NO_MSG_AVAILABLE) return false;
  if (takes(received.options)) noteUnitWork();
  if (result == 1) return true;
  if (rc == PYLRC_MESSAGE_SUPPRESSED && received.sync.Type == PYLSYNC_NONE && !unitHeldWork) {
    // The error profile sent the message on outside the unit of work and the
    // caller hears nothing of it: its take is made final here, or a rollback
    // would bring it back beside its copy. The unit held nothing else, so
    // the commit settles this take alone. Only a failed commit is told.
    commitLocal();
    return false;
  }
  // Beside other work of the unit the take stays there to be settled with
  // it, and the caller is told the message was sent on.
  PYLO_WARN("pylGetRequest() failed");
  record(result);
  return false;
}
