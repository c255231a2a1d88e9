// The manager's control dialogue: control requests from the control tools
// become events for the dispatchers, and the manager decides when the
// connector ends or restarts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "manager/control_receive_retry.h"
#include "manager/control_server.h"
#include "oslayer/clock.h"
#include "workqueue/room_wait.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_manager.h"
#include "yixshr/yix_restart_pause.h"
#include "yixshr/yix_server_connector.h"

namespace {

constexpr int32_t kPurgeAge = 86400;
// A dispatcher that ends by itself is noticed when a wait ends with no
// request.
constexpr int32_t kWaitMs = 10000;
constexpr std::chrono::milliseconds kRoomRetry{1000};
constexpr uint32_t kNoMessage = 0x80000007;
constexpr uint32_t kFormattedErrorSize = 256;

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds sinceStart(Clock::time_point began) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
}

const char* text(const KString* value) { return value ? static_cast<const char*>(*value) : ""; }

// A control request's component kinds, first codes of start, stop, pause
// and continue.
int kindOffset(const yixDispatcherConfig& dispatcher, const char* name) {
  if (dispatcher.getClientConfig(name, nullptr)) return YIXS_CLIENT_FIRST;
  if (dispatcher.getServerConfig(name, nullptr)) return YIXS_SERVER_FIRST;
  if (dispatcher.getSynchronizerConfig(name, nullptr)) return YIXS_PLUGIN_FIRST;
  return 0;
}

// A control request is taken for good once read, answered or not: left in
// the connection's open unit it comes back at the next start (a stop
// request then ends the connector at once), and one whose requester is
// gone stays on the queue for ever.
void takeRequest(HPYL connection, urdConnectorConfig* connector, yixExceptionCounter* retries) {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  if (!pylCommit(connection, &sync))
    yixExcept::instance().vela(connection, "MgrCommit", 9, 0, nullptr, retries, connector);
}

}  // namespace

int yixManager::getActionType(ActionRequest* request) {
  yixDispatcherConfig* dispatcher = nullptr;
  if (!request->dispatcherName ||
      !connector_->getDispatcherConfig(text(request->dispatcherName), &dispatcher) || !dispatcher)
    return 0;
  const int code = request->actionCode;
  if (code < YIXS_START_COMPONENT || code > YIXS_CONTINUE_COMPONENT) return 0;
  const int first = kindOffset(*dispatcher, text(request->componentName));
  return first ? first + (code - YIXS_START_COMPONENT) : 0;
}

int yixManager::decodeConnectorRequest(ActionRequest* request, void** target, KString** component) {
  *target = nullptr;
  *component = nullptr;
  int code = request->actionCode;
  if (code >= YIXS_START_COMPONENT && code <= YIXS_CONTINUE_COMPONENT)
    code = getActionType(request);
  if (code == YIXS_STOP_CONNECTOR) return 48;
  if (code == YIXS_RUN_GARBAGE) {
    auto* when = new (std::nothrow) yixMiscellEvent;
    if (!when) {
      yixfwk::endOnMemoryExhaustion();
    }
    const osl::WallTime now = osl::wallClock();
    when->value = static_cast<int32_t>(now.seconds - kPurgeAge);
    when->millisecs = static_cast<int32_t>(now.milliseconds);
    *target = when;
    return 61;
  }
  if (code < YIXS_STOP_DISPATCHER || code > YIXS_PLUGIN_FIRST + 3) return 0;
  yixDispatcherConfig* dispatcher = nullptr;
  if (!request->dispatcherName ||
      !connector_->getDispatcherConfig(text(request->dispatcherName), &dispatcher) || !dispatcher)
    return 0;
  *target = dispatcher;
  switch (code) {
    case YIXS_STOP_DISPATCHER:
      return 48;
    case YIXS_PAUSE_DISPATCHER:
      return 52;
    case YIXS_CONTINUE_DISPATCHER:
      return 56;
    case YIXS_START_DISPATCHER:
      return 44;
    default:
      break;
  }
  const int kind = code >= YIXS_PLUGIN_FIRST ? 2 : code >= YIXS_CLIENT_FIRST ? 1 : 0;
  const int step = (code - YIXS_SERVER_FIRST) % 4;  // start, stop, pause, continue
  const bool runs = dispatcher->getDispatcher() != nullptr;
  if (step == 0 && !runs) return 44;
  if (!runs) {
    *target = nullptr;
    return 0;
  }
  *component = new KString(request->componentName ? *request->componentName : KString(""));
  static const int kFirst[] = {45, 49, 53, 57};
  return kFirst[step] + kind;
}

void yixManager::post(yixDispatcherConfig& config, yixTriggerEvent* event) {
  yixDispatcher* dispatcher = config.getDispatcher();
  if (!dispatcher || dispatcher->event(event, false) != 0) delete event;
}

void yixManager::act(int code, void* target, KString* component) {
  std::unique_ptr<KString> name(component);
  auto* dispatcher = static_cast<yixDispatcherConfig*>(target);
  // A dispatcher on its way out would take a new component with it: the
  // whole dispatcher is started again once it has ended, as one that does
  // not run is.
  if (code >= 44 && code <= 47 && dispatcher && dispatcher->getDispatcher() &&
      dispatcher->getDispatcher()->ends()) {
    startAfterEnd_.insert(dispatcher);
  } else if (code == 44) {
    startDispatcher(dispatcher);
  } else if (code == 48) {
    stopDispatcher(dispatcher);
  } else if ((code >= 45 && code <= 47) || (code >= 49 && code <= 51) ||
             (code >= 53 && code <= 55) || (code >= 57 && code <= 59)) {
    auto* event = new yixNameEvent;
    event->type = code;
    event->name = name ? *name : KString("");
    post(*dispatcher, event);
  } else if (code == 52 || code == 56) {
    auto* event = new yixTriggerEvent;
    event->type = code;
    post(*dispatcher, event);
  } else if (code == 61) {
    std::unique_ptr<yixMiscellEvent> when(static_cast<yixMiscellEvent*>(target));
    for (int i = 0; i < connector_->getNumDispatchers(); ++i) {
      yixDispatcherConfig* config = nullptr;
      if (!connector_->getDispatcherConfig(i, &config) || !config || !config->getDispatcher())
        continue;
      auto* copy = new (std::nothrow) yixMiscellEvent;
      if (!copy) yixfwk::endOnMemoryExhaustion();
      copy->type = 61;
      copy->value = when->value;
      copy->millisecs = when->millisecs;
      post(*config, copy);
    }
  }
}

bool yixManager::keepForStart(yixDispatcherConfig& config) {
  yixDispatcher* dispatcher = config.getDispatcher();
  if (dispatcher && dispatcher->startAskedDuringEnd()) startAfterEnd_.insert(&config);
  return startAfterEnd_.count(&config) != 0;
}

void yixManager::startAwaited() {
  for (int i = 0; i < connector_->getNumDispatchers(); ++i) {
    yixDispatcherConfig* config = nullptr;
    if (connector_->getDispatcherConfig(i, &config) && config) keepForStart(*config);
  }
  for (auto it = startAfterEnd_.begin(); it != startAfterEnd_.end();) {
    yixDispatcherConfig* config = *it;
    yixDispatcher* dispatcher = config->getDispatcher();
    if (dispatcher && !dispatcher->finished()) {
      ++it;
      continue;
    }
    it = startAfterEnd_.erase(it);
    if (dispatcher) {
      config->setDispatcher(nullptr);
      delete dispatcher;
    }
    startDispatcher(config);
  }
}

int yixManager::reapEnded(KString* ended) {
  int active = 0;
  for (int i = 0; i < connector_->getNumDispatchers(); ++i) {
    yixDispatcherConfig* config = nullptr;
    if (!connector_->getDispatcherConfig(i, &config) || !config) continue;
    // One kept for a start after its end runs again at the next turn.
    if (keepForStart(*config)) {
      ++active;
      continue;
    }
    yixDispatcher* dispatcher = config->getDispatcher();
    if (dispatcher && config->GetState() == yixStateStop && dispatcher->finished()) {
      *ended = config->getName();
      config->setDispatcher(nullptr);
      delete dispatcher;
    } else if (dispatcher) {
      ++active;
    }
  }
  return active;
}

void yixManager::reportLastDispatcherEnded(const KString& dispatcher, bool ends, int64_t pauseMs) {
  std::string insert = "Dispatcher " + std::string(text(&dispatcher)) +
                       " ended by itself and no dispatcher runs; the connector " +
                       (ends ? "ends" : "restarts");
  if (!ends && pauseMs > 0) insert += " in " + std::to_string((pauseMs + 999) / 1000) + " s";
  yixfwk::reportFrameworkError(0x8000000C, insert.c_str());
}

int yixManager::restartAfterPause(std::chrono::milliseconds run, bool* stopRequest) {
  const std::chrono::milliseconds pause = restartPause_->after(run);
  stop();
  if (pause.count() > 0)
    std::printf("The connector restarts in %lld s.\n",
                static_cast<long long>((pause.count() + 999) / 1000));
  std::fflush(stdout);
  // A stop signal during the pause ends the connector, stopped already.
  return yixWaitOutPause(pause, stopRequest) ? -1 : 0;
}

int yixManager::userDialog(bool* stopRequest) { return dialogue(stopRequest, std::nullopt); }

bool yixManager::waitOutRestartPause(std::chrono::milliseconds pause, bool* stopRequest) {
  const Clock::time_point end = Clock::now() + pause;
  // Without the control element (its broker not back, say) no tool reaches
  // the connector: only a stop signal ends the pause.
  if (!reopenControl()) return yixWaitOutPause(pause, stopRequest);
  return dialogue(stopRequest, end) != 0;
}

int yixManager::dialogue(bool* stopRequest, std::optional<Clock::time_point> restartAt) {
  // Through a restart's pause nothing runs: a status says so.
  const bool pausing = restartAt.has_value();
  connector_->SetState(pausing ? yixStateRestart : yixStateRun);
  auto server = std::make_unique<yixfwk::ControlServer>(connector_);
  if (!server->ControlInitialize(connection_)) {
    std::string why = "Can not initialize UI connector ";
    why += server->GetStatusErrorText() ? server->GetStatusErrorText() : "";
    char buffer[1024] = {};
    yixReportEvent(0x8000000F, nullptr, why.c_str(), nullptr, nullptr, nullptr, "Vela Connector",
                   buffer, sizeof buffer);
    std::printf("Error: %s\n", why.c_str());
    server.reset();
    if (pausing) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*restartAt - Clock::now());
      return yixWaitOutPause(std::max(left, std::chrono::milliseconds{0}), stopRequest) ? -1 : 0;
    }
    return restartAfterPause(std::chrono::milliseconds{0}, stopRequest);
  }
  const Clock::time_point began = Clock::now();
  // While the restart waits out its pause the dialogue goes on, so that a
  // stop (a request or a signal) is taken at once.
  int retries = 0;
  // The error options' wait after a failed call, which a stop signal ends.
  yixOptionsRetry retryWait([stopRequest](std::chrono::milliseconds pause) {
    return yixWaitOutPause(pause, stopRequest);
  });
  for (;;) {
    if (stopRequest && *stopRequest) {
      server.reset();
      return stop();
    }
    startAwaited();
    int32_t waitMs = kWaitMs;
    if (restartAt) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*restartAt - Clock::now()).count();
      if (left <= 0) {
        server.reset();
        stop();
        return -1;
      }
      waitMs = static_cast<int32_t>(std::min<int64_t>(left, kWaitMs));
    }
    // A full queue-manager disk fails the receive: the dialogue waits for
    // room as the work queues do, trying again each second at least so that
    // a control request (a stop) is taken soon, and a stop signal ends the
    // wait.
    const yixfwk::RoomOutcome received = yixfwk::callWithRoom(
        [stopRequest](std::chrono::milliseconds pause) {
          return yixWaitOutPause(std::min(pause, kRoomRetry), stopRequest);
        },
        connection_, "The control dialogue", "MgrReceiveRequest",
        [&] { return server->ReceiveRequest(waitMs); });
    if (received == yixfwk::RoomOutcome::Stopped) {
      server.reset();
      return stop();
    }
    if (received == yixfwk::RoomOutcome::Failed) {
      const int32_t code = server->GetErrorCode();
      // A stop signal cancels the wait (the program's handler sets the flag
      // first): the connector stops without reporting it as an error.
      if (code == YIXC_VELA_ERROR && stopRequest && *stopRequest) {
        server.reset();
        return stop();
      }
      if (code == YIXC_VELA_ERROR) {
        if (yixExcept::instance().recordLastVelaError() == kNoMessage) {
          KString ended;
          const int active = reapEnded(&ended);
          // A restart's pause has nothing running by design: it is no end.
          const bool idle = stopWhenIdle_ && active == 0 && !restartAt;
          // The last dispatcher ended by itself: nothing is served any more,
          // so the connector ends when it stops when idle and restarts
          // (which starts its dispatchers again) otherwise.
          const bool lost = active == 0 && !ended.IsEmpty() && !restartAt;
          std::chrono::milliseconds pause{0};
          if (lost && !idle) pause = restartPause_->after(sinceStart(began));
          if (lost) reportLastDispatcherEnded(ended, idle, pause.count());
          if ((endFlag_ && *endFlag_) || idle) {
            server.reset();
            return stop();
          }
          if (lost) restartAt = Clock::now() + pause;
          continue;
        }
        const std::string formatted = yixExcept::instance().formatLastVelaError(
            VELA_ERROR_ERROR_COMPACT, kFormattedErrorSize);
        std::printf("Error: Receiving UI request. %sError [%s].\n",
                    server->GetStatusErrorText() ? server->GetStatusErrorText() : "",
                    formatted.c_str());
        // Without options too: the receive would fail again at once.
        const yixfwk::ReceiveRetry retry = yixfwk::retryFailedReceive(
            connection_, connector_, ++retries, [stopRequest](std::chrono::milliseconds pause) {
              return yixWaitOutPause(pause, stopRequest);
            });
        if (retry == yixfwk::ReceiveRetry::Again) continue;
        server.reset();
        if (retry == yixfwk::ReceiveRetry::Restart)
          return restartAfterPause(sinceStart(began), stopRequest);
        return stop();
      }
      if (code == YIXC_XML_ERROR) {
        std::printf("Error: Processing UI request. %s\n",
                    server->GetStatusErrorText() ? server->GetStatusErrorText() : "");
        MessageData* received = server->GetMessage();
        KString ems;
        connector_->GetEMSName(&ems);
        if (yixExcept::instance().jettison(connection_, nullptr, &received->theme,
                                           static_cast<const char*>(ems), 2, nullptr, 0,
                                           &received->message, "sent to Manager queue") != 0)
          yixExcept::instance().retry(0x40000052);
        server->ReleaseRequestData();
        PYLHANDLE theme = received->theme;
        received->theme = 0;
        if (theme && !pylCloseHandle(connection_, &theme))
          yixExcept::instance().vela(connection_, "MgrCloseHandle", 14, 0, nullptr, &retryWait,
                                     connector_);
        takeRequest(connection_, connector_, &retryWait);
        continue;
      }
      const KString misdirected = server->MisdirectionNote();
      if (!misdirected.IsEmpty()) {
        std::printf("%s\n", static_cast<const char*>(misdirected));
        std::fflush(stdout);
      }
      takeRequest(connection_, connector_, &retryWait);
      if (code != YIXC_CONFIGURATION_ERROR) continue;
    } else {
      takeRequest(connection_, connector_, &retryWait);
    }
    retries = 0;
    void* target = nullptr;
    KString* component = nullptr;
    const int action = decodeConnectorRequest(server->getAction(), &target, &component);
    if (action == 0) {
      delete component;
      continue;
    }
    if (action == 48 && !target) {
      // The whole connector stops, as on a stop signal: the waits that may
      // be cancelled (the roles' gets, a work-queue write waiting for room)
      // end now instead of at the end of their time.
      pylCancelWaits();
      server.reset();
      return stop();
    }
    if (action == 44 || action == 48 || action == 61 || (action >= 45 && action <= 59)) {
      act(action, target, component);
    } else {
      delete component;
      std::printf("Unknown UI action: %s\n", text(server->getAction()->actionText));
    }
  }
}
