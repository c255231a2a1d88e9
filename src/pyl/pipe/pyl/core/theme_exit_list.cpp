#include "core/theme_exit_list.h"

#include <cstring>

#include "core/core_trace.h"
#include "core/function_ids.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

void pylThemeCountILS(HPYL handle, const PylExitNode* first, uint32_t* count) {
  PYL_CORE_FUNCTION(fid::ThemeCountILS, "hPyl=%X first=%p", handle,
                    static_cast<const void*>(first));
  uint32_t exits = 0;
  for (const PylExitNode* node = first; node; node = node->next) ++exits;
  *count = exits;
}

void pylThemeCopyILSInfo(HPYL handle, uint32_t exitType, const PylExitNode* first,
                         uint8_t** cursor) {
  PYL_CORE_FUNCTION(fid::ThemeCopyILSInfo, "hPyl=%X type=%u first=%p", handle, exitType,
                    static_cast<const void*>(first));
  for (const PylExitNode* node = first; node; node = node->next) {
    const uint32_t entry[3] = {exitType, node->descriptor.InterfaceLevel,
                               static_cast<uint32_t>(node->descriptor.Method)};
    // The caller's buffer need not be aligned for 32-bit words.
    std::memcpy(*cursor, entry, sizeof entry);
    *cursor += sizeof entry;
  }
}
