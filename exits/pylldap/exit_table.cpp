// The directory exit's descriptor, its function table and the guard every
// entry passes through: one instance's calls take turns, and nothing thrown
// leaves the library.
#include <array>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "entries.h"
#include "exit_state.h"
#include "oslayer/setting_default.h"
#include "pyl/pyl_exit_entry.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {
constexpr int32_t kMethodLdap = 1;
// Enough of a settings text to tell the file or server apart.
constexpr size_t kMostSettingsShown = 512;

// A URL's user part ("ldap://user:secret@host") is not shown.
void hideUserParts(std::string& text) {
  for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at)) {
    at += 3;
    const size_t end = text.find_first_of("/@; ", at);
    if (end != std::string::npos && text[end] == '@') text.replace(at, end + 1 - at, "");
  }
}

// Which directory could not be opened: the settings text the interface read
// (file paths and server URLs, no credentials).
std::string noDirectoryText() {
  std::optional<std::string> found = osl::environmentOrSettingDefault("PYLDIR");
  if (!found) return "no directory (PYLDIR is not set)";
  std::string settings = std::move(*found);
  if (settings.empty()) return "no directory (PYLDIR is empty)";
  if (settings.size() > kMostSettingsShown) settings.resize(kMostSettingsShown);
  hideUserParts(settings);
  return "no directory at [" + settings + "]";
}
}  // namespace

int32_t initialise(PYLXCTL* ctl, PYLXINIT* init, uint32_t) {
  if (!ctl || !init) return PYLLDAP_FAIL(ctl, PYLRC_INVALID_PARAMETER, "no control block");
  if (stateOf(ctl)) return 1;  // this chain node is set up already
  auto state = std::make_unique<ExitState>();
  state->dir = pylDirInterface::makeInterface(ctl, nullptr, nullptr);
  if (!state->dir) return PYLLDAP_FAIL(ctl, PYLRC_DIRECTORY_UNAVAILABLE, noDirectoryText().c_str());
  const auto* details = static_cast<const PYLINITDTL*>(init->InitDetails);
  if (details && details->DirectoryUser && details->DirectoryPassword &&
      !state->dir->bindAs(ctl, details->DirectoryUser, details->DirectoryPassword)) {
    pylDirInterface::deleteInterface(state->dir);
    return PYLLDAP_FAIL(ctl, PYLRC_DIRECTORY_UNAVAILABLE, details->DirectoryUser);
  }
  // Without a bound connection, the context entry or its common root no
  // entry has a DN: said here, beneath the directory's own error naming the
  // cause, and not later as an unknown element.
  if (!state->dir->constructDn(ctl, nullptr, pylETBusinessService)) {
    pylDirInterface::deleteInterface(state->dir);
    return PYLLDAP_FAIL(ctl, PYLRC_CONFIG_ERROR, "the directory's bases cannot be read");
  }
  ctl->HandleContext = reinterpret_cast<uintptr_t>(state.release());
  return 1;
}

int32_t terminate(PYLXCTL* ctl, uint32_t) {
  std::unique_ptr<ExitState> state(stateOf(ctl));
  if (!state) return 1;
  ctl->HandleContext = 0;
  pylDirInterface::deleteInterface(state->dir);
  return 1;
}

namespace {

// Every entry but initialise and terminate needs the instance initialise
// made.
template <auto Function, bool NeedsState, class... Args>
int32_t guarded(PYLXCTL* ctl, Args... args) noexcept {
  try {
    if constexpr (!NeedsState) {
      return Function(ctl, args...);
    } else {
      ExitState* state = stateOf(ctl);
      if (!state || !state->dir)
        return PYLLDAP_FAIL(ctl, PYLRC_DIRECTORY_UNAVAILABLE, "directory exit not initialised");
      std::lock_guard lock(state->lock);
      return Function(ctl, args...);
    }
  } catch (const std::exception& caught) {
    return PYLLDAP_FAIL(ctl, PYLRC_EXCEPTION_CAUGHT, caught.what());
  } catch (...) {
    return PYLLDAP_FAIL(ctl, PYLRC_EXCEPTION_CAUGHT, "unknown exception");
  }
}

template <auto Function, bool NeedsState, class... Args>
PYLXFUNC guardedEntry(int32_t (*)(PYLXCTL*, Args...)) {
  return reinterpret_cast<PYLXFUNC>(&guarded<Function, NeedsState, Args...>);
}

template <auto Function, bool NeedsState = true>
PYLXFUNC entry() {
  return guardedEntry<Function, NeedsState>(Function);
}

// Slot 19 (a service's queue) is left empty: the core skips it.
const std::array<PYLXFUNC, PYLXDIR_FUNCTIONS> kTable{entry<initialise, false>(),
                                                     entry<terminate, false>(),
                                                     entry<lookUpService>(),
                                                     entry<lookUpBridge>(),
                                                     entry<lookUpFormat>(),
                                                     entry<initClient>(),
                                                     entry<initServer>(),
                                                     entry<initBridge>(),
                                                     entry<errorProfile>(),
                                                     entry<transformation>(),
                                                     entry<subnet>(),
                                                     entry<getProfile>(),
                                                     entry<putProfile>(),
                                                     entry<search>(),
                                                     entry<readItem>(),
                                                     entry<updateItem>(),
                                                     entry<deleteItem>(),
                                                     entry<modCount>(),
                                                     entry<node>(),
                                                     nullptr};

const PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_ROUTER, PYLXDIR_LEVEL, kMethodLdap, 0,
                                             PYLXDIR_FUNCTIONS, kTable.data());

}  // namespace

}  // namespace pylldap

PYL_EXIT_ENTRY_POINT(pylldap::kDescriptor)
