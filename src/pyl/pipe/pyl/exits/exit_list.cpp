// Turning lists of library names into exit instances of the thread.
#include <cerrno>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "exits/exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

PylExitLibrary*& exitLibraryHead() {
  static PylExitLibrary* head = nullptr;
  return head;
}

PylExitNode* findInitialisedNode(const PylExitChain& chain, int32_t method) {
  for (PylExitNode* node = chain.head; node; node = node->next)
    if (node->descriptor.Method == method && (node->state & PYLXNODE_INITIALISED)) return node;
  return nullptr;
}

PylConnectionExits* connectionExits(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  return connection ? &connection->exits : nullptr;
}

namespace {

// The transport libraries the element names by their family name.
const char* substitutedName(const std::string& name) {
  if (name == "pylmqs") return "pylmqs5";
  if (name == "pylmqsc") return "pylmqsc5";
  return nullptr;
}

PylExitInstance* findInstance(PylThreadContext& context, const std::string& name) {
  for (PylExitInstance* i = context.exitInstances; i; i = i->next)
    if (name == i->name) return i;
  return nullptr;
}

PylExitLibrary* findLibrary(const std::string& name) {
  for (PylExitLibrary* l = exitLibraryHead(); l; l = l->next)
    if (l->name == name) return l;
  return nullptr;
}

void unlinkLibrary(PylExitLibrary* library) {
  if (library->previous)
    library->previous->next = library->next;
  else
    exitLibraryHead() = library->next;
  if (library->next) library->next->previous = library->previous;
  delete library;
}

// Loads and checks a library not yet known; null with the error recorded.
PylExitLibrary* loadLibrary(HPYL handle, const std::string& name) {
  PYL_TRACE_FUNCTION("name=%.256s", name.c_str());
  auto* library = new PylExitLibrary;
  library->name = name;
  if (!pylExitLoad(handle, *library)) {
    delete library;
    return nullptr;
  }
  const PYLXIT& d = library->descriptor;
  PYL_TRACE_NOTE("Exit Definition: type %u level %u method %d options %X functions %u", d.ExitType,
                 d.InterfaceLevel, d.Method, d.Options, d.FunctionCount);
  if (d.Signature != PYLXIT_SIGNATURE || d.Version != PYLXIT_VERSION || !d.FunctionTable) {
    pylExitUnload(handle, *library);
    std::string text = "Check PYLXIT structure for ILS [" + name + "]";
    PYL_RECORD_ERROR(PYLRC_CONFIG_ERROR, PYLOPTYPE_PYL, 0, 2, PYLETYPE_ERROR, text.c_str());
    delete library;
    return nullptr;
  }
  library->loaded = true;
  library->next = exitLibraryHead();
  if (library->next) library->next->previous = library;
  exitLibraryHead() = library;
  return library;
}

PylExitInstance* createInstance(HPYL handle, PylThreadContext& context, PylExitLibrary* library) {
  void* block = nullptr;
  if (!pylBufferAlloc(handle, PYL_BLOCK_CONTEXT, sizeof(PylExitInstance), &block)) return nullptr;
  auto* instance = static_cast<PylExitInstance*>(block);
  copyField(instance->name, library->name.c_str());
  instance->descriptor = library->descriptor;
  instance->library = library;
  instance->ctl.Version = PYLXCTL_VERSION;
  instance->ctl.hPyl = handle;
  instance->ctl.InterfaceLevel = library->descriptor.InterfaceLevel;
  instance->ctl.FunctionTable = library->descriptor.FunctionTable;
  instance->state = PYLXINST_IN_USE;
  instance->next = context.exitInstances;
  context.exitInstances = instance;
  ++library->instances;
  return instance;
}

// The instance of a name on this thread: found, or made from a known or
// newly loaded library. Null with the error recorded.
PylExitInstance* instanceFor(HPYL handle, PylThreadContext& context, const std::string& name) {
  if (PylExitInstance* existing = findInstance(context, name)) return existing;
  PylExitLibrary* library = findLibrary(name);
  if (!library) library = loadLibrary(handle, name);
  return library ? createInstance(handle, context, library) : nullptr;
}

// The thread's recorded error, kept while a later name is tried.
struct SavedError {
  PYLERROR status;
  PYLERRINFO_1 info;
};

SavedError saveError(const PylThreadContext& context) {
  return {context.errorStatus, context.errorInfo};
}

void restoreError(PylThreadContext& context, const SavedError& saved) {
  context.errorStatus = saved.status;
  context.errorInfo = saved.info;
}

}  // namespace

void releaseIdleInstances(HPYL handle) {
  PylThreadContext* context = pylContextAccess();
  if (!context) return;
  for (PylExitInstance** link = &context->exitInstances; *link;) {
    PylExitInstance* instance = *link;
    if (instance->initialisedNodes > 0) {
      link = &instance->next;
      continue;
    }
    *link = instance->next;
    PylExitLibrary* library = instance->library;
    if (library && --library->instances == 0) {
      pylExitUnload(handle, *library);
      unlinkLibrary(library);
    }
    pylBufferRelease(handle, instance);
  }
}

}  // namespace pyl

using namespace pyl;

int32_t pylExitSelectExits(HPYL handle, uint32_t initType, PylExitNames& names) {
  PYL_TRACE_FUNCTION("handle=%X initType=%X", handle, initType);
  const char* text = (initType & PYLINIT_SPI) ? "pylltev" : BSS1_GetEnv("PYLDIREXITS", "pylldap");
  PYL_TRACE_NOTE("Using exit string [%.256s]", text);
  names.clear();
  std::string all = text ? text : "";
  size_t start = 0;
  for (size_t colon; (colon = all.find(':', start)) != std::string::npos; start = colon + 1)
    names.push_back(all.substr(start, colon - start));
  names.push_back(all.substr(start));
  return pylTrace.exit(1);
}

int32_t pylExitBuildList(HPYL handle, PylExitNames& names, uint32_t flags,
                         std::vector<PylExitInstance*>& instances) {
  PYL_TRACE_FUNCTION("handle=%X count=%zu flags=%X", handle, names.size(), flags);
  instances.clear();
  PylThreadContext* context = pylContextAccess();
  if (!context) return pylTrace.exit(0);
  SavedError saved{};
  bool anyFailure = false;
  bool stopped = false;
  for (std::string& name : names) {
    if (const char* substitute = substitutedName(name)) name = substitute;
    PYL_TRACE_NOTE("Loading %.256s", name.c_str());
    PylExitInstance* instance = nullptr;
    // Library names from data are bare names: a path would let data choose
    // the file the process loads.
    if (!osl::isBareLibraryName(name)) {
      std::string text = "Invalid ILS name [" + name.substr(0, PYL_EXIT_NAME_MAX) + "]";
      PYL_RECORD_ERROR(PYLRC_EXIT_FAILURE, PYLOPTYPE_PYL, PYLRC_EXIT_FAILURE, 1, PYLETYPE_ERROR,
                       text.c_str());
    } else {
      instance = instanceFor(handle, *context, name);
    }
    if (instance) {
      instances.push_back(instance);
      continue;
    }
    if (pylRoutingExitAbsent(name)) continue;
    saved = saveError(*context);
    anyFailure = true;
    if (!(flags & PYLXBUILD_SKIP_FAILED)) {
      stopped = true;
      break;
    }
    clearRecordedErrors(*context);
  }
  bool ok = !stopped;
  if (instances.empty()) {
    if (anyFailure) restoreError(*context, saved);
    ok = false;
  }
  for (size_t i = 0; ok && i < instances.size(); ++i) {
    for (size_t j = i + 1; j < instances.size(); ++j) {
      const PYLXIT& a = instances[i]->descriptor;
      const PYLXIT& b = instances[j]->descriptor;
      if (a.ExitType == b.ExitType && a.Method == b.Method) {
        std::string text = std::string("Duplicate ILS [") + instances[i]->name + "]";
        PYL_RECORD_ERROR(PYLRC_CONFIG_ERROR, PYLOPTYPE_PYL, 0, 3, PYLETYPE_ERROR, text.c_str());
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    instances.clear();
    releaseIdleInstances(handle);
  }
  return pylTrace.exit(ok ? 1 : 0);
}
