/*
 * Finds an entry point by server name, loading the library on the first request and answering
 * later ones from a process-wide map under one mutex.
 */
#include "loaded_servers.h"

#include <map>
#include <mutex>

#include "oslayer/shared_library.h"

namespace com::detail {

namespace {

struct Servers {
  std::mutex mutex;
  std::map<std::string, osl::SharedLibrary, std::less<>> loaded;
};

Servers& servers() {
  static Servers* instance = new Servers;  // outlives every static destructor
  return *instance;
}

}  // namespace

HRESULT serverEntry(std::string_view bareName, const char* symbol, void** entry,
                    std::string* error) {
  *entry = nullptr;
  if (!osl::isBareLibraryName(bareName)) {
    if (error)
      *error = "refused server name \"" + std::string(bareName) + "\": not a bare library name";
    return E_ACCESSDENIED;
  }
  Servers& s = servers();
  // Held across the load as well, so two threads asking for one server cannot both load it. The
  // mutex is not recursive: code that runs while a library loads must not come back here on the
  // same thread.
  std::lock_guard<std::mutex> hold(s.mutex);
  auto it = s.loaded.find(bareName);
  if (it == s.loaded.end()) {
    osl::SharedLibrary library;
    if (!library.load(bareName)) {
      if (error) *error = library.error();
      return CO_E_DLLNOTFOUND;
    }
    // Only a library that loaded is kept, so a failed load is tried again on the next request.
    it = s.loaded.emplace(std::string(bareName), std::move(library)).first;
  }
  *entry = it->second.symbol(symbol);
  if (!*entry) {
    if (error) *error = std::string(bareName) + " has no " + symbol;
    return CO_E_DLLNOTFOUND;
  }
  return S_OK;
}

}  // namespace com::detail
