// The manager's start and stop: the control connection, the checks of the
// configuration and the external system's libraries, and one dispatcher
// per configured dispatcher.
#include "yixfw320/yix_manager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "manager/held_wait_notices.h"
#include "roles/dispatcher_settings.h"
#include "roles/threads/error_analysis.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_plugin_synchronizer.h"
#include "yixfw320/yix_work_queue_recovery.h"
#include "yixshr/yix_dynamic_lib.h"
#include "yixshr/yix_restart_pause.h"

namespace {

constexpr uint32_t kStarted = 31;
constexpr uint32_t kExited = 47;
constexpr uint32_t kDefaultOpStat = 48;
constexpr const char* kInterfaceVersion = "0320";
constexpr uint32_t kNoExternalSystem = 0x8000003A;

const char* text(const KString& value) { return static_cast<const char*>(value); }

void noDispatcherNode() {
  std::fputs("ERROR:Cannot access Dispatcher Configuration node.\n", stderr);
}

// Why a connector none of whose dispatchers could run is refused, or empty
// when one could: running, it would serve nothing, or restart for ever as
// its only dispatcher ends each time.
std::string servesNothing(urdConnectorConfig& connector) {
  if (connector.getNumDispatchers() == 0) return "No dispatcher is configured";
  std::string first;
  for (int i = 0; i < connector.getNumDispatchers(); ++i) {
    yixDispatcherConfig* config = nullptr;
    if (!connector.getDispatcherConfig(i, &config) || !config) continue;
    const std::string why = yixfwk::whyCannotRun(*config);
    if (why.empty()) return {};
    if (first.empty()) first = "dispatcher " + std::string(text(config->getName())) + ": " + why;
  }
  return "No dispatcher can run (" + first + ")";
}

// A dispatcher that would end as soon as it had started is not started:
// said once and in its status; a start request for it is refused.
bool reportCannotRun(yixDispatcherConfig& config) {
  const std::string why = yixfwk::whyCannotRun(config);
  if (why.empty()) return false;
  if (config.getNumSynchronizers() == 0) {
    yixExcept::instance().retry(kNoExternalSystem, text(config.getName()));
  } else {
    const std::string said =
        "Dispatcher " + std::string(text(config.getName())) + " is not started: " + why;
    yixExcept::instance().retry(0x8000000C, said.c_str());
  }
  config.SetStatusText(("Not started: " + why + ".").c_str());
  return true;
}

// Names the component the dispatcher's thread still waits for: a plug-in
// whose start never returns is the usual one.
void reportNotEnded(const yixDispatcherConfig& config, yixDispatcher& dispatcher,
                    int64_t waitedMs) {
  const std::string component = dispatcher.waitingToJoin();
  const std::string said =
      "Dispatcher " + std::string(text(config.getName())) + " did not end within " +
      std::to_string(waitedMs / 1000) + " s of its stop: " +
      (component.empty() ? std::string("its thread is still busy") : component + " did not end");
  yixExcept::instance().retry(0x8000000C, said.c_str());
  std::fprintf(stderr, "ERROR: %s\n", said.c_str());
}

// A thread that never returns cannot be joined, and a normal exit would free
// what it still uses: the process ends at once, its work queue recovered at
// the next start as after a crash. Only the quick-exit handlers run: the
// process's run lock gives its file up there.
[[noreturn]] void endAroundRunningThreads() {
  std::fflush(nullptr);
  std::quick_exit(1);
}

}  // namespace

yixManager::yixManager(bool* endFlag, KString* configId, urdConnectorConfig* connector,
                       yixExtSysConfig* external, KString* displayName, yixPlugInLib* library)
    : endFlag_(endFlag),
      configId_(configId ? *configId : KString("")),
      connector_(connector),
      external_(external),
      displayName_(displayName ? *displayName : KString("Vela Connector")),
      library_(library),
      restartPause_(std::make_unique<yixRestartPause>()) {}

yixManager::~yixManager() {
  heldWaitNotices_.reset();
  disconnect();
  forgetMessageTable();
  messageLibrary_.reset();
}

void yixManager::forgetMessageTable() {
  // The error object must not keep descriptions of an unloaded library.
  if (messageLibrary_) yixExcept::instance().setConnector(text(displayName_), "", false, nullptr);
}

void yixManager::disconnect() {
  if (!connection_) return;
  if (!pylTerminate(&connection_))
    yixExcept::instance().vela(connection_, "MgrClose", 8, 0, nullptr, nullptr, nullptr);
  connection_ = 0;
}

void yixManager::startUpException(uint32_t code, const char* i1, const char* i2, const char* i3,
                                  const char* i4) {
  char buffer[1024] = {};
  yixReportEvent(yixExcept::xlateCode(code), nullptr, i1, i2, i3, i4, text(displayName_), buffer,
                 sizeof buffer);
  std::fprintf(stderr, "ERROR: %s\n", buffer);
}

bool yixManager::initializeControl(const KString& element) {
  // A restart after a failed start opens a new connection: the old one goes.
  disconnect();
  appDef_ = PYLAPPDEF{};
  appDef_.Signature = PYLAPPDEF_SIGNATURE;
  appDef_.Version = 3;
  std::snprintf(appDef_.Name, sizeof appDef_.Name, "%s", text(element));
  if (pylServerInitialize(&appDef_, &connection_)) return true;
  connection_ = 0;
  return false;
}

bool yixManager::reopenControl() {
  // Open still: the start failed after its checks of the connection.
  if (connection_) return true;
  KString element;
  if (!connector_ || !connector_->GetCommBEName(&element) || !initializeControl(element))
    return false;
  // The dialogue reads the error-action exit's codes; the start that
  // follows reports a connection without it.
  if (yixfwk::runsErrorAnalysis(connection_)) return true;
  disconnect();
  return false;
}

int yixManager::connect(const KString& element) {
  if (initializeControl(element)) return 0;
  PYLERRINFO_1 error{};
  error.Signature = PYLERRINFO_SIGNATURE;
  error.Version = 1;
  std::string why;
  if (pylGetError(&error)) {
    yixExcept::instance().recordVelaErrorData(error);
    why = yixExcept::instance().getVelaErrorText();
  }
  startUpException(0x80000026, why.c_str());
  return -1;
}

int yixManager::loadMessageLibrary() {
  KString path;
  if (!external_ || !external_->GetMsgPath(&path) || path.IsEmpty()) {
    yixExcept::instance().retry(0x4000002B, external_ ? text(external_->getName()) : "");
    return 0;
  }
  forgetMessageTable();
  messageLibrary_ = std::make_unique<yixDynamicLib>(text(path), "yixGetPMsgCfg");
  if (!messageLibrary_->getResult()) {
    const std::string error = std::to_string(messageLibrary_->getError());
    startUpException(0x80000028, text(path), error.c_str());
    // The loader's own words, after the event's error number.
    std::fprintf(stderr, "%s\n", messageLibrary_->getReason());
    messageLibrary_.reset();
    return -1;
  }
  return 0;
}

int yixManager::failedStart() {
  // A restart may try again: the next start connects anew.
  disconnect();
  return -1;
}

int yixManager::start() {
  KString element;
  if (!connector_ || !connector_->GetCommBEName(&element)) {
    startUpException(0x80000022);
    return -1;
  }
  if (connect(element) != 0) return -1;
  KString logName;
  if (!connector_->getLogName(&logName)) logName = "";
  KString alerts;
  const bool sendAlerts = connector_->GetAlertFlag(&alerts) && alerts != "0";
  yixExcept::instance().setConnector(text(displayName_), text(logName), sendAlerts, nullptr);
  // A broker's alarm may hold the start itself (the work queues' first puts).
  if (!heldWaitNotices_) heldWaitNotices_ = std::make_unique<yixfwk::HeldWaitNotices>();
  if (!yixfwk::runsErrorAnalysis(connection_)) {
    startUpException(0x80000025);
    return failedStart();
  }
  yixExcept::instance().retry(kStarted);
  exitOwed_ = true;
  if (!connector_->Validate()) {
    startUpException(0x80000023, text(connector_->GetStatusText()));
    return failedStart();
  }
  KString inline_;
  if (connector_->getILSMethods(&inline_)) ils_.parse(text(inline_));
  KString commBS;
  if (!connector_->GetCommBSName(&commBS)) {
    startUpException(0x80000024);
    return failedStart();
  }
  if (loadMessageLibrary() != 0) return failedStart();
  if (!library_ || library_->getVersion() != kInterfaceVersion) {
    startUpException(0x8000002C);
    return failedStart();
  }
  const yixXcptTable* table =
      messageLibrary_ ? static_cast<const yixXcptTable*>(messageLibrary_->getResult()) : nullptr;
  if (table && (!table->Version || std::strcmp(table->Version, kInterfaceVersion) != 0)) {
    startUpException(0x8000002D);
    return failedStart();
  }
  // The plug-in's exception descriptions, for the reports and the shell.
  yixExcept::instance().setConnector(text(displayName_), text(logName), sendAlerts,
                                     table ? table->First : nullptr);
  urdConnectorConfig::URDSTOPOP stopOption = urdConnectorConfig::Auto;
  if (connector_->getStop(&stopOption)) {
    stopWhenIdle_ = stopOption == urdConnectorConfig::Auto;
  } else {
    yixExcept::instance().retry(0x4000002E);
    stopWhenIdle_ = true;
  }
  if (const std::string why = servesNothing(*connector_); !why.empty()) {
    startUpException(0x80000023, why.c_str());
    return failedStart();
  }
  yixIDGenerator::process().yixIDGenInit();
  yixConnectMutex();
  int result = 0;
  for (int i = 0; i < connector_->getNumDispatchers(); ++i) {
    yixDispatcherConfig* config = nullptr;
    if (!connector_->getDispatcherConfig(i, &config) || !config) {
      noDispatcherNode();
      continue;
    }
    config->SetState(yixStateStop);
    if (reportCannotRun(*config)) continue;
    yixDispatcherConfig::URDOPSTAT opStat = yixDispatcherConfig::Run;
    if (!config->getOpStat(&opStat)) {
      yixExcept::instance().retry(kDefaultOpStat, text(config->getName()));
      opStat = yixDispatcherConfig::Run;
    }
    if (opStat == yixDispatcherConfig::Halt) continue;
    if (int rc = startDispatcher(config)) result = rc;
  }
  return result;
}

int yixManager::startDispatcher(yixDispatcherConfig* config) {
  if (config->getDispatcher()) return 0;
  yixDispatcherParts parts;
  parts.synchronizers = yixPlugInSynchronizers();
  yixPlugInLib* library = library_;
  parts.connect = [library](const char* name, int count, XactDescTag* entries) {
    if (!library) return 0;
    KString named(name ? name : "");
    return library->connect(named, count, entries);
  };
  auto* dispatcher = new (std::nothrow) yixDispatcher(config, this, std::move(parts), &ils_);
  if (!dispatcher) return -1;
  config->setDispatcher(dispatcher);
  KString element;
  connector_->GetCommBEName(&element);
  const int rc = dispatcher->start(&element, library_, &connection_);
  // One that never ran is not left for a stop to wait for its end.
  if (rc != 0) {
    config->setDispatcher(nullptr);
    delete dispatcher;
  }
  return rc;
}

bool yixManager::stopDispatcher(yixDispatcherConfig* config) {
  // A stop asked after a start that waits for the end wins.
  startAfterEnd_.erase(config);
  yixDispatcher* dispatcher = config ? config->getDispatcher() : nullptr;
  if (!dispatcher) return true;
  auto* stopEvent = new yixTriggerEvent;
  stopEvent->type = 48;
  if (dispatcher->event(stopEvent, false) != 0) delete stopEvent;
  // Destroyed only once its thread has returned: one still running would
  // use what its destruction frees.
  if (!dispatcher->waitForEnd(stopWaitMs_)) {
    reportNotEnded(*config, *dispatcher, stopWaitMs_);
    return false;
  }
  config->setDispatcher(nullptr);
  delete dispatcher;
  return true;
}

int yixManager::stop() {
  bool allEnded = true;
  for (int i = 0; connector_ && i < connector_->getNumDispatchers(); ++i) {
    yixDispatcherConfig* config = nullptr;
    if (!connector_->getDispatcherConfig(i, &config) || !config) {
      noDispatcherNode();
      continue;
    }
    allEnded = stopDispatcher(config) && allEnded;
  }
  // A dialogue that restarts stops the connector itself, and the director
  // stops it again before the next start.
  if (exitOwed_) yixExcept::instance().retry(kExited);
  exitOwed_ = false;
  if (!allEnded) endAroundRunningThreads();
  return 0;
}

yixManagerFactory::~yixManagerFactory() = default;

yixManager* yixManagerFactory::createManager(bool* endFlag, KString* configId,
                                             urdConnectorConfig* connector,
                                             yixExtSysConfig* external, KString* displayName,
                                             yixPlugInLib* library) {
  return new (std::nothrow)
      yixManager(endFlag, configId, connector, external, displayName, library);
}

void yixManagerFactory::destroyManager(yixManager* manager) { delete manager; }

extern "C" yixManagerFactory* FrameworkInit() { return new (std::nothrow) yixManagerFactory; }
