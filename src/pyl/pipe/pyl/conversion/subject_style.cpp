#include <array>

#include "conversion/message_utilities.h"
#include "core/core_trace.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

bool slashStyle(uint32_t style) {
  return style == PYLSUBJECT_SLASHES || style == PYLSUBJECT_SLASHES_ALT;
}

}  // namespace

int32_t pylConvertSubjectStyle(char* subject, uint32_t fromStyle, uint32_t toStyle) {
  PYL_TRACE_FUNCTION("subject=%p from=%u to=%u", static_cast<void*>(subject), fromStyle, toStyle);
  if (fromStyle == toStyle) return pylTrace.exit(1);
  std::array<uint8_t, 256> table;
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i);
  if (fromStyle == PYLSUBJECT_DOTS && slashStyle(toStyle)) {
    table['.'] = '/';
    table['>'] = '*';
  } else if (slashStyle(fromStyle) && toStyle == PYLSUBJECT_DOTS) {
    table['/'] = '.';
    table['*'] = '>';
  } else if (!(slashStyle(fromStyle) && slashStyle(toStyle))) {
    return pylTrace.exit(0);
  }
  if (subject) {
    auto* bytes = reinterpret_cast<uint8_t*>(subject);
    for (int i = 0; i < PYL_SUBJECT_FIELD; ++i) bytes[i] = table[bytes[i]];
  }
  return pylTrace.exit(1);
}
