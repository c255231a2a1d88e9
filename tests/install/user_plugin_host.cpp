// Loads a user's connector plug-in library and its message library, built
// against the installed framework headers alone, as the connector loads
// them: by path, each through its one exported entry. The plug-in's library
// object answers the framework's interface version and is destroyed
// through its table; the message library gives its table of exception
// descriptions. Prints "plug-in loaded" when both hold.
//   user_plugin_host PLUGIN.so MESSAGES.so
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "yixerf/yixerf.h"
#include "yixfw320/yix_plugin.h"

namespace {

void* entryOf(const char* path, const char* name) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::printf("%s: %s\n", path, dlerror());
    return nullptr;
  }
  void* entry = dlsym(library, name);
  if (!entry) std::printf("%s has no %s\n", path, name);
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto* init = reinterpret_cast<void* (*)()>(entryOf(argv[1], "PlugInInit"));
  auto* messages = reinterpret_cast<const yixXcptTable* (*)()>(entryOf(argv[2], "yixGetPMsgCfg"));
  if (!init || !messages) return 1;
  auto* library = static_cast<yixPlugInLib*>(init());
  if (!library) {
    std::printf("PlugInInit gave no library\n");
    return 1;
  }
  const bool version = library->getVersion() == "0320";
  delete library;
  const yixXcptTable* table = messages();
  if (!version || !table || std::strcmp(table->Version, "0320") != 0 || !table->First ||
      table->First->EventId != 0xA0000101u) {
    std::printf("the plug-in answered another version or table\n");
    return 1;
  }
  std::printf("plug-in loaded\n");
  return 0;
}
