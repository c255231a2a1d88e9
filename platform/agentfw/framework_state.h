// The framework's process-wide state: the loader, the command callbacks,
// the registered tables, the agent's identity and the shutdown signal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentfw/avo.h"

class TableManager;

namespace agentfw {

struct TableColumn {
  std::string name;  // lower case
  uint16_t offset = 0;
  uint16_t width = 0;
  uint16_t type = 0;
  uint16_t flags = 0;  // AVO_COLUMN_UNSIGNED
};

class Framework {
 public:
  static Framework& get();

  void setLoader(AvoAgentLoader loader);
  // Runs the loader unless it ran before; true when it has run by now.
  bool runLoaderOnce();

  void setCallback(std::string code, AvoCommandCallback callback);
  AvoCommandCallback callback(std::string_view code);

  uint32_t addTable(TableManager* manager);
  TableManager* findTable(std::string_view name);
  std::vector<std::string> tableNames();
  std::optional<std::vector<TableColumn>> cachedColumns(std::string_view name);
  void cacheColumns(std::string_view name, std::vector<TableColumn> columns);

  void requestShutdown();
  void waitForShutdown();

  // How the endpoint's start went; waiters learn it at once. kHeld: another
  // agent of the name holds the folder, so this one did not start.
  enum class EndpointState { kStarting, kServing, kFailed, kHeld };
  void setEndpointState(EndpointState state, std::string reason = {});
  // The state once it is no longer kStarting, or kStarting after `limit`.
  EndpointState waitForEndpoint(std::chrono::milliseconds limit, std::string* reason);
  // Arms the signal for the next fydmain.
  void rearmShutdown();

  void setIdentity(std::string_view field, std::string value);
  std::string identity(std::string_view field);
  const char* hostname();
  const char* originnode();

  // Forgets tables, callbacks and the loader (tests only).
  void resetForTesting();

 private:
  struct Table {
    std::string name;
    TableManager* manager = nullptr;
    std::optional<std::vector<TableColumn>> columns;
  };

  std::mutex mutex_;
  // Held while the loader runs, so no request opens before it has ended;
  // recursive for a loader that opens requests itself.
  std::recursive_mutex loaderMutex_;
  std::condition_variable shutdownSignal_;
  bool shutdown_ = false;
  EndpointState endpointState_ = EndpointState::kStarting;
  std::string endpointReason_;
  AvoAgentLoader loader_ = nullptr;
  bool loaderRan_ = false;
  std::map<std::string, AvoCommandCallback, std::less<>> callbacks_;
  std::vector<Table> tables_;
  std::map<std::string, std::string, std::less<>> identity_;
  std::string hostname_;
  // Every origin node handed out stays valid: callers keep the pointer.
  std::deque<std::string> originnodes_;
};

}  // namespace agentfw
