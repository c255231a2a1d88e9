// A dispatcher whose synchronizer "P" runs a test's plug-in library: the
// element added to the dispatcher's configuration, and the dispatcher with
// the standard roles started under a control element.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/yix_config_builder.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_plugin_synchronizer.h"
#include "yixfw320/yix_role_threads.h"

namespace yix_test {

// The synchronizer "P" of the values, added to the dispatcher's configuration.
inline yixSynchronizerConfig* addPlugInSynchronizer(yixDispatcherConfig& config,
                                                    yixConfigData* values) {
  auto* element = yixConfigBuilder::make<yixSynchronizerConfig>("P", values);
  yixConfigBuilder::addSynchronizer(config, element);
  return element;
}

// The values of a synchronizer element that inherits the dispatcher's.
inline yixConfigData* inheritedValues(yixDispatcherConfig& config) {
  return yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(config));
}

inline void startPlugInDispatcher(std::unique_ptr<yixDispatcher>& dispatcher,
                                  yixDispatcherConfig* config, yixPlugInLib* library,
                                  const char* controlElement) {
  yixDispatcherParts parts;
  parts.roles = yixStandardRoles(nullptr, 50);
  parts.synchronizers = yixPlugInSynchronizers();
  dispatcher = std::make_unique<yixDispatcher>(config, nullptr, std::move(parts));
  KString control(controlElement);
  ASSERT_EQ(0, dispatcher->start(&control, library, nullptr));
}

}  // namespace yix_test
