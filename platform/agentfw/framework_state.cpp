#include "framework_state.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "agentfw/table_manager.h"

namespace agentfw {

Framework& Framework::get() {
  static Framework* framework = new Framework;  // never destroyed: used by exit-time threads
  return *framework;
}

void Framework::setLoader(AvoAgentLoader loader) {
  std::lock_guard lock(mutex_);
  loader_ = loader;
}

bool Framework::runLoaderOnce() {
  std::lock_guard running(loaderMutex_);
  AvoAgentLoader loader = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (loaderRan_) return true;
    if (loader_ == nullptr) return false;
    loader = loader_;
    loaderRan_ = true;
  }
  // The loader registers tables and callbacks, so it runs without mutex_.
  loader();
  return true;
}

void Framework::setCallback(std::string code, AvoCommandCallback callback) {
  std::lock_guard lock(mutex_);
  callbacks_[std::move(code)] = callback;
}

AvoCommandCallback Framework::callback(std::string_view code) {
  std::lock_guard lock(mutex_);
  const auto found = callbacks_.find(code);
  return found == callbacks_.end() ? nullptr : found->second;
}

uint32_t Framework::addTable(TableManager* manager) {
  if (manager == nullptr || *manager->TableName() == '\0') return AVO_TABLE_INVALID;
  std::string name = std::string(manager->ApplicationName()) + "." + manager->TableName();
  std::lock_guard lock(mutex_);
  for (const Table& table : tables_)
    if (table.name == name) return AVO_TABLE_DUPLICATE;
  tables_.push_back(Table{std::move(name), manager, std::nullopt});
  return 0;
}

TableManager* Framework::findTable(std::string_view name) {
  std::lock_guard lock(mutex_);
  for (const Table& table : tables_)
    if (table.name == name) return table.manager;
  return nullptr;
}

std::vector<std::string> Framework::tableNames() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const Table& table : tables_) names.push_back(table.name);
  return names;
}

std::optional<std::vector<TableColumn>> Framework::cachedColumns(std::string_view name) {
  std::lock_guard lock(mutex_);
  for (const Table& table : tables_)
    if (table.name == name) return table.columns;
  return std::nullopt;
}

void Framework::cacheColumns(std::string_view name, std::vector<TableColumn> columns) {
  std::lock_guard lock(mutex_);
  for (Table& table : tables_)
    if (table.name == name) table.columns = std::move(columns);
}

void Framework::requestShutdown() {
  {
    std::lock_guard lock(mutex_);
    shutdown_ = true;
  }
  shutdownSignal_.notify_all();
}

void Framework::waitForShutdown() {
  std::unique_lock lock(mutex_);
  shutdownSignal_.wait(lock, [this] { return shutdown_; });
}

void Framework::setEndpointState(EndpointState state, std::string reason) {
  {
    std::lock_guard lock(mutex_);
    endpointState_ = state;
    endpointReason_ = std::move(reason);
  }
  shutdownSignal_.notify_all();
}

Framework::EndpointState Framework::waitForEndpoint(std::chrono::milliseconds limit,
                                                    std::string* reason) {
  std::unique_lock lock(mutex_);
  shutdownSignal_.wait_for(lock, limit,
                           [this] { return endpointState_ != EndpointState::kStarting; });
  if (reason) *reason = endpointReason_;
  return endpointState_;
}

void Framework::rearmShutdown() {
  std::lock_guard lock(mutex_);
  shutdown_ = false;
}

void Framework::setIdentity(std::string_view field, std::string value) {
  std::lock_guard lock(mutex_);
  identity_[std::string(field)] = std::move(value);
}

std::string Framework::identity(std::string_view field) {
  std::lock_guard lock(mutex_);
  const auto found = identity_.find(field);
  return found == identity_.end() ? std::string() : found->second;
}

const char* Framework::hostname() {
  std::lock_guard lock(mutex_);
  if (hostname_.empty()) {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
      std::snprintf(name, sizeof name, "localhost");
    hostname_ = name;
  }
  return hostname_.c_str();
}

const char* Framework::originnode() {
  const char* host = hostname();
  std::lock_guard lock(mutex_);
  const auto set = identity_.find("hostname");
  const std::string current = set != identity_.end() && !set->second.empty() ? set->second : host;
  if (originnodes_.empty() || originnodes_.back() != current) originnodes_.push_back(current);
  return originnodes_.back().c_str();
}

void Framework::resetForTesting() {
  std::lock_guard lock(mutex_);
  loader_ = nullptr;
  loaderRan_ = false;
  callbacks_.clear();
  tables_.clear();
  identity_.clear();
  shutdown_ = false;
  endpointState_ = EndpointState::kStarting;
  endpointReason_.clear();
}

}  // namespace agentfw
