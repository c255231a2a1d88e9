// What the messaging core's harnesses share: one server connection of the
// fuzzing thread, made once, with failure-trace dumps switched off so that
// refused inputs write no files, and a theme that lives for one input.
#pragma once

#include <cstdlib>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "core/thread_context.h"

namespace pyl::fuzz {

inline HPYL serverConnection() {
  static const HPYL handle = [] {
    setenv("PYLFAILURETRACECOND", "NONE", 1);
    HPYL made = 0;
    if (!connectionCreate(PYL_ELEMENT_SERVER, &made)) std::abort();
    return made;
  }();
  return handle;
}

// A theme of the connection, released with everything it took when the
// input is done.
class InputTheme {
 public:
  explicit InputTheme(HPYL handle) {
    if (!pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &block_)) std::abort();
  }
  ~InputTheme() { pylThemeRelease(pylContextAccess(), handleOf(block_)); }
  InputTheme(const InputTheme&) = delete;
  InputTheme& operator=(const InputTheme&) = delete;
  PylTheme& block() { return *block_; }
  HTHEME handle() const { return handleOf(block_); }

 private:
  PylTheme* block_ = nullptr;
};

}  // namespace pyl::fuzz
