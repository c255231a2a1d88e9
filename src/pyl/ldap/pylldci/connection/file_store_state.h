// The process-wide state of the LDIF file back end, touched only under
// lock 3: whether the store is loaded and which messaging connection
// handle loaded it.
#pragma once

#include <cstdint>
#include <optional>

struct PYLXCTL;

namespace pylldci {

struct FileStoreState {
  bool loaded = false;
  std::optional<uint32_t> loadingHandle;
};

FileStoreState& fileStoreState();
// The messaging connection handle of a control block; none without one.
std::optional<uint32_t> connectionHandleOf(PYLXCTL* ctl);

}  // namespace pylldci
