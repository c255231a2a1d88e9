#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "restart.h"
#include "run_lock.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_manager.h"
#include "yixfw320/yix_plugin.h"
#include "yixitfce/yix_director.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_config_elements.h"
#include "yixshr/yix_dynamic_lib.h"

namespace {

constexpr const char* kGenericName = "Vela Connector";
constexpr size_t kWorkingFolderChars = 120;

const char* text(const KString& value) { return static_cast<const char*>(value); }

const char* runLockFolder() {
  struct stat info {};
  return stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
}

// 0 when the lock is this run's; otherwise, said on standard error, the
// exit status: another process holds it, or it cannot be used at all (a
// start-up failure, not a running connector).
int holdRunLock(const char* configId) {
  const yixitfce::RunLockResult lock =
      yixitfce::takeRunLock(yixitfce::runLockPath(runLockFolder(), configId));
  if (lock.taken) return 0;
  if (!lock.problem.empty()) {
    std::fprintf(stderr, "ERROR: The connector configuration %s cannot take its run lock (%s).\n",
                 configId, lock.problem.c_str());
    return kYixExitStartFailed;
  }
  if (lock.holder > 0)
    std::fprintf(stderr, "ERROR: The connector configuration %s already runs in process %ld.\n",
                 configId, lock.holder);
  else
    std::fprintf(stderr, "ERROR: The connector configuration %s already runs in another process.\n",
                 configId);
  return kYixExitAlreadyRunning;
}

// The event gives the system's error number alone: the loader's own words
// follow it on a line of their own.
void sayWhy(const yixDynamicLib& library) {
  if (*library.getReason() != '\0') std::fprintf(stderr, "%s\n", library.getReason());
}

}  // namespace

yixDirector::yixDirector(const char* configId) : displayName_(kGenericName) {
  if (!configId) {
    startUpError(true, 0x80000010, "no configuration ID");
    std::exit(kYixExitUsage);
  }
  configId_ = configId;
}

yixDirector::~yixDirector() {
  delete factory_;
  delete plugInLib_;
  framework_.reset();
  plugIn_.reset();
  delete loaded_;
}

void yixDirector::startUpError(bool isError, uint32_t eventId, const char* i1, const char* i2,
                               const char* i3, const char* i4) {
  char buffer[1024] = {};
  yixReportEvent(eventId, nullptr, i1, i2, i3, i4, text(displayName_), buffer, sizeof buffer);
  std::fprintf(stderr, isError ? "ERROR: %s\n" : "WARNING: %s\n", buffer);
}

void yixDirector::destroyManager(yixManager* manager) {
  if (factory_) factory_->destroyManager(manager);
}

yixManager* yixDirector::start() {
  // The look-up's own words (a directory that could not be read, or one
  // that lacks the configuration) follow the event on a line of their own.
  KString notFound;
  {
    ConfigurationData list;
    list.LoadandGetNumConnectorConfigs(true);
    const KString name = KString("YixCon") + configId_;
    loaded_ = list.SetUp(text(name));
    if (!loaded_) notFound = list.GetErrorText();
  }
  if (!loaded_) {
    startUpError(true, 0x80000025, text(configId_));
    if (!notFound.IsEmpty()) std::fprintf(stderr, "%s\n", text(notFound));
    return nullptr;
  }
  if (!loaded_->Load(false)) {
    startUpError(true, 0x80000026, text(configId_), loaded_->GetErrorText());
    return nullptr;
  }
  // The loader goes on past an entry it does not know (a child of an
  // unknown kind, a value without "="), keeping its word for the last one:
  // said here, or the connector would run without it silently.
  const char* passed = loaded_->GetErrorText();
  if (passed && *passed)
    std::fprintf(stderr, "WARNING: The Connector Framework loaded the Configuration %s past: %s.\n",
                 text(configId_), passed);
  urdConnectorConfig* connector = nullptr;
  if (!loaded_->GetConnectorData(&connector) || !connector) {
    startUpError(true, 0x80000023, "manager", "connector");
    return nullptr;
  }
  yixExtSysConfig* external = nullptr;
  const bool hasExternal = connector->getExtSysConfig(&external) && external;
  KString sysType;
  if (hasExternal && external->GetSysType(&sysType))
    displayName_ = sysType;
  else
    startUpError(false, 0x4000002C);
  if (!hasExternal) {
    startUpError(true, 0x8000002E);
    return nullptr;
  }
  KString codePath;
  if (!external->GetCodePath(&codePath)) {
    startUpError(true, 0x8000002F, text(external->getName()));
    return nullptr;
  }
  plugIn_ = std::make_unique<yixDynamicLib>(text(codePath), "PlugInInit");
  plugInLib_ = static_cast<yixPlugInLib*>(plugIn_->getResult());
  if (!plugInLib_) {
    const std::string error = std::to_string(plugIn_->getError());
    startUpError(true, 0x8000002D, text(codePath), error.c_str());
    sayWhy(*plugIn_);
    return nullptr;
  }
  // The framework of the plug-in's interface version: "0320" is yixfw320.
  const std::string version = text(plugInLib_->getVersion());
  const std::string frameworkName = "yixfw" + (version.empty() ? version : version.substr(1));
  framework_ = std::make_unique<yixDynamicLib>(frameworkName.c_str(), "FrameworkInit");
  factory_ = static_cast<yixManagerFactory*>(framework_->getResult());
  if (!factory_) {
    startUpError(true, 0x8000002D, frameworkName.c_str());
    sayWhy(*framework_);
    return nullptr;
  }
  return factory_->createManager(&endFlag_, &configId_, connector, external, &displayName_,
                                 plugInLib_);
}

int yixMain(const KStringArray& args, bool* stopRequest) {
  std::vector<char> folder(4096);
  if (!getcwd(folder.data(), folder.size())) folder[0] = '\0';
  std::printf("%.*s\n", static_cast<int>(kWorkingFolderChars), folder.data());
  std::fflush(stdout);
  if (args.GetSize() != 2) {
    std::fprintf(stderr, "Usage: %s <ConfigID> \n", text(args.GetAt(0)));
    std::exit(kYixExitUsage);
  }
  const KString id = args.GetAt(1);
  auto* director = new yixDirector(text(id));
  yixManager* manager = director->start();
  if (!manager) std::exit(kYixExitStartFailed);
  // A second run of one configuration would answer requests twice and
  // lose others: the one that runs keeps it.
  if (const int refused = holdRunLock(text(id))) std::exit(refused);
  if (manager->start() != 0) std::exit(kYixExitStartFailed);
  while (manager->userDialog(stopRequest) != 0) {
    if (manager->stop() != 0) std::exit(kYixExitStopFailed);
    const yixitfce::RestartResult restarted =
        yixitfce::startAgain(*manager, [manager, stopRequest](std::chrono::milliseconds pause) {
          return manager->waitOutRestartPause(pause, stopRequest);
        });
    if (restarted == yixitfce::RestartResult::StopFailed) std::exit(kYixExitStopFailed);
    if (restarted == yixitfce::RestartResult::Stopped) break;
  }
  director->destroyManager(manager);
  delete director;
  return 0;
}
