// A small connector tree built as a loader builds it, for the model tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "model/yix_config_builder.h"

namespace yix_test {

using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

// Applies the pairs in list order to the holder the element already has; an empty list leaves it
// untouched.
inline void setPairs(const yixConfigElementBase& element, Pairs pairs) {
  for (const auto& [name, value] : pairs) yixConfigBuilder::setPair(element, name, value);
}

// Starts the tree: the connector's holder has no parent, hence the null. The caller owns the
// result and keeps it while using references handed out by the functions below.
inline std::unique_ptr<urdConnectorConfig> connector(Pairs pairs = {}) {
  std::unique_ptr<urdConnectorConfig> made(
      yixConfigBuilder::make<urdConnectorConfig>("YixConT", yixConfigBuilder::newValues(nullptr)));
  setPairs(*made, pairs);
  return made;
}

// Gives the dispatcher a holder of its own, chained below the connector's. The element is passed
// to the owner and not deleted here. Names are not checked, so a test can add "D" twice to get a
// duplicate.
inline yixDispatcherConfig& dispatcher(urdConnectorConfig& owner, const char* name,
                                       Pairs pairs = {}) {
  auto* made = yixConfigBuilder::make<yixDispatcherConfig>(
      name, yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(owner)));
  yixConfigBuilder::addDispatcher(owner, made);
  setPairs(*made, pairs);
  return *made;
}

inline yixServerConfig& server(yixDispatcherConfig& owner, const char* name, Pairs pairs = {}) {
  auto* made = yixConfigBuilder::make<yixServerConfig>(
      name, yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(owner)));
  // Appends, so servers are numbered in the order of the calls.
  yixConfigBuilder::addServer(owner, made);
  setPairs(*made, pairs);
  return *made;
}

inline yixClientConfig& client(yixDispatcherConfig& owner, const char* name, Pairs pairs = {}) {
  auto* made = yixConfigBuilder::make<yixClientConfig>(
      name, yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(owner)));
  // The client's holder hangs below the dispatcher's, beside those of the servers and not under
  // one of them.
  yixConfigBuilder::addClient(owner, made);
  setPairs(*made, pairs);
  return *made;
}

// Error options sharing the element's holder, named as a loader names them.
inline yixErrConfig& errorOptions(yixConfigElementBase& owner, Pairs pairs = {}) {
  auto* made = yixConfigBuilder::make<yixErrConfig>("EO", yixConfigBuilder::valuesOf(owner));
  yixConfigBuilder::setErrConfig(owner, made);
  // With no holder of their own, the options write these pairs into the owner's holder.
  setPairs(*made, pairs);
  return *made;
}

// A connector with error options of these pairs, or without options when
// there are none.
inline std::unique_ptr<urdConnectorConfig> connectorWithOptions(
    const std::vector<std::pair<const char*, const char*>>& options) {
  std::unique_ptr<urdConnectorConfig> made = connector();
  if (options.empty()) return made;
  yixErrConfig& errors = errorOptions(*made);
  // A vector cannot be passed as Pairs, so the pairs are set one by one here.
  for (const auto& [name, value] : options) yixConfigBuilder::setPair(errors, name, value);
  return made;
}

}  // namespace yix_test
