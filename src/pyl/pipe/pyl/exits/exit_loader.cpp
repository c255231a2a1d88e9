// The loaded modules: one per library file, loaded once and kept until the
// process ends.

#include <cerrno>
#include <list>

#include "core/core_trace.h"
#include "core/exit_guard.h"
#include "core/pyl_mutex.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "exits/exits.h"
#include "oslayer/ascii_text.h"
#include "oslayer/shared_library.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Load order; guarded by the module mutex. Never destroyed: the modules
// stay loaded while the process runs.
std::list<PylExitModule>& modules() {
  static auto* list = new std::list<PylExitModule>;
  return *list;
}

PylExitModule* findModule(const std::string& name) {
  for (PylExitModule& m : modules())
    if (m.name == name) return &m;
  return nullptr;
}

// Loads the library and calls its entry; false with the failure recorded. The routing exit's
// absence is not recorded, but a routing exit that is there and does not load is.
bool loadModule(PylExitModule& module) {
  PYL_TRACE_FUNCTION("name=%s", module.name.c_str());
  // Names from data are bare names; the loader refuses anything else too.
  if (!osl::isBareLibraryName(module.name) || !module.library.load(module.name)) {
    PYL_TRACE_NOTE("%s", module.library.error().c_str());
    if (!pylRoutingExitAbsent(module.name))
      PYL_RECORD_ERROR(PYLRC_EXIT_FAILURE, PYLOPTYPE_OS, ENOENT, 1, PYLETYPE_ERROR,
                       module.name.c_str());
    return false;
  }
  auto entry = reinterpret_cast<PYLXENTRY>(module.library.symbol(PYLXENTRY_NAME));
  if (!entry) {
    PYL_RECORD_ERROR(PYLRC_EXIT_FAILURE, PYLOPTYPE_OS, ENOENT, 2, PYLETYPE_ERROR,
                     module.name.c_str());
    return false;
  }
  // The entry runs under the guard like every exit function.
  const PYLXIT guardOnly{};
  bool threw = true;
  const int32_t result = guardedExitCall(guardOnly, [&] {
    const int32_t accepted = entry(&module.descriptor);
    threw = false;
    return accepted;
  });
  if (!result) {
    // An exception has been recorded by the guard.
    if (!threw) PYL_RECORD_CORE_ERROR(PYLRC_EXIT_FAILURE, 2, PYLETYPE_ERROR, module.name.c_str());
    return false;
  }
  return true;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

bool pylRoutingExitAbsent(const std::string& name) {
  return osl::asciiCaseCompare(name.c_str(), PYL_ROUTING_EXIT) == 0 &&
         osl::findLibraryFile(name).empty();
}

int32_t pylExitLoad(HPYL handle, PylExitLibrary& library) {
  PYL_TRACE_FUNCTION("handle=%X name=%s", handle, library.name.c_str());
  ScopedMutexWait lock(processMutexes().module);
  if (!lock.held()) return pylTrace.exit(0);
  PylExitModule* module = findModule(library.name);
  if (module) {
    PYL_TRACE_NOTE("Exit already loaded");
  } else {
    PYL_TRACE_NOTE("Exit not already loaded - loading it now");
    PylExitModule fresh;
    fresh.name = library.name;
    if (!loadModule(fresh)) {
      library.module = nullptr;
      return pylTrace.exit(0);
    }
    modules().push_back(std::move(fresh));
    module = &modules().back();
    PYL_TRACE_NOTE("\nLoaded %.256s (%lX) into %p", module->name.c_str(),
                   reinterpret_cast<unsigned long>(module->library.nativeHandle()),
                   static_cast<void*>(module));
  }
  if (!module->descriptor) {
    library.module = nullptr;
    return pylTrace.exit(0);
  }
  library.descriptor = *module->descriptor;
  library.module = module;
  ++module->useCount;
  return pylTrace.exit(1);
}

void pylExitUnload(HPYL handle, PylExitLibrary& library) {
  PYL_TRACE_FUNCTION("handle=%X name=%s", handle, library.name.c_str());
  ScopedMutexWait lock(processMutexes().module);
  if (!lock.held()) return;
  PylExitModule* module = findModule(library.name);
  if (!module) {
    PYL_RECORD_CORE_ERROR(PYLRC_EXIT_FAILURE, 1, PYLETYPE_ERROR, library.name.c_str());
    return;
  }
  if (module->useCount > 0) --module->useCount;
}
