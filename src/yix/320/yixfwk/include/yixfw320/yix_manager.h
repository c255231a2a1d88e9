// The connector manager: owns the connector's own messaging connection (the
// control business element), checks the configuration and the external
// system's libraries, runs one dispatcher per configured dispatcher and the
// control dialogue with the control tools. It runs on the thread that calls
// it; the start-up director makes it through the factory FrameworkInit
// gives, and calls only its virtual operations.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "pyl/pyl.h"
#include "yixfw320/yix_side_arrays.h"
#include "yixfw320_export.h"
#include "yixshr/yix_config_elements.h"

class yixDynamicLib;
class yixPlugInLib;
struct ActionRequest;
class yixTriggerEvent;
class yixRestartPause;
namespace yixfwk {
class HeldWaitNotices;
}  // namespace yixfwk

class YIXFW320_EXPORT yixManager {
 public:
  // endFlag is the director's and only read; the rest is not owned except
  // the two strings, which are copied.
  yixManager(bool* endFlag, KString* configId, urdConnectorConfig* connector,
             yixExtSysConfig* external, KString* displayName, yixPlugInLib* library);
  yixManager(const yixManager&) = delete;
  yixManager& operator=(const yixManager&) = delete;

  // 0, -1 on a start-up failure, or the failing dispatcher start's result.
  virtual int start();
  // The control dialogue: 0 to end the connector, -1 to restart it. The
  // stop request (may be null) is looked at before each wait.
  virtual int userDialog(bool* stopRequest);
  // Stops every dispatcher; 0.
  virtual int stop();
  // Terminates the connection and unloads the message library. After the
  // three operations above, whose slots the director calls.
  virtual ~yixManager();
  // The pause before a failed start is tried again: the dialogue goes on
  // through it when the control element can be reached, so a tool's stop
  // ends it as a stop signal does. False when a stop ended it (the
  // connector stopped), true once it is over.
  virtual bool waitOutRestartPause(std::chrono::milliseconds pause, bool* stopRequest);

  // Stops and destroys the dispatcher of the configuration, if it runs.
  // One that does not end in time is reported with the component it waits
  // for and left as it is (its threads still run): false.
  bool stopDispatcher(yixDispatcherConfig* config);
  const yixILSArray* getILSArray() const { return &ils_; }

  // Turns a control request into a dispatcher event code: the target
  // (a dispatcher configuration, or the purge time for 61) and the
  // component name (the caller's) come back through the out-parameters.
  int decodeConnectorRequest(ActionRequest* request, void** target, KString** component);
  // How long stopDispatcher waits for a dispatcher's end.
  void setStopWaitForTesting(int64_t milliseconds) { stopWaitMs_ = milliseconds; }

 private:
  int startDispatcher(yixDispatcherConfig* config);
  int getActionType(ActionRequest* request);
  void startUpException(uint32_t code, const char* i1 = nullptr, const char* i2 = nullptr,
                        const char* i3 = nullptr, const char* i4 = nullptr);
  int connect(const KString& element);
  // Opens the control connection without a report; false when it cannot.
  bool initializeControl(const KString& element);
  // The control connection of a failed start, opened again when it was
  // closed; false when it cannot serve a dialogue.
  bool reopenControl();
  // The dialogue; with restartAt, through a restart's pause only: -1 when
  // the pause is over, 0 when a stop ended it.
  int dialogue(bool* stopRequest, std::optional<std::chrono::steady_clock::time_point> restartAt);
  int loadMessageLibrary();
  void disconnect();
  // A start that fails after connecting closes its connection again; -1.
  int failedStart();
  void forgetMessageTable();
  // Destroys the dispatchers that ended by themselves (one stopped by a
  // request is destroyed then); the number still running. *ended names one
  // that was destroyed now, and stays as it was when none was.
  int reapEnded(KString* ended);
  // Starts again each dispatcher a start was asked of while it ended, once
  // its thread has finished.
  void startAwaited();
  // Whether the dispatcher is kept for a start after its end: asked of the
  // manager, or of the dispatcher itself on its way out.
  bool keepForStart(yixDispatcherConfig& config);
  void act(int code, void* target, KString* component);
  // pauseMs: how long the connector waits before it restarts.
  void reportLastDispatcherEnded(const KString& dispatcher, bool ends, int64_t pauseMs);
  void post(yixDispatcherConfig& config, yixTriggerEvent* event);
  // A dialogue that failed after a run this long: stops the connector and
  // waits the restart's pause; -1 to restart, 0 when a stop signal came.
  int restartAfterPause(std::chrono::milliseconds run, bool* stopRequest);

  HPYL connection_ = 0;
  PYLAPPDEF appDef_{};
  bool* endFlag_;
  KString configId_;
  urdConnectorConfig* connector_;
  yixExtSysConfig* external_;
  KString displayName_;
  std::unique_ptr<yixDynamicLib> messageLibrary_;
  std::unique_ptr<yixfwk::HeldWaitNotices> heldWaitNotices_;
  yixPlugInLib* library_;
  std::unique_ptr<yixRestartPause> restartPause_;
  yixILSArray ils_;
  bool stopWhenIdle_ = false;
  // The start was told; its end is told once, however often stop runs.
  bool exitOwed_ = false;
  int64_t stopWaitMs_ = 25000;
  // Dispatchers asked to start while on their way out: started again once
  // they have ended.
  std::set<yixDispatcherConfig*> startAfterEnd_;
};

class YIXFW320_EXPORT yixManagerFactory {
 public:
  virtual ~yixManagerFactory();
  // Null when the manager cannot be made.
  virtual yixManager* createManager(bool* endFlag, KString* configId, urdConnectorConfig* connector,
                                    yixExtSysConfig* external, KString* displayName,
                                    yixPlugInLib* library);
  // Null is ignored.
  virtual void destroyManager(yixManager* manager);
};

// The framework library's one entry, looked up by name: a factory the
// caller deletes, or null.
extern "C" YIXFW320_EXPORT yixManagerFactory* FrameworkInit();
