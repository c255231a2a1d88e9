// The entry the connector's start-up calls after loading the library.
#include "wub_plugin_lib.h"
#include "wub_plugin_setup.h"

extern "C" __attribute__((visibility("default"))) void* PlugInInit() {
  try {
    if (initializePlugin() != WUB_Success) return nullptr;
    return static_cast<yixPlugInLib*>(new WUB_PluginLib);
  } catch (...) {
    // Nothing thrown crosses the entry.
    return nullptr;
  }
}
