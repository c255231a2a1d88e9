#include "file_store_state.h"

#include "entry_model/control_block.h"

namespace pylldci {

FileStoreState& fileStoreState() {
  static FileStoreState state;
  return state;
}

std::optional<uint32_t> connectionHandleOf(PYLXCTL* ctl) {
  if (!ctl) return std::nullopt;
  return reinterpret_cast<const ControlBlockView*>(ctl)->connection;
}

}  // namespace pylldci
