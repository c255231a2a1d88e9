/*
 * Fills in the process environment for the road benchmarks, keeping what the caller has set except
 * for the queue-manager folder, which is a fresh temporary one created on first request.
 */
#include "road_env.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace road {
namespace {

void useSetting(const char* name, const std::string& value) { setenv(name, value.c_str(), 0); }

void removeFolder() {
  // With an error_code, a failed removal does not throw out of the exit handler, which would end
  // the process through std::terminate.
  std::error_code ignored;
  std::filesystem::remove_all(queueManagerFolder(), ignored);
}

}  // namespace

const std::string& queueManagerFolder() {
  // Never destroyed: the exit handler that removes the folder still reads it.
  static const std::string& folder = *[] {
    auto* pattern = new std::string(std::filesystem::temp_directory_path() / "quvo-road.XXXXXX");
    if (!mkdtemp(pattern->data())) std::perror("quvo_bench: mkdtemp");
    std::atexit(removeFolder);
    return pattern;
  }();
  return folder;
}

void useRoadEnvironment() {
  useSetting("PYLDIREXITS", "pyltestfixdir");
  useSetting("PYL_FIXTURE_DIRECTORY", std::string(BENCH_DATA_DIR) + "/messaging_directory.txt");
  useSetting("NLS1_LOCALEDIR", "/usr/share/locale");
  useSetting("PYLNODENAME", "BENCHNODE");
  useSetting("ORVANE_QUVO_LIBPATH", BENCH_PLUGIN_PATH);
  setenv("PYLMQS_QMGRDIR", queueManagerFolder().c_str(), 1);
}

}  // namespace road
