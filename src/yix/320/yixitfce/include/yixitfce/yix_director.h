// The start-up director of the connector process: reads the connector's
// configuration ("YixCon" followed by the configuration id), loads the
// plug-in library and, by the plug-in's interface version, the framework
// library, and has the framework make the connector manager. yixMain drives
// the manager: start, then the control dialogue until the connector ends or
// restarts.
#pragma once

#include <cstdint>
#include <memory>

#include "yixitfce_export.h"
#include "yixshr/kstring.h"

class ExtConfigurationData;
class urdConnectorConfig;
class yixDynamicLib;
class yixExtSysConfig;
class yixManager;
class yixManagerFactory;
class yixPlugInLib;

// Exit codes of the connector process.
inline constexpr int kYixExitUsage = 37;
inline constexpr int kYixExitStartFailed = 38;
inline constexpr int kYixExitStopFailed = 39;
// Another process runs the same configuration (a run lock that cannot be
// used at all is a start-up failure).
inline constexpr int kYixExitAlreadyRunning = 40;

class YIXITFCE_EXPORT yixDirector {
 public:
  // A null id is reported and ends the process with 37.
  explicit yixDirector(const char* configId);
  // Deletes the factory, the plug-in library object, then unloads the
  // framework library, the plug-in library and the configuration.
  ~yixDirector();
  yixDirector(const yixDirector&) = delete;
  yixDirector& operator=(const yixDirector&) = delete;

  // The manager, or null after the failure was reported.
  yixManager* start();
  void destroyManager(yixManager* manager);
  // Reports the event under the display name and prints its text on
  // standard error as "ERROR: " or "WARNING: ".
  void startUpError(bool isError, uint32_t eventId, const char* i1 = nullptr,
                    const char* i2 = nullptr, const char* i3 = nullptr, const char* i4 = nullptr);
  const KString& displayName() const { return displayName_; }

 private:
  KString configId_;
  ExtConfigurationData* loaded_ = nullptr;
  KString displayName_;
  std::unique_ptr<yixDynamicLib> framework_;
  std::unique_ptr<yixDynamicLib> plugIn_;
  yixPlugInLib* plugInLib_ = nullptr;
  yixManagerFactory* factory_ = nullptr;
  bool endFlag_ = false;
};

// The program name and the configuration id; stopRequest goes to every
// userDialog and ends the pauses of a restart whose start failed. 0 after a
// normal end (a stop during such a pause is one); every other case ends the
// process.
YIXITFCE_EXPORT int yixMain(const KStringArray& args, bool* stopRequest);
