/*
 * Supplies a factory that builds a new plug-in synchronizer on each call, owned by the caller.
 */
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_plugin_synchronizer.h"

yixSynchronizerFactory yixPlugInSynchronizers() {
  // Captures nothing, so it stays valid after this function returns.
  return [](yixSynchronizerConfig* config, const KString& element, int mode,
            yixDispatcher* dispatcher, yixPlugInLib* library) -> std::unique_ptr<yixSynchronizer> {
    return std::make_unique<yixfwk::PlugInSynchronizer>(config, element, mode, dispatcher, library);
  };
}
